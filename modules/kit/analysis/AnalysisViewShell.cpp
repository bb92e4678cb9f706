/*
 * Carries the common part of an analysis view: layout of graph and report, forwarding of keys and
 * wheel turns, and the memory-card download. OnDownloadSCardData puts up the progress widgets and
 * starts CardThread, which leaves its flags and data in members and posts kMsgCardReadEnded.
 * OnCardReadEnded, back in the view's thread, joins the worker, removes the widgets and gives the
 * frame either an error code or the data. When that same data object returns through
 * OnSetAnalysisData, the card may be erased. Worker and view meet in the cancel event, the busy
 * flag and the result members.
 */
#include "modules/kit/analysis/AnalysisViewShell.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/controls/DrawUtils.h"
#include "common/dialogs/MsgDlg.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/CPPCData.h"

namespace modkit {

namespace {

// Client pixels from the top: the icon takes 250 to 282, the text 300 to 320 and the stop button
// starts at 350, so the three rows stay apart.
constexpr int kIconTop = 250;
constexpr int kIconSize = 32;
constexpr int kTextTop = 300;
constexpr int kTextHeight = 20;
constexpr int kStopTop = 350;
// Half of the plain button's 320 pixels, which centres it: in a client 800 wide it runs from 240
// to 560.
constexpr int kStopLeftOfCentre = 160;
// The plain stand-in for the framed stop button.
constexpr int kPlainStopWidth = 320;
constexpr int kPlainStopHeight = 30;
// The flags word of a key-up message: scan code 0x1F in the low byte, plus bit 13 (Alt held), bit
// 14 (key was down) and bit 15 (key released), together 0xE000.
constexpr UINT kAltSKeyUp = 0xE01F;

}  // namespace

// Several flags may be set at once, and the order of the tests decides: aborted together with
// invalid gives 0. The frame is sent this code only when Any() holds, so it does not receive the
// -1.
int CardErrorFlags::Code() const {
    if (aborted) return 0;
    if (invalid) return 1;
    if (wrongModel) return 2;
    if (empty) return 3;
    return -1;
}

// Adds at most one flag and clears none. A result without a case of its own, such as -1 or 5,
// counts as invalid data.
void FlagCardResult(int result, CardErrorFlags& flags) {
    switch (result) {
        case 0:
            break;
        case -2:
            flags.aborted = true;
            break;
        case -3:
            flags.wrongModel = true;
            break;
        case -4:
            flags.empty = true;
            break;
        default:
            flags.invalid = true;
            break;
    }
}

AnalysisViewShell::AnalysisViewShell(int deviceTasks) : m_nDeviceTasks(deviceTasks) {
    m_pViewFont = std::make_unique<CFont>();
    // The negative height asks for characters 12 pixels high rather than a 12 pixel cell.
    m_pViewFont->CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0x22, u"Arial");
    MapMessage(UM_SET_ANALYSIS_DATA, &AnalysisViewShell::OnSetAnalysisData);
    MapMessage(UM_DOWNLOAD_SCARD_DATA, &AnalysisViewShell::OnDownloadSCardData);
    MapMessage(UM_CLOSE_INFO, &AnalysisViewShell::OnCloseInfo);
    MapMessage(UM_GO_BACK, &AnalysisViewShell::OnGoBack);
    MapMessage(UM_STOP_DOWNLOAD, &AnalysisViewShell::OnStopDownload);
    // Posted by the worker rather than called, so that the widgets are taken down and the frame is
    // told in the view's own thread.
    MapMessage(kMsgCardReadEnded, &AnalysisViewShell::OnCardReadEnded);
    MapCommand(kIdStopButton, &AnalysisViewShell::OnBnClickedButtonCancelOperation);
    MapCommand(kCmdServiceOptions, &AnalysisViewShell::OnSAVOptions);
}

// The derived part of the view is already gone here, so this stop only serves a read the derived
// destructor has not ended itself.
AnalysisViewShell::~AnalysisViewShell() {
    StopCardRead();
    if (m_nDeviceTasks != -1)
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(-1), 0);
}

// Does nothing without a thread, so the derived destructor and this class's may both call it. The
// wait lasts at most 10 seconds; the thread object is deleted here because OnDownloadSCardData
// switched off its self-deletion.
void AnalysisViewShell::StopCardRead() {
    if (!m_pCardThread) return;
    m_cancelEvent.SetEvent();
    WaitForSingleObject(m_pCardThread->m_hThread, kThreadEndWait);
    m_pCardThread.reset();
    m_busy.store(false);
}

