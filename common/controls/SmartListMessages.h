#pragma once
// The private messages by which the smart list and its letter strip tell their owner about the
// user's actions. All are sent, not posted; wParam is always the list id given to Create.

#include "platform/core/WinTypes.h"

constexpr UINT UM_LIST_SEL_CHANGED = 0x40D;   // another line selected; lParam selecting parameter
constexpr UINT UM_LIST_SORT_CLICKED = 0x458;  // letter 1-26 (0: deselected) or column index + 100
constexpr UINT UM_LIST_ITEM_CLICKED = 0x45A;  // the selected line clicked again (deselected)
constexpr UINT UM_LIST_DBLCLK = 0x45B;        // a line double-clicked; lParam selecting parameter
constexpr UINT UM_LIST_CLICK = 0x460;         // an extra icon clicked; lParam its picture id
