/*
 * Builds an up-down control from two auto-repeating tool buttons and ties it to a buddy window.
 * Clicks, and arrow keys pressed in the buddy, end in Step, which asks the parent, moves the
 * position through SetPos and then sends scroll messages. With UDS_SETBUDDYINT the buddy's text
 * and the stored position are two copies of one value: SetPos writes the text, and GetPos32 reads
 * it back so that typed numbers count.
 */
#include "platform/ui/CSpinButtonCtrl.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

using platform::ui::detail::WindowBase;

namespace {

// The buddy is kept as a handle and looked up at each use, since it can be destroyed
// independently. buddyWatch becomes null by itself when Qt deletes the filter along with the
// buddy's widget.
struct SpinData : platform::ui::detail::ControlData {
    // The platform's default range runs from 100 down to 0.
    int lower = 100;
    int upper = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    QPointer<QObject> buddyWatch;
};

SpinData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<SpinData*>(b->control.get()) : nullptr;
}

// Hexadecimal is padded to four digits: 255 becomes 0x00FF, which GetPos32 can read back because
// strtol accepts the prefix in base 16.
CString PlainDigits(int v, int base) {
    CString s;
    if (base == 16)
        s.Format(u"0x%04X", v);
    else
        s.Format(u"%d", v);
    return s;
}

// Arrow keys in the buddy step the control (UDS_ARROWKEYS).
class ArrowWatch : public QObject {
public:
    // Holds the handle, not the object: the filter belongs to the buddy's widget and can outlive
    // the spin control.
    explicit ArrowWatch(CSpinButtonCtrl* spin) : m_hwnd(spin->m_hWnd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !::IsWindow(m_hwnd)) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        if (CWnd* owner = CWnd::FromHandle(m_hwnd))
            if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(owner)) spin->Step(key == Qt::Key_Up ? 1 : -1);
        // Consumes the key so that the buddy does not act on it as well.
        return true;
    }

private:
    HWND m_hwnd;
};

const bool registered = [] {
    platform::ui::detail::RegisterControlClass(
        {u"msctls_updown32", [] { return static_cast<CWnd*>(new CSpinButtonCtrl); }});
    return true;
}();

}  // namespace

QWidget* CSpinButtonCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    auto* w = new platform::ui::detail::WindowWidget<QWidget>(parent);
    w->paintKind = platform::ui::detail::PaintKind::Control;
    w->dwStyle = static_cast<DWORD>(cs.style);
    w->setFocusPolicy(Qt::NoFocus);
    const bool horizontal = (w->dwStyle & UDS_HORZ) != 0;
    // Up is added first, so it lands on the right in a horizontal control and on top in a vertical
    // one.
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(w);
    auto* down = new QToolButton(w);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    WindowBase* base = w;
    QObject::connect(up, &QToolButton::clicked, w, [base] {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(base->owner)) spin->Step(1);
    });
    QObject::connect(down, &QToolButton::clicked, w, [base] {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(base->owner)) spin->Step(-1);
    });
    w->control = std::make_unique<SpinData>();
    return w;
}

int CSpinButtonCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The buddy is the sibling just before this one in window order, so it has to exist before the
    // spin control is created.
    if (GetStyle() & UDS_AUTOBUDDY) SetBuddy(GetWindow(GW_HWNDPREV));
    return 0;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"msctls_updown32", nullptr, style, rect, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    SpinData* d = Data(this);
    if (!d) return nullptr;
    CWnd* old = CWnd::FromHandle(d->buddy);
    // Deleting the filter also takes it off the old buddy, whose arrow keys would otherwise keep
    // stepping this control.
    if (d->buddyWatch) delete d->buddyWatch.data();
    d->buddy = buddy ? buddy->m_hWnd : nullptr;
    if (!buddy) return old;
    const DWORD style = GetStyle();
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        CRect b, me;
        buddy->GetWindowRect(&b);
        GetWindowRect(&me);
        CWnd* parent = GetParent();
        // GetWindowRect gives screen coordinates, while MoveWindow takes the parent's.
        if (parent) {
            parent->ScreenToClient(&b);
        }
        // The spin control takes its width out of the buddy's. With a width of 16 and a buddy from
        // 10 to 110, right alignment leaves the buddy 84 wide and puts the spin at 94; left
        // alignment moves the buddy to 26 and puts the spin at 10.
        const int width = me.Width();
        if (style & UDS_ALIGNRIGHT) {
            buddy->MoveWindow(b.left, b.top, std::max(0, b.Width() - width), b.Height());
            MoveWindow(b.right - width, b.top, width, b.Height());
        } else {
            buddy->MoveWindow(b.left + width, b.top, std::max(0, b.Width() - width), b.Height());
            MoveWindow(b.left, b.top, width, b.Height());
        }
    }
    if ((style & UDS_ARROWKEYS) && buddy->GetQWidget()) {
        auto* watch = new ArrowWatch(this);
        watch->setParent(buddy->GetQWidget());
        buddy->GetQWidget()->installEventFilter(watch);
        d->buddyWatch = watch;
    }
    if (style & UDS_SETBUDDYINT) buddy->SetWindowText(PlainDigits(d->pos, d->base));
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    SpinData* d = Data(this);
    return d ? CWnd::FromHandle(d->buddy) : nullptr;
}

