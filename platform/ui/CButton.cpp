/*
 * Puts the platform's buttons on Qt widgets: CreateWidget picks a check box, radio button, group
 * box or push button from the style bits and attaches a ButtonData for the images and the
 * highlight. The accessors mostly just send BM_ messages, and DefWindowProc carries them out on
 * the widget, so code that handles messages earlier sees those calls too. Qt's clicked signal
 * becomes BN_CLICKED to the parent. An owner-drawn button answers WM_PAINT by sending its parent
 * WM_DRAWITEM; when that message comes to OnChildNotify it ends in DrawItem, which CBitmapButton
 * overrides to draw one of its pictures.
 */
#include "platform/ui/CButton.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

using platform::ui::detail::PaintKind;
using platform::ui::detail::WindowBase;
using platform::ui::detail::WindowWidget;

namespace {

// Per-window state that Qt's widget does not hold. The bitmap is counted: BM_SETIMAGE retains it
// and the destructor releases it. The icon is only borrowed, so whoever set it must keep it alive
// while the button shows it.
struct ButtonData : platform::ui::detail::ControlData {
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    bool highlighted = false;
    ~ButtonData() override { platform::ui::detail::GdiHandle::Release(bitmap); }
};

// The kind is a number in the low bits, not a set of flags, so it has to be compared with ==.
// BS_AUTOCHECKBOX (3), for instance, contains the bit of BS_CHECKBOX (2).
DWORD Kind(const WindowBase* w) {
    return w->dwStyle & BS_TYPEMASK;
}
bool IsCheck(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The platform's auto radio button: checking it clears the others of its group (siblings from
// the last WS_GROUP control before it to the next one).
void ClearGroup(WindowBase* w) {
    WindowBase* parent = w->parentWindow;
    if (!parent) return;
    const auto& s = parent->children;
    auto it = std::find(s.begin(), s.end(), w);
    if (it == s.end()) return;
    auto first = it;
    while (first != s.begin() && !((*first)->dwStyle & WS_GROUP)) --first;
    // With siblings A (WS_GROUP), B, C, D (WS_GROUP) and `w` being C, the walk back stops at A,
    // then A and B are cleared and D ends the loop. The start itself may carry WS_GROUP, hence the
    // `i != first` test.
    for (auto i = first; i != s.end(); ++i) {
        if (i != first && ((*i)->dwStyle & WS_GROUP)) break;
        // Group members that are not auto radio buttons are passed over, not treated as the end of
        // the group.
        if (*i == w || (*i)->className.CompareNoCase(u"BUTTON") != 0 || Kind(*i) != BS_AUTORADIOBUTTON) continue;
        if (auto* r = qobject_cast<QRadioButton*>((*i)->widget)) r->setChecked(false);
    }
}

class PushWidget : public WindowWidget<QPushButton> {
public:
    explicit PushWidget(QWidget* parent) : WindowWidget<QPushButton>(parent) {}
};

class CheckWidget : public WindowWidget<QCheckBox> {
public:
    explicit CheckWidget(QWidget* parent) : WindowWidget<QCheckBox>(parent) {}

protected:
    // The whole button takes the click, as on the platform, not only its box and caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // Qt calls this on a click, before it emits clicked, so the parent already sees the new state
    // when BN_CLICKED arrives. The kind is read at each click, so a style changed later between
    // automatic and manual takes effect.
    void nextCheckState() override {
        switch (Kind(this)) {
            case BS_AUTOCHECKBOX:
                setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
                break;
            case BS_AUTO3STATE:
                // The cycle is unchecked, checked, indeterminate, unchecked.
                setCheckState(checkState() == Qt::Unchecked ? Qt::Checked
                              : checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
                break;
            default:
                break;  // the owner sets the state
        }
    }
};

class RadioWidget : public WindowWidget<QRadioButton> {
public:
    // Qt's own exclusivity covers all radio buttons of one parent and knows nothing of WS_GROUP.
    // It also refuses to uncheck the checked button of a group, which ClearGroup and BM_SETCHECK
    // need to do.
    explicit RadioWidget(QWidget* parent) : WindowWidget<QRadioButton>(parent) { setAutoExclusive(false); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // A plain BS_RADIOBUTTON keeps its state on a click; its owner has to set it. For the
    // automatic kind the others are cleared before BN_CLICKED goes out.
    void nextCheckState() override {
        if (Kind(this) != BS_AUTORADIOBUTTON) return;
        setChecked(true);
        ClearGroup(this);
    }
};

class GroupWidget : public WindowWidget<QGroupBox> {
public:
    explicit GroupWidget(QWidget* parent) : WindowWidget<QGroupBox>(parent) {
        // A group box lets clicks through to what lies below, as on the platform.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // ApplyStyle leaves the focus policy of group boxes alone, so this setting lasts.
        setFocusPolicy(Qt::NoFocus);
    }
};

// Owner-drawn buttons repaint when their state changes.
class StateWatch : public QObject {
public:
    explicit StateWatch(WindowBase* w) : m_w(w) {}
    // Only watches: every path returns false, so the widget still gets the event.
    bool eventFilter(QObject*, QEvent* e) override {
        if (!WindowBase::IsLive(m_w)) return false;  // the window is being destroyed
        switch (e->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::EnabledChange:
                if (m_w->paintKind == PaintKind::Surface && m_w->owner) m_w->owner->Invalidate(FALSE);
                break;
            default:
                break;
        }
        return false;
    }

private:
    WindowBase* m_w;
};

// Null when the window is gone or its control data is of another class; callers have to check.
ButtonData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<ButtonData*>(b->control.get()) : nullptr;
}

// Null for a group box, because QGroupBox is not a QAbstractButton. That is why DefWindowProc
// tests `b` before each use.
QAbstractButton* Button(const CWnd* w) {
    return qobject_cast<QAbstractButton*>(w->GetQWidget());
}

// Carries the style bits over to the existing widget, both at creation and after a style change.
// The widget's class stays the one CreateWidget picked.
void ApplyStyle(WindowBase* w) {
    const DWORD kind = Kind(w);
    w->paintKind = kind == BS_OWNERDRAW ? PaintKind::Surface : PaintKind::Control;
    // Check boxes, radio buttons and group boxes are coloured as static text, as on the platform;
    // -1 stands for the remaining kinds.
    w->ctlColorKind = (IsCheck(kind) || IsRadio(kind) || kind == BS_GROUPBOX) ? static_cast<int>(CTLCOLOR_STATIC) : -1;
    if (auto* push = qobject_cast<QPushButton*>(w->widget)) {
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        // Qt would otherwise let a focused push button in a dialog become the default one; here
        // only BS_DEFPUSHBUTTON decides.
        push->setAutoDefault(false);
        push->setCheckable((w->dwStyle & BS_PUSHLIKE) != 0);
    }
    // Without WS_TABSTOP the button is left out of the Tab order but still takes the focus on a
    // click.
    if (kind != BS_GROUPBOX) w->widget->setFocusPolicy((w->dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

// Shows the title, image or text according to the style. BS_BITMAP is tried before BS_ICON, and a
// button whose style asks for an image it does not have yet shows its text instead.
void ShowContent(WindowBase* w, ButtonData* d) {
    if (auto* g = qobject_cast<QGroupBox*>(w->widget)) {
        g->setTitle(platform::ui::detail::ToQ(w->text));
        return;
    }
    auto* b = qobject_cast<QAbstractButton*>(w->widget);
    if (!b) return;
    if ((w->dwStyle & BS_BITMAP) && d && d->bitmap) {
        const QImage& image = static_cast<platform::ui::detail::BitmapHandle*>(d->bitmap)->image;
        b->setText(QString());
        // The pixmap is a snapshot: drawing into the bitmap later does not show until ShowContent
        // runs again, for instance through BM_SETIMAGE.
        b->setIcon(QIcon(QPixmap::fromImage(image)));
        b->setIconSize(image.size());
    } else if ((w->dwStyle & BS_ICON) && d && d->icon) {
        const QImage image = platform::ui::IconImage(d->icon);
        b->setText(QString());
        b->setIcon(QIcon(QPixmap::fromImage(image)));
        b->setIconSize(image.size());
    } else {
        b->setIcon(QIcon());
        b->setText(platform::ui::detail::ToQ(w->text));
    }
}

// Runs during static initialization, so windows can be created by the class name "BUTTON" without
// any set-up call.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"BUTTON", [] { return static_cast<CWnd*>(new CButton); }});
    return true;
}();

}  // namespace

// Builds the widget for a button style. `w` and `q` are two views of the same object, the window
// record and the Qt widget; both are kept because neither type converts directly to the other.
QWidget* CButton::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    const DWORD kind = style & BS_TYPEMASK;
    WindowBase* w;
    QWidget* q;
    // Push-like check boxes and radio buttons fall through to the push button, which ApplyStyle
    // then makes checkable.
    if (IsCheck(kind) && !(style & BS_PUSHLIKE)) {
        auto* c = new CheckWidget(parent);
        c->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        w = c;
        q = c;
    } else if (IsRadio(kind) && !(style & BS_PUSHLIKE)) {
        auto* r = new RadioWidget(parent);
        w = r;
        q = r;
    } else if (kind == BS_GROUPBOX) {
        auto* g = new GroupWidget(parent);
        w = g;
        q = g;
    } else {
        auto* p = new PushWidget(parent);
        w = p;
        q = p;
    }
    // Style and text must be in place first, since ApplyStyle and ShowContent read them from the
    // window record.
    w->dwStyle = style;
    w->text = cs.lpszName ? CString(cs.lpszName) : CString();
    auto data = std::make_unique<ButtonData>();
    ApplyStyle(w);
    ShowContent(w, data.get());
    w->control = std::move(data);
    auto* watch = new StateWatch(w);
    // As a child of the widget, the watcher is deleted together with it.
    watch->setParent(q);
    q->installEventFilter(watch);
    if (auto* b = qobject_cast<QAbstractButton*>(q)) {
        // Qt emits clicked for the user's clicks and for click(), but not for setChecked, so
        // BM_SETCHECK does not send BN_CLICKED.
        QObject::connect(b, &QAbstractButton::clicked, b, [w] {
            if (WindowBase::IsLive(w) && w->owner) platform::ui::detail::NotifyParent(w->owner, BN_CLICKED);
        });
        // Owner-drawn buttons are not painted by Qt, so each change of the pressed or checked
        // state has to ask for a repaint.
        const auto repaint = [w] {
            if (WindowBase::IsLive(w) && w->owner && w->paintKind == PaintKind::Surface) w->owner->Invalidate(FALSE);
        };
        QObject::connect(b, &QAbstractButton::pressed, b, repaint);
        QObject::connect(b, &QAbstractButton::released, b, repaint);
        QObject::connect(b, &QAbstractButton::toggled, b, repaint);
    }
    return q;
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"BUTTON", caption, style, rect, parent, id);
}

// Call it after dwStyle holds the new bits; `oldStyle` serves only to find out what changed.
void CButton::StyleChanged(DWORD oldStyle) {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    if (!w) return;
    ApplyStyle(w);
    ShowContent(w, Data(this));
    // The exclusive or leaves just the changed bits, so a repaint is forced only when the kind or
    // the image bits differ.
    if ((oldStyle ^ w->dwStyle) & (BS_TYPEMASK | BS_BITMAP | BS_ICON)) Invalidate();
}

int CButton::GetCheck() const {
    // The const_cast is there because SendMessage is not const; the query itself changes nothing
    // here.
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}
UINT CButton::GetState() const {
    return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE));
}
void CButton::SetState(BOOL highlight) {
    SendMessage(BM_SETSTATE, highlight);
}

