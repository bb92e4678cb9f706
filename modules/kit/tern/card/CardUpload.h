#pragma once
// The settings card a Tern module writes for its device to take over: the bytes every Tern model
// lays out alike (header, serial number, mask of setting groups, patient reference and the four
// names), the module's therapy bytes from byte 549, the checksum at byte 26, then written and
// compared.

#include <cstddef>

#include "modules/kit/card/CardSections.h"
#include "platform/core/CString.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/tern/CTernBaseSettings.h"

namespace modkit::tern {

inline constexpr std::size_t kUploadTherapy = 549;
inline constexpr std::size_t kUploadChecksumByte = 26;

struct UploadLayout {
    std::size_t size;
    BYTE hardware;  // the model's device byte
    BYTE format;    // byte 28
};

struct UploadNames {
    const CString& lastName;
    const CString& firstName;
    const CString& speDoctor;
    const CString& genDoctor;
};

namespace detail {

// The humidifier byte; a humidifier the mask marks disabled is marked as set for the write.
BYTE TakeHumidifierMask(CTernDeviceSCard& card, BYTE level);
void PutUploadHead(CardImageWriter& w, const CTernDeviceSCard& card, const UploadLayout& layout,
                   const CTernBaseSettings& settings, const UploadNames& names);
// The checksum, the mask given back as it was noted, then the write; 1 written, 0 not.
int WriteUpload(CTernDeviceSCard& card, CardImageWriter& w, std::size_t size, WORD noted);

}  // namespace detail

// `therapy(writer, humidifierByte)` puts the module's bytes from kUploadTherapy on. 1 written, 0 not.
template <class Therapy>
int UploadSettingsCard(CTernDeviceSCard& card, const CTernBaseSettings& settings, const UploadLayout& layout,
                       const UploadNames& names, Therapy&& therapy) {
    const WORD noted = card.GetMask();
    const BYTE humidifier = detail::TakeHumidifierMask(card, settings.GetHumidifierLevel());
    CardImageWriter w(layout.size);
    detail::PutUploadHead(w, card, layout, settings, names);
    therapy(w, humidifier);
    return detail::WriteUpload(card, w, layout.size, noted);
}

}  // namespace modkit::tern
