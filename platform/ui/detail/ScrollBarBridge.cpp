/*
 * Keeps the scroll range, page and position itself and uses the QScrollBar as display and input
 * only. User actions arrive as Qt signals, are turned into scroll codes and go to m_notify; the
 * owner answers through SetInfo or SetPos, whose result Apply writes back to the bar. m_applying
 * is set around the bridge's own changes to the bar, so that they are not taken for user actions.
 */
#include "platform/ui/detail/ScrollBarBridge.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/UiConstants.h"

namespace platform::ui::detail {

namespace {

// SB_ENDSCROLL when the button goes up after arrow or page clicks.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(std::function<void()> released) : m_released(std::move(released)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // The filter sees the release before the bar does, so at the end of a drag m_dragging is
        // still set and SB_ENDSCROLL is left to the sliderReleased handler.
        if (e->type() == QEvent::MouseButtonRelease && m_released) m_released();
        return false;
    }
    void Disarm() { m_released = nullptr; }

private:
    std::function<void()> m_released;
};

}  // namespace

ScrollBarBridge::ScrollBarBridge(QScrollBar* bar, std::function<void(UINT, int)> notify)
    : m_bar(bar), m_notify(std::move(notify)) {
    // Without tracking the bar's value stays put during a drag, and only sliderMoved reports the
    // thumb.
    m_bar->setTracking(false);
    auto* watch = new ReleaseWatch([this] {
        if (m_stepped && !m_dragging) m_notify(SB_ENDSCROLL, m_pos);
        m_stepped = false;
    });
    watch->setParent(m_bar);
    m_bar->installEventFilter(watch);
    m_watch = watch;
    QObject::connect(m_bar, &QAbstractSlider::actionTriggered, m_bar, [this](int action) {
        if (m_applying) return;
        UINT code;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = SB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = SB_BOTTOM;
                break;
            default:
                return;  // moves are reported by sliderMoved
        }
        // The bar does not move by itself: the owner answers the code with a new position.
        m_applying = true;
        // Qt emits actionTriggered after moving the slider position but before taking it over as
        // the value, so putting m_pos back here cancels the step.
        m_bar->setSliderPosition(m_pos);
        m_applying = false;
        m_stepped = true;
        m_notify(code, m_pos);
    });
    QObject::connect(m_bar, &QAbstractSlider::sliderPressed, m_bar, [this] {
        m_dragging = true;
        m_trackPos = m_pos;
    });
    QObject::connect(m_bar, &QAbstractSlider::sliderMoved, m_bar, [this](int value) {
        if (m_applying) return;
        m_trackPos = value;
        m_notify(SB_THUMBTRACK, value);
    });
    QObject::connect(m_bar, &QAbstractSlider::sliderReleased, m_bar, [this] {
        m_dragging = false;
        // Read before the owner is told, since its answer may move the slider through Apply.
        const int track = m_bar->sliderPosition();
        m_trackPos = track;
        m_releasing = true;
        m_notify(SB_THUMBPOSITION, track);
        m_releasing = false;
        m_notify(SB_ENDSCROLL, m_pos);
        // Where the owner did not follow the thumb, it goes back.
        m_applying = true;
        m_bar->setSliderPosition(m_pos);
        m_applying = false;
    });
    Apply();
}

// The bar must still exist here: it is the sender of the connections and the parent of the watch.
ScrollBarBridge::~ScrollBarBridge() {
    // The bar may outlive the bridge by a little while its window goes: it tells nobody.
    QObject::disconnect(m_bar, nullptr, m_bar, nullptr);
    static_cast<ReleaseWatch*>(m_watch)->Disarm();
}

// With a range of 0 to 100 and a page of 10 the last position is 100 - 10 + 1 = 91, which shows 91
// to 100.
int ScrollBarBridge::Limit() const {
    if (m_page == 0) return m_max;
    return std::max(m_min, m_max - static_cast<int>(m_page) + 1);
}

// For 0 to 100 a page of 101 fits and a page of 100 does not, as position 1 can still be reached.
// The sums are done in long long because max - min may exceed an int.
bool ScrollBarBridge::Fits() const {
    return m_max <= m_min || (m_page > 0 && static_cast<long long>(m_page) > static_cast<long long>(m_max) - m_min);
}

int ScrollBarBridge::Clamp(int pos) const {
    return std::clamp(pos, m_min, std::max(m_min, Limit()));
}

int ScrollBarBridge::SetInfo(const SCROLLINFO& info, bool* fits) {
    if (info.fMask & SIF_RANGE) {
        m_min = info.nMin;
        m_max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) m_page = info.nPage;
    const long long span = static_cast<long long>(m_max) - m_min + 1;
    // The trimmed page is what is kept: a range of 0 to 9 with a page of 20 stores 10, and
    // widening the range later does not bring back 20. It must be trimmed before the position is
    // clamped, as Limit depends on it.
    if (static_cast<long long>(m_page) > span) m_page = static_cast<UINT>(span);
    if (info.fMask & SIF_POS) m_pos = info.nPos;
    m_pos = Clamp(m_pos);
    if (fits) *fits = Fits();
    Apply();
    return m_pos;
}

void ScrollBarBridge::GetInfo(SCROLLINFO& info) const {
    if (info.fMask & SIF_RANGE) {
        info.nMin = m_min;
        info.nMax = m_max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = m_page;
    if (info.fMask & SIF_POS) info.nPos = m_pos;
    // Outside a drag and its release there is no thumb position of its own to report, so the plain
    // position stands in.
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = m_dragging || m_releasing ? m_trackPos : m_pos;
}

// Returns the position before the change, whereas SetInfo returns the one after it.
int ScrollBarBridge::SetPos(int pos) {
    const int old = m_pos;
    m_pos = Clamp(pos);
    Apply();
    return old;
}

void ScrollBarBridge::Apply() {
    m_applying = true;
    m_bar->setRange(m_min, std::max(m_min, Limit()));
    // A page of 0 still gives Qt a step of 1, and the cap keeps a large UINT from turning negative
    // as an int.
    m_bar->setPageStep(std::max<int>(1, static_cast<int>(std::min<UINT>(m_page, 0x7FFFFFFF))));
    m_bar->setSingleStep(1);
    // While the thumb is dragged it follows the pointer; the position applies at release.
    if (!m_dragging) {
        m_bar->setValue(m_pos);
        m_bar->setSliderPosition(m_pos);
    }
    m_applying = false;
}

}  // namespace platform::ui::detail
