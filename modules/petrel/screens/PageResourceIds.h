#pragma once
// Resource numbers and the module's own commands of the bilevel device screen's pages; the
// commands every device screen shares are the kit's (modules/kit/pages/PageCommands.h).

#include "platform/core/WinTypes.h"

namespace petrel::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;  // 379 x 321
constexpr UINT IDB_LCD_RAMP = 10489;      // 8 x 10, the rising triangle
constexpr UINT IDB_LCD_LOWER_BLOCK = 10490;
constexpr UINT IDB_LCD_BOTH_BLOCKS = 10491;
constexpr UINT IDB_LCD_UPPER_BLOCK = 10492;

// The real-curve page's commands.
constexpr UINT ID_REAL_CURVES = 1266;
constexpr UINT ID_ZOOM = 6192;

}  // namespace petrel::pages
