#include "modules/shrike/card/CTernStdSCard.h"

#include "modules/kit/card/CardSections.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace shrike {

namespace {

using modkit::CardSection;
using modkit::CardSectionReader;

// Bytes each block must hold for what is read from it.
constexpr std::size_t kDownloadDateBytes = 6;
constexpr std::size_t kComplianceBytes = 5;
constexpr std::size_t kIdentityBytes = 36;
constexpr std::size_t kHourMeterBytes = 4;
constexpr std::size_t kPrescriptionBytes = 12;
constexpr std::size_t kSerialLength = 20;
constexpr std::size_t kReferenceLength = 8;
// The session records are stepped by this size, whatever their length byte says.
constexpr std::size_t kSessionRecordBytes = 13;

constexpr char16_t kBetaVersion[] = u"BETA 1.0";
constexpr BYTE kControlNibbleData = 2;
constexpr BYTE kUnitByteHPa = 0xFF;

// Upload block.
constexpr std::size_t kUploadPartLength = 25;
constexpr std::size_t kUploadSerial = 4;
constexpr std::size_t kUploadMask = 24;
constexpr std::size_t kUploadSecondPart = 27;
constexpr std::size_t kUploadReference = 28;
constexpr std::size_t kUploadPrescription = 36;
constexpr WORD kMaskHumidifierDisabled = 0x800;
constexpr WORD kMaskHumidifier = 0x400;

CString AnsiText(const CardSectionReader& r, std::size_t at, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE c = r.U8(at + i);
        if (c == 0) break;
        text.push_back(static_cast<char16_t>(c));
    }
    return CString(std::move(text));
}

CMyOleDateTimeSpan HoursMinutes(int hours, int minutes) {
    return CMyOleDateTimeSpan(0, hours, minutes, 0);
}

// The next block; on a card that tolerates it, one whose sum differs is taken all the same.
bool NextBlock(CardSectionReader& r, CardSection& s, std::size_t needed, bool tolerateSum) {
    return r.Next(s, !tolerateSum) && s.length >= needed;
}

}  // namespace

int CTernStdSCard::DownloadData(CTernStdData& data, CEvent& cancel) {
    CDeviceSCardHeader header;
    if (const int result = ReadHeader(header, cancel); result != 0) return result;
    if (header.GetControl() == SCARD_CONTROL_ERASED) return kErasedCard;
    if (header.GetVersion() > 0 || header.GetDeviceType() != HW_SOMNIVALE_ALDER) return kOtherCard;
    if ((header.GetControl() & 0x0F) != kControlNibbleData) return kNoTherapyData;
    CByteArray image;
    int count = kCardSize;
    if (const int result = Read(image, count, cancel); result != 0) return result;
    // The data object takes the card only once it parses, so that a refused card leaves no
    // image behind that a later save would store as this patient's.
    CTernStdData read(data);
    read.SetDeviceType(SOMNIVALE_ALDER);
    read.SetRawData(image);
    if (const int result = ParseData(read, image); result != 0) return result;
    data = read;
    return 0;
}

int CTernStdSCard::ParseData(CTernStdData& data, const CByteArray& image) {
    if (image.GetSize() == 0) return -1;
    CTernStdData scratch(data);
    if (const int result = ParseInto(scratch, image); result != 0) return result;
    data = scratch;
    return 0;
}