int AnalysisViewShell::GetLanguageFont(CString& name) const {
    name = m_wLanguage == ReportChildWnd::kJapanese ? u"MS Mincho" : u"Arial";
    return 0;
}

CWnd* AnalysisViewShell::FrameWnd() const {
    return GetParent();
}

int AnalysisViewShell::OnCreate(LPCREATESTRUCT cs) {
    if (CScrollView::OnCreate(cs) == -1) return -1;
    m_strImageFolder = platform::ProgramFolder() + u"image/";
    m_wLanguage = static_cast<LANGID>(CWinAppProfile().GetProfileInt(u"UI", u"Lang", 0));
    // In MM_TEXT one unit is one pixel, so scroll bars come up once the client is smaller than 800
    // x 600.
    SetScrollSizes(MM_TEXT, CSize(m_rcMinimumSize.Width(), m_rcMinimumSize.Height()));
    return 0;
}

// Paints at least the minimum size, so that the part scrolled into view has its background too: a
// client of 640 x 700 is filled as 800 x 700.
void AnalysisViewShell::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    client.right = std::max(client.right, m_rcMinimumSize.right);
    client.bottom = std::max(client.bottom, m_rcMinimumSize.bottom);
    DrawGradientRect(dc, CColor(BC_WHITE, CS_RGB), CColor(BC_GRAY235, CS_RGB), client, 0);
}

// The flag is cleared before the base call and set at the end of a full layout. If the base call
// led to a nested OnSize, the flag is already true on return, and the outer call stops: its cx and
// cy date from before the scroll bars changed.
void AnalysisViewShell::OnSize(UINT type, int cx, int cy) {
    m_bLayoutDone = false;
    CScrollView::OnSize(type, cx, cy);
    // The scroll bars coming or going lay the view out again from inside the call above.
    if (m_bLayoutDone || (cx == 0 && cy == 0)) return;
    const int width = std::max(cx, static_cast<int>(m_rcMinimumSize.Width()));
    const int height = std::max(cy, static_cast<int>(m_rcMinimumSize.Height()));
    int top = 0;
    // The graph keeps its top and height and only follows the width, with 10 pixels free on each
    // side. The report area starts at its lower edge: a graph at 40 with height 100 puts it at
    // 140, no graph puts it at 0.
    if (CWnd* graph = GetTopGraph(); graph && graph->GetSafeHwnd()) {
        CRect r;
        graph->GetWindowRect(&r);
        ScreenToClient(&r);
        graph->MoveWindow(10, r.top, width - 20, r.Height(), TRUE);
        top = r.top + r.Height();
    }
    m_rcReportArea = CRect(0, top, width, height);
    if (ReportChildWnd* report = GetCurrentReportWnd(); report && report->GetSafeHwnd())
        report->MoveWithMargins(m_rcReportArea);
    LayOut(width, height);
    CRect client;
    // The progress widgets are centred in the visible width, not in the width raised to the
    // minimum, so they stay in sight in a narrow window.
    GetClientRect(&client);
    PlaceDownloadDisplay(client.Width());
    m_bLayoutDone = true;
}

// OnSize calls this at any time, also when no card is read, so every widget is tested before it is
// moved; without the icon there is nothing to place.
void AnalysisViewShell::PlaceDownloadDisplay(int clientWidth) {
    if (!m_pProgressIcon || !m_pProgressIcon->GetSafeHwnd()) return;
    m_pProgressIcon->MoveWindow(clientWidth / 2 - kIconSize / 2, kIconTop, kIconSize, kIconSize, TRUE);
    if (!m_pStatusText || !m_pStatusText->GetSafeHwnd()) return;
    m_pStatusText->MoveWindow(0, kTextTop, clientWidth, kTextHeight, TRUE);
    // Only one of the two buttons exists during a read. The framed one is created with an empty
    // rectangle, so the size is asked of the window; the screen coordinates do not matter, since
    // only width and height are used.
    for (CWnd* stop : {static_cast<CWnd*>(m_pStopButton.get()), static_cast<CWnd*>(m_pPlainStopButton.get())}) {
        if (!stop || !stop->GetSafeHwnd()) continue;
        CRect r;
        stop->GetWindowRect(&r);
        stop->MoveWindow(clientWidth / 2 - kStopLeftOfCentre, kStopTop, r.Width(), r.Height(), TRUE);
    }
}

