/*
 * Runs a Qt slider as the msctls_trackbar32 class and translates its signals into the platform's
 * scroll messages. Qt announces an action before the value changes, so the action handler stores a
 * TB_ code and the value handler sends it through Report. Drags end through sliderReleased, while
 * key steps and clicks beside the thumb end through the EndWatch event filter. Range and position
 * changes made by code are kept silent by Quiet.
 */
#include "platform/ui/CSliderCtrl.h"

#include <QEvent>
#include <QSlider>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

using platform::ui::detail::WindowBase;

namespace {

// Shared by the signal handlers, EndWatch and Quiet. programmatic counts the Quiet guards in
// force, pending is the code for the next value change, dragging is true while the thumb is held,
// and stepped notes an action that still owes the parent a TB_ENDTRACK.
struct SliderData : platform::ui::detail::ControlData {
    int programmatic = 0;
    UINT pending = TB_THUMBTRACK;
    bool dragging = false;
    bool stepped = false;
};

// Sends nothing when the window is gone or has no owner or parent. The position is cut to 16 bits
// in the message.
void Report(WindowBase* w, UINT code, int pos) {
    if (!WindowBase::IsLive(w) || !w->owner) return;
    CWnd* self = w->owner;
    const UINT message = (w->dwStyle & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    if (CWnd* parent = self->GetParent())
        parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                            reinterpret_cast<LPARAM>(self->m_hWnd));
}

// TB_ENDTRACK once the button or key that moved the thumb goes up.
class EndWatch : public QObject {
public:
    EndWatch(WindowBase* w, SliderData* d) : m_w(w), m_d(d) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (!WindowBase::IsLive(m_w)) return false;  // the window is being destroyed
        // The filter sees the release before the slider does, so at the end of a drag dragging is
        // still true and this branch is skipped; sliderReleased then sends TB_ENDTRACK. Without
        // that test the parent would get it twice.
        if ((e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) && m_d->stepped &&
            !m_d->dragging) {
            m_d->stepped = false;
            Report(m_w, TB_ENDTRACK, static_cast<QSlider*>(m_w->widget)->value());
        }
        return false;
    }

private:
    WindowBase* m_w;
    SliderData* m_d;
};

QSlider* Slider(const CWnd* w) {
    return qobject_cast<QSlider*>(w->GetQWidget());
}
SliderData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<SliderData*>(b->control.get()) : nullptr;
}

// Scope guard that mutes value reports while a setter works. It counts rather than sets a flag, so
// nested guards stay muted until the outermost one ends, and it accepts null data.
struct Quiet {
    explicit Quiet(SliderData* d) : m_d(d) {
        if (m_d) ++m_d->programmatic;
    }
    ~Quiet() {
        if (m_d) --m_d->programmatic;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    SliderData* m_d;
};

const bool registered = [] {
    platform::ui::detail::RegisterControlClass(
        {u"msctls_trackbar32", [] { return static_cast<CWnd*>(new CSliderCtrl); }});
    return true;
}();

}  // namespace

QWidget* CSliderCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = static_cast<DWORD>(cs.style);
    auto* s =
        new platform::ui::detail::WindowWidget<QSlider>((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    s->paintKind = platform::ui::detail::PaintKind::Control;
    s->ctlColorKind = CTLCOLOR_STATIC;
    s->dwStyle = style;
    s->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setTracking(true);
    // TBS_NOTICKS wins over the other tick styles, and TBS_BOTH over TBS_TOP.
    if (style & TBS_NOTICKS)
        s->setTickPosition(QSlider::NoTicks);
    else if (style & TBS_BOTH)
        s->setTickPosition(QSlider::TicksBothSides);
    else if (style & TBS_TOP)
        s->setTickPosition(QSlider::TicksAbove);
    else
        s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    auto data = std::make_unique<SliderData>();
    SliderData* d = data.get();
    s->control = std::move(data);
    WindowBase* w = s;
    QObject::connect(s, &QAbstractSlider::actionTriggered, s, [d](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                d->pending = TB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                d->pending = TB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                d->pending = TB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                d->pending = TB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                d->pending = TB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                d->pending = TB_BOTTOM;
                break;
            default:
                d->pending = TB_THUMBTRACK;
                break;
        }
        d->stepped = true;
    });
    QObject::connect(s, &QAbstractSlider::valueChanged, s, [w, d](int v) {
        // Setting the range or position from code can change the value too, and the parent must
        // not take that for a user action.
        if (d->programmatic) return;
        Report(w, d->dragging ? TB_THUMBTRACK : d->pending, v);
    });
    QObject::connect(s, &QAbstractSlider::sliderPressed, s, [d] { d->dragging = true; });
    QObject::connect(s, &QAbstractSlider::sliderReleased, s, [w, d] {
        d->dragging = false;
        d->stepped = false;
        // Read once, before any message: the parent's handler may move the slider or destroy the
        // window, and Report checks the window again before the second message.
        const int v = static_cast<QSlider*>(w->widget)->value();
        Report(w, TB_THUMBPOSITION, v);
        Report(w, TB_ENDTRACK, v);
    });
    auto* watch = new EndWatch(w, d);
    watch->setParent(s);
    s->installEventFilter(watch);
    return s;
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"msctls_trackbar32", nullptr, style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL) {
    if (QSlider* s = Slider(this)) {
        Quiet q(Data(this));
        s->setRange(minPos, maxPos);
        // The page size becomes a fifth of the range: 0 to 50 gives 10, while 0 to 3 gives 0,
        // raised to 1. This replaces a size set by SetPageSize, so call that afterwards.
        s->setPageStep(std::max(1, (maxPos - minPos) / 5));
    }
}

// Goes through SetRange, so the page size is recomputed. Qt raises the maximum to meet a minimum
// set above it.
void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw) {
    SetRange(minPos, GetRangeMax(), redraw);
}
void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw) {
    SetRange(GetRangeMin(), maxPos, redraw);
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const {
    QSlider* s = Slider(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    QSlider* s = Slider(this);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
    if (QSlider* s = Slider(this)) {
        Quiet q(Data(this));
        s->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const {
    QSlider* s = Slider(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetTicFreq(int frequency) {
    // Qt takes an interval of 0 as a request to choose one itself, so 1 is the floor.
    if (QSlider* s = Slider(this)) s->setTickInterval(std::max(1, frequency));
}

int CSliderCtrl::SetPageSize(int size) {
    QSlider* s = Slider(this);
    if (!s) return 0;
    const int old = s->pageStep();
    s->setPageStep(size);
    return old;
}

int CSliderCtrl::GetPageSize() const {
    QSlider* s = Slider(this);
    return s ? s->pageStep() : 0;
}

int CSliderCtrl::SetLineSize(int size) {
    QSlider* s = Slider(this);
    if (!s) return 0;
    const int old = s->singleStep();
    s->setSingleStep(size);
    return old;
}

int CSliderCtrl::GetLineSize() const {
    QSlider* s = Slider(this);
    return s ? s->singleStep() : 0;
}

void CSliderCtrl::ClearTics(BOOL) {
    // Hides the ticks altogether; a later SetTicFreq changes their spacing but does not show them
    // again.
    if (QSlider* s = Slider(this)) s->setTickPosition(QSlider::NoTicks);
}
