/*
 * Runs the session page as a small state machine between a worker that posts ID_UPDATE_DISPLAY and
 * the parent screen that carries out navigation. An update goes to the module's OnUpdateDisplay,
 * which asks for a repaint through RequestRepaint or RepaintIf; OnPaint then draws the session and
 * frees the update guard. The guard, the missed-update flag and the loaded flag are atomics
 * because the worker shares this state. Which kind of session is shown is taken from
 * CurrentSessionSize in the load and timer code, and from the mode set by the parent for the
 * buttons.
 */
#include "modules/kit/screens/SessionDisplayFrame.h"

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/controls/DrawUtils.h"
#include "platform/ui/CDC.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

namespace modkit {

namespace {

constexpr int kCancelText = 2464;
constexpr int kOkText = 2528;
constexpr int kExportText = 2779;
constexpr UINT kEventsKey = 'P';

// The display-events switch, for the whole program.
std::atomic<bool> g_displayEvents{false};

// The negative height asks GDI for a character height of 12 units, not a cell height, so the line
// spacing comes out larger than 12.
void MakeFont(CFont& font, int weight) {
    font.CreateFont(-12, 0, 0, 0, weight, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
}

}  // namespace

IMPLEMENT_DYNAMIC(SessionDisplayFrame, CFormView)

SessionDisplayFrame::SessionDisplayFrame(UINT templateId) : CFormView(templateId) {
    MakeFont(m_NormalFont, FW_NORMAL);
    MakeFont(m_BoldFont, FW_BOLD);
    MapCommand(ID_UPDATE_DISPLAY, &SessionDisplayFrame::OnUpdateDisplay);
    MapCommand(kPreviousButton, &SessionDisplayFrame::OnPreviousSession);
    MapCommand(kNextButton, &SessionDisplayFrame::OnNextSession);
    MapCommand(kExportButton, &SessionDisplayFrame::OnExport);
    MapCommand(IDCANCEL, &SessionDisplayFrame::OnCancel);
    MapMessage(UM_SET_PROTOCOL_THREAD, &SessionDisplayFrame::OnSetProtocolThread);
    MapMessage(UM_GO_BACK, &SessionDisplayFrame::OnGoBack);
}

SessionDisplayFrame::~SessionDisplayFrame() = default;

BOOL SessionDisplayFrame::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                 UINT id, CCreateContext* context) {
    const BOOL created = CFormView::Create(className, windowName, style, rect, parent, id, context);
    if (created) {
        // The layout follows the window's size (OnSize): the form never scrolls.
        SetScrollSizes(MM_TEXT, CSize(1, 1));
        // Created with an empty rectangle, as the OnSize call at the end of this method gives it
        // its place.
        m_ChartFrame.Create(u"curves", WS_CHILD | WS_VISIBLE | SS_WHITEFRAME, CRect(0, 0, 0, 0), this);
        m_CancelButton.SubclassDlgItem(IDCANCEL, this);
        m_Progress.SubclassDlgItem(kProgressBar, this);
        m_Progress.SetRange(0, 100);
        // The template's own captions give way to the interface language's texts.
        CString text;
        if (text.LoadString(kCancelText)) SetDlgItemText(IDCANCEL, text);
        if (text.LoadString(kOkText)) SetDlgItemText(IDOK, text);
        if (text.LoadString(kExportText)) SetDlgItemText(static_cast<int>(kExportButton), text);
        // The first layout ran before the controls existed.
        CRect client;
        GetClientRect(&client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
    }
    return created;
}

bool SessionDisplayFrame::DisplayEvents() {
    return g_displayEvents;
}

// Without a service word no key is treated specially. With one, 'P' is swallowed even when the
// word is refused, so it never reaches a control of the form.
BOOL SessionDisplayFrame::PreTranslateMessage(MSG* msg) {
    if (m_ServiceWord && msg->message == WM_KEYDOWN) {
        if (msg->wParam == kEventsKey) {
            if (m_ServiceWord->Ask(this)) {
                const bool on = !g_displayEvents.load();
                g_displayEvents = on;
                CString text;
                text.Format(u"Display Event= %d", on ? 1 : 0);
                AfxMessageBox(text, MB_OK);
                SetFocus();
                // Called directly, so the new state of the switch does not have to wait for the
                // worker's next post.
                OnUpdateDisplay();
            }
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) return TRUE;
    }
    return CFormView::PreTranslateMessage(msg);
}

// The old curves are erased before the context is handed out. RDW_UPDATENOW makes the erase happen
// at once; left pending, it would wipe the curves the caller is about to draw.
CDC* SessionDisplayFrame::BeginChart() {
    ClearChart();
    return m_ChartFrame.GetDC();
}

void SessionDisplayFrame::ClearChart() {
    if (m_ChartFrame.GetSafeHwnd())
        m_ChartFrame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SessionDisplayFrame::ShowItem(UINT id, bool show) {
    if (CWnd* item = Item(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void SessionDisplayFrame::EnableItem(UINT id, bool enable) {
    if (CWnd* item = Item(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

bool SessionDisplayFrame::IsItemEnabled(UINT id) const {
    const CWnd* item = Item(id);
    return item && item->IsWindowEnabled();
}

void SessionDisplayFrame::SetCurrentSessionMode(bool mode) {
    m_Mode = mode;
    for (UINT id : {kNextButton, kPreviousButton, kExportButton, kProgressBar}) ShowItem(id, !mode);
    // DisplayKey cannot give -1 from non-negative numbers, so the next RequestRepaint repaints
    // even if the same session comes up again.
    m_LastDisplayKey = -1;
    // Every browse of the stored sessions adds what it shows to the data again, until session 1.
    m_bFirstSessionReached = false;
}

// Both this and EndSessionLoad do nothing while the feed reports a session in progress. The feed
// must therefore stay of the same kind between the two calls, or the timer started here would not
// be stopped there.
void SessionDisplayFrame::StartSessionLoad() {
    if (CurrentSessionSize() != 0) return;
    SetTimer(kLoadTimer, kLoadTimerPeriod);
    ShowItem(kPreviousButton, false);
    ShowItem(kNextButton, false);
    ShowItem(kProgressBar, true);
    if (m_Progress.GetSafeHwnd()) m_Progress.SetPos(0);
}

void SessionDisplayFrame::EndSessionLoad() {
    if (CurrentSessionSize() != 0) return;
    KillTimer(kLoadTimer);
    ShowItem(kPreviousButton, true);
    ShowItem(kNextButton, true);
    if (m_Progress.GetSafeHwnd()) m_Progress.SetPos(0);
}

CByteArray SessionDisplayFrame::TakeBuffer() {
    return m_pFeed ? m_pFeed->Bytes() : CByteArray();
}

// The key changes with the session or its minutes: session 3 of 7 h 25 min gives 3 * 1440 + 445 =
// 4765, and one minute later 4766. Updates within the same minute cause no repaint.
void SessionDisplayFrame::RequestRepaint(int key) {
    const bool changed = key != m_LastDisplayKey;
    m_LastDisplayKey = key;
    RepaintIf(changed);
}

// Expects the guard to be held by the running update. With nothing to repaint no paint will follow
// to free it, so it is freed here; otherwise it stays held until OnPaint, which keeps the buffer
// of the session in progress still while it is drawn.
void SessionDisplayFrame::RepaintIf(bool changed) {
    if (!changed) {
        m_bUpdateGuard = false;
        return;
    }
    if (GetSafeHwnd()) InvalidateRect(&m_DrawRect, TRUE);
    // The paint clears the guard; a window that will not paint must not stall the updates.
    if (!GetSafeHwnd() || !IsWindowVisible() || m_DrawRect.IsRectEmpty()) m_bUpdateGuard = false;
}

BOOL SessionDisplayFrame::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CColor top, bottom;
    top.LoadColor(static_cast<BYTE>(228), static_cast<BYTE>(233), static_cast<BYTE>(235));
    bottom.LoadColor(static_cast<BYTE>(197), static_cast<BYTE>(207), static_cast<BYTE>(219));
    DrawGradientRect(dc, top, bottom, client, 0);
    // Tells Windows that the background is done, so the class brush does not paint over the
    // gradient.
    return TRUE;
}

void SessionDisplayFrame::OnPaint() {
    CPaintDC dc(this);
    DrawSession(&dc);
    // The guard is freed before the missed update is posted again, so that the repeat can take it.
    // The exchange clears the flag in the same step, so one repeat stands for however many updates
    // were refused during the paint.
    m_bUpdateGuard = false;
    if (m_bUpdateMissed.exchange(false)) PostMessage(WM_COMMAND, ID_UPDATE_DISPLAY, 0);
}

void SessionDisplayFrame::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    CRect client;
    GetClientRect(&client);
    m_DrawRect = client;
    m_DrawRect.DeflateRect(kMargin, kMargin);
    // The first WM_SIZE can come before Create has made the controls; the drawing area is already
    // set by then, and the rest waits for the call from Create.
    if (!m_CancelButton.GetSafeHwnd() || !m_ChartFrame.GetSafeHwnd()) return;

    CRect cancel;
    m_CancelButton.GetWindowRect(&cancel);
    const int h = cancel.Height();
    // The bottom row is aligned by its top edge, measured from the height of Cancel. The controls
    // move only vertically and keep their left edge and size from the template.
    const int top = m_DrawRect.bottom - h;
    for (UINT id : {static_cast<UINT>(IDCANCEL), kNextButton, kPreviousButton, kExportButton, kProgressBar}) {
        CWnd* item = Item(id);
        if (!item) continue;
        CRect r;
        item->GetWindowRect(&r);
        ScreenToClient(&r);
        item->MoveWindow(r.left, top, r.Width(), r.Height());
    }
    m_DrawRect.bottom -= h + 4;

    const int width = m_DrawRect.Width();
    // The curves take the left two thirds of the lower half: with a width of 900, w is 900 * 6 / 9
    // / 2 = 300, and the frame is 600 wide. Multiplying first keeps the integer division from
    // losing much.
    const int w = (width * 6 / 9) / 2;
    const CRect chart(m_DrawRect.left, m_DrawRect.top + m_DrawRect.Height() / 2 + 50, m_DrawRect.right - w,
                      m_DrawRect.bottom - 50);
    m_ChartFrame.MoveWindow(&chart);
}

// The bar shows activity, not how much has been read: after the upper end it starts again at the
// lower one.
void SessionDisplayFrame::OnTimer(UINT_PTR id) {
    if (CurrentSessionSize() == 0 && m_Progress.GetSafeHwnd()) {
        int lower = 0, upper = 0;
        m_Progress.GetRange(lower, upper);
        int position = m_Progress.GetPos() + 1;
        if (position > upper) position = lower;
        m_Progress.SetPos(position);
    }
    CFormView::OnTimer(id);
}

void SessionDisplayFrame::OnPreviousSession() {
    // Updates still queued belong to the session being left; handled after the step, they would be
    // taken for the new one.
    platform::ui::RemovePendingCommands(m_hWnd, ID_UPDATE_DISPLAY);
    // The device screen steps back along the shown session's previous-session pointer.
    if (!HasSession()) return;
    // At the oldest session the loaded flag stays set, so the worker does not read again and the
    // page keeps what it shows.
    if (!CanGoBackFrom()) {
        EnableItem(kPreviousButton, false);
        return;
    }
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kPreviousButton, 0);
    // SendMessage returns only after the parent has handled the step. Clearing the flag earlier
    // would let the worker read a stored session before that.
    m_bSessionLoaded = false;
}

void SessionDisplayFrame::OnNextSession() {
    platform::ui::RemovePendingCommands(m_hWnd, ID_UPDATE_DISPLAY);
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kNextButton, 0);
    m_bSessionLoaded = false;
}

void SessionDisplayFrame::OnExport() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kExportButton, 0);
}

void SessionDisplayFrame::OnCancel() {
    // What waits is handled before the page goes, except the updates the worker posted.
    platform::ui::PumpPending(
        [](const MSG& msg) { return !(msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_UPDATE_DISPLAY); });
    // Posted, not sent, so this handler has returned before the parent acts on the leave command
    // and possibly removes this window.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, kLeaveCommand, 0);
}

LRESULT SessionDisplayFrame::OnSetProtocolThread(WPARAM, LPARAM) {
    // To the device screen this always means that the link is closed.
    if (CWnd* parent = GetParent()) return parent->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    return 0;
}

LRESULT SessionDisplayFrame::OnGoBack(WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent()) return parent->SendMessage(UM_GO_BACK, wParam, lParam);
    return 0;
}

}  // namespace modkit
