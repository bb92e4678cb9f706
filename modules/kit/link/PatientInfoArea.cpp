#include "modules/kit/link/PatientInfoArea.h"

#include <algorithm>
#include <array>

#include "plover/patient/PatientInformations.h"

namespace modkit {

namespace {

std::array<CString, PatientInfoArea::kFieldCount> Texts(const PatientInformations& info) {
    return {info.GetLastName(), info.GetFirstName(), info.GetSpeDoctor(), info.GetGenDoctor()};
}

}  // namespace

bool PatientInfoArea::Decode(const CByteArray& image, PatientInformations& info) {
    if (image.GetSize() < static_cast<INT_PTR>(kFieldsBytes)) return false;
    std::array<CString, kFieldCount> texts;
    UINT at = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        bool ended = false;
        for (int c = 0; c < kFieldChars[f]; ++c, at += kBytesPerChar) {
            const auto unit = static_cast<char16_t>((image[static_cast<INT_PTR>(at + 1)] << 8) |
                                                    image[static_cast<INT_PTR>(at + 3)]);
            if (unit == 0) ended = true;
            if (!ended) texts[static_cast<std::size_t>(f)] += CString(&unit, 1);
        }
    }
    info.SetLastName(texts[0]);
    info.SetFirstName(texts[1]);
    info.SetSpeDoctor(texts[2]);
    info.SetGenDoctor(texts[3]);
    return true;
}

std::vector<BYTE> PatientInfoArea::Encode(const PatientInformations& info, UINT areaBytes) {
    std::vector<BYTE> image(kWriteBytes, 0);
    const auto texts = Texts(info);
    UINT at = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        const CString& text = texts[static_cast<std::size_t>(f)];
        const int n = std::min(text.GetLength(), kFieldChars[f]);
        for (int c = 0; c < n; ++c) {
            const char16_t unit = text[c];
            image[at + kBytesPerChar * static_cast<UINT>(c) + 1] = static_cast<BYTE>(unit >> 8);
            image[at + kBytesPerChar * static_cast<UINT>(c) + 3] = static_cast<BYTE>(unit & 0xFF);
        }
        at += kBytesPerChar * static_cast<UINT>(kFieldChars[f]);
    }
    // Whole words only, within the area.
    image.resize(std::min(kWriteBytes, areaBytes & ~1u));
    return image;
}

}  // namespace modkit
