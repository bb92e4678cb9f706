/*
 * Keeps a list of tools and shows one frameless label for whichever tool applies. Relayed mouse
 * moves choose the current tool and start the show timer; OnTimer fetches the text, shows the tip
 * and starts the timer that hides it. Tracking replaces that path: while it is on, relayed
 * messages are ignored and the owner sets place and duration. m_current points into the m_tools
 * vector, so a change to the vector must clear it. The TTM_ messages lead to the same methods as
 * direct calls.
 */
#include "platform/ui/CToolTipCtrl.h"

#include <QLabel>

#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// One timer waits before the tip shows, the other limits how long it stays; Hide stops both.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
}  // namespace

QWidget* CToolTipCtrl::CreateWidget(const CREATESTRUCT&, QWidget*) {
    // The parent is ignored on purpose of layout: a widget with no parent is a top-level window,
    // so the tip is not clipped to its owner.
    auto* tip = new platform::ui::detail::WindowWidget<QLabel>(nullptr);
    tip->paintKind = platform::ui::detail::PaintKind::Control;
    tip->setMargin(2);
    tip->setTextFormat(Qt::PlainText);
    // Without this the Window colour set in the palette below would not be filled in behind the
    // text.
    tip->setAutoFillBackground(true);
    QPalette p = tip->palette();
    const DWORD back = GetSysColor(COLOR_INFOBK), text = GetSysColor(COLOR_INFOTEXT);
    p.setColor(QPalette::Window, QColor(GetRValue(back), GetGValue(back), GetBValue(back)));
    p.setColor(QPalette::WindowText, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
    tip->setPalette(p);
    tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    return tip;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | style, CRect(0, 0, 0, 0),
                  parent, 0))
        return FALSE;
    // The widget exists only once CreateEx has succeeded. Changing window flags hides a widget,
    // which does no harm here because Show makes it visible later.
    if (QWidget* q = GetQWidget()) q->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    return TRUE;
}