HBRUSH AnalysisViewShell::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (wnd && wnd->GetDlgCtrlID() == static_cast<int>(kIdStatusText)) {
        dc->SetBkMode(TRANSPARENT);
        // With an empty brush and transparent text the gradient of OnDraw shows behind the status
        // text. A stock object must not be deleted.
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CScrollView::OnCtlColor(dc, wnd, ctlColor);
}

// Reports get the key even while hidden, unlike wheel turns, which go to visible reports only.
void AnalysisViewShell::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    for (ReportChildWnd* report : GetScrollingReports())
        if (report && report->GetSafeHwnd()) report->KeyDownFromOwner(key, repeatCount, flags);
    CScrollView::OnKeyDown(key, repeatCount, flags);
}

void AnalysisViewShell::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    // Sent as a command so that it passes OnCommand, which swallows it while a card is read.
    if (key == 'S' && flags == kAltSKeyUp) SendMessage(WM_COMMAND, kCmdServiceOptions, 0);
    CScrollView::OnKeyUp(key, repeatCount, flags);
}

BOOL AnalysisViewShell::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    for (ReportChildWnd* report : GetScrollingReports()) {
        if (!report || !report->GetSafeHwnd() || !report->IsWindowVisible()) continue;
        // The wheel message goes to the focus window first, so passing it on again would scroll
        // that report twice.
        if (CWnd::GetFocus() == report) continue;
        report->MouseWheelFromOwner(flags, delta, screenPoint);
    }
    return CScrollView::OnMouseWheel(flags, delta, screenPoint);
}

BOOL AnalysisViewShell::OnCommand(WPARAM wParam, LPARAM lParam) {
    // While the card is read only the stop is taken; the rest waits for the read to end.
    if (IsBusy() && LOWORD(wParam) != kIdStopButton) return TRUE;
    return CScrollView::OnCommand(wParam, lParam);
}

// Only answers; a running read goes on and is not cancelled by the question.
LRESULT AnalysisViewShell::OnCloseInfo(WPARAM, LPARAM) {
    return IsBusy() ? 10 : 0;
}

// Answers 3 when idle. During a read it asks for the stop and returns 0 without waiting; the read
// then ends through OnCardReadEnded as usual.
LRESULT AnalysisViewShell::OnGoBack(WPARAM, LPARAM) {
    if (!IsBusy()) return 3;
    m_cancelEvent.SetEvent();
    return 0;
}

LRESULT AnalysisViewShell::OnStopDownload(WPARAM wParam, LPARAM) {
    if (!IsBusy()) return 0;
    // Kept until the read has ended and then returned to the frame as the first parameter of
    // UM_SCARD_ERROR. A stop by the button leaves it at 0.
    m_nCancelMessage = static_cast<UINT>(wParam);
    m_cancelEvent.SetEvent();
    return 1;
}

void AnalysisViewShell::OnBnClickedButtonCancelOperation() {
    m_cancelEvent.SetEvent();
}

// The member is set before the message is sent, because the frame may hand the object back from
// inside SendMessage, and OnSetAnalysisData must then recognise it. A new request deletes an
// object still pending from an earlier one.
void AnalysisViewShell::AskFrameToLoadFile(std::unique_ptr<CPPCData> empty) {
    m_pPendingFile = std::move(empty);
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(UM_LOAD_PATIENT_FILE, reinterpret_cast<WPARAM>(m_pPendingFile.get()), 0);
}

LRESULT AnalysisViewShell::OnSetAnalysisData(WPARAM wParam, LPARAM lParam) {
    CWaitCursor wait;
    auto* data = reinterpret_cast<CPPCData*>(wParam);
    auto* patient = reinterpret_cast<CQLDataPatient*>(lParam);
    if (!data) {
        Invalidate();
        UpdateWindow();
        return 0;
    }
    // The frame's document owns what it hands back.
    if (data == m_pPendingFile.get()) (void)m_pPendingFile.release();
    ShowAnalysisData(data, patient);
    // Only the address is compared, so data from a file or an older read does not lead to an
    // erase. The pointer is cleared first: the dialogs of EraseAfterStore run a message loop, and
    // showing the same data again must not erase a second time.
    if (data == m_pAwaitingStore) {
        m_pAwaitingStore = nullptr;
        wait.Restore();
        EraseAfterStore();
    }
    return 0;
}

