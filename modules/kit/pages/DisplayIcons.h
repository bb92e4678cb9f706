#pragma once
// The small icons the main pages draw into a device's emulated display (8 x 10, grey on the
// magenta key): a module adds those its display's codes raise to its own pictures.

#include "common/resources/PictureCanvas.h"

namespace modkit {

enum class DisplayIcon {
    Staircase,   // a ramp of four steps
    Triangle,    // a rising ramp
    LowerBlock,  // a block in the lower half
    UpperBlock,  // a block in the upper half
    BothBlocks,
};

common::resources::PictureCanvas DrawDisplayIcon(DisplayIcon icon);

}  // namespace modkit
