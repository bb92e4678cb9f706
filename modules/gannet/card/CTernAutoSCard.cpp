/*
 * Reads a card image into a CTernAutoData and writes a settings card. ParseData runs ParseInto on
 * a scratch copy and then carries the languages over. ParseInto walks the image in one direction:
 * header, common blocks, the ring of past settings, the current settings, the patient information
 * and finally the sessions. Each part is located from the one before it, so the steps cannot
 * change places. UploadData supplies only the therapy block of the card and leaves the rest to the
 * shared upload code.
 */
#include "modules/gannet/card/CTernAutoSCard.h"

#include <cstring>
#include <string>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/card/CardSections.h"
#include "modules/kit/tern/card/CardRead.h"
#include "modules/kit/tern/card/CardUpload.h"
#include "modules/kit/tern/card/TernCardBlocks.h"

namespace gannet {

namespace {

using modkit::CardSection;
using modkit::CardSectionReader;

// Bytes each section must hold for what is read from it.
constexpr std::size_t kRingRecords = 10;
constexpr std::size_t kRingRecordBytes = 12;
// The section after the ring is found this far from the ring's body, whatever its length says.
constexpr std::size_t kSettingsSectionDistance = 121;
// One more than the highest offset read from the section, 48; reading a further byte means raising
// this too.
constexpr std::size_t kSettingsBytes = 49;
constexpr std::size_t kPatientInfoBytes = 512;

// The twelve fields of a ring record, one byte each from `at`.
void ReadTherapyFields(CTernAutoSettings& s, const CardSectionReader& r, std::size_t at) {
    // The first twelve bytes of the current settings section have the same layout, so ParseInto
    // uses this for both. The caller must have checked the section's length. UploadData writes
    // these fields in a different order, so the offsets here do not apply there.
    s.SetConsPressure(r.U8(at));
    s.SetPatientPressure(r.U8(at + 1));
    s.SetComfortPressure(r.U8(at + 2));
    s.SetRampTime(r.U8(at + 3));
    s.SetMaxRampTime(r.U8(at + 4));
    s.SetEnableDisableFlag(r.U8(at + 5));
    s.SetMaxPressure(r.U8(at + 6));
    s.SetMinPressure(r.U8(at + 7));
    s.SetModeOsprey(r.U8(at + 8), true);
    s.SetOspreyMemory(r.U8(at + 9), true);
    s.SetPresMaxCmdPause(r.U8(at + 10));
    s.SetCalibrationFlag(r.U8(at + 11));
}

// A device byte of neither model gives DEVICE_TYPE_NONE.
DeviceType ModelOf(BYTE deviceByte) {
    if (deviceByte == HW_SOMNIVALE_BIRCH) return SOMNIVALE_BIRCH;
    if (deviceByte == HW_SOMNIVALE_CEDAR) return SOMNIVALE_CEDAR;
    return DEVICE_TYPE_NONE;
}

}  // namespace

void CTernAutoSCard::SwapWCHARCString(CString& text) {
    modkit::SwapWCHARCString(text);
}

int CTernAutoSCard::DownloadData(CTernAutoData& data, CEvent& cancel) {
    return modkit::tern::ReadCardImage(*this, data, cancel, {1, ModelOf, kUnknownLayout});
}

int CTernAutoSCard::ParseData(CTernAutoData& data, const CByteArray& image) {
    // The settings' own assignment carries no languages either: they are taken from the copy.
    unsigned defined = 0;
    // Both values are captured inside the callback, the only place where the scratch data can be
    // reached.
    unsigned selected = 0;
    const int result =
        modkit::tern::ParseCardIntoScratch(data, image, [&](CTernAutoData& scratch, const CByteArray& bytes) {
            const int parsed = ParseInto(scratch, bytes);
            defined = scratch.CurrentSettings().GetLanguageDefined();
            selected = scratch.CurrentSettings().GetLanguageSelected();
            return parsed;
        });
    // After a failed parse the captured languages are dropped and those of the current settings
    // stay as they were.
    if (result != 0) return result;
    CTernAutoSettings& current = data.CurrentSettings();
    current.SetLanguageDefined(defined);
    current.SetLanguageSelected(selected);
    return 0;
}

// Returns -1 at the first part that is absent or too short. By then the data may be partly filled,
// which is why ParseData hands in a scratch object.
int CTernAutoSCard::ParseInto(CTernAutoData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();
    if (header.GetDeviceType() == HW_SOMNIVALE_BIRCH) data.SetDeviceType(SOMNIVALE_BIRCH);
    if (header.GetDeviceType() == HW_SOMNIVALE_CEDAR) data.SetDeviceType(SOMNIVALE_CEDAR);
    data.SetSoftwareVersion(header.GetSoftVersion());
    CTernAutoSettings& current = data.CurrentSettings();
    // The type comes from the data rather than the header: with an unknown device byte neither
    // line above sets it, and the settings still agree with the data.
    current.SetDeviceType(data.GetDeviceType());

    CardSectionReader r(image.GetData(), static_cast<std::size_t>(image.GetSize()));
    CardSection s;
    if (!r.ReadHeader()) return -1;
    // Filled by ReadCardBlocks and needed twice later: Field12 is where the ring walk starts and
    // Field3 is the count from which sessions are numbered.
    _AUTOTERN_TEMP_PARAMETERS t;
    if (!modkit::tern::ReadCardBlocks(r, image, data, current, t)) return -1;

    if (!r.Next(s) || s.length < kRingRecords * kRingRecordBytes) return -1;
    data.RemoveAllTempSettings();
    std::size_t index = t.Field12;
    // An index outside the ring would read outside the section.
    if (index >= kRingRecords) return -1;
    // Walks the ring backwards from the starting index and wraps from 0 to 9, visiting each slot
    // once: a start at 2 gives 2, 1, 0, 9, 8 and so on down to 3.
    for (std::size_t n = 0; n < kRingRecords; ++n) {
        auto settings = std::make_unique<CTernAutoSettings>(data.GetDeviceType());
        ReadTherapyFields(*settings, r, s.body + kRingRecordBytes * index);
        // A record with a patient pressure of 0 is not kept and is freed by its unique_ptr; for
        // the others release hands ownership to the data.
        if (settings->GetPatientPressure() != 0) data.AddTempSettings(settings.release());
        index = index == 0 ? kRingRecords - 1 : index - 1;
    }

    // s still describes the ring here. The call to Next replaces it, so the position must be
    // computed first.
    r.Seek(s.body + kSettingsSectionDistance);
    if (!r.Next(s) || s.length < kSettingsBytes) return -1;
    const std::size_t a = s.body;
    ReadTherapyFields(current, r, a);
    // The offsets follow the twelve shared fields but are not continuous: 16 to 18, 20 and 33 are
    // not read.
    current.SetNormalLimit(r.U8(a + 12));
    current.SetFlowLimit(r.U8(a + 13));
    current.SetExpertLimit(r.U8(a + 14));
    current.SetSurfaceLimit(r.U8(a + 15));
    current.SetIncremFl(r.U8(a + 19));
    current.SetIncremRonflHyp(r.U8(a + 21));
    current.SetPressionHauteMaxi(r.U8(a + 22));
    current.SetTempsMiniRonfHaut(r.U8(a + 23));
    current.SetIncreRonfl(r.U8(a + 24));
    current.SetTpsAttenteRonfl(r.U8(a + 25));
    current.SetDureePressionHaute(r.U8(a + 26));
    current.SetPourCentDimAmpl(r.U8(a + 27));
    current.SetTpsMiniHypop(r.U8(a + 28));
    current.SetIncremHypop(r.U8(a + 29));
    current.SetIncrePause(r.U8(a + 30));
    current.SetDeltaTpsAug(r.U8(a + 31));
    current.SetTpsPause(r.U8(a + 32));
    current.SetDecremConsigne(r.U8(a + 34));
    current.SetDeltaTpsDim(r.U8(a + 35));
    current.SetSeuilDetPauseCentrale(r.U8(a + 36));
    current.SetDecremConsSlow(r.U8(a + 37));
    current.SetCoefficient_A_fuite(r.U8(a + 38));
    current.SetCoefficient_B_fuite(r.U8(a + 39));
    current.SetRunRefractoryPeriode(r.U8(a + 40));
    current.SetCmdSurXiemeRun(r.U8(a + 41));
    current.SetCmdSurNiemeCycleEnRun(r.U8(a + 42));
    current.SetNbreCycleMaxRunBas(r.U8(a + 43));
    current.SetDeltaTmpEvent(r.U8(a + 44));
    current.SetMaskPressureLimit(r.U8(a + 45));
    current.SetMaxCmdOnSnoring(r.U8(a + 46));
    current.SetSensibiliteInspi(r.U8(a + 47));
    current.SetSensibiliteExpi(r.U8(a + 48));

    // The patient information follows directly, as a block of fixed size without a section header
    // of its own. The check keeps the copy below inside the image.
    const std::size_t info = s.next;
    if (!r.Fits(info, kPatientInfoBytes)) return -1;
    CByteArray patient;
    patient.SetSize(kPatientInfoBytes);
    std::memcpy(patient.GetData(), image.GetData() + info, kPatientInfoBytes);
    data.SetInfosPat(patient);

    // The counter is lowered before each use, so a value of 20 numbers the sessions 19, 18, 17 in
    // the order they are found.
    int counter = t.Field3;
    const DeviceType code = data.GetDeviceType();
    modkit::FindCardSessions(image.GetData(), static_cast<std::size_t>(image.GetSize()), info + kPatientInfoBytes,
                             modkit::CardSessionLayout{}, [&](const BYTE* bytes, std::size_t count) {
                                 --counter;
                                 auto* session = new CTernAutoSession(counter, bytes, static_cast<int>(count), 0, 1);
                                 // The device type is set before the session is handed over.
                                 // AddSession takes the raw pointer, and nothing here deletes it.
                                 session->GetSessionSettings().SetDeviceType(code);
                                 data.AddSession(session, false);
                             });
    // An image without any session is still a success, as its settings have been read.
    return 0;
}

int CTernAutoSCard::UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName,
                               const CString& speDoctor, const CString& genDoctor) {
    const auto* s = dynamic_cast<const CTernAutoSettings*>(settings);
    // Null settings or those of another device family end here, before anything is written to the
    // card.
    if (!s) return 0;

    // Every type other than SOMNIVALE_BIRCH is written with the byte of SOMNIVALE_CEDAR.
    const BYTE hardware = s->GetDeviceType() == SOMNIVALE_BIRCH ? HW_SOMNIVALE_BIRCH : HW_SOMNIVALE_CEDAR;
    return modkit::tern::UploadSettingsCard(*this, *s, {kUploadSize, hardware, 33},
                                            {lastName, firstName, speDoctor, genDoctor},
                                            [&](modkit::CardImageWriter& w, BYTE humidifier) {
                                                // All offsets are relative to the therapy block,
                                                // which fills 25 bytes from 0 to 24. Each single
                                                // field is cut to its low eight bits.
                                                const std::size_t t = modkit::tern::kUploadTherapy;
                                                w.Put(t + 0, static_cast<BYTE>(s->GetConsPressure()));
                                                w.Put(t + 1, static_cast<BYTE>(s->GetPatientPressure()));
                                                w.Put(t + 2, static_cast<BYTE>(s->GetMaxPressure()));
                                                w.Put(t + 3, static_cast<BYTE>(s->GetMinPressure()));
                                                w.Put(t + 4, static_cast<BYTE>(s->GetComfortPressure()));
                                                w.Put(t + 5, static_cast<BYTE>(s->GetRampTime()));
                                                w.Put(t + 6, static_cast<BYTE>(s->GetMaxRampTime()));
                                                w.Put(t + 7, static_cast<BYTE>(s->GetPresMaxCmdPause()));
                                                w.Put(t + 8, static_cast<BYTE>(s->GetEnableDisableFlag()));
                                                w.Put(t + 9, static_cast<BYTE>(s->GetCalibrationFlag()));
                                                w.Put(t + 10, static_cast<BYTE>(s->GetModeOsprey()));
                                                w.Put(t + 11, humidifier);
                                                // A language number past the 32 bits of the field sets none.
                                                const unsigned language = static_cast<unsigned>(s->GetLanguage());
                                                // The language is written as one bit of a big-endian
                                                // mask over bytes 12 to 15: language 3 gives 8,
                                                // stored as 00 00 00 08. The bound also matters
                                                // because shifting a 32-bit value by 32 or more is
                                                // undefined, and a negative number turns into a
                                                // large unsigned one that fails it too.
                                                w.PutBE32(t + 12, language < 32 ? 1u << language : 0u);
                                                w.Put(t + 16, s->GetPressureUnit() == PRESSURE_UNIT_HPA ? 0xFF : 0);
                                                w.Put(t + 17, static_cast<BYTE>(s->GetTimeShift()));
                                                w.Put(t + 18, static_cast<BYTE>(s->GetReminderFilter()));
                                                w.Put(t + 19, static_cast<BYTE>(s->GetReminderMask()));
                                                w.Put(t + 20, static_cast<BYTE>(s->GetReminderService()));
                                                w.Put(t + 21, static_cast<BYTE>(s->GetReminderMemoryCard()));
                                                // This byte and the next come from the card object
                                                // itself, not from the settings passed in.
                                                w.Put(t + 22, GetPowerON());
                                                w.Put(t + 23, GetCOM_EXT());
                                                w.Put(t + 24, 0);
                                            });
}

}  // namespace gannet
