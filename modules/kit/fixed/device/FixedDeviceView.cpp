/*
 * Hosts a module's main page and carries out service work on the device's serial link. A worker
 * thread lent by the main frame normally holds the line, so it is stopped before the command set
 * talks to the device. RunOnLine does this on a second thread and posts a message when done; the
 * handler then runs the follow-up on the window's thread, where it may open dialogs or start the
 * next step. Meanwhile a busy flag turns other commands away and the page is disabled. A failed
 * service step is told to the user and ends in a disconnection.
 */
#include "modules/kit/fixed/device/FixedDeviceView.h"

#include <vector>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "common/dialogs/CDlgEdit.h"
#include "modules/kit/device/ServiceKey.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/RawConsole.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CSetSerialNumberDlg.h"
#include "wren/protocol/NewProtocol.h"
#include "wren/worker/ProtocolRSThread.h"

namespace modkit::fixed {

IMPLEMENT_DYNAMIC_NAMED(FixedDeviceView, "FixedDeviceView", CView)

FixedDeviceView::FixedDeviceView() {
    m_Font.CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, u"Arial");
    MapMessage(UM_SET_PROTOCOL_THREAD, &FixedDeviceView::OnSetProtocolThread);
    AddMessage(UM_SET_BASE_SETTING, [](WPARAM, LPARAM) { return LRESULT(0); });
    AddMessage(UM_GO_BACK, [](WPARAM, LPARAM) { return LRESULT(2); });
    MapCommand(ID_EMPTY_1033, &FixedDeviceView::OnActionAction1);
    MapCommand(ID_RAW_CONSOLE, &FixedDeviceView::OnRawConsole);
    MapCommand(ID_DEVICE_CONNECTION, &FixedDeviceView::OnDeviceConnection);
    MapCommand(ID_DEVICE_DISCONNECTION, &FixedDeviceView::OnDeviceDisconnection);
    MapCommand(ID_SAV_OPTIONS, &FixedDeviceView::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &FixedDeviceView::OnHiddenOptions);
    MapMessage(UM_LINE_JOB_DONE, &FixedDeviceView::OnLineJobDone);
    MapMessage(UM_STOP_DOWNLOAD, &FixedDeviceView::OnStopDownload);
}

FixedDeviceView::~FixedDeviceView() {
    // Destroying a std::thread that is still joinable terminates the program, so the job is joined
    // here too, in case OnDestroy did not run.
    JoinLineJob();
}

// ---- Window ---------------------------------------------------------------------------------

int FixedDeviceView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    m_pPage = NewMainPage();
    // A page that cannot be created only causes a beep and the view lives on, which is why the
    // other methods test the page and its handle before using it. It starts with an empty
    // rectangle and gets its size from OnSize.
    if (!m_pPage || !m_pPage->Create(nullptr, u"MainView", WS_CHILD | WS_VISIBLE, CRect(), this, kMainPageId))
        MessageBeep(MB_OK);
    return 0;
}

void FixedDeviceView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_ProgramFolder = platform::ProgramFolder();
    ArmTimer();
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->ShowWindow(SW_SHOW);
}

void FixedDeviceView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A minimised window reports a size of zero; the page then keeps its last one.
    if (cx > 0 && cy > 0 && m_pPage && m_pPage->GetSafeHwnd()) m_pPage->MoveWindow(0, 0, cx, cy);
}

void FixedDeviceView::ArmTimer() {
    // Zero means that no timer runs, so repeated calls do not set a second one.
    if (m_nTimer == 0) m_nTimer = SetTimer(kTimerId, kTimerPeriod);
}

