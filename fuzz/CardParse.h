#pragma once
// A fuzzed memory-card image parsed into a module's data object whose serial number marks it:
// a card that fails must leave the object as it was (no serial, no session changed), and a parsed
// one is exported as text and counted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"

namespace fuzz {

template <class Data>
int ParseCardOnce(const std::uint8_t* bytes, std::size_t size, int (*parse)(Data&, const CByteArray&)) {
    if (size > (1u << 20)) return 0;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(size));
    for (std::size_t i = 0; i < size; ++i) image.GetData()[i] = bytes[i];
    Data parsed;
    parsed.SetSerialNumber(u"BEFORE");
    if (parse(parsed, image) != 0) {
        if (parsed.GetSerialNumber() != CString(u"BEFORE") || parsed.GetSessionCount() != 0) std::abort();
        return 0;
    }
    CString text;
    parsed.ASCIIExport(text);
    (void)parsed.GetApparentSettingsCount();
    return 0;
}

}  // namespace fuzz