UINT CButton::GetButtonStyle() const {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    // The low 16 bits belong to the button; the WS_ bits above them are left out.
    return w ? (w->dwStyle & 0xFFFF) : 0;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    SendMessage(BM_SETSTYLE, style, redraw);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
HICON CButton::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
HICON CButton::GetIcon() const {
    return reinterpret_cast<HICON>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_ICON));
}

void CButton::Click() {
    SendMessage(BM_CLICK);
}

// Draws nothing by default; owner-drawn classes override it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        // `lParam` points to a structure on the stack of the WM_PAINT handler, so DrawItem must
        // not keep it.
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    ButtonData* d = Data(this);
    // Without a window record or button data the base class handles the message, so the cases
    // below can use `w` and `d` freely, but not `b`.
    if (!w || !d) return CWnd::DefWindowProc(message, wParam, lParam);
    QAbstractButton* b = Button(this);
    const DWORD kind = Kind(w);
    switch (message) {
        case WM_SETTEXT: {
            // The base class comes first because ShowContent reads the text from the window
            // record.
            const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
            ShowContent(w, d);
            if (w->paintKind == PaintKind::Surface) Invalidate(FALSE);
            return r;
        }
        case BM_GETCHECK:
            if (auto* c = qobject_cast<QCheckBox*>(w->widget))
                return c->checkState() == Qt::Checked            ? BST_CHECKED
                       : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                 : BST_UNCHECKED;
            return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // The indeterminate state is accepted only on a three-state box: Qt's setCheckState
            // would otherwise switch the box to three states by itself. On a two-state box the
            // request ends as unchecked.
            if (auto* c = qobject_cast<QCheckBox*>(w->widget))
                c->setCheckState(wParam == BST_CHECKED                            ? Qt::Checked
                                 : wParam == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                                  : Qt::Unchecked);
            else if (b && (b->isCheckable() || qobject_cast<QRadioButton*>(b)))
                b->setChecked(wParam == BST_CHECKED);
            return 0;
        case BM_GETSTATE: {
            // Starts from the check state and adds flags, so a checked button that has the focus
            // returns BST_CHECKED | BST_FOCUS.
            LRESULT s = SendMessage(BM_GETCHECK);
            if (b && (b->isDown() || d->highlighted)) s |= BST_PUSHED;
            if (w->widget->hasFocus()) s |= BST_FOCUS;
            return s;
        }
        case BM_SETSTATE:
            // Remembered apart from Qt's down flag, so the highlight still counts in BM_GETSTATE
            // and in owner drawing after Qt has reset its own flag.
            d->highlighted = wParam != 0;
            if (b) b->setDown(wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            const DWORD old = w->dwStyle;
            // Replaces the low 16 bits only: 0x50010000 with the style 0x000B becomes 0x5001000B,
            // keeping visibility, child and tab-stop bits.
            w->dwStyle = (w->dwStyle & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            StyleChanged(old);
            return 0;
        }
        case BM_CLICK:
            // click() goes through pressed, released and clicked, so the parent gets BN_CLICKED
            // just as from the mouse.
            if (b && IsWindowEnabled()) b->click();
            return 0;
        case BM_SETIMAGE: {
            if (wParam == IMAGE_ICON) {
                // No reference is taken or given up for icons; the old handle simply goes back to
                // the caller.
                const HICON old = d->icon;
                d->icon = reinterpret_cast<HICON>(lParam);
                ShowContent(w, d);
                return reinterpret_cast<LRESULT>(old);
            }
            const HBITMAP old = d->bitmap;
            auto* h = reinterpret_cast<HBITMAP>(lParam);
            // Retained before the old one is released, so setting the same bitmap again cannot
            // drop its last reference in between.
            platform::ui::detail::GdiHandle::Retain(h);
            d->bitmap = h;
            ShowContent(w, d);
            if (old) platform::ui::detail::GdiHandle::Release(old);
            return reinterpret_cast<LRESULT>(old);
        }
        case BM_GETIMAGE:
            return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(d->icon) : reinterpret_cast<LRESULT>(d->bitmap);
        case WM_LBUTTONDBLCLK:
            // Radio, owner-drawn and notifying buttons report double clicks; the click goes on.
            if (IsRadio(kind) || kind == BS_OWNERDRAW || (w->dwStyle & BS_NOTIFY))
                platform::ui::detail::NotifyParent(this, BN_DOUBLECLICKED);
            return CWnd::DefWindowProc(message, wParam, lParam);
        case WM_PAINT:
            if (kind == BS_OWNERDRAW) {
                // Lives until the return, so the device context is valid for the whole WM_DRAWITEM
                // call below. Without a parent the message is not sent and nothing is drawn.
                CPaintDC dc(this);
                CRect client;
                GetClientRect(&client);
                UINT state = 0;
                // Either source of the pressed look will do: Qt's own state while the mouse is
                // down, or a highlight set through BM_SETSTATE.
                if ((b && b->isDown()) || d->highlighted) state |= ODS_SELECTED;
                if (w->widget->hasFocus()) state |= ODS_FOCUS;
                if (!IsWindowEnabled()) state |= ODS_DISABLED;
                DRAWITEMSTRUCT dis{
                    ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID()), 0, ODA_DRAWENTIRE, state, m_hWnd, &dc, client, 0};
                if (CWnd* parent = GetParent())
                    parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                return 0;
            }
            return CWnd::DefWindowProc(message, wParam, lParam);
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
    // All four go first, so no picture of an earlier set can mix with the new one. If the main
    // picture then fails to load, the button is left with none and DrawItem draws nothing.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(up)) return FALSE;
    // An id of 0 means there is no such picture. A failed load of an optional picture is not
    // reported either; DrawItem falls back for that state.
    if (down) m_bitmapSel.LoadBitmap(down);
    if (focus) m_bitmapFocus.LoadBitmap(focus);
    if (disabled) m_bitmapDisabled.LoadBitmap(disabled);
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP bm{};
    if (!m_bitmap.m_hObject || !m_bitmap.GetBitmap(&bm)) return;
    // The zeros for the position are ignored because of SWP_NOMOVE; only the size changes.
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CBitmap* picture = &m_bitmap;
    // Pressed wins over focused, and focused over disabled, but a state counts only if its picture
    // exists. A button both pressed and focused with no pressed picture shows the focus picture,
    // and with neither the main one.
    if ((dis->itemState & ODS_SELECTED) && m_bitmapSel.m_hObject)
        picture = &m_bitmapSel;
    else if ((dis->itemState & ODS_FOCUS) && m_bitmapFocus.m_hObject)
        picture = &m_bitmapFocus;
    else if ((dis->itemState & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
        picture = &m_bitmapDisabled;
    if (!picture->m_hObject) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(picture);
    const CRect r(dis->rcItem);
    // Copied pixel for pixel without scaling, so the button should have the picture's size, which
    // SizeToContent gives it.
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
    // Puts the former bitmap back so that the picture is no longer selected when `memory` is
    // destroyed.
    memory.SelectObject(old);
}
