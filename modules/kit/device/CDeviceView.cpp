#include "modules/kit/device/CDeviceView.h"

#include "common/base/HeronMessages.h"
#include "modules/kit/device/ServiceKey.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/NewProtocol.h"
#include "wren/protocol/ProtocolException.h"
#include "wren/worker/ProtocolRSThread.h"

namespace modkit {

IMPLEMENT_DYNAMIC_NAMED(CDeviceView, "CDeviceView", CScrollView)

namespace {

constexpr LANGID kJapanese = 1041;

}  // namespace

CDeviceView::CDeviceView(const DeviceViewConfig& config) : m_Config(config) {
    m_ViewFont.CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                          VARIABLE_PITCH | FF_SWISS, u"Arial");
    MapMessage(UM_SET_PROTOCOL_THREAD, &CDeviceView::OnSetProtocolThread);
    MapMessage(UM_WORKER_RESULT, &CDeviceView::OnWorkerResult);
    MapMessage(UM_WORKER_FAILURE, &CDeviceView::OnWorkerFailureMessage);
    MapMessage(UM_KEEP_ALIVE_DONE, &CDeviceView::OnKeepAliveDone);
    MapCommand(ID_DEVICE_CONNECTION, &CDeviceView::OnDeviceConnection);
    MapCommand(ID_DEVICE_DISCONNECTION, &CDeviceView::OnDeviceDisconnection);
}

CDeviceView::~CDeviceView() {
    // A view destroyed without its window's destruction still ends its worker first.
    JoinKeepAlivePoll();
    m_Worker.Stop();
}

// ---- Worker ---------------------------------------------------------------------------------

bool CDeviceView::StartWorkerThread(AFX_THREADPROC procedure, int mode) {
    return m_Worker.Start(procedure, this, mode);
}

void CDeviceView::ReleaseWorkerThread() {
    JoinKeepAlivePoll();
    ++m_nWorkerGeneration;
    SyncWorkerData();
    m_Worker.Release();
}

bool CDeviceView::PauseWorkerThread() {
    JoinKeepAlivePoll();
    ++m_nWorkerGeneration;
    return m_Worker.Pause();
}

bool CDeviceView::ResumeWorkerThread() {
    JoinKeepAlivePoll();
    ++m_nWorkerGeneration;
    if (m_Worker.IsReleased() && !m_Worker.IsRunning()) SyncWorkerData();
    return m_Worker.Resume();
}

bool CDeviceView::StopWorkerThread() {
    JoinKeepAlivePoll();
    ++m_nWorkerGeneration;
    return m_Worker.Stop();
}

UINT CDeviceView::WorkerThreadProc(LPVOID view) {
    if (!view) return 0;
    static_cast<CDeviceView*>(view)->m_Worker.Run();
    return 0;
}

void CDeviceView::RunWorkerCycle(int mode) {
    m_nCycleGeneration = m_nWorkerGeneration.load();
    RunCycle(mode);
}

UINT CDeviceView::WorkerFailureText() {
    return CommandSet().GetMsgStrID();
}

void CDeviceView::OnWorkerFailure(UINT textId) {
    if (m_hWnd) PostMessage(UM_WORKER_FAILURE, textId, 0);
}

void CDeviceView::CancelWorkerTransfer(bool cancel) {
    CommandSet().CancelTransfer(cancel);
}

void CDeviceView::PostWorkerResult(std::function<void()> apply) {
    if (!m_hWnd) return;
    PostMessage(UM_WORKER_RESULT, 0,
                std::make_unique<WorkerResult>(WorkerResult{m_nCycleGeneration, std::move(apply)}));
}

void CDeviceView::PostCommand(CWnd* target, UINT command) {
    if (target && target->GetSafeHwnd()) target->PostMessage(WM_COMMAND, command, 0);
}

LRESULT CDeviceView::OnWorkerResult(WPARAM, LPARAM lParam) {
    const std::unique_ptr<WorkerResult> result(reinterpret_cast<WorkerResult*>(lParam));
    // Read before the user's last command ran: the next cycle brings it again.
    if (result && result->generation == m_nWorkerGeneration.load() && result->apply) result->apply();
    return 0;
}