// The profile value decides: 1 erases without asking, 0 asks first, and anything else, the default
// 2 included, leaves the card as it is.
void AnalysisViewShell::EraseAfterStore() {
    const int action = CWinAppProfile().GetProfileInt(u"General", u"ActionAfterMemcardDownload", 2);
    bool erase = action == 1;
    if (action == 0) {
        MsgDlg box(this);
        erase = box.DoModal(kTextWarning, LoadText(kTextEraseCard) + u" ?", CString(u" "), CString(u" "), 1) == IDOK;
    }
    // EraseCard runs only when erasing was chosen, so the lines below are reached only after it
    // failed.
    if (!erase || EraseCard()) return;
    MsgDlg box(this);
    box.DoModal(kTextWarning, LoadText(kTextOperationFailed), CString(u" "), CString(u" "), 0);
}

void AnalysisViewShell::OnCardReadStarting() {
    if (CWnd* graph = GetTopGraph(); graph && graph->GetSafeHwnd()) graph->ShowWindow(SW_HIDE);
    if (ReportChildWnd* current = GetCurrentReportWnd(); current && current->GetSafeHwnd())
        current->ShowWindow(SW_HIDE);
}

void AnalysisViewShell::OnCardReadFinished() {
    if (!HasAnalysisData()) return;
    if (CWnd* graph = GetTopGraph(); graph && graph->GetSafeHwnd()) graph->ShowWindow(SW_SHOW);
    if (ReportChildWnd* current = GetCurrentReportWnd(); current && current->GetSafeHwnd())
        current->ShowWindow(SW_SHOW);
}

LRESULT AnalysisViewShell::OnDownloadSCardData(WPARAM, LPARAM) {
    if (IsBusy()) return 0;
    if (m_nDeviceTasks != -1)
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(-1), 0);
    OnCardReadStarting();
    Invalidate();
    UpdateWindow();
    ShowDownloadDisplay();

    m_cardErrors = CardErrorFlags{};
    m_pCardData.reset();
    m_nCancelMessage = 0;
    // A stop that came after the previous read had finished may have left the event set, which
    // would cancel this read at once.
    m_cancelEvent.ResetEvent();
    // Set before the thread runs; set later, it could overwrite the false that a quick worker has
    // already stored and leave the view busy.
    m_busy.store(true);
    // Created suspended so that self-deletion can be switched off and the pointer stored before
    // the thread is able to end.
    CWinThread* thread =
        AfxBeginThread(&AnalysisViewShell::CardThread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) {
        m_busy.store(false);
        m_cardErrors.aborted = true;
        // A thread that could not start ends by the same message as a read, so the widgets are
        // removed and the frame gets code 0 in one place.
        PostMessage(kMsgCardReadEnded, 0, 0);
        return 0;
    }
    thread->m_bAutoDelete = FALSE;
    m_pCardThread.reset(thread);
    thread->ResumeThread();
    return 0;
}

// Works on local flags and data and fills the members only after the card has been read. They must
// be complete before the busy flag falls and the message is posted, since the view uses them from
// then on.
UINT AnalysisViewShell::CardThread(LPVOID parameter) {
    auto* view = static_cast<AnalysisViewShell*>(parameter);
    if (!view) return static_cast<UINT>(-1);
    CardErrorFlags flags;
    std::unique_ptr<CPPCData> data;
    const int result = view->ReadCardInWorker(view->m_cancelEvent, flags, data);
    // Either sign of failure is enough. A result of -4 without flags becomes "empty"; a flag the
    // reader set itself stays as it is, whatever the result, and fails the read even with result
    // 0.
    if (result != 0 || flags.Any()) {
        if (!flags.Any()) FlagCardResult(result, flags);
        data.reset();
    }
    view->m_cardErrors = flags;
    view->m_pCardData = std::move(data);
    view->m_busy.store(false);
    view->PostMessage(kMsgCardReadEnded, 0, 0);
    return static_cast<UINT>(result);
}

