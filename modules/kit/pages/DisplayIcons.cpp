/*
 * Builds each display icon from grey rectangles on a canvas filled with the magenta key, so that
 * the unpainted pixels drop out when the icon is drawn transparently.
 */
#include "modules/kit/pages/DisplayIcons.h"

namespace modkit {

using common::resources::kMagenta;
using common::resources::PictureCanvas;
using common::resources::Rgba;

PictureCanvas DrawDisplayIcon(DisplayIcon icon) {
    constexpr Rgba kGrey{96, 96, 96, 255};
    PictureCanvas c(8, 10, kMagenta);
    switch (icon) {
        case DisplayIcon::Staircase:
            // Right and bottom edges are exclusive: step 0 fills columns 0 and 1 from row 8, step
            // 3 columns 6 and 7 from row 2.
            for (int step = 0; step < 4; ++step) c.FillRect(step * 2, 8 - step * 2, step * 2 + 2, 10, kGrey);
            break;
        case DisplayIcon::Triangle:
            // One column higher each pixel to the right, as a staircase of single steps.
            for (int x = 0; x < 8; ++x) c.FillRect(x, 9 - x, x + 1, 10, kGrey);
            break;
        case DisplayIcon::LowerBlock:
            c.FillRect(1, 6, 7, 9, kGrey);
            break;
        case DisplayIcon::UpperBlock:
            c.FillRect(1, 1, 7, 4, kGrey);
            break;
        case DisplayIcon::BothBlocks:
            c.FillRect(1, 1, 7, 4, kGrey);
            c.FillRect(1, 6, 7, 9, kGrey);
            break;
    }
    return c;
}

}  // namespace modkit