LRESULT CDeviceView::OnWorkerFailureMessage(WPARAM wParam, LPARAM) {
    // The worker has parked itself; the keep-alive timer polls from now on, once the user has
    // read why (not from inside this box, which a second failure would bury).
    OnWorkerFailed();
    // A worker that failed after the screen had disconnected itself (a pause it did not answer,
    // a failure already told) has nothing new to tell.
    if (m_bDisconnected) return 0;
    if (CommandSet().IsLineTalking()) {
        // The device went on talking past the drain: the next poll drains the line and tries it
        // once, and only then is the user told, of this failure or of a device that does not
        // answer properly.
        m_nHeldFailure = static_cast<UINT>(wParam);
        return 0;
    }
    TellWorkerFailure(static_cast<UINT>(wParam));
    return 0;
}

void CDeviceView::TellWorkerFailure(UINT textId) {
    m_bShowingWorkerFailure = true;
    m_nToldFailure = textId;
    AfxMessageBox(LoadText(m_nToldFailure), MB_OK);
    m_bShowingWorkerFailure = false;
}

bool CDeviceView::PauseOrDisconnect() {
    if (PauseWorkerThread()) return true;
    AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
    OnDeviceDisconnection();
    return false;
}

bool CDeviceView::ResumeOrDisconnect() {
    if (ResumeWorkerThread()) return true;
    AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
    OnDeviceDisconnection();
    return false;
}

// ---- Stream buffer --------------------------------------------------------------------------

void CDeviceView::ReplaceStreamBuffer(const CByteArray& bytes) {
    const std::lock_guard lock(m_StreamLock);
    m_StreamBuffer.Copy(bytes);
}

void CDeviceView::AppendToStreamBuffer(const CByteArray& bytes) {
    const std::lock_guard lock(m_StreamLock);
    m_StreamBuffer.Append(bytes);
}

void CDeviceView::CopyStreamBuffer(CByteArray& out) const {
    const std::lock_guard lock(m_StreamLock);
    out.Copy(m_StreamBuffer);
}

void CDeviceView::EmptyStreamBuffer() {
    const std::lock_guard lock(m_StreamLock);
    m_StreamBuffer.RemoveAll();
}

// ---- Life cycle -----------------------------------------------------------------------------

int CDeviceView::OnCreate(LPCREATESTRUCT cs) {
    if (CScrollView::OnCreate(cs) == -1) return -1;
    const CWinAppProfile profile;
    m_wLanguage = static_cast<LANGID>(profile.GetProfileInt(u"UI", u"Lang", 0));
    if (m_Config.ScrollsPage()) SetScrollSizes(MM_TEXT, CSize(m_Config.pageWidth, m_Config.pageHeight));
    return 0;
}

void CDeviceView::OnSize(UINT type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    CRect client;
    GetClientRect(&client);
    if (!m_Config.ScrollsPage()) {
        m_rcPage = client;
        MovePages(m_rcPage);
        return;
    }
    m_rcPage.UnionRect(client, CRect(0, 0, m_Config.pageWidth, m_Config.pageHeight));
    MovePages(m_rcPage);
    SetScrollSizes(MM_TEXT, CSize(m_Config.pageWidth, m_Config.pageHeight));
}

void CDeviceView::ArmKeepAliveTimer() {
    if (m_nKeepAliveTimer == 0 && !m_bDisconnected)
        m_nKeepAliveTimer = SetTimer(kKeepAliveTimer, m_Config.keepAlivePeriod);
}

void CDeviceView::KillKeepAliveTimer() {
    if (m_nKeepAliveTimer != 0) KillTimer(m_nKeepAliveTimer);
    m_nKeepAliveTimer = 0;
}

