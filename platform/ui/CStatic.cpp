/*
 * Shows a static control through a QLabel: text, icon, bitmap, filled or framed rectangle, or
 * owner-drawn. CreateWidget stores style and text on the window, loads a numbered picture, then
 * runs ApplyStyle, ShowText and ShowPicture; StyleChanged runs the same three again. The picture
 * handles live in a StaticData attached to the window, which Data() looks up. The picture setters
 * and getters only send messages, and DefWindowProc does the work on that shared state.
 * Owner-drawn painting goes to the parent as WM_DRAWITEM and ends in DrawItem once it arrives at
 * OnChildNotify.
 */
#include "platform/ui/CStatic.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

using platform::ui::detail::PaintKind;
using platform::ui::detail::WindowBase;

namespace {

// Holds one reference to the bitmap, dropped here when the window's control data goes. The icon is
// a plain handle that this code neither retains nor releases.
struct StaticData : platform::ui::detail::ControlData {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    ~StaticData() override { platform::ui::detail::GdiHandle::Release(bitmap); }
};

class StaticWidget : public platform::ui::detail::WindowWidget<QLabel> {
public:
    explicit StaticWidget(QWidget* parent) : WindowWidget<QLabel>(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        // The type bits hold one value, not independent flags, so they are masked out and compared
        // whole.
        const DWORD kind = dwStyle & SS_TYPEMASK;
        const auto colour = [](int index) {
            const DWORD c = GetSysColor(index);
            return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
        };
        QPainter p(this);
        const QRect r = rect();
        switch (kind) {
            case SS_BLACKRECT:
                p.fillRect(r, colour(COLOR_WINDOWFRAME));
                return;
            case SS_GRAYRECT:
                p.fillRect(r, colour(COLOR_BTNSHADOW));
                return;
            case SS_WHITERECT:
                p.fillRect(r, colour(COLOR_WINDOW));
                return;
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME: {
                const int index = kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                                  : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                         : COLOR_WINDOW;
                p.setPen(colour(index));
                // A one-pixel pen strokes one pixel beyond the rectangle's size, so the size is
                // cut by one: a 100-pixel-wide control strokes columns 0 to 99 and the right edge
                // stays visible.
                p.drawRect(r.adjusted(0, 0, -1, -1));
                return;
            }
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
            case SS_ETCHEDFRAME:
                p.setPen(colour(COLOR_BTNSHADOW));
                // Each etched edge is a shadow line with a highlight line one pixel inside it. The
                // two "not" tests let the horizontal kind draw only the top edge, the vertical
                // kind only the left, and the frame kind both.
                if (kind != SS_ETCHEDVERT) p.drawLine(r.left(), r.top(), r.right(), r.top());
                if (kind != SS_ETCHEDHORZ) p.drawLine(r.left(), r.top(), r.left(), r.bottom());
                p.setPen(colour(COLOR_BTNHIGHLIGHT));
                if (kind != SS_ETCHEDVERT) p.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
                if (kind != SS_ETCHEDHORZ) p.drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
                // The frame kind is closed with highlight lines along the bottom and right edges.
                if (kind == SS_ETCHEDFRAME) {
                    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
                }
                return;
            default:
                break;
        }
        // QLabel's paintEvent opens its own painter on this widget, and Qt allows only one active
        // painter per device, so this one must end first.
        p.end();
        QLabel::paintEvent(e);
    }
};

// Null when the handle has no live window or the window's control data is absent or of another
// type; callers must check.
StaticData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<StaticData*>(b->control.get()) : nullptr;
}