int CTernStdSCard::ParseInto(CTernStdData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();
    const bool beta = header.GetSoftVersion() == CString(kBetaVersion);

    // The blocks of this card carry a one-byte length.
    CardSectionReader r(image.GetData(), static_cast<std::size_t>(image.GetSize()), 1);
    CardSection s;
    if (!r.ReadHeader()) return -1;

    if (!NextBlock(r, s, kDownloadDateBytes, false)) return -1;
    data.SetDateTimeDownload(
        CMyOleDateTime(r.U8(s.body + 5) + 2000, r.U8(s.body + 4), r.U8(s.body + 3), r.U8(s.body + 1), r.U8(s.body), 0));

    if (!NextBlock(r, s, kComplianceBytes, beta)) return -1;
    data.SetComplianceDuration(HoursMinutes(r.BE16(s.body), r.U8(s.body + 2)));
    data.SetTotalSessionsCount(r.BE16(s.body + 3));

    if (!NextBlock(r, s, kIdentityBytes, false)) return -1;
    data.SetSerialNumber(AnsiText(r, s.body, kSerialLength));
    const CString reference = AnsiText(r, s.body + kSerialLength, kReferenceLength);
    const std::size_t first = s.body + kSerialLength + kReferenceLength;
    data.SetDateTime1stCompliance(
        CMyOleDateTime(r.U8(first + 2) + 2000, r.U8(first + 1), r.U8(first), r.U8(first + 3), r.U8(first + 4), 0));
    data.SetHourMeterAt1stCompliance(HoursMinutes(r.BE16(first + 5), r.U8(first + 7)));

    if (!NextBlock(r, s, kHourMeterBytes, beta)) return -1;
    auto settings = std::make_unique<CTernStdSettings>();
    data.SetSoftwareVersion(header.GetSoftVersion());
    settings->SetPatientReference(reference);
    settings->SetSerialNumber(data.GetSerialNumber());
    data.SetHourMeter(HoursMinutes(r.BE16(s.body), r.U8(s.body + 2)));
    settings->SetPressureUnit(r.U8(s.body + 3) == kUnitByteHPa ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);

    if (!NextBlock(r, s, kPrescriptionBytes, false)) return -1;
    const std::size_t p = s.body;
    settings->SetPressure(r.U8(p));
    settings->SetComfortPressure(r.U8(p + 1));
    settings->SetMaxRampTime(r.U8(p + 2));
    settings->SetRampTime(r.U8(p + 3));
    settings->SetPatientPressure(r.U8(p + 4));
    settings->SetPressureAlter(r.U8(p + 5));
    settings->SetHumidifierSetting(r.U8(p + 6));
    settings->SetLanguage(static_cast<CPAP_LANGUAGE>(r.U8(p + 7)));
    settings->SetReminderFilter(r.U8(p + 8));
    settings->SetReminderMask(r.U8(p + 9));
    settings->SetReminderService(r.U8(p + 10));
    settings->SetReminderMemoryCard(r.U8(p + 11));
    data.AddSettings(settings.release(), false);

    // The session area: the count, the record length, then the records.
    const std::size_t area = s.next;
    if (!r.Fits(area, 3)) return -1;
    const std::size_t count = r.BE16(area);
    const std::size_t length = r.U8(area + 2);
    const std::size_t records = area + 3;
    if (!r.Fits(records, count * kSessionRecordBytes)) return -1;
    // The sum is taken over what the length byte names, within the image.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = records + i * kSessionRecordBytes;
        auto* session = new CTernStdSession();
        session->SetNumber(static_cast<unsigned>(i + 1));
        session->SetDataOrigin(ORIGIN_MEMORY_CARD);
        const bool sumFits = length >= 1 && r.Fits(at, length);
        const bool sumOK = sumFits && modkit::Sum8(r.Data() + at, length - 1) == r.U8(at + length - 1);
        session->SetState(sumOK ? SESSION_VALID : SESSION_BAD_CHECKSUM);
        const CMyOleDateTime start(r.U8(at + 2) + 2000, r.U8(at + 1), r.U8(at), r.U8(at + 3), r.U8(at + 4), 0);
        session->SetDateTime(start);
        if (start.GetStatus() != COleDateTime::valid) session->SetState(SESSION_INVALID_DATE);
        const CMyOleDateTimeSpan total = HoursMinutes(r.U8(at + 5), r.U8(at + 6));
        const CMyOleDateTimeSpan usage = HoursMinutes(r.U8(at + 7), r.U8(at + 8));
        const CMyOleDateTimeSpan ramp = HoursMinutes(0, r.U8(at + 10));
        session->SetGlobalDuration(total);
        session->SetUsingDuration(usage);
        session->SetRampDuration(ramp);
        if (total.GetStatus() != COleDateTimeSpan::valid || usage.GetStatus() != COleDateTimeSpan::valid ||
            ramp.GetStatus() != COleDateTimeSpan::valid)
            session->SetState(SESSION_INVALID_DATE);
        session->SetMeanPressure(static_cast<unsigned>(r.U8(at + 9)));
        session->SetPressure(static_cast<unsigned>(r.U8(at + 11)));
        data.AddSession(session, false);
    }

    if (!r.Fits(kErrorAreaOffset, CTernStdData::kErrorAreaSize)) return -1;
    CByteArray errors;
    errors.SetSize(CTernStdData::kErrorAreaSize);
    for (int i = 0; i < CTernStdData::kErrorAreaSize; ++i) errors[i] = r.U8(kErrorAreaOffset + i);
    data.SetErrorsStackAndCounterFromBuffer(errors);
    return 0;
}

int CTernStdSCard::UploadData(CPPCSettings* settings, const CString&, const CString&, const CString&, const CString&) {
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
    if (!(GetMask() & kMaskHumidifierDisabled) && (GetMask() & kMaskHumidifier)) {
        ClearMask(kMaskHumidifier);
        SetMask(kMaskHumidifier | kMaskHumidifierDisabled);
        humidifierGroup = 1;
    }
    w.PutBE16(kUploadMask, GetMask());

    w.Put(kUploadSecondPart, kUploadPartLength);
    w.PutAnsi(kUploadReference, s->GetPatientReference(), kReferenceLength);
    const std::size_t p = kUploadPrescription;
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

    if (InitContext() != 0) return 0;
    return Write(w.Image(), kUploadSize) == 0 ? 1 : 0;
}

}  // namespace shrike