void CDeviceView::OnTimer(UINT_PTR id) {
    if (id != m_nKeepAliveTimer || m_nKeepAliveTimer == 0) {
        CScrollView::OnTimer(id);
        return;
    }
    KillKeepAliveTimer();
    OnKeepAliveTick();
    // Parked after a failure, whatever mode a command has set since: nobody else polls then. The
    // next tick after the poll's end polls again.
    if (m_Worker.IsParkedAfterFailure() && !m_bShowingWorkerFailure && !m_KeepAlivePoll.joinable()) {
        SyncWorkerData();  // the poll reads into the worker's copy, from the screen's data of now
        const HWND window = m_hWnd;
        const auto generation = static_cast<LPARAM>(m_nWorkerGeneration.load());
        m_KeepAlivePoll = std::thread([this, window, generation] {
            UINT failure = 0;
            NewProtocol& protocol = CommandSet();
            try {
                // A line left talking is drained once before it is tried.
                if (protocol.IsLineTalking() && !protocol.DrainLine(kTalkingQuiet, kTalkingDrainLimit))
                    failure = IDS_LINE_TALKS;
                else
                    KeepAlivePoll();
            } catch (ProtocolException* e) {
                failure = protocol.GetMsgStrID();
                e->Delete();
                if (failure == 0) failure = IDS_TIMEOUT_ERROR;
                if (protocol.IsLineTalking()) failure = IDS_LINE_TALKS;
            }
            ::PostMessage(window, UM_KEEP_ALIVE_DONE, failure, generation);
        });
        return;  // armed again once the poll is over
    }
    ArmKeepAliveTimer();
}

void CDeviceView::JoinKeepAlivePoll() {
    if (m_KeepAlivePoll.joinable()) m_KeepAlivePoll.join();
}

void CDeviceView::AfterKeepAlivePoll(std::function<void()> then) {
    if (!m_KeepAlivePoll.joinable()) {
        then();
        return;
    }
    m_AfterPoll = std::move(then);
    // The poll's next command fails at once; the one on the line ends by its own time-out.
    CommandSet().CancelTransfer(true);
}

LRESULT CDeviceView::OnKeepAliveDone(WPARAM wParam, LPARAM lParam) {
    JoinKeepAlivePoll();
    if (m_AfterPoll || CommandSet().IsTransferCancelled()) {
        CommandSet().CancelTransfer(false);
        // What the user asked for while the poll ran comes first: the poll's result is not
        // told, the command itself finds out whether the link answers.
        const std::function<void()> then = std::move(m_AfterPoll);
        m_AfterPoll = nullptr;
        m_nHeldFailure = 0;
        if (m_bDisconnected) return 0;
        ArmKeepAliveTimer();
        if (then) then();
        return 0;
    }
    if (m_bDisconnected) return 0;
    // A command of the user ran since the poll began: what it brought stands, and the next poll
    // tells whether the link still answers.
    if (static_cast<unsigned>(lParam) != m_nWorkerGeneration.load()) {
        ArmKeepAliveTimer();
        return 0;
    }
    const auto failure = static_cast<UINT>(wParam);
    // The failure of a cycle that left the line talking is told now, unless the line still
    // talks after its drain: then the user hears that instead, once.
    if (const UINT held = std::exchange(m_nHeldFailure, 0); held != 0 && failure != IDS_LINE_TALKS)
        TellWorkerFailure(held);
    if (failure == 0) {
        m_nToldFailure = 0;
        ShowKeepAlivePoll();
    } else if (failure == m_nToldFailure) {
        // The failure the worker has just told is not told a second time.
        OnDeviceDisconnection();
        return 0;
    } else {
        AfxMessageBox(LoadText(failure), MB_OK);
        OnDeviceDisconnection();
        return 0;
    }
    ArmKeepAliveTimer();
    return 0;
}

void CDeviceView::OnDestroy() {
    CScrollView::OnDestroy();
    StopWorkerThread();
    CommandSet().SetSerialLink(nullptr);
    m_pProtocolThread = nullptr;
    KillKeepAliveTimer();
    m_ViewFont.DeleteObject();
}

void CDeviceView::OnPaint() {
    CPaintDC dc(this);  // validates; the pages draw themselves
}

