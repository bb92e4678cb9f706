#pragma once
// Resource numbers of the device view's pages; the commands between the view and its pages are
// the kit's (modules/kit/pages/PageCommands.h).

#include "platform/core/WinTypes.h"

namespace gannet::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;   // 379 x 321
constexpr UINT IDB_LCD_STAIRCASE = 10489;  // 8 x 10, the rising staircase
constexpr UINT IDB_LCD_LOWER_BAR = 10490;
constexpr UINT IDB_LCD_BOTH_BARS = 10491;
constexpr UINT IDB_LCD_UPPER_BAR = 10492;
// The up and down arrows come from the Common library.
constexpr UINT IDB_LCD_UP_DOWN = 6354;

}  // namespace gannet::pages
