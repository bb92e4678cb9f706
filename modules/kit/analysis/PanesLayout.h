#pragma once

#include "platform/ui/Geometry.h"

namespace modkit {

// How a report's two panes share its window. Halves: a calendar and its report each half of it
// less the 5-pixel gap; a calendar graph and its panel, the panel half of it but no wider than
// the report's maximum. MorvaneHalves: the left pane from (10, 5), half the width, the right one
// 5 pixels right of it to the window's right, both 15 pixels short of the bottom, whatever the
// width.
enum class PanesLayout { Halves, MorvaneHalves };

// The Morvane halves of a window cx x cy.
inline void MorvaneHalves(int cx, int cy, CRect& left, CRect& right) {
    const int half = cx / 2;
    left = CRect(10, 5, 10 + half, 5 + cy - 15);
    right = CRect(10 + half + 5, 5, 10 + half + 5 + cx - (half + 15), 5 + cy - 15);
}

}  // namespace modkit
