#pragma once

#include "platform/ui/Geometry.h"

namespace modkit {

// How a report's two panes share its window. Halves: a calendar and its report each half of it
// less the 5-pixel gap; a calendar graph and its panel, the panel half of it but no wider than
// the report's maximum. MorvaneHalves: the left pane from (10, 5), half the width, the right one
// 5 pixels right of it to the window's right, both 15 pixels short of the bottom, whatever the
// width. MorvaneSplit: made at the creation rectangles of the Morvane synthesis reports, the
// calendar from (10, 5) to (cx / 2, 585) and the report from (cx / 2 + 5, 5) to (cx - 2, 590); on
// every resize the calendar keeps its place and takes 55 % of the width, the report 5 pixels
// right of it the rest but 15 pixels, both 15 pixels short of the height.
enum class PanesLayout { Halves, MorvaneHalves, MorvaneSplit };

// The Morvane halves of a window cx x cy.
inline void MorvaneHalves(int cx, int cy, CRect& left, CRect& right) {
    const int half = cx / 2;
    left = CRect(10, 5, 10 + half, 5 + cy - 15);
    right = CRect(10 + half + 5, 5, 10 + half + 5 + cx - (half + 15), 5 + cy - 15);
}

// The Morvane split of a window made cx wide, and of a window cx x cy on resize.
inline void MorvaneSplitAtCreation(int cx, CRect& left, CRect& right) {
    left = CRect(10, 5, cx / 2, 585);
    right = CRect(cx / 2 + 5, 5, cx - 2, 590);
}
inline void MorvaneSplit(int cx, int cy, CRect& left, CRect& right) {
    const int wide = cx * 55 / 100;
    left = CRect(10, 5, 10 + wide, 5 + cy - 15);
    right = CRect(10 + wide + 5, 5, 10 + wide + 5 + cx - wide - 15, 5 + cy - 15);
}

}  // namespace modkit
