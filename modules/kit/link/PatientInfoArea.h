#pragma once
// The patient information area of a Tern-platform device's memory bank 0, as the byte image that
// the memory read gives (two bytes a word, the value in the second): the last name, first name,
// specialist and general practitioner, 30, 20, 30 and 30 characters, each character one UTF-16
// unit in two words (0, high byte, 0, low byte), zero words after the text.

#include <array>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

class PatientInfoArea {
public:
    static constexpr int kFieldCount = 4;
    static constexpr int kFieldChars[kFieldCount] = {30, 20, 30, 30};
    static constexpr UINT kBytesPerChar = 4;
    // The four fields.
    static constexpr UINT kFieldsBytes = 440;
    // What is written at most: the fields, then zero bytes.
    static constexpr UINT kWriteBytes = 1024;

    // Last name, first name, specialist, general practitioner.
    using Texts = std::array<CString, kFieldCount>;

    // False, `texts` untouched, when the image is shorter than the four fields.
    static bool Decode(const CByteArray& image, Texts& texts);
    // The image to write into an area of `areaBytes`: kWriteBytes, or the area when it is
    // smaller, so that nothing past the area is written. Texts longer than their field are cut.
    static std::vector<BYTE> Encode(const Texts& texts, UINT areaBytes);
};

}  // namespace modkit
