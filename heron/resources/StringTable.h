#pragma once
// The program's text table (StringTable.rc): every text the user sees, by number, in US English. Language
// modules hold the same numbers translated.

#include <span>
#include <string_view>

#include "platform/core/WinTypes.h"

namespace heron {

struct TextEntry {
    UINT id;
    std::u16string_view text;
};

// Numbers 2000 to 2866 and the framework's own texts, in ascending order.
std::span<const TextEntry> StringTable();

// Framework numbers of the table.
inline constexpr UINT kTextAppTitle = 57344;
inline constexpr UINT kTextIndicatorCaps = 59137;
inline constexpr UINT kTextIndicatorNum = 59138;
inline constexpr UINT kTextIndicatorScroll = 59139;

inline constexpr UINT kTextUnknown = 2070;  // "<Unknown>"

}  // namespace heron