// "&x" shows x (underlined on the platform), "&&" an ampersand.
QString WithoutPrefix(const CString& text) {
    QString out;
    const QString s = platform::ui::detail::ToQ(text);
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            // Takes the character after the "&" literally and steps over it, so "Save && E&xit"
            // becomes "Save & Exit". A lone "&" at the end has nothing after it and is dropped.
            if (i + 1 < s.size()) out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// Derives the label's settings from dwStyle alone and sets each one outright, so it can run again
// after any style change without leftovers from the old style.
void ApplyStyle(WindowBase* w) {
    auto* label = static_cast<QLabel*>(w->widget);
    const DWORD kind = w->dwStyle & SS_TYPEMASK;
    Qt::Alignment align = Qt::AlignLeft;
    if (kind == SS_CENTER)
        align = Qt::AlignHCenter;
    else if (kind == SS_RIGHT)
        align = Qt::AlignRight;
    align |= (w->dwStyle & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    // Pictures replace the text alignment worked out above: SS_CENTERIMAGE centres them on both
    // axes, while for text it centres only vertically.
    if (kind == SS_ICON || kind == SS_BITMAP)
        align = (w->dwStyle & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop);
    label->setAlignment(align);
    label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
    label->setFrameStyle((w->dwStyle & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    label->setLineWidth(1);
    // Clicks go through a static to the window below unless it notifies.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, !(w->dwStyle & SS_NOTIFY));
    // Both fields are written on every call, so a switch to or from SS_OWNERDRAW changes them
    // together.
    w->paintKind = kind == SS_OWNERDRAW ? PaintKind::Surface : PaintKind::Control;
    w->ctlColorKind = kind == SS_OWNERDRAW ? -1 : static_cast<int>(CTLCOLOR_STATIC);
}

void ShowText(WindowBase* w) {
    auto* label = static_cast<QLabel*>(w->widget);
    const DWORD kind = w->dwStyle & SS_TYPEMASK;
    // Setting text on a QLabel discards its pixmap, so picture kinds must stop here. Their text
    // may be a resource number such as "#101", which is not meant to be seen.
    if (kind == SS_ICON || kind == SS_BITMAP || kind == SS_OWNERDRAW) return;
    label->setText((w->dwStyle & SS_NOPREFIX) ? platform::ui::detail::ToQ(w->text) : WithoutPrefix(w->text));
}

// The style's kind, not the handles present, decides what shows: an icon stored in an SS_BITMAP
// static is kept but not displayed. Text kinds fall through every branch untouched.
void ShowPicture(WindowBase* w, StaticData* d) {
    auto* label = static_cast<QLabel*>(w->widget);
    if ((w->dwStyle & SS_TYPEMASK) == SS_ICON && d->icon) {
        const QImage image = platform::ui::IconImage(d->icon);
        label->setPixmap(QPixmap::fromImage(image));
        // Without SS_CENTERIMAGE the control takes the picture's size; with it, the control keeps
        // its own size and the picture is centred inside.
        if (!(w->dwStyle & SS_CENTERIMAGE)) label->resize(image.size());
    } else if ((w->dwStyle & SS_TYPEMASK) == SS_BITMAP && d->bitmap) {
        const QImage& image = static_cast<platform::ui::detail::BitmapHandle*>(d->bitmap)->image;
        label->setPixmap(QPixmap::fromImage(image));
        if (!(w->dwStyle & SS_CENTERIMAGE)) label->resize(image.size());
    } else if ((w->dwStyle & SS_TYPEMASK) == SS_ICON || (w->dwStyle & SS_TYPEMASK) == SS_BITMAP) {
        label->setPixmap(QPixmap());  // (a pixmap replaces a label's text: text kinds keep theirs)
    }
}

// Reads a decimal resource number with or without a leading "#": "#101" and "101" both give 101.
// Empty text or any other character gives 0, which the callers take as "no resource to load".
UINT ResourceNumber(const CString& text) {
    CString t = text;
    t.TrimLeft(u'#');
    UINT v = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') return 0;
        v = v * 10 + static_cast<UINT>(t[i] - u'0');
    }
    return v;
}

// Runs during static initialisation and pairs the class name with a factory, so a "STATIC" control
// can be made from its name alone.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass({u"STATIC", [] { return static_cast<CWnd*>(new CStatic); }});
    return true;
}();

}  // namespace

QWidget* CStatic::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    auto* label = new StaticWidget(parent);
    WindowBase* w = label;
    // Style and text must be stored before the helpers below run, since they read them from the
    // window rather than from cs.
    w->dwStyle = static_cast<DWORD>(cs.style);
    w->text = cs.lpszName ? CString(cs.lpszName) : CString();
    // Plain text stops QLabel from detecting markup, so a caption like "<b>" appears as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setMargin(0);
    label->setIndent(0);
    auto data = std::make_unique<StaticData>();
    const DWORD kind = w->dwStyle & SS_TYPEMASK;
    if (kind == SS_ICON) {
        if (const UINT id = ResourceNumber(w->text)) data->icon = platform::ui::LoadIconResource(id);
    } else if (kind == SS_BITMAP) {
        if (const UINT id = ResourceNumber(w->text)) {
            CBitmap b;
            // Detach takes the handle away from the local CBitmap, which would otherwise delete it
            // at the end of this block. StaticData then owns it and releases it.
            if (b.LoadBitmap(id)) data->bitmap = static_cast<HBITMAP>(b.Detach());
        }
    }
    ApplyStyle(w);
    ShowText(w);
    ShowPicture(w, data.get());
    // Ownership moves to the window last; until then ShowPicture works through the raw pointer.
    w->control = std::move(data);
    return label;
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"STATIC", text, style, rect, parent, id);
}

