/*
 * Converts the four patient texts to and from the device's byte image, where every field has a
 * fixed width; Decode and Encode must keep the same layout.
 */
#include "modules/kit/link/PatientInfoArea.h"

#include <algorithm>

namespace modkit {

bool PatientInfoArea::Decode(const CByteArray& image, Texts& out) {
    if (image.GetSize() < static_cast<INT_PTR>(kFieldsBytes)) return false;
    Texts texts;
    UINT at = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        bool ended = false;
        for (int c = 0; c < kFieldChars[f]; ++c, at += kBytesPerChar) {
            const auto unit =
                static_cast<char16_t>((image[static_cast<INT_PTR>(at + 1)] << 8) | image[static_cast<INT_PTR>(at + 3)]);
            // A zero unit ends the text, but the loop still runs the field's full width so that
            // `at` reaches the next field.
            if (unit == 0) ended = true;
            if (!ended) texts[static_cast<std::size_t>(f)] += CString(&unit, 1);
        }
    }
    out = texts;
    return true;
}

std::vector<BYTE> PatientInfoArea::Encode(const Texts& texts, UINT areaBytes) {
    std::vector<BYTE> image(kWriteBytes, 0);
    UINT at = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        const CString& text = texts[static_cast<std::size_t>(f)];
        const int n = std::min(text.GetLength(), kFieldChars[f]);
        for (int c = 0; c < n; ++c) {
            const char16_t unit = text[c];
            // The unit 0x20AC becomes 00 20 00 AC.
            image[at + kBytesPerChar * static_cast<UINT>(c) + 1] = static_cast<BYTE>(unit >> 8);
            image[at + kBytesPerChar * static_cast<UINT>(c) + 3] = static_cast<BYTE>(unit & 0xFF);
        }
        // Moves by the full width, not the text's length: the fields start at bytes 0, 120, 200
        // and 320.
        at += kBytesPerChar * static_cast<UINT>(kFieldChars[f]);
    }
    // Whole words only, within the area.
    image.resize(std::min(kWriteBytes, areaBytes & ~1u));
    return image;
}

}  // namespace modkit
