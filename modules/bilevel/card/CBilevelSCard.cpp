#include "modules/bilevel/card/CBilevelSCard.h"

#include <span>
#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/card/CardHeadBlocks.h"
#include "modules/kit/card/CardSections.h"
#include "modules/kit/card/CardTexts.h"
#include "modules/kit/data/BilevelFieldRuns.h"
#include "modules/kit/morvane/card/MorvaneCard.h"

namespace bilevel {

namespace {

using modkit::CardSection;
using modkit::CardSectionReader;

enum : UINT {
    kTextCannotRead = 2124,
    kTextInvalidData = 2125,
    kTextNoData = 2126,
};

constexpr int kNewestCardVersion = 0;
constexpr std::size_t kIdentityBytes = 306;
constexpr std::size_t kHistoryRecordBytes = 13;
constexpr std::size_t kHistoryBytes = kHistoryRecordBytes * modkit::morvane::kPrescriptionSlots;
// Section 7's sum covers its first 26 bytes whatever its length says.
constexpr std::size_t kAdvancedBytes = 26;
constexpr std::size_t kPatientBlockBytes = 512;

// A card session: the markers, the 84-byte header with its minute count 52 bytes past the start
// marker, then 7 bytes a minute; each one ends exactly where the next begins.
const modkit::CardSessionLayout kSessionLayout{
    {0xFE, 0xA1}, {0x03, 0x92}, 84, 52, 7, modkit::CardSessionRule::ExactChain};

// The header's device letter is the link identifier: '%' Maple, '&' MapleST.
DeviceType ModelOf(BYTE letter) {
    if (letter == HW_MORVANE_MAPLE) return MORVANE_MAPLE;
    if (letter == HW_MORVANE_MAPLEST) return MORVANE_MAPLEST;
    return DEVICE_TYPE_NONE;
}

using Runs = modkit::BilevelRuns<CBILSettings>;

// Fields a byte each from `at`, in the order given.
void TakeFields(const CardSectionReader& r, std::size_t at, std::span<const modkit::SettingsField<CBILSettings>> fields,
                CBILSettings& s) {
    for (const auto& field : fields) field.set(s, r.U8(at++));
}

// One record of the settings history: a set's thirteen set-up bytes from `at`, in the order a
// programmed set carries them.
void TakeHistoryRecord(const CardSectionReader& r, std::size_t at, CBILSettings& s) {
    TakeFields(r, at, Runs::setSetup, s);
}

// Section 7's ten detection settings, in a programmed set's order.
void TakeAdvanced(const CardSectionReader& r, std::size_t b, CBILSettings& s) {
    TakeFields(r, b + 13, Runs::setDetection, s);
}

// Section 5: identity, stacks, user settings and reminders.
void TakeIdentity(const CardSectionReader& r, std::size_t b, CBilevelData& data, CBILSettings& current) {
    using modkit::morvane::ReadStack;
    data.SetSerialNumber(r.Utf16BEFixed(b, 20));
    data.SetInventoryNumber(r.Utf16BEFixed(b + 40, 10));
    current.SetLanguageDefined(r.BE32(b + 60));
    ReadStack<CDeviceInfo, CPAP_INFO_NUMBER>(r, b + 70, [&](CDeviceInfo e) { data.AddInfoToStack(e); });
    ReadStack<CDeviceError, CPAP_ERROR_NUMBER>(r, b + 136, [&](CDeviceError e) { data.AddErrorToStack(e); });
    const WORD hours = r.BE16(b + 196);
    const WORD minutes = r.BE16(b + 198);
    current.SetTimeCounterHour(hours);
    current.SetTimeCounterMinute(minutes);
    current.SetHourMeter(CMyOleDateTimeSpan(0, hours, minutes, 0));
    modkit::ReadCardPressureUnit(r, b + 200, current);
    current.SetLanguage(static_cast<CPAP_LANGUAGE>(r.BE16(b + 202)));
    modkit::ReadCardReminders(r, b + 204, current, data);
    current.SetLCDContrast(r.U8(b + 237));
    ReadStack<CDeviceHHError, CPAP_HH_ERROR>(r, b + 244, [&](CDeviceHHError e) { data.AddHHErrorToStack(e); });
    current.SetHumidifierSetting(r.U8(b + 305));
}

int Invalid() {
    modkit::TellCardText(kTextInvalidData);
    return -1;
}

}  // namespace

void CBilevelSCard::SwapWCHARCString(CString& text) {
    modkit::SwapWCHARCString(text);
}

int CBilevelSCard::DownloadData(CBilevelData& data, CEvent& cancel) {
    // A stopped read (-2) is no failure to tell.
    const auto failed = [](int result) {
        if (result != -2) modkit::TellCardText(kTextCannotRead);
        return result;
    };
    CDeviceSCardHeader header;
    if (const int result = ReadHeader(header, cancel); result != 0) return failed(result);
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kErasedCard;
    if (header.GetControl() != SCARD_CONTROL_DATA) return kNotBilevelData;
    if (header.GetVersion() > kNewestCardVersion) return kUnknownVersion;
    const DeviceType type = ModelOf(static_cast<BYTE>(header.GetDeviceType()));
    if (type == DEVICE_TYPE_NONE) return kNotBilevelData;
    CByteArray image;
    int count = 0;
    if (const int result = Read(image, count, cancel); result != 0) return failed(result);
    // The data object takes the card only once it parses, so that a refused card leaves no image
    // behind that a later save would store as this patient's.
    CBilevelData read(data);
    read.SetDeviceType(type);
    read.SetRawData(image);
    if (ParseData(read, image) != 0) return kNotBilevelData;
    data = read;
    return 0;
}

int CBilevelSCard::ParseData(CBilevelData& data, const CByteArray& image) {
    if (image.GetSize() == 0) {
        modkit::TellCardText(kTextNoData);
        return -1;
    }
    CBilevelData scratch(data);
    if (const int result = ParseInto(scratch, image); result != 0) return result;
    data = scratch;
    return 0;
}

int CBilevelSCard::ParseInto(CBilevelData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();
    if (const DeviceType type = ModelOf(static_cast<BYTE>(header.GetDeviceType())); type != DEVICE_TYPE_NONE)
        data.SetDeviceType(type);
    CBILSettings& current = data.CurrentSettings();
    current.SetSoftVersion(header.GetSoftVersion());
    current.SetDeviceType(data.GetDeviceType());

    const std::size_t size = static_cast<std::size_t>(image.GetSize());
    CardSectionReader r(image.GetData(), size);
    if (!r.ReadHeader()) return Invalid();
    _BILEVEL_TEMP_PARAMETERS t;
    if (!modkit::ReadCardHeadBlocks(r, data, current, t, modkit::CardReference::AllCharacters)) return Invalid();
    CardSection s;
    if (!r.Next(s) || s.length < kIdentityBytes) return Invalid();
    TakeIdentity(r, s.body, data, current);

    // A bad sum of the history or of the advanced settings is a card refused, not one without
    // sessions read as a success.
    if (!r.Next(s) || s.length < kHistoryBytes) return -1;
    // A newest position outside the ten records names none.
    if (t.Field12 >= modkit::morvane::kPrescriptionSlots) return -1;
    const auto order = modkit::morvane::PrescriptionOrder(t.Field12);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t at = s.body + order[i] * kHistoryRecordBytes;
        CBILSettings record(MORVANE_MAPLE);
        TakeHistoryRecord(r, at, record);
        data.AddSettings(record);
        if (i == 0) TakeHistoryRecord(r, at, current);
    }

    if (!r.Next(s, false) || s.length < kAdvancedBytes) return -1;
    TakeAdvanced(r, s.body, current);
    if (modkit::Sum8(r.Data() + s.body, kAdvancedBytes) != r.U8(s.body + s.length)) return -1;

    const std::size_t patient = s.next;
    if (!r.Fits(patient, kPatientBlockBytes)) return -1;
    CByteArray block;
    for (std::size_t i = 0; i < kPatientBlockBytes; ++i) block.Add(r.U8(patient + i));
    data.SetInfosPat(block);

    // The sessions, searched backwards from the image's end, numbered down from parameter 3.
    WORD number = t.Field3;
    std::vector<std::unique_ptr<CBilevelSession>> found;
    modkit::FindCardSessions(image.GetData(), size, patient + kPatientBlockBytes, kSessionLayout,
                             [&](const BYTE* bytes, std::size_t count) {
                                 --number;
                                 found.push_back(std::make_unique<CBilevelSession>(number, bytes, count, 0, 0, 1));
                             });
    modkit::morvane::AddOldestFirst(found, [&](const CBilevelSession& session) { data.AddSession(session); });
    return 0;
}

}  // namespace bilevel
