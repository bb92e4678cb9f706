#pragma once
// The messages by which the library's controls tell their owners about the user's actions come
// from the system's one set; all are sent, not posted: the owner acts on them before the control
// goes on.

#include "common/base/HeronMessages.h"
#include "platform/core/WinTypes.h"

// The service-options command that a picture button sends to its parent on Alt+S.
constexpr UINT ID_SERVICE_OPTIONS = 1116;
