#pragma once
// The private messages by which the library's controls tell their owners about the user's
// actions. All are sent, not posted: the owner acts on them before the control goes on.

#include "platform/core/WinTypes.h"

constexpr UINT UM_GOTO_PAGE = 0x40A;           // CNavigationCtrl: wParam destination page (-1 none)
constexpr UINT UM_GFX_BUTTON_CLICKED = 0x40E;  // CSmartGfxButtonCtrl: the two values given to Create
constexpr UINT UM_EDIT_FOCUS = 0x40F;          // CBlueEdit: (control id, 0) on focus, (0, the edit) on click
constexpr UINT UM_EDIT_KEYDOWN = 0x462;        // CBlueEdit: wParam virtual key, lParam control id

// The service-options command that a picture button sends to its parent on Alt+S.
constexpr UINT ID_SERVICE_OPTIONS = 1116;
