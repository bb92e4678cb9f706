#pragma once
// Resource numbers of the bilevel device screen's pages; the commands between the view and its
// pages are the kit's (modules/kit/pages/PageCommands.h).

#include "platform/core/WinTypes.h"

namespace bilevel::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;  // 320 x 330
constexpr UINT IDB_LCD_RAMP = 10489;      // 8 x 10, the size every icon is drawn at
constexpr UINT IDB_LCD_LOWER_BLOCK = 10490;
constexpr UINT IDB_LCD_BOTH_BLOCKS = 10491;
constexpr UINT IDB_LCD_UPPER_BLOCK = 10492;
// The Common library's up and down arrows, drawn for the display's code 3.
constexpr UINT IDB_LCD_UP_DOWN = 6354;

}  // namespace bilevel::pages