void CSpinButtonCtrl::SetRange(short lower, short upper) {
    SetRange32(lower, upper);
}

// The stored position is not pulled into the new range here; the next SetPos does that.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    SpinData* d = Data(this);
    if (!d) return;
    d->lower = lower;
    d->upper = upper;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    SpinData* d = Data(this);
    lower = d ? d->lower : 0;
    upper = d ? d->upper : 0;
}

DWORD CSpinButtonCtrl::GetRange() const {
    int lo = 0, hi = 0;
    GetRange(lo, hi);
    // Upper bound in the low word, lower bound in the high word: the default 100 to 0 gives
    // 0x00640000.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(hi), static_cast<WORD>(lo)));
}

int CSpinButtonCtrl::SetPos(int pos) {
    SpinData* d = Data(this);
    if (!d) return 0;
    const int old = d->pos;
    // std::clamp needs its bounds in ascending order, and the default range is reversed.
    d->pos = std::clamp(pos, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    if ((GetStyle() & UDS_SETBUDDYINT))
        if (CWnd* b = CWnd::FromHandle(d->buddy)) b->SetWindowText(PlainDigits(d->pos, d->base));
    return old;
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
    SpinData* d = Data(this);
    if (error) *error = FALSE;
    if (!d) return 0;
    if (CWnd* b = CWnd::FromHandle(d->buddy); b && (GetStyle() & UDS_SETBUDDYINT)) {
        // The buddy's text is the position when it reads as a number within the range.
        CString t;
        b->GetWindowText(t);
        t.Trim();
        const std::string s = t.ToUtf8();
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, d->base == 16 ? 16 : 10);
        // The whole trimmed text has to be a number, so 12a or an empty field is refused. Then, as
        // for a number out of range, the last stored position is returned and error is set.
        const bool number = !s.empty() && end && *end == '\0';
        if (number && v >= std::min(d->lower, d->upper) && v <= std::max(d->lower, d->upper))
            d->pos = static_cast<int>(v);
        else if (error)
            *error = TRUE;
    }
    return d->pos;
}

int CSpinButtonCtrl::GetPos() const {
    return GetPos32(nullptr);
}

// Returns 0 and changes nothing for a base other than 10 or 16. The buddy's text is rewritten only
// by the next SetPos.
int CSpinButtonCtrl::SetBase(int base) {
    SpinData* d = Data(this);
    if (!d || (base != 10 && base != 16)) return 0;
    return std::exchange(d->base, base);
}

void CSpinButtonCtrl::Step(int direction) {
    SpinData* d = Data(this);
    CWnd* parent = GetParent();
    if (!d || !parent) return;
    // Asking GetPos rather than reading d->pos makes a number typed into the buddy the starting
    // point.
    const int current = GetPos();
    // The up arrow goes toward the upper bound, whichever way the numbers run.
    const int delta = (d->upper >= d->lower ? 1 : -1) * (direction > 0 ? 1 : -1);
    NMUPDOWN nm{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), UDN_DELTAPOS}, current, delta};
    // A nonzero answer cancels the step. The parent may also alter iDelta, which is why the new
    // position is computed from nm and not from delta.
    if (parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm))) return;
    // The handler may have destroyed this window and the data d points to, so this test has to
    // come before d is used again.
    if (!m_hWnd) return;
    const int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
    int next = current + nm.iDelta;
    // Wrapping jumps to the opposite bound and drops the overshoot: with 0 to 10, position 9 and a
    // delta of 5 give 0. Without UDS_WRAP the result stops at 10.
    if (next < lo || next > hi) {
        if (!(GetStyle() & UDS_WRAP))
            next = std::clamp(next, lo, hi);
        else
            next = next > hi ? lo : hi;
    }
    // Stored before the messages go out, so a parent that asks for the position in its handler
    // gets the new one.
    SetPos(next);
    const UINT message = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    parent->SendMessage(message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)),
                        reinterpret_cast<LPARAM>(m_hWnd));
    if (m_hWnd)
        parent->SendMessage(message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(d->pos)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}
