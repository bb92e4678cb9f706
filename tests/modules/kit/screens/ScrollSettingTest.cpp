// The settings bars' scroll rule: arrows and page clicks step by the page, a dragged thumb lands
// on a multiple of the thumb step, the ends go to the range's ends, and nothing leaves the range.

#include <gtest/gtest.h>

#include "modules/kit/screens/ScrollSetting.h"

namespace {

SCROLLINFO Info(int minimum, int maximum, int page, int position) {
    SCROLLINFO info{};
    info.nMin = minimum;
    info.nMax = maximum + page - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    return info;
}

TEST(ScrollSetting, TargetFollowsTheCodeTheStepAndTheRange) {
    const struct {
        const char* what;
        SCROLLINFO info;
        UINT code;
        UINT thumb;
        int step;
        int expected;
    } cases[] = {
        {"arrow right by the page", Info(40, 200, 5, 100), SB_LINERIGHT, 0, 10, 105},
        {"page left by the page", Info(40, 200, 10, 100), SB_PAGELEFT, 0, 10, 90},
        {"arrow left stops at the minimum", Info(40, 200, 10, 45), SB_LINELEFT, 0, 10, 40},
        {"drag on multiples of 5", Info(40, 200, 5, 100), SB_THUMBTRACK, 133, 5, 130},
        {"drag on multiples of 10", Info(0, 45, 5, 15), SB_THUMBPOSITION, 38, 10, 30},
        {"drag below the minimum", Info(40, 200, 10, 100), SB_THUMBTRACK, 12, 10, 40},
        {"0 to 10 dragged with step 10", Info(0, 10, 1, 3), SB_THUMBTRACK, 7, 10, 0},
        {"step 0 taken as 1", Info(0, 10, 1, 3), SB_THUMBTRACK, 7, 0, 7},
        {"left end", Info(40, 200, 10, 100), SB_LEFT, 0, 10, 40},
        {"right end is the range maximum", Info(40, 200, 10, 100), SB_RIGHT, 0, 10, 209},
        {"end of scroll keeps it", Info(40, 200, 10, 100), SB_ENDSCROLL, 0, 10, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(modkit::ScrollTarget(c.info, c.code, c.thumb, c.step), c.expected) << c.what;
}

}  // namespace
