/*
 * Wraps a Qt progress bar as a window control registered under the class name msctls_progress32.
 * Range, position, step and colours live in a ProgressData record owned by the widget; the range
 * and position setters change that record first and then copy it to the widget through Show. Until
 * the window exists there is no record, so setters change nothing and getters return 0: create the
 * control before configuring it.
 */
#include "platform/ui/CProgressCtrl.h"

#include <QPalette>
#include <QProgressBar>

#include "platform/ui/detail/ControlClasses.h"
#include "platform/ui/detail/GdiHandles.h"
#include "platform/ui/detail/WindowBase.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

using platform::ui::detail::WindowBase;

namespace {

struct ProgressData : platform::ui::detail::ControlData {
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_INVALID;
    COLORREF back = CLR_INVALID;
};

// Null when the window does not exist or its control data is of another kind, so callers must test
// the result.
ProgressData* Data(const CWnd* w) {
    WindowBase* b = WindowBase::FromHandle(w->m_hWnd);
    return b ? dynamic_cast<ProgressData*>(b->control.get()) : nullptr;
}

// Qt wants the smaller bound first, so reversed bounds are sorted here while the record keeps them
// as given. The range goes before the value because QProgressBar ignores a value outside its
// current range.
void Show(const CWnd* w, const ProgressData* d) {
    auto* bar = qobject_cast<QProgressBar*>(w->GetQWidget());
    if (!bar) return;
    bar->setRange(std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    bar->setValue(d->pos);
}

// Initialised for its side effect: the factory is registered at program start-up, and the bool
// only gives the call a place to run.
const bool registered = [] {
    platform::ui::detail::RegisterControlClass(
        {u"msctls_progress32", [] { return static_cast<CWnd*>(new CProgressCtrl); }});
    return true;
}();

}  // namespace

QWidget* CProgressCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    auto* bar = new platform::ui::detail::WindowWidget<QProgressBar>(parent);
    bar->paintKind = platform::ui::detail::PaintKind::Control;
    bar->dwStyle = static_cast<DWORD>(cs.style);
    bar->setTextVisible(false);
    bar->setOrientation((bar->dwStyle & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    bar->setFocusPolicy(Qt::NoFocus);
    // Matches the defaults in ProgressData, so widget and record agree before the first Show.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->control = std::make_unique<ProgressData>();
    return bar;
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"msctls_progress32", nullptr, style, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper) {
    // The platform's message carries the bounds as two 16-bit words.
    SetRange32(static_cast<WORD>(lower), static_cast<WORD>(upper));
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    ProgressData* d = Data(this);
    if (!d) return;
    d->lower = lower;
    d->upper = upper;
    // A narrower range pulls the position in: at 80, a new range of 0 to 50 leaves it at 50.
    d->pos = std::clamp(d->pos, std::min(lower, upper), std::max(lower, upper));
    Show(this, d);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    ProgressData* d = Data(this);
    lower = d ? d->lower : 0;
    upper = d ? d->upper : 0;
}

int CProgressCtrl::SetPos(int pos) {
    ProgressData* d = Data(this);
    if (!d) return 0;
    const int old = d->pos;
    d->pos = std::clamp(pos, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    Show(this, d);
    return old;
}

int CProgressCtrl::GetPos() const {
    ProgressData* d = Data(this);
    return d ? d->pos : 0;
}

int CProgressCtrl::OffsetPos(int delta) {
    ProgressData* d = Data(this);
    return d ? SetPos(d->pos + delta) : 0;
}

int CProgressCtrl::SetStep(int step) {
    ProgressData* d = Data(this);
    if (!d) return 0;
    return std::exchange(d->step, step);
}

int CProgressCtrl::StepIt() {
    ProgressData* d = Data(this);
    if (!d) return 0;
    const int old = d->pos;
    // With 0 to 100 and a step of 10, 95 gives 105, which becomes 0 + 105 % 100 = 5; with a step
    // of -10, 5 gives -5, which becomes 100 - 5 = 95.
    int next = d->pos + d->step;
    const int span = d->upper - d->lower;
    // Past the end the bar starts over from the beginning.
    if (span > 0 && next > d->upper)
        next = d->lower + (next - d->lower) % span;
    else if (span > 0 && next < d->lower)
        next = d->upper - (d->lower - next) % span;
    d->pos = next;
    Show(this, d);
    return old;
}

// Returns the previous colour, which is CLR_INVALID until one has been set, the same value as when
// there is no window.
COLORREF CProgressCtrl::SetBarColor(COLORREF color) {
    ProgressData* d = Data(this);
    QWidget* q = GetQWidget();
    if (!d || !q) return CLR_INVALID;
    const COLORREF old = d->bar;
    d->bar = color;
    QPalette p = q->palette();
    p.setColor(QPalette::Highlight, platform::ui::detail::ToQColor(color));
    q->setPalette(p);
    return old;
}

COLORREF CProgressCtrl::SetBkColor(COLORREF color) {
    ProgressData* d = Data(this);
    QWidget* q = GetQWidget();
    if (!d || !q) return CLR_INVALID;
    const COLORREF old = d->back;
    d->back = color;
    QPalette p = q->palette();
    p.setColor(QPalette::Base, platform::ui::detail::ToQColor(color));
    p.setColor(QPalette::Window, platform::ui::detail::ToQColor(color));
    q->setPalette(p);
    return old;
}