void FixedDeviceView::KillViewTimer() {
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void FixedDeviceView::OnTimer(UINT_PTR id) {
    if (id == m_nTimer && m_nTimer != 0) {
        KillViewTimer();
        ArmTimer();
        return;
    }
    CView::OnTimer(id);
}

void FixedDeviceView::OnPaint() {
    CPaintDC dc(this);  // validates; the page draws itself
}

void FixedDeviceView::OnDraw(CDC*) {}

void FixedDeviceView::OnDestroy() {
    CView::OnDestroy();
    // A service step under way ends by its own time-outs; its result is not waited for.
    JoinLineJob();
    // The follow-up works on this view, so it is dropped without being run.
    m_LineJobThen = nullptr;
    // Does what OnLineJobDone would have done for the interrupted step, so the application's wait
    // cursor does not outlast the view.
    if (m_bBusy) SetBusy(false);
    // The worker is the main frame's: it is forgotten, not stopped.
    m_pProtocolThread = nullptr;
    KillViewTimer();
    m_Font.DeleteObject();
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->DestroyWindow();
}

// ---- Link -----------------------------------------------------------------------------------

bool FixedDeviceView::StopWorker() {
    if (!m_pProtocolThread) return false;
    if (m_pProtocolThread->Stop()) return true;
    AfxMessageBox(LoadText(IDS_TIMEOUT_ERROR), MB_OK);
    OnDeviceDisconnection();
    return false;
}

void FixedDeviceView::StartWorker() {
    if (m_pProtocolThread) m_pProtocolThread->Start();
}

// False means nothing was started and neither function will be called. `command` runs on the job's
// thread and must leave windows alone; it may run twice, so it has to bear repeating. `then` runs
// on the window's thread with 0 or the text id of the failure.
bool FixedDeviceView::RunOnLine(std::function<void()> command, std::function<void(UINT failure)> then) {
    if (m_bBusy || !m_pProtocolThread || !GetSafeHwnd()) return false;
    // Assigning to a std::thread that is still joinable would terminate the program.
    JoinLineJob();
    SetBusy(true);
    m_LineJobThen = std::move(then);
    // The worker, command set and window handle are fetched here, on the window's thread, so the
    // job does not read members that may change while it runs.
    ProtocolRSThread* worker = m_pProtocolThread;
    NewProtocol& protocol = CommandSet();
    const HWND window = m_hWnd;
    m_LineJob = std::thread([worker, &protocol, window, command = std::move(command)] {
        UINT failure = 0;
        if (!worker->Stop()) {
            // A worker that did not stop may still be using the line: the command is not tried and
            // the worker is not started again.
            failure = IDS_TIMEOUT_ERROR;
        } else {
            // Two attempts at most: the first goes round again only after a spoiled answer on a
            // quiet line, the second leaves the loop whatever happens.
            for (int attempt = 0;; ++attempt) {
                try {
                    command();
                    failure = 0;
                    break;
                } catch (ProtocolException* e) {
                    // The answer came spoiled or late and the line is in step again: once more.
                    const bool spoiled = NewProtocol::IsReadFailure(*e) && !protocol.IsLineTalking();
                    e->Delete();
                    failure = protocol.GetMsgStrID();
                    // Zero would pass for success in the follow-up, so a failure without a text of
                    // its own is told as a time-out.
                    if (failure == 0) failure = IDS_TIMEOUT_ERROR;
                    if (!spoiled || attempt > 0) break;
                }
            }
            // Reached after success and failure alike, so the worker has the line back before the
            // result is posted.
            worker->Start();
        }
        ::PostMessage(window, UM_LINE_JOB_DONE, failure, 0);
    });
    return true;
}

LRESULT FixedDeviceView::OnLineJobDone(WPARAM wParam, LPARAM) {
    // Posting the message is the last thing the job does, so this join hardly waits.
    JoinLineJob();
    SetBusy(false);
    // The follow-up is taken out of the member, and the busy state ended, before it is called,
    // because it may itself call RunOnLine, which refuses while busy and stores a new follow-up in
    // that member.
    const std::function<void(UINT)> then = std::move(m_LineJobThen);
    m_LineJobThen = nullptr;
    if (then) then(static_cast<UINT>(wParam));
    return 0;
}

LRESULT FixedDeviceView::OnStopDownload(WPARAM, LPARAM) {
    // A service step holds the link: the main window's task waits for the next press.
    return m_bBusy ? 1 : 0;
}

bool FixedDeviceView::StepWentThrough(UINT failure) {
    if (failure == 0) return true;
    AfxMessageBox(LoadText(failure), MB_OK);
    OnDeviceDisconnection();
    return false;
}

// Each call with true needs one with false after it, so that every wait cursor begun is also
// ended.
void FixedDeviceView::SetBusy(bool busy) {
    m_bBusy = busy;
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->EnableWindow(busy ? FALSE : TRUE);
    if (CWinApp* app = AfxGetApp()) busy ? app->BeginWaitCursor() : app->EndWaitCursor();
}

// Blocks the window's thread until the job ends. Once joined it does nothing more, so the handlers
// and the destructor can call it in any order.
void FixedDeviceView::JoinLineJob() {
    if (m_LineJob.joinable()) m_LineJob.join();
}

// A null worker announces that the connection is gone; otherwise the worker is adopted, given this
// module's command set and set idling.
LRESULT FixedDeviceView::OnSetProtocolThread(WPARAM wParam, LPARAM) {
    auto* worker = reinterpret_cast<ProtocolRSThread*>(wParam);
    if (!worker) {
        // A service step still holding the worker ends first (by its own time-outs).
        JoinLineJob();
        // The link goes with the connection: the command set keeps nothing of it.
        CommandSet().SetSerialLink(nullptr);
        // The finished job's message may still be waiting in the queue. Its follow-up then finds
        // no worker, and a further RunOnLine returns false.
        m_pProtocolThread = nullptr;
        return 0;
    }
    // Stored first because StopWorker acts on the member.
    m_pProtocolThread = worker;
    if (!StopWorker()) return 0;
    // The command set is exchanged only while the worker is stopped, so it is not replaced in the
    // middle of an exchange.
    worker->SetThreadProtocol(&CommandSet());
    // A failure the detection left (or a worker without a link) is told, and the worker stays
    // stopped.
    if (const UINT message = worker->m_uMsgStrID.exchange(0); message != 0) {
        // The exchange with 0 took the message out of the worker, so it is not told again at the
        // next hand-over.
        AfxMessageBox(LoadText(message), MB_OK);
        return 0;
    }
    try {
        worker->SetType(ProtocolRSThread::THREAD_IDLE);
        worker->Start();
    } catch (ProtocolException* e) {
        const UINT id = CommandSet().GetMsgStrID();
        e->Delete();
        if (id != 0) AfxMessageBox(LoadText(id), MB_OK);
    }
    return 0;
}

// Takes over the exception and deletes it; null is accepted, since the text comes from the command
// set.
void FixedDeviceView::DisplayProtocolErrorMessage(ProtocolException* e) {
    const UINT id = CommandSet().GetMsgStrID();
    if (e) e->Delete();
    AfxMessageBox(LoadText(id), MB_OK);
    OnDeviceDisconnection();
}

void FixedDeviceView::OnActionAction1() {
    // Once StopWorker has returned true the worker pointer is not null, so the lines below use it
    // unchecked.
    if (m_bBusy || !StopWorker()) return;
    const bool idle = m_pProtocolThread->GetType() == ProtocolRSThread::THREAD_IDLE;
    // Toggles between idling and echoing, while the worker is stopped.
    m_pProtocolThread->SetType(idle ? ProtocolRSThread::THREAD_ECHO : ProtocolRSThread::THREAD_IDLE);
    StartWorker();
}

void FixedDeviceView::OnDeviceConnection() {
    // The stub names the module's own view.
    AfxMessageBox(
        CString::FromAnsi(GetRuntimeClass()->m_lpszClassName) + u"::OnDeviceConnection : implementation à faire",
        MB_OK);
}

void FixedDeviceView::OnDeviceDisconnection() {
    KillViewTimer();
    if (m_pProtocolThread) {
        // Calls Stop directly, because StopWorker calls this method after a time-out and would
        // come back here.
        m_pProtocolThread->Stop();
        m_pProtocolThread->SetType(ProtocolRSThread::THREAD_IDLE);
        m_pProtocolThread->Start();
    }
    // Posted, not sent: the main window reacts only after the handler that led here has returned.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(UM_TASK_DEVICE, 0, 0);
}

// ---- Service --------------------------------------------------------------------------------

BOOL FixedDeviceView::PreTranslateMessage(MSG* msg) {
    if (TranslateServiceKey(*this, *msg, ID_SAV_OPTIONS, true)) return TRUE;
    return CView::PreTranslateMessage(msg);
}

void FixedDeviceView::OnSAVOptions() {
    // Without a worker, or during a service step, the access word is not even asked for.
    if (!m_pProtocolThread || m_bBusy) return;
    const service::AccessWord word(SettingsSection(), kServiceWordKey, kServiceWordDefault);
    if (!word.Ask(this)) return;
    ChangeSerialNumberAndCounter();
}

void FixedDeviceView::ChangeSerialNumberAndCounter() {
    // Shared by both functions: the command fills it on the job's thread and the follow-up reads
    // it on the window's. No lock is needed, as the job is joined before the follow-up runs.
    auto online = std::make_shared<bool>(false);
    RunOnLine([this, online] { *online = ReadDeviceOnline(); },
              [this, online](UINT failure) {
                  if (!StepWentThrough(failure)) return;
                  // A device that is on ends the change here, before anything is read or written.
                  if (*online) {
                      AfxMessageBox(LoadText(IDS_DEVICE) + u" ON", MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
                      return;
                  }
                  struct Read {
                      int hours = 0;
                      int minutes = 0;
                      CString serial;
                  };
                  auto read = std::make_shared<Read>();
                  // The second step can start from inside the first one's follow-up because the
                  // busy state has already ended.
                  RunOnLine(
                      [this, read] {
                          NewProtocol& protocol = CommandSet();
                          protocol.GetHourMeter(read->hours, read->minutes);
                          read->serial = protocol.GetSerialNumber();
                      },
                      [this, read](UINT failure) {
                          if (StepWentThrough(failure))
                              AskSerialNumberAndCounter(read->serial, read->hours, read->minutes);
                      });
              });
}

void FixedDeviceView::AskSerialNumberAndCounter(CString serial, int hours, int minutes) {
    CSetSerialNumberDlg dialog(this);
    dialog.SetSerialNumber(serial);
    dialog.SetHour(hours);
    dialog.SetMinute(minutes);
    if (dialog.DoModal() != IDOK) return;
    // The serial number is cut or filled with blanks to exactly kSerialLength characters, both for
    // the confirmation and for the device.
    serial = dialog.GetSerialNumber().Left(kSerialLength);
    while (serial.GetLength() < kSerialLength) serial += u' ';
    dialog.GetTimeCounter(hours, minutes);
    CString counter;
    // For 123 hours and 4 minutes this gives "CH: 00123h04" after the serial number.
    counter.Format(u"    CH: %05dh%02d", hours, minutes);
    if (common::ShowMessageDialog(kWarningKind, LoadText(IDS_CHANGE_SETTINGS), u"S/N: " + serial + counter,
                                  LoadText(IDS_CONTINUE), 1) != IDOK)
        return;
    // The link may have gone while the dialogs were open.
    if (!m_pProtocolThread) return;
    // The values are captured by copy because this method returns before the job uses them. If
    // writing the serial number throws, the hour meter is not written in that attempt; a repeat
    // writes both again.
    RunOnLine(
        [this, serial, hours, minutes] {
            NewProtocol& protocol = CommandSet();
            protocol.SetSerialNumber(serial);
            protocol.SetHourMeter(hours, minutes);
        },
        [this](UINT failure) { StepWentThrough(failure); });
}

void FixedDeviceView::OnHiddenOptions() {
    if (m_bBusy) return;
    const service::AccessWord word(SettingsSection(), kHiddenWordKey, kHiddenWordDefault);
    if (word.Ask(this)) OnRawConsole();
}

void FixedDeviceView::OnRawConsole() {
    // The console talks on the line itself, from the window's thread, so the worker stays stopped
    // while the dialog is open.
    if (m_bBusy || !StopWorker()) return;
    if (m_pProtocolThread->GetType() != ProtocolRSThread::THREAD_IDLE)
        m_pProtocolThread->SetType(ProtocolRSThread::THREAD_IDLE);
    CDlgEdit edit(this);
    edit.m_prompt = service::RawConsole::kPrompt;
    edit.m_maxLength = service::RawConsole::kBufferSize - 1;
    // A text that does not start with "@", or does not fit the command buffer, is not sent.
    if (edit.DoModal() == IDOK && service::RawConsole::IsSendable(edit.m_text)) {
        std::vector<BYTE> bytes;
        // Only the low byte of each UTF-16 unit is sent: "@" goes out as 0x40, and a character
        // above 0xFF loses its upper half.
        for (int i = 0; i < edit.m_text.GetLength(); ++i) bytes.push_back(static_cast<BYTE>(edit.m_text[i] & 0xFF));
        NewProtocol& protocol = CommandSet();
        CByteArray answer;
        try {
            protocol.SendCommand(bytes.data(), static_cast<DWORD>(bytes.size()));
            protocol.GetDataReceived(answer);
        } catch (ProtocolException* e) {
            const UINT id = protocol.GetMsgStrID();
            e->Delete();
            AfxMessageBox(LoadText(id), MB_OK);
            return;
        }
        AfxMessageBox(service::RawConsole::AnswerText(answer), MB_OK);
    }
    // Also reached when the dialog is cancelled or the text is not sendable, since the worker was
    // stopped before the dialog opened.
    StartWorker();
}

}  // namespace modkit::fixed