// dwStyle already holds the new style here, so the helpers read it directly and oldStyle serves
// only for the comparison at the end.
void CStatic::StyleChanged(DWORD oldStyle) {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    if (!w) return;
    ApplyStyle(w);
    ShowText(w);
    if (StaticData* d = Data(this)) ShowPicture(w, d);
    // The exclusive-or keeps just the bits that changed, so a repaint is asked for here only when
    // the kind itself differs, as from SS_BLACKRECT to SS_GRAYRECT.
    if ((oldStyle ^ w->dwStyle) & SS_TYPEMASK) Invalidate();
}

// Goes through the message so that code calling this method and code sending STM_SETICON share one
// path in DefWindowProc.
HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const {
    // SendMessage is not const, hence the cast; the STM_GETICON handler only reads.
    return reinterpret_cast<HICON>(const_cast<CStatic*>(this)->SendMessage(STM_GETICON));
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const {
    return reinterpret_cast<HBITMAP>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

// Draws nothing by default; a class for SS_OWNERDRAW statics overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Receives the WM_DRAWITEM that WM_PAINT sent to the parent, if the parent passes it back to the
// control. The TRUE result marks it handled; other messages go to the base class.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = WindowBase::FromHandle(m_hWnd);
    StaticData* d = Data(this);
    // Messages can arrive while the window has no StaticData, for example before CreateWidget has
    // attached it; the base class handles those.
    if (!w || !d) return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
        case WM_SETTEXT: {
            // The base class must run first, because ShowText reads the window's stored text.
            const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
            ShowText(w);
            return r;
        }
        case STM_SETICON: {
            const HICON old = d->icon;
            d->icon = reinterpret_cast<HICON>(wParam);
            ShowPicture(w, d);
            Invalidate();
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(d->icon);
        case STM_SETIMAGE: {
            // STM_SETICON carries the handle in wParam, whereas STM_SETIMAGE carries it in lParam,
            // so it moves across here.
            if (wParam == IMAGE_ICON) return SendMessage(STM_SETICON, static_cast<WPARAM>(lParam));
            const HBITMAP old = d->bitmap;
            auto* h = reinterpret_cast<HBITMAP>(lParam);
            // The new bitmap is retained before the old one is released. If the same handle is set
            // again while this control holds its last reference, the count goes 1, 2, 1 rather
            // than reaching zero in between.
            platform::ui::detail::GdiHandle::Retain(h);
            d->bitmap = h;
            ShowPicture(w, d);
            Invalidate();
            // The old bitmap is handed back to the caller, who owned it.
            if (old) platform::ui::detail::GdiHandle::Release(old);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
            return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(d->icon) : reinterpret_cast<LRESULT>(d->bitmap);
        case WM_PAINT:
            if ((w->dwStyle & SS_TYPEMASK) == SS_OWNERDRAW) {
                // The structure below points at this local DC and at itself on the stack, so both
                // are valid only while the SendMessage runs; a handler must not keep them.
                CPaintDC dc(this);
                CRect client;
                GetClientRect(&client);
                DRAWITEMSTRUCT dis{ODT_STATIC,
                                   static_cast<UINT>(GetDlgCtrlID()),
                                   0,
                                   ODA_DRAWENTIRE,
                                   IsWindowEnabled() ? 0u : ODS_DISABLED,
                                   m_hWnd,
                                   &dc,
                                   client,
                                   0};
                // The drawing is left wholly to the parent's answer, so a static without a parent
                // draws nothing here.
                if (CWnd* parent = GetParent())
                    parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                return 0;
            }
            return CWnd::DefWindowProc(message, wParam, lParam);
        case WM_LBUTTONDOWN:
            // ApplyStyle already makes a static without SS_NOTIFY transparent to Qt's mouse
            // events; this test also covers mouse messages sent to the control directly.
            if (w->dwStyle & SS_NOTIFY) platform::ui::detail::NotifyParent(this, STN_CLICKED);
            return CWnd::DefWindowProc(message, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            if (w->dwStyle & SS_NOTIFY) platform::ui::detail::NotifyParent(this, STN_DBLCLK);
            return CWnd::DefWindowProc(message, wParam, lParam);
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
