/*
 * Sets up horizontal scroll bars for numeric settings and moves them. Each change reads the bar's
 * SCROLLINFO first and writes back only what it alters, so the bar itself holds the state between
 * calls. The page is both the arrow step and a part of the range maximum, so the two have to
 * change together. On a scroll action ScrollTarget works out the position and ApplyScroll writes
 * it.
 */
#include "modules/kit/screens/ScrollSetting.h"

#include <algorithm>

namespace modkit {

namespace {

SCROLLINFO InfoOf(const CScrollBar& bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    bar.GetScrollInfo(&info, SIF_ALL);
    return info;
}

}  // namespace

void InitScrollSetting(CWnd& parent, CStatic& label, int labelId, CScrollBar& bar, int barId, int position, int minimum,
                       int maximum, int page) {
    if (!bar.GetSafeHwnd()) bar.SubclassDlgItem(static_cast<UINT>(barId), &parent);
    if (!label.GetSafeHwnd()) label.SubclassDlgItem(static_cast<UINT>(labelId), &parent);
    if (!bar.GetSafeHwnd()) return;
    SCROLLINFO info = InfoOf(bar);
    info.fMask = SIF_ALL;
    info.nMin = minimum;
    // With maximum 200 and page 5 this gives 204, and the thumb then stops at 204 - 5 + 1 = 200.
    info.nMax = maximum + page - 1;
    info.nPage = static_cast<UINT>(std::max(page, 1));
    info.nPos = position;
    bar.SetScrollInfo(&info, TRUE);
}

int ReachableMaximum(const CScrollBar& bar) {
    const SCROLLINFO info = InfoOf(bar);
    return info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1;
}

void SetReachableRange(CScrollBar& bar, int minimum, int maximum) {
    SCROLLINFO info = InfoOf(bar);
    const int page = std::max(static_cast<int>(info.nPage), 1);
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum + page - 1;
    bar.SetScrollInfo(&info, TRUE);
}

void SetPage(CScrollBar& bar, int page) {
    // Read before the page changes, because it depends on the old one: nMax 204 with page 5
    // reaches 200, so page 10 needs nMax 209.
    const int reachable = ReachableMaximum(bar);
    SCROLLINFO info = InfoOf(bar);
    page = std::max(page, 1);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = reachable + page - 1;
    info.nPage = static_cast<UINT>(page);
    bar.SetScrollInfo(&info, TRUE);
}

int ScrollTarget(const SCROLLINFO& info, UINT code, UINT thumb, int thumbStep) {
    const int page = static_cast<int>(info.nPage);
    // A step of 0 (an "Increment" of 0 in the settings file) would divide by zero.
    const int step = std::max(thumbStep, 1);
    int target = info.nPos;
    switch (code) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            target = info.nPos - page;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            target = info.nPos + page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Integer division rounds down: thumb 47 with step 10 gives 40.
            target = static_cast<int>(thumb / static_cast<UINT>(step)) * step;
            break;
        case SB_LEFT:
            target = info.nMin;
            break;
        case SB_RIGHT:
            target = info.nMax;
            break;
        default:
            break;
    }
    // std::clamp needs a lower bound no greater than the upper one, so an inverted range collapses
    // to nMin.
    return std::clamp(target, info.nMin, std::max(info.nMin, info.nMax));
}

bool ApplyScroll(CScrollBar& bar, UINT code, UINT thumb, int thumbStep) {
    const SCROLLINFO info = InfoOf(bar);
    const int target = ScrollTarget(info, code, thumb, thumbStep);
    if (target == info.nPos) return false;
    bar.SetScrollPos(target, TRUE);
    // The platform keeps the thumb at or below the reachable maximum: the right end from there
    // moves nothing.
    return bar.GetScrollPos() != info.nPos;
}

}  // namespace modkit
