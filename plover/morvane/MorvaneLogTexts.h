#pragma once
// Text numbers shared by the three log records.

#include "platform/core/WinTypes.h"

namespace plover {

inline constexpr UINT kTextNoMessage = 2567;         // "No message."
inline constexpr UINT kTextUnknownErrorCode = 2312;  // "Unknown error code."

}  // namespace plover
