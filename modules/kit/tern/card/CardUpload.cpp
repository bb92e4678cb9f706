/*
 * Builds the head of the settings card and sends the finished image. Order matters: the humidifier
 * bits are settled in the card's mask, the head copies that mask, therapy bytes follow, and the
 * checksum goes in last before the write.
 */
#include "modules/kit/tern/card/CardUpload.h"

namespace modkit::tern::detail {

namespace {

constexpr std::size_t kHeaderLength = 25;
constexpr std::size_t kSerial = 4;
constexpr std::size_t kSerialLength = 20;
constexpr std::size_t kMask = 24;
constexpr std::size_t kReference = 29;
constexpr std::size_t kReferenceLength = 8;
constexpr std::size_t kPatientInfo = 37;

constexpr WORD kMaskHumidifierDisabled = 0x800;
constexpr WORD kMaskHumidifier = 0x400;

}  // namespace

// The disabled bit wins when both are set. With the humidifier bit alone, level 3 gives 0x33.
BYTE TakeHumidifierMask(CTernDeviceSCard& card, BYTE level) {
    const WORD noted = card.GetMask();
    if (noted & kMaskHumidifierDisabled) {
        card.ClearMask(kMaskHumidifierDisabled);
        card.SetMask(kMaskHumidifier);
        return 0x10;
    }
    if (noted & kMaskHumidifier) return static_cast<BYTE>(0x30 | level);
    return 0x10;
}

void PutUploadHead(CardImageWriter& w, const CTernDeviceSCard& card, const UploadLayout& layout,
                   const CTernBaseSettings& settings, const UploadNames& names) {
    w.Put(0, kHeaderLength);
    w.Put(1, card.GetCardType() != SCARD_PATIENT_CARD ? 9 : 1);
    w.Put(2, 0);
    w.Put(3, layout.hardware);
    w.PutAnsi(kSerial, settings.GetSerialNumber(), kSerialLength);
    w.PutBE16(kMask, card.GetMask());
    w.Put(27, 2);
    w.Put(28, layout.format);
    w.PutAnsi(kReference, settings.GetPatientReference(), kReferenceLength);
    // Lengths count two-byte UTF-16 units: 30 take 60 bytes, so the first name starts at 37 + 60 =
    // 97.
    w.PutUtf16BE(kPatientInfo + 0, names.lastName, 30);
    w.PutUtf16BE(kPatientInfo + 60, names.firstName, 20);
    w.PutUtf16BE(kPatientInfo + 100, names.speDoctor, 30);
    w.PutUtf16BE(kPatientInfo + 160, names.genDoctor, 30);
}

int WriteUpload(CTernDeviceSCard& card, CardImageWriter& w, std::size_t size, WORD noted) {
    w.PutChecksum(kUploadChecksumByte);
    // Put back before the write's result is known, so both outcomes restore the caller's mask; the
    // image keeps the changed one.
    card.SetMask(noted);
    return card.Write(w.Image(), static_cast<int>(size)) == 0 ? 1 : 0;
}

}  // namespace modkit::tern::detail