void AnalysisViewShell::ShowDownloadDisplay() {
    CRect client;
    GetClientRect(&client);
    const int cx = client.Width();
    m_pProgressIcon = std::make_unique<CStaticProgressIcon>();
    if (m_pProgressIcon->Create(CRect(cx / 2 - kIconSize / 2, kIconTop, cx / 2 + kIconSize / 2, kIconTop + kIconSize),
                                this, kIdProgressIcon)) {
        m_pProgressIcon->ShowWindow(SW_SHOW);
        m_pProgressIcon->StartAnimation(100);
    }
    // A new stop button for every read: the one of an earlier read has gone with it.
    const CString stop = LoadText(kTextStop);
    m_pStopButton = std::make_unique<MyButton>();
    // Framed and plain button share one id, so either reaches the same handler and is let through
    // by OnCommand during the read.
    if (!m_pStopButton->CreateFrame(m_strImageFolder, BW_FRAME30, CRect(0, 0, 0, 0), this, stop,
                                    static_cast<int>(kIdStopButton), static_cast<int>(kStopBitmap))) {
        m_pStopButton.reset();
        m_pPlainStopButton = std::make_unique<CButton>();
        m_pPlainStopButton->Create(stop, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                   CRect(0, 0, kPlainStopWidth, kPlainStopHeight), this, kIdStopButton);
        m_pPlainStopButton->SetFont(m_pViewFont.get());
    } else {
        m_pStopButton->ShowWindow(SW_SHOW);
    }
    m_pStatusText = std::make_unique<CStatic>();
    // The rectangle is provisional; PlaceDownloadDisplay at the end sets the text to 20 pixels
    // high over the full width.
    m_pStatusText->Create(LoadText(kTextDownloading), WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER,
                          CRect(0, kTextTop, cx, client.Height() / 2 + 80), this, kIdStatusText);
    m_pStatusText->SetFont(m_pViewFont.get());
    Invalidate();
    PlaceDownloadDisplay(cx);
}

// Stops the animation before its window goes, then destroys the windows before the objects. With
// the pointers reset, a later OnSize finds nothing to place.
void AnalysisViewShell::DestroyDownloadDisplay() {
    if (m_pStopButton && m_pStopButton->GetSafeHwnd()) m_pStopButton->ShowWindow(SW_HIDE);
    if (m_pProgressIcon && m_pProgressIcon->GetSafeHwnd()) m_pProgressIcon->Stop();
    for (CWnd* w : {static_cast<CWnd*>(m_pProgressIcon.get()), static_cast<CWnd*>(m_pStatusText.get()),
                    static_cast<CWnd*>(m_pStopButton.get()), static_cast<CWnd*>(m_pPlainStopButton.get())})
        if (w && w->GetSafeHwnd()) w->DestroyWindow();
    m_pProgressIcon.reset();
    m_pStatusText.reset();
    m_pStopButton.reset();
    m_pPlainStopButton.reset();
}

LRESULT AnalysisViewShell::OnCardReadEnded(WPARAM, LPARAM) {
    if (m_pCardThread) {
        // The worker posts its message just before it returns, so the thread may still be running
        // when this is handled.
        WaitForSingleObject(m_pCardThread->m_hThread, kThreadEndWait);
        m_pCardThread.reset();
    }
    m_busy.store(false);
    DestroyDownloadDisplay();
    OnCardReadFinished();
    Invalidate();
    for (const UINT text : m_cardErrors.texts) AfxMessageBox(text, MB_ICONERROR);
    CWnd* frame = FrameWnd();
    if (m_cardErrors.Any()) {
        m_pCardData.reset();
        // OnCardReadFinished has already run, so the graph is visible only if the view has data;
        // after a failed first read the task bar keeps its -1.
        if (m_nDeviceTasks != -1 && GetTopGraph() && GetTopGraph()->IsWindowVisible())
            if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SET_DEVICE_TASKS, m_nDeviceTasks, 0);
        // Last: the frame may put another view in this one's place.
        if (frame) frame->SendMessage(UM_SCARD_ERROR, m_nCancelMessage, static_cast<LPARAM>(m_cardErrors.Code()));
        return 0;
    }
    // Adopted by the frame, which hands it back for display once it is stored.
    m_pAwaitingStore = m_pCardData.get();
    CPPCData* data = m_pCardData.release();
    // Once posted, the object belongs to the receiver. If posting fails, nobody else will free it,
    // and the awaited address is cleared so that a later object at the same address is not
    // mistaken for it.
    if (!frame || !frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(data), 0)) {
        m_pAwaitingStore = nullptr;
        delete data;
    }
    if (m_nDeviceTasks != -1)
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SET_DEVICE_TASKS, m_nDeviceTasks, 0);
    return 0;
}

}  // namespace modkit
