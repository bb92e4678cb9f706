#pragma once
// Inside the window layer: Qt keys as the platform's virtual keys and key data.

#include <Qt>

#include "platform/core/WinTypes.h"

namespace platform::ui::detail {

// The virtual key of a Qt key (0 when it has none).
UINT VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual key (the test driver types with these).
int QtKeyOf(UINT virtualKey, Qt::KeyboardModifiers* modifiers = nullptr);
// The PC keyboard scan code (set 1) of a virtual key, as key data carries it; 0 when unknown.
UINT ScanCodeOf(UINT virtualKey);
bool IsExtendedKey(UINT virtualKey);
// The key data word (high word of lParam) of a key message.
UINT KeyFlags(UINT virtualKey, bool keyUp, bool autoRepeat, bool altDown);
// The keys the windows saw go down and not up yet (GetKeyState).
void SetKeyDown(UINT virtualKey, bool down);
bool IsKeyDown(UINT virtualKey);

}  // namespace platform::ui::detail