void CDeviceView::OnDraw(CDC*) {}

HBRUSH CDeviceView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd && wnd->GetSafeHwnd() && wnd->GetDlgCtrlID() == static_cast<int>(kStatusTextId)) {
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CScrollView::OnCtlColor(dc, wnd, ctlColor);
}

void CDeviceView::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    if (IsServiceKeyUp(key, flags)) SendMessage(WM_COMMAND, ID_SAV_OPTIONS, 0);
    CScrollView::OnKeyUp(key, repeatCount, flags);
}

BOOL CDeviceView::PreTranslateMessage(MSG* msg) {
    if (TranslateServiceKey(*this, *msg, ID_SAV_OPTIONS, false)) return TRUE;
    return CScrollView::PreTranslateMessage(msg);
}

// ---- Link hand-over -------------------------------------------------------------------------

LRESULT CDeviceView::OnSetProtocolThread(WPARAM wParam, LPARAM) {
    auto* worker = reinterpret_cast<ProtocolRSThread*>(wParam);
    if (!worker) {
        StopWorkerThread();
        if (m_pProtocolThread) m_pProtocolThread->SetThreadProtocol(nullptr);
        KillKeepAliveTimer();
        // The link and its worker go with the connection: nothing of them is kept.
        CommandSet().SetSerialLink(nullptr);
        m_pProtocolThread = nullptr;
        m_bDisconnected = true;
        return 0;
    }
    CWaitCursor wait;
    m_pProtocolThread = worker;
    m_bDisconnected = false;
    if (worker->m_bDeviceFound) {
        const int code = DeviceCodeFromModel(worker->GetDeviceType());
        if (code < 0) return -1;
        SetIdentifiedDeviceCode(code);
    } else if (!IdentifiesUnfoundDevice()) {
        const UINT message = worker->m_uMsgStrID.load();
        AfxMessageBox(LoadText(message != 0 ? message : IDS_TIMEOUT_ERROR), MB_OK);
        return 0;
    }
    if (!worker->Stop()) {
        AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
        return 0;
    }
    worker->SetThreadProtocol(&CommandSet());
    if (const UINT message = worker->m_uMsgStrID.load(); message != 0) {
        AfxMessageBox(LoadText(message), MB_OK);
        return 0;
    }
    try {
        ReadIdentification();
        worker->SetType(ProtocolRSThread::THREAD_IDLE);
        if (!StartWorkerThread(&CDeviceView::WorkerThreadProc, kModePolling)) {
            AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
            OnDeviceDisconnection();
            return 0;
        }
        ReleaseWorkerThread();
    } catch (ProtocolException* e) {
        DisplayProtocolErrorMessage(e);
    }
    return 0;
}

void CDeviceView::OnDeviceConnection() {
    // The stub's box names the module's own view.
    CString text(ViewName());
    text += u"::OnDeviceConnection : implementation à faire";
    AfxMessageBox(text, MB_OK);
}

void CDeviceView::OnDeviceDisconnection() {
    KillKeepAliveTimer();
    m_bDisconnected = true;
    StopWorkerThread();
    if (m_pProtocolThread) {
        m_pProtocolThread->Stop();
        m_pProtocolThread->SetType(ProtocolRSThread::THREAD_IDLE);
        m_pProtocolThread->Start();
    }
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(UM_TASK_DEVICE, 0, 0);
}

void CDeviceView::DisplayProtocolErrorMessage(ProtocolException* e) {
    const UINT id = CommandSet().GetMsgStrID();
    if (e) e->Delete();
    AfxMessageBox(LoadText(id), MB_OK);
    OnDeviceDisconnection();
}

void CDeviceView::ShowSetupFinishedMessage(const CString& caption) {
    MessageBox(LoadText(IDS_SETUP_FINISHED), caption, MB_OK | MB_ICONWARNING);
}

int CDeviceView::GetPrintFontFace(CString& face) const {
    face = m_wLanguage == kJapanese ? u"MS Mincho" : u"Arial";
    return 0;
}

}  // namespace modkit
