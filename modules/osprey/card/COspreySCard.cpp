/*
 * Reads a patient card and turns its image into settings, device stacks, prescription history and
 * sessions. DownloadData checks the header before it reads the whole image, then parses into a
 * copy of the caller's data. ParseData works on a copy as well, so a failed parse leaves the
 * object it was given unchanged. ParseInto walks the blocks in order, because the positions of
 * later areas and the session numbering depend on values read earlier.
 */
#include "modules/osprey/card/COspreySCard.h"

#include <vector>

#include "modules/kit/card/CardHeadBlocks.h"
#include "modules/kit/card/CardSections.h"
#include "modules/kit/morvane/card/MorvaneCard.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/DeviceModeBits.h"

namespace osprey {

namespace {

using modkit::CardSection;
using modkit::CardSectionReader;

constexpr BYTE kTypeBirch = 0x23;  // "#"
constexpr BYTE kTypeCedar = 0x24;  // "$"
constexpr int kNewestCardVersion = 1;
constexpr std::size_t kPrescriptionBytes = 12;
constexpr std::size_t kHistoryBytes = kPrescriptionBytes * modkit::morvane::kPrescriptionSlots;
// Block 7 and the patient area lie at fixed places after block 6's data, whatever its length.
constexpr std::size_t kAfterHistory = 121;
constexpr std::size_t kAdvancedLengthBytes = 2;
constexpr std::size_t kAdvancedBytes = 51;
constexpr std::size_t kPatientAreaBytes = 512;

// Maps the header's hardware byte to a device type. DownloadData refuses a card for which this
// gives DEVICE_TYPE_NONE, while ParseInto keeps the type the data already has.
DeviceType TypeOf(BYTE hardware) {
    if (hardware == kTypeBirch) return MORVANE_BIRCH;
    if (hardware == kTypeCedar) return MORVANE_CEDAR;
    return DEVICE_TYPE_NONE;
}

// One slot of the prescription history, through the setters (the mode words masked).
void TakePrescription(const CardSectionReader& r, std::size_t at, COspreySettings& s) {
    s.SetConsPressure(r.U8(at));
    s.SetPatientPressure(r.U8(at + 1));
    s.SetComfortPressure(r.U8(at + 2));
    s.SetRampTime(r.U8(at + 3));
    s.SetMaxRampTime(r.U8(at + 4));
    s.SetEnableDisableFlag(r.U8(at + 5));
    s.SetMaxPressure(r.U8(at + 6));
    s.SetMinPressure(r.U8(at + 7));
    s.SetModeOsprey(ModeFromDevice(r.U8(at + 8)));
    s.SetOspreyMemory(ModeFromDevice(r.U8(at + 9)));
    s.SetPresMaxCmdPause(r.U8(at + 10));
}

// Offsets count from the first byte after the block's length field. The caller has to check the
// range and the checksum first, as nothing is verified here; offsets without an entry, such as 16
// to 18, 20 and 33, are skipped.
void TakeAdvanced(const CardSectionReader& r, std::size_t b, COspreySettings& s) {
    // Pairs each byte offset with the setter that receives it. A new field needs only a new line,
    // provided its setter belongs to AutoPressureFields and its offset stays below kAdvancedBytes.
    const struct {
        std::size_t byte;
        void (modkit::AutoPressureFields::*set)(int);
    } fields[] = {
        {12, &COspreySettings::SetNormalLimit},
        {13, &COspreySettings::SetFlowLimit},
        {14, &COspreySettings::SetExpertLimit},
        {15, &COspreySettings::SetSurfaceLimit},
        {19, &COspreySettings::SetIncremFl},
        {21, &COspreySettings::SetIncremRonflHyp},
        {22, &COspreySettings::SetPressionHauteMaxi},
        {23, &COspreySettings::SetTempsMiniRonfHaut},
        {24, &COspreySettings::SetIncreRonfl},
        {25, &COspreySettings::SetTpsAttenteRonfl},
        {26, &COspreySettings::SetDureePressionHaute},
        {27, &COspreySettings::SetPourCentDimAmpl},
        {28, &COspreySettings::SetTpsMiniHypop},
        {29, &COspreySettings::SetIncremHypop},
        {30, &COspreySettings::SetIncrePause},
        {31, &COspreySettings::SetDeltaTpsAug},
        {32, &COspreySettings::SetTpsPause},
        {34, &COspreySettings::SetDecremConsigne},
        {35, &COspreySettings::SetDeltaTpsDim},
        {36, &COspreySettings::SetSeuilDetPauseCentrale},
        {37, &COspreySettings::SetDecremConsSlow},
        {38, &COspreySettings::SetCoefficient_A_fuite},
        {39, &COspreySettings::SetCoefficient_B_fuite},
        {40, &COspreySettings::SetRunRefractoryPeriode},
        {41, &COspreySettings::SetCmdSurXiemeRun},
        {42, &COspreySettings::SetCmdSurNiemeCycleEnRun},
        {43, &COspreySettings::SetNbreCycleMaxRunBas},
        {44, &COspreySettings::SetDeltaTmpEvent},
        {45, &COspreySettings::SetMaskPressureLimit},
        {46, &COspreySettings::SetMaxCmdOnSnoring},
        {47, &COspreySettings::SetSensibiliteInspi},
        {48, &COspreySettings::SetSensibiliteExpi},
    };
    // Every one an algorithm field: called on that part of the record, where the pointer belongs.
    modkit::AutoPressureFields& algorithm = s;
    for (const auto& f : fields) (algorithm.*f.set)(r.U8(b + f.byte));
}

// The parsed object replaces the caller's: its assignment leaves the reminder dates out.
void TakeParsed(COspreyData& to, const COspreyData& from) {
    to = from;
    to.SetTargetDateReminderFilter(from.GetTargetDateReminderFilter());
    to.SetTargetDateReminderMask(from.GetTargetDateReminderMask());
    to.SetTargetDateReminderService(from.GetTargetDateReminderService());
    to.SetTargetDateReminderMemoryCard(from.GetTargetDateReminderMemoryCard());
}

}  // namespace

void COspreySCard::SwapWCHARCString(CString& text) {
    modkit::SwapWCHARCString(text);
}

int COspreySCard::DownloadData(COspreyData& data, CEvent& cancel) {
    CDeviceSCardHeader header;
    // A non-zero result from the card access is passed on unchanged, here and at the full read
    // below.
    if (const int result = ReadHeader(header, cancel); result != 0) return result;
    // An erased card gets its own result before the general control test, which would otherwise
    // report it as not being therapy data.
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kErasedCard;
    if (header.GetControl() != SCARD_CONTROL_DATA) return kNotTherapyData;
    if (header.GetVersion() > kNewestCardVersion) return kOtherCard;
    const DeviceType type = TypeOf(static_cast<BYTE>(header.GetDeviceType()));
    if (type == DEVICE_TYPE_NONE) return kOtherCard;
    CByteArray image;
    int count = 0;
    if (const int result = Read(image, count, cancel); result != 0) return result;
    // The data object takes the card only once it parses, so that a refused card leaves no image
    // behind that a later save would store as this patient's.
    COspreyData read(data);
    read.SetDeviceType(type);
    read.SetRawData(image);
    // Whatever the parser's reason, the caller sees one result, and data has not been touched yet.
    if (ParseData(read, image) != 0) return kNotTherapyData;
    TakeParsed(data, read);
    return 0;
}

int COspreySCard::ParseData(COspreyData& data, const CByteArray& image) {
    if (image.GetSize() == 0) return -1;
    // The parser clears and refills its target as it goes, so it runs on a scratch copy that is
    // taken over only after success.
    COspreyData scratch(data);
    if (const int result = ParseInto(scratch, image); result != 0) return result;
    TakeParsed(data, scratch);
    return 0;
}

int COspreySCard::ParseInto(COspreyData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    // Stacks, prescriptions and sessions are added one at a time below, so the results of an
    // earlier parse have to be removed first.
    data.ClearParsedData();
    const DeviceType type = TypeOf(static_cast<BYTE>(header.GetDeviceType()));
    if (type != DEVICE_TYPE_NONE) data.SetDeviceType(type);
    COspreySettings& current = *data.GetCurrentSettings();
    current.SetSoftVersion(header.GetSoftVersion());
    current.SetDeviceType(data.GetDeviceType());

    const std::size_t size = static_cast<std::size_t>(image.GetSize());
    CardSectionReader r(image.GetData(), size);
    if (!r.ReadHeader()) return -1;
    // Filled by the head blocks and needed much later: Field12 locates the newest prescription and
    // Field3 starts the session numbering.
    _OSPREY_TEMP_PARAMETERS t;
    if (!modkit::ReadCardHeadBlocks(r, data, current, t, modkit::CardReference::AllCharacters)) return -1;

    // Block 5: its layout shifts by card version at P, Q and R.
    const bool v1 = header.GetVersion() >= 1;
    // Version 1 gives q = 64 and rr = 202, version 0 gives q = 60 and rr = 204. The last byte read
    // lies at rr + 103, so the block must hold at least 306 or 308 bytes.
    const std::size_t q = 60 + (v1 ? 4 : 0);
    const std::size_t rr = q + (v1 ? 138 : 144);
    CardSection s;
    if (!r.Next(s) || s.length < rr + 104) return -1;
    const std::size_t b = s.body;
    data.SetSerialNumber(r.Utf16BEFixed(b, 20));
    data.SetInventoryNumber(r.Utf16BEFixed(b + 40, 10));
    // These four bytes sit at 60 in version 1, which is what pushes q on by 4. In version 0 they
    // lie at q + 140 = 200, just before rr.
    current.SetLanguageDefined(r.BE32(b + (v1 ? 60 : q + 140)));
    modkit::morvane::ReadStack<CDeviceInfo, CPAP_INFO_NUMBER>(r, b + q + 6,
                                                              [&](CDeviceInfo e) { data.AddInfoToStack(e); });
    modkit::morvane::ReadStack<CDeviceError, CPAP_ERROR_NUMBER>(r, b + q + 72,
                                                                [&](CDeviceError e) { data.AddErrorToStack(e); });
    const WORD hours = r.BE16(b + q + 132);
    const WORD minutes = r.BE16(b + q + 134);
    // The meter is stored twice, as a time span and as separate hours and minutes, so both forms
    // must be set from the same two words.
    current.SetHourMeter(CMyOleDateTimeSpan(0, hours, minutes, 0));
    current.SetTimeCounterHour(hours);
    current.SetTimeCounterMinute(minutes);
    modkit::ReadCardPressureUnit(r, b + q + 136, current);
    current.SetLanguage(static_cast<CPAP_LANGUAGE>(r.BE16(b + rr)));
    modkit::ReadCardReminders(r, b + rr + 2, current, data);
    current.SetLCDContrast(r.U8(b + rr + 35));
    modkit::morvane::ReadStack<CDeviceHHError, CPAP_HH_ERROR>(r, b + rr + 42,
                                                              [&](CDeviceHHError e) { data.AddHHErrorToStack(e); });
    current.SetHumidifierSetting(r.U8(b + rr + 103));

    // Block 6: the last ten prescriptions, newest first from temporary parameter 12.
    if (!r.Next(s) || s.length < kHistoryBytes) return -1;
    // An index past the ring names no slot.
    if (t.Field12 >= modkit::morvane::kPrescriptionSlots) return -1;
    const std::size_t history = s.body;
    // Gives the slot numbers from newest to oldest, starting from the index just checked against
    // the ring's size.
    const auto order = modkit::morvane::PrescriptionOrder(t.Field12);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Slots are of fixed size, so slot 3 begins 36 bytes into the block.
        const std::size_t at = history + order[i] * kPrescriptionBytes;
        COspreySettings record(MORVANE_CEDAR);
        TakePrescription(r, at, record);
        // A slot whose patient pressure is 0 adds no record to the history.
        if (record.GetPatientPressure() != 0) data.AddSettings(record);
        // The newest slot also supplies the current settings, whether or not it was added to the
        // history.
        if (i == 0) TakePrescription(r, at, current);
    }

