/*
 * Turns a card image into therapy data and a prescription into an upload block. On the way in,
 * DownloadData hands ParseData to the kit's card reader, and ParseData lets ParseInto fill a
 * scratch object with the prescription, the sessions and the error stacks. ParseData needs no
 * card, so CTernStdData also uses it to rebuild itself from a stored image. On the way out,
 * UploadData lays the settings and the card's mask out in a fixed block and writes it in one go.
 */
#include "modules/shrike/card/CTernStdSCard.h"

#include "modules/kit/card/CardSections.h"
#include "modules/kit/fixed/card/FixedCardImage.h"
#include "modules/kit/fixed/card/FixedCardRead.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace shrike {

namespace {

using modkit::fixed::kReferenceLength;
using modkit::fixed::kSerialLength;

constexpr char16_t kBetaVersion[] = u"BETA 1.0";

// Upload block.
constexpr std::size_t kUploadPartLength = 25;
// The block has two parts, each led by a length byte of 25. The first covers bytes 1 to 25, with
// the mask in 24 and 25, and the checksum follows at 26. The second has its length at 27 and
// covers 28 to 52, where the 17 prescription bytes from 36 end the 53-byte block.
constexpr std::size_t kUploadSerial = 4;
constexpr std::size_t kUploadMask = 24;
constexpr std::size_t kUploadSecondPart = 27;
constexpr std::size_t kUploadReference = 28;
constexpr std::size_t kUploadPrescription = 36;
constexpr WORD kMaskHumidifierDisabled = 0x800;
constexpr WORD kMaskHumidifier = 0x400;

}  // namespace

int CTernStdSCard::DownloadData(CTernStdData& data, CEvent& cancel) {
    return modkit::fixed::DownloadCard(*this, data, cancel, {0, HW_SOMNIVALE_ALDER, SOMNIVALE_ALDER, kCardSize},
                                       &CTernStdSCard::ParseData);
}

int CTernStdSCard::ParseData(CTernStdData& data, const CByteArray& image) {
    return modkit::fixed::ParseIntoScratch(data, image, &CTernStdSCard::ParseInto);
}

// Clears the object before the image is checked, so a result of -1 leaves it empty. That is why
// ParseData runs it on a scratch object.
int CTernStdSCard::ParseInto(CTernStdData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();

    modkit::fixed::FixedCardLayout layout;
    layout.sessionCountWidth = 2;
    layout.errorAreaOffset = kErrorAreaOffset;
    // The header is parsed first because this flag depends on its software version and must be set
    // before ReadFixedCard runs. Only an exact match turns it on.
    layout.lenient = header.GetSoftVersion() == CString(kBetaVersion);
    modkit::fixed::FixedCard card;
    if (!modkit::fixed::ReadFixedCard(image.GetData(), static_cast<std::size_t>(image.GetSize()), layout, card))
        return -1;

    modkit::fixed::FillCardData(data, card);
    data.SetSoftwareVersion(header.GetSoftVersion());
    data.SetHourMeter(card.hourMeter);

    auto settings = std::make_unique<CTernStdSettings>();
    settings->SetPatientReference(card.patientReference);
    // Read back from the data object, so FillCardData has to come first.
    settings->SetSerialNumber(data.GetSerialNumber());
    settings->SetPressureUnit(card.hPa ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    modkit::fixed::FillPrescription(*settings, card.prescription);
    // The data object takes over the raw pointer here, as it does for each session below.
    data.AddSettings(settings.release(), false);

    for (std::size_t i = 0; i < card.sessions.size(); ++i) {
        auto* session = new CTernStdSession();
        modkit::fixed::FillCardSession(*session, card.sessions[i], i);
        data.AddSession(session, false);
    }

    CByteArray errors;
    errors.SetSize(static_cast<INT_PTR>(card.errorArea.size()));
    for (std::size_t i = 0; i < card.errorArea.size(); ++i) errors[static_cast<INT_PTR>(i)] = card.errorArea[i];
    data.SetErrorsStackAndCounterFromBuffer(errors);
    return 0;
}

int CTernStdSCard::UploadData(CPPCSettings* settings, const CString&, const CString&, const CString&, const CString&) {
    // The cast gives null for a null pointer as well as for settings of another class, so both end
    // before the card is touched.
    const auto* s = dynamic_cast<const CTernStdSettings*>(settings);
    if (!s) return 0;

    const WORD kept = GetMask();
    modkit::CardImageWriter w(kUploadSize);
    w.Put(0, kUploadPartLength);
    w.Put(1, GetCardType() == SCARD_PATIENT_CARD ? 1 : 9);
    w.Put(2, 0);
    w.Put(3, HW_SOMNIVALE_ALDER);
    w.PutAnsi(kUploadSerial, s->GetSerialNumber(), kSerialLength);

    BYTE humidifierGroup = 0;
    // Entered only when 0x400 is set without 0x800: a mask of 0x480 qualifies, 0x880 and 0xC80 do
    // not. The prescription's byte 15 then carries 1.
    if (!(GetMask() & kMaskHumidifierDisabled) && (GetMask() & kMaskHumidifier)) {
        ClearMask(kMaskHumidifier);
        SetMask(kMaskHumidifier | kMaskHumidifierDisabled);
        humidifierGroup = 1;
    }
    // Written after the humidifier step, so that the block carries the bits set there.
    w.PutBE16(kUploadMask, GetMask());

    w.Put(kUploadSecondPart, kUploadPartLength);
    w.PutAnsi(kUploadReference, s->GetPatientReference(), kReferenceLength);
    const std::size_t p = kUploadPrescription;
    // Pressures go out as one byte in tenths of cmH2O: 80 stands for 8.0, and 255, or 25.5, is the
    // largest that fits.
    w.Put(p + 0, static_cast<BYTE>(s->GetPressure()));
    w.Put(p + 1, static_cast<BYTE>(s->GetComfortPressure()));
    w.Put(p + 2, static_cast<BYTE>(s->GetMaxRampTime()));
    w.Put(p + 3, static_cast<BYTE>(s->GetRampTime()));
    w.Put(p + 4, static_cast<BYTE>(s->GetPatientPressure()));
    w.Put(p + 5, s->GetPressureAlter() == 1 ? 1 : 0);
    w.Put(p + 6, s->GetHumidifierLevel());
    w.Put(p + 7, static_cast<BYTE>(s->GetLanguage()));
    w.Put(p + 8, static_cast<BYTE>(s->GetReminderFilter()));
    w.Put(p + 9, static_cast<BYTE>(s->GetReminderMask()));
    w.Put(p + 10, static_cast<BYTE>(s->GetReminderService()));
    w.Put(p + 11, static_cast<BYTE>(s->GetReminderMemoryCard()));
    w.Put(p + 12, static_cast<BYTE>(s->GetTimeShift()));
    w.Put(p + 13, s->GetPressureUnit() == PRESSURE_UNIT_HPA ? 0xFF : 0);
    w.Put(p + 14, GetPowerON());
    w.Put(p + 15, humidifierGroup);
    w.Put(p + 16, 0);
    SetMask(kept);
    w.PutChecksum(kUploadChecksumByte);

    // The card is opened only once the block is complete. Write reports success as 0, which
    // becomes 1 for the caller.
    if (InitContext() != 0) return 0;
    return Write(w.Image(), kUploadSize) == 0 ? 1 : 0;
}

}  // namespace shrike
