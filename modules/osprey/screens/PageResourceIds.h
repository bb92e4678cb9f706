#pragma once
// Resource numbers of the Osprey device screen's pages; the commands between the view and its
// pages are the kit's (modules/kit/pages/PageCommands.h).

#include "platform/core/WinTypes.h"

namespace osprey::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;  // 300 x 320
constexpr UINT IDB_LCD_RAMP = 10489;      // 8 x 10, the size every icon is drawn at
constexpr UINT IDB_LCD_SPARE = 6354;      // loaded, never drawn
constexpr UINT IDB_LCD_LOWER_BLOCK = 10490;
constexpr UINT IDB_LCD_BOTH_BLOCKS = 10491;
constexpr UINT IDB_LCD_UPPER_BLOCK = 10492;

}  // namespace osprey::pages