    std::size_t patient = history + kAfterHistory;
    // Only version 1 has this area: two length bytes, 51 data bytes and a checksum byte. It moves
    // the patient area from 121 to 175 bytes after the start of the history.
    if (v1) {
        const std::size_t advanced = patient + kAdvancedLengthBytes;
        if (!r.Fits(advanced, kAdvancedBytes + 1)) return -1;
        // The sum covers the 51 data bytes but not the length before them. A mismatch refuses the
        // entire card, so no setting is taken from a damaged block.
        if (modkit::Sum8(r.Data() + advanced, kAdvancedBytes) != r.U8(advanced + kAdvancedBytes)) return -1;
        TakeAdvanced(r, advanced, current);
        patient = advanced + kAdvancedBytes + 1;
    }
    if (!r.Fits(patient, kPatientAreaBytes)) return -1;
    CByteArray infos;
    for (std::size_t i = 0; i < kPatientAreaBytes; ++i) infos.Add(r.U8(patient + i));
    data.SetInfosPat(infos);

    // The sessions, searched backwards from the image's end, numbered down from parameter 3.
    modkit::CardSessionLayout layout;
    // Describes a stored session to the search: the size of its header, where its count is found
    // and the size of one record.
    layout.headerSize = COspreySession::kHeaderSize;
    layout.countOffset = 46;
    layout.recordSize = COspreySession::kCardMinuteBlockSize;
    WORD number = t.Field3;
    std::vector<std::unique_ptr<COspreySession>> found;
    modkit::FindCardSessions(image.GetData(), size, patient + kPatientAreaBytes, layout,
                             [&](const BYTE* bytes, std::size_t count) {
                                 // The number is lowered before use: with parameter 3 at 57, the
                                 // session nearest the end of the image becomes 56 and the one
                                 // before it 55.
                                 --number;
                                 found.push_back(std::make_unique<COspreySession>(number, bytes, count, 0, 0, 1));
                             });
    // The backward search finds the newest session first, so the list is reversed while adding,
    // which puts the sessions into the data in chronological order.
    modkit::morvane::AddOldestFirst(found, [&](const COspreySession& session) { data.AddSession(session); });
    return 0;
}

}  // namespace osprey