namespace {

// A window tool (id 0) belongs to the window's parent and stands for the whole window; a tool
// with an id is a rectangle of the window.
TOOLINFO InfoFor(CWnd* wnd, UINT_PTR toolId) {
    TOOLINFO ti;
    // The methods that take a window and tool id build their key here, so a tool added with a
    // given pair is found again by the same pair.
    if (toolId == 0) {
        CWnd* parent = wnd->GetParent();
        ti.hwnd = parent ? parent->m_hWnd : wnd->m_hWnd;
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    } else {
        ti.hwnd = wnd->m_hWnd;
        ti.uId = toolId;
    }
    return ti;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR toolId) {
    if (!wnd || !wnd->m_hWnd) return FALSE;
    TOOLINFO ti = InfoFor(wnd, toolId);
    // A tool with an id but no rectangle keeps an empty one, which no point hits until SetToolRect
    // gives it an area.
    if (rect) ti.rect = *rect;
    // The cast only fits the field's type; AddTool below copies the text and does not write
    // through the pointer.
    ti.lpszText = const_cast<char16_t*>(text);
    return AddTool(ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR toolId) {
    CString text;
    text.LoadString(textId);
    // The local string need only last for this call, since the tool stores its own copy.
    return AddTool(wnd, text.GetString(), rect, toolId);
}

BOOL CToolTipCtrl::AddTool(const TOOLINFO& info) {
    // LPSTR_TEXTCALLBACK is a marker, not readable memory, so it is recognised by pointer value
    // before any string is built from it.
    Tool t{info.uFlags, info.hwnd, info.uId, CRect(info.rect), CString(), info.lpszText == LPSTR_TEXTCALLBACK};
    if (!t.callback && info.lpszText) t.text = CString(info.lpszText);
    // A tool with the same window and id is replaced, so each pair occurs at most once. The
    // pointer is turned into an index because erase needs an iterator.
    if (Tool* old = FindTool(info.hwnd, info.uId)) m_tools.erase(m_tools.begin() + (old - m_tools.data()));
    m_tools.push_back(t);
    // push_back may move the vector's storage and erase shifts its elements, so the old pointer
    // cannot be kept; a later mouse move finds the tool again.
    m_current = nullptr;
    return TRUE;
}

// The returned pointer is good only until m_tools next changes.
CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id) {
    for (Tool& t : m_tools)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
    if (!wnd) return;
    const TOOLINFO ti = InfoFor(wnd, toolId);
    if (Tool* t = FindTool(ti.hwnd, ti.uId)) {
        // Hides while the pointer still identifies the tool; afterwards the erase shifts later
        // tools down, so m_current is cleared whichever tool went.
        if (m_current == t) Hide();
        m_tools.erase(m_tools.begin() + (t - m_tools.data()));
        m_current = nullptr;
    }
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId) {
    if (!wnd) return;
    const TOOLINFO ti = InfoFor(wnd, toolId);
    if (Tool* t = FindTool(ti.hwnd, ti.uId)) {
        t->callback = text == LPSTR_TEXTCALLBACK;
        // A null text leaves an empty string, and Show treats that as nothing to display.
        t->text = t->callback || !text ? CString() : CString(text);
        if (m_current == t && IsTipShown())
            static_cast<QLabel*>(GetQWidget())->setText(platform::ui::detail::ToQ(TextOf(*t)));
    }
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect) {
    if (!wnd || !rect) return;
    const TOOLINFO ti = InfoFor(wnd, toolId);
    // Only the stored area changes; it counts from the next relayed mouse move.
    if (Tool* t = FindTool(ti.hwnd, ti.uId)) t->rect = *rect;
}

void CToolTipCtrl::Activate(BOOL activate) {
    m_active = activate != FALSE;
    // Hide also stops a waiting show timer, so a tip that was about to appear does not.
    if (!m_active) Hide();
}

// The first match in list order wins. Tracking tools are skipped, a window tool matches anywhere
// in its window, and a rectangle tool needs the point inside its area in the window's client
// coordinates.
CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(HWND hwnd, CPoint client) {
    for (Tool& t : m_tools) {
        if (t.flags & TTF_TRACK) continue;
        if ((t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == hwnd
                                     : (t.hwnd == hwnd && t.rect.PtInRect(client)))
            return &t;
    }
    return nullptr;
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
    if (!msg || !m_hWnd || m_tracking) return;
    switch (msg->message) {
        case WM_MOUSEMOVE: {
            const CPoint client(msg->lParam);
            Tool* t = m_active ? ToolAt(msg->hwnd, client) : nullptr;
            // Stored before the early return below, so a tip still waiting for its delay appears
            // near the pointer's latest position, not where it entered the tool.
            m_lastPoint = CPoint(msg->pt);
            // Moving within one tool neither restarts the delay nor brings back a tip that has
            // timed out.
            if (t == m_current) return;
            // Must be read before Hide: going straight from a visible tip to another tool uses the
            // shorter reshow delay, by default 100 ms instead of 500.
            const bool wasShown = IsTipShown();
            Hide();
            m_current = t;
            if (t) SetTimer(kShowTimer, static_cast<UINT>(wasShown ? m_reshow : m_initial));
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSELEAVE:
            Hide();
            // Forgetting the tool lets the next move over it start a fresh delay.
            m_current = nullptr;
            break;
        default:
            break;
    }
}

CString CToolTipCtrl::TextOf(Tool& tool) {
    if (!tool.callback) return tool.text;
    NMTTDISPINFOW info{};
    info.hdr = NMHDR{m_hWnd, tool.id, TTN_NEEDTEXTW};
    // Starts out pointing at the structure's own buffer, so the owner may either fill szText or
    // point lpszText at its own string.
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    CWnd* owner = CWnd::FromHandle(tool.hwnd);
    if (!owner) return CString();
    owner->SendMessage(WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // A null pointer or the callback marker as answer counts as no text, and the tip stays hidden.
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK) return CString();
    // The answer is taken up to 255 units.
    int n = 0;
    while (n < 255 && info.lpszText[n]) ++n;
    return CString(info.lpszText, n);
}

// Empty text hides the tip instead of showing an empty box.
void CToolTipCtrl::Show(const CString& text, CPoint screen) {
    auto* label = static_cast<QLabel*>(GetQWidget());
    if (!label || text.IsEmpty()) {
        Hide();
        return;
    }
    label->setText(platform::ui::detail::ToQ(text));
    // Wrapping and width limit come before adjustSize, which computes the size from them. The
    // default of -1 means one unwrapped line.
    label->setWordWrap(m_maxWidth > 0);
    if (m_maxWidth > 0) label->setMaximumWidth(m_maxWidth);
    label->adjustSize();
    label->move(screen.x, screen.y);
    label->show();
    label->raise();
}

// Leaves m_current alone; callers that want the tool forgotten clear it themselves.
void CToolTipCtrl::Hide() {
    KillTimer(kShowTimer);
    KillTimer(kPopTimer);
    if (QWidget* q = GetQWidget()) q->hide();
}

void CToolTipCtrl::Pop() {
    // As m_current stays set, the tip does not return until the pointer leaves the tool or a
    // button message resets it.
    Hide();
}

void CToolTipCtrl::OnTimer(UINT_PTR id) {
    if (id == kShowTimer) {
        // Timers repeat until killed, and this one should fire once per tool entered.
        KillTimer(kShowTimer);
        if (!m_current || !m_active) return;
        // Below and to the right of the pointer.
        Show(TextOf(*m_current), m_lastPoint + CSize(0, 20));
        SetTimer(kPopTimer, static_cast<UINT>(m_autoPop));
    } else if (id == kPopTimer) {
        Hide();
    }
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    // Returns the previous width; zero or less turns wrapping off.
    return std::exchange(m_maxWidth, width);
}

void CToolTipCtrl::SetDelayTime(UINT which, int ms) {
    switch (which) {
        case TTDT_INITIAL:
            m_initial = ms;
            break;
        case TTDT_AUTOPOP:
            m_autoPop = ms;
            break;
        case TTDT_RESHOW:
            m_reshow = ms;
            break;
        case TTDT_AUTOMATIC:
            // Derives all three delays from one value: 500 gives 500 before showing, 5000 on show
            // and 100 for reshow, the same as the defaults.
            m_initial = ms;
            m_autoPop = ms * 10;
            m_reshow = ms / 5;
            break;
        default:
            break;
    }
}

void CToolTipCtrl::SetDelayTime(UINT ms) {
    SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(ms));
}

int CToolTipCtrl::GetDelayTime(UINT which) const {
    switch (which) {
        case TTDT_INITIAL:
            return m_initial;
        case TTDT_AUTOPOP:
            return m_autoPop;
        case TTDT_RESHOW:
            return m_reshow;
        default:
            // Any other selector, TTDT_AUTOMATIC included, answers with the initial delay.
            return m_initial;
    }
}

void CToolTipCtrl::TrackActivate(BOOL activate, const TOOLINFO* tool) {
    if (!activate) {
        m_tracking = false;
        Hide();
        return;
    }
    if (!tool) return;
    // The tool must have been added before; an unknown one changes nothing. The stored tool
    // supplies the text, not the structure passed in.
    Tool* t = FindTool(tool->hwnd, tool->uId);
    if (!t) return;
    m_tracking = true;
    m_current = t;
    Show(TextOf(*t), m_lastPoint);
}

void CToolTipCtrl::TrackPosition(int x, int y) {
    // Recorded even when not tracking, so a position given before TrackActivate is where the tip
    // first appears, unless a relayed mouse move replaces it.
    m_lastPoint = CPoint(x, y);
    if (m_tracking)
        if (QWidget* q = GetQWidget()) q->move(x, y);
}

BOOL CToolTipCtrl::IsTipShown() const {
    QWidget* q = GetQWidget();
    return q && q->isVisible();
}

CString CToolTipCtrl::GetShownText() const {
    auto* label = qobject_cast<QLabel*>(GetQWidget());
    return label && label->isVisible() ? platform::ui::detail::FromQ(label->text()) : CString();
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TTM_ACTIVATE:
            Activate(static_cast<BOOL>(wParam));
            return 0;
        case TTM_RELAYEVENT:
            RelayEvent(reinterpret_cast<LPMSG>(lParam));
            return 0;
        case TTM_TRACKACTIVATE:
            TrackActivate(static_cast<BOOL>(wParam), reinterpret_cast<const TOOLINFO*>(lParam));
            return 0;
        case TTM_TRACKPOSITION:
            // The words are unsigned, so the cast to short restores negative coordinates, as on a
            // monitor left of the primary one: 0xFFF6 becomes -10.
            TrackPosition(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case TTM_SETMAXTIPWIDTH:
            return SetMaxTipWidth(static_cast<int>(lParam));
        case TTM_SETDELAYTIME:
            SetDelayTime(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)));
            return 0;
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
