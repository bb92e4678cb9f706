/*
 * Reads a patient card into a data object and writes a prescription back to one. Reading has two
 * steps: DownloadData fetches the raw image, then ParseData has ParseInto decode it through a
 * scratch object. ParseInto walks the image front to back, from header and common blocks through
 * the settings stack, current settings and patient block to the sessions, and each part's position
 * depends on the length of the one before. Uploading fills the therapy bytes at fixed offsets and
 * leaves the rest of the image to the shared card code.
 */
#include "modules/petrel/card/CTernBilSCard.h"

#include <cstring>

#include "modules/kit/card/CardSections.h"
#include "modules/kit/card/CardTexts.h"
#include "modules/kit/data/BilevelFieldRuns.h"
#include "modules/kit/tern/card/CardRead.h"
#include "modules/kit/tern/card/CardUpload.h"
#include "modules/kit/tern/card/TernCardBlocks.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSession.h"

namespace petrel {

namespace {

using modkit::CardSection;
using modkit::CardSectionReader;

constexpr std::size_t kStackRecords = 10;
constexpr std::size_t kStackRecordBytes = 14;
constexpr std::size_t kCurrentSettingsBytes = 26;
constexpr std::size_t kPatientInfoBytes = 512;
// A card session: its markers, the 84-byte header with its block count 52 bytes past the start
// marker, then 8 bytes a block. The newest one takes the card's bytes to its end, whatever its
// count says.
const modkit::CardSessionLayout kSessionLayout{{0xFE, 0xA1},
                                               {0x03, 0x92},
                                               CTernBilSession::kHeaderSize,
                                               52,
                                               CTernBilSession::kBlockSize,
                                               modkit::CardSessionRule::NewestToEnd};

// A byte of neither model gives DEVICE_TYPE_NONE, which ParseInto treats as "model not told by the
// card" rather than as an error.
DeviceType ModelOf(BYTE deviceByte) {
    if (deviceByte == HW_SOMNIVALE_MAPLE) return SOMNIVALE_MAPLE;
    if (deviceByte == HW_SOMNIVALE_MAPLEST) return SOMNIVALE_MAPLEST;
    return DEVICE_TYPE_NONE;
}

// The fourteen settings of a stack record, one byte each from `at`: a set's set-up in the order a
// programmed set carries it, then the calibration flag.
void ReadStackFields(CTernBilSettings& s, const CardSectionReader& r, std::size_t at) {
    // Advances `at` past each set-up field, so it ends on the calibration byte. The order of the
    // runs is thus the byte order on the card.
    for (const auto& field : modkit::BilevelRuns<CTernBilSettings>::setSetup) field.set(s, r.U8(at++));
    s.SetCalibrationFlag(r.U8(at));
}

}  // namespace

void CTernBilSCard::SwapWCHARCString(CString& text) {
    modkit::SwapWCHARCString(text);
}

int CTernBilSCard::DownloadData(CTernBilData& data, CEvent& cancel) {
    return modkit::tern::ReadCardImage(*this, data, cancel, {0, ModelOf, kWrongCard, kTextCannotRead});
}

int CTernBilSCard::ParseData(CTernBilData& data, const CByteArray& image) {
    // Only tells the text; the empty image still goes on to the parser, which supplies the failure
    // code.
    if (image.GetSize() == 0) modkit::TellCardText(kTextNoData);
    return modkit::tern::ParseCardIntoScratch(data, image, ParseInto);
}

// Fills `data` as it goes and may return -1 halfway, with the old content already cleared. It must
// therefore work on a scratch object, never directly on data that has to survive a failure.
int CTernBilSCard::ParseInto(CTernBilData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();
    // An unknown model byte leaves the type `data` already has.
    if (const DeviceType code = ModelOf(header.GetDeviceType()); code != DEVICE_TYPE_NONE) data.SetDeviceType(code);
    data.SetSoftwareVersion(header.GetSoftVersion());
    CTernBilSettings& current = data.CurrentSettings();
    current.SetDeviceType(data.GetDeviceType());
    // Stack records and sessions need a definite model, so SOMNIVALE_MAPLE stands in when none is
    // known; the current settings keep the undetermined type.
    const DeviceType code = data.GetDeviceType() == DEVICE_TYPE_NONE ? SOMNIVALE_MAPLE : data.GetDeviceType();

    CardSectionReader r(image.GetData(), static_cast<std::size_t>(image.GetSize()));
    _BILTERN_TEMP_PARAMETERS t;
    // The order matters: the header is read first, and ReadCardBlocks then fills `t`, whose
    // Field12 and Field3 are used further down.
    if (!r.ReadHeader() || !modkit::tern::ReadCardBlocks(r, image, data, current, t)) {
        modkit::TellCardText(kTextInvalidData);
        return -1;
    }

    // A bad sum of the settings stack is invalid data like any other block's, not a card without
    // sessions.
    CardSection s;
    // Ten records of 14 bytes: a block under 140 bytes can't hold the stack.
    if (!r.Next(s) || s.length < kStackRecords * kStackRecordBytes) return -1;
    std::size_t index = t.Field12;
    // An index outside the stack would read outside the block.
    if (index >= kStackRecords) return -1;
    data.RemoveAllTempSettings();
    // The stack is a ring read backwards from the record Field12 points at: a start of 2 gives 2,
    // 1, 0, 9, 8 and so on to 3, each record once.
    for (std::size_t n = 0; n < kStackRecords; ++n) {
        auto settings = std::make_unique<CTernBilSettings>(code);
        ReadStackFields(*settings, r, s.body + kStackRecordBytes * index);
        // The data object takes over ownership of the record.
        data.AddTempSettings(settings.release());
        index = index == 0 ? kStackRecords - 1 : index - 1;
    }

    // The current settings: 26 bytes whose sum is checked, however long the block says it is.
    const std::size_t at = r.Position();
    if (!r.Fits(at, 2)) return -1;
    const std::size_t length = r.BE16(at);
    const std::size_t a = at + 2;
    // The extra byte is the checksum that follows the block. A longer block is accepted, a shorter
    // one is not.
    if (length < kCurrentSettingsBytes || !r.Fits(a, length + 1)) return -1;
    // With a stated length of 30, bytes 0 to 25 are summed but compared with byte 30, the one
    // after the whole block.
    if (modkit::Sum8(r.Data() + a, kCurrentSettingsBytes) != r.U8(a + length)) return -1;
    // Takes bytes 0 to 13 in the stack record's layout; the limits and detection thresholds follow
    // from byte 14 to 23.
    ReadStackFields(current, r, a);
    current.SetNormalLimit(r.U8(a + 14));
    current.SetFlowLimit(r.U8(a + 15));
    current.SetExpertLimit(r.U8(a + 16));
    current.SetSurfaceLimit(r.U8(a + 17));
    current.SetTempsMiniRonflHaut(r.U8(a + 18));
    current.SetPourcentDimAmpHypop(r.U8(a + 19));
    current.SetTpsMiniHypop(r.U8(a + 20));
    current.SetTpsPause(r.U8(a + 21));
    current.SetPourcentDimAmpPause(r.U8(a + 22));
    current.SetSeuilDetPauseCentrale(r.U8(a + 23));

    // Skips the block by its stated length plus the checksum byte, not by the 26 bytes read.
    const std::size_t info = a + length + 1;
    if (!r.Fits(info, kPatientInfoBytes)) return -1;
    CByteArray patient;
    patient.SetSize(kPatientInfoBytes);
    std::memcpy(patient.GetData(), image.GetData() + info, kPatientInfoBytes);
    data.SetInfosPat(patient);

    // Sessions are numbered downwards in the order they are found: with Field3 at 120 the first
    // gets 119, the next 118.
    int counter = t.Field3;
    modkit::FindCardSessions(image.GetData(), static_cast<std::size_t>(image.GetSize()), info + kPatientInfoBytes,
                             kSessionLayout, [&](const BYTE* bytes, std::size_t count) {
                                 --counter;
                                 auto* session =
                                     new CTernBilSession(counter, bytes, static_cast<int>(count), nullptr, 0, 1);
                                 session->GetSessionSettings().SetDeviceType(code);
                                 data.AddSession(session, false);
                             });
    return 0;
}

int CTernBilSCard::UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName,
                              const CString& speDoctor, const CString& genDoctor) {
    // Settings of another kind, as well as a null pointer, end here with 0 before anything is
    // written.
    const auto* s = dynamic_cast<const CTernBilSettings*>(settings);
    if (!s) return 0;
    // The card's language mask has 32 bits: a language number past them has no bit to set.
    const unsigned language = static_cast<unsigned>(s->GetLanguage());
    // The unsigned cast makes a negative number huge, so this test refuses it as well.
    if (language >= 32) return 0;

    // Every type other than SOMNIVALE_MAPLE is written as a MapleST.
    const BYTE hardware = s->GetDeviceType() == SOMNIVALE_MAPLE ? HW_SOMNIVALE_MAPLE : HW_SOMNIVALE_MAPLEST;
    return modkit::tern::UploadSettingsCard(
        *this, *s, {kUploadSize, hardware, 0x23}, {lastName, firstName, speDoctor, genDoctor},
        [&](modkit::CardImageWriter& w, BYTE humidifier) {
            const std::size_t t = modkit::tern::kUploadTherapy;
            // Each of these fields has one byte on the card, so only the low eight bits are kept:
            // 300 would be written as 44.
            const auto low = [](long value) { return static_cast<BYTE>(value & 0xFF); };
            w.Put(t + 0, low(s->GetConsPressure()));
            w.Put(t + 1, low(s->GetPatientPressure()));
            w.Put(t + 2, low(s->GetIPAPSetting()));
            w.Put(t + 3, low(s->GetEPAPSetting()));
            w.Put(t + 4, low(s->GetComfortPressure()));
            w.Put(t + 5, low(s->GetBackUpFrequency()));
            w.Put(t + 6, low(s->GetIERatio()));
            w.Put(t + 7, low(s->GetSensibiliteInspiBil()));
            w.Put(t + 8, low(s->GetSensibiliteExpiBil()));
            w.Put(t + 9, low(s->GetRiseTime()));
            w.Put(t + 10, low(s->GetRampTime()));
            w.Put(t + 11, low(s->GetMaxRampTime()));
            w.Put(t + 12, low(s->GetEnableDisableFlag()));
            w.Put(t + 13, low(s->GetCalibrationFlag()));
            w.Put(t + 14, humidifier);
            // One bit per language, in four bytes at 15 to 18: language 3 sets the value 8.
            w.PutBE32(t + 15, 1u << language);
            w.Put(t + 19, s->GetPressureUnit() == PRESSURE_UNIT_HPA ? 0xFF : 0);
            w.Put(t + 20, static_cast<BYTE>(s->GetTimeShift()));
            w.Put(t + 21, low(s->GetReminderFilter()));
            w.Put(t + 22, low(s->GetReminderMask()));
            w.Put(t + 23, low(s->GetReminderService()));
            w.Put(t + 24, low(s->GetReminderMemoryCard()));
            // This byte and the next come from the card object's side, not from the settings
            // record.
            w.Put(t + 25, GetPowerON());
            w.Put(t + 26, GetCOM_EXT());
            w.Put(t + 27, 0);
        });
}

}  // namespace petrel
