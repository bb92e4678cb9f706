#pragma once
// The first five blocks of a Tern patient card, laid out alike on every Tern model: the download
// date, the compliance figures, the temporary parameters, the patient reference with the first
// compliance, and the configuration area. Each block's length and sum are checked before a byte
// of it is read; the fields go into the module's data object and its settings in force.

#include <string>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/card/CardSections.h"
#include "modules/kit/data/Bcd.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::tern {

inline constexpr std::size_t kCardClockBytes = 7;
inline constexpr std::size_t kCardComplianceBytes = 6;
inline constexpr std::size_t kCardTempParametersBytes = 30;
inline constexpr std::size_t kCardFirstComplianceBytes = 30;
inline constexpr std::size_t kCardConfigurationBytes = 306;

// Exchanges the two bytes of every character in place: card texts are UTF-16, high byte first.
void SwapWCHARCString(CString& text);

namespace detail {

inline int Bcd(const CardSectionReader& r, std::size_t at) {
    return BcdToDecimal(r.U8(at));
}

inline CMyOleDateTime TargetDate(const CardSectionReader& r, std::size_t at) {
    return CMyOleDateTime(r.BE16(at + 4) + 2000, r.BE16(at + 2), r.BE16(at), 0, 0, 0);
}

}  // namespace detail

// Reads blocks 1 to 5 after the header into `data`; false at the first block that is missing,
// too short or whose sum differs. `image` is the card's bytes the reader reads.
template <class Data, class TempParameters, class Settings>
bool ReadCardBlocks(CardSectionReader& r, const CByteArray& image, Data& data, Settings& current, TempParameters& t) {
    using detail::Bcd;
    CardSection s;
    if (!r.Next(s) || s.length < kCardClockBytes) return false;
    data.SetDateTimeDownload(CMyOleDateTime(Bcd(r, s.body + 6) + 2000, Bcd(r, s.body + 5), Bcd(r, s.body + 4),
                                            Bcd(r, s.body + 2), Bcd(r, s.body + 1), Bcd(r, s.body)));

    if (!r.Next(s) || s.length < kCardComplianceBytes) return false;
    data.SetComplianceDuration(CMyOleDateTimeSpan(0, r.BE16(s.body), r.BE16(s.body + 2), 0));
    data.SetTotalSessionsCount(r.BE16(s.body + 4));

    if (!r.Next(s) || s.length < kCardTempParametersBytes) return false;
    const std::size_t b = s.body;
    t.Field1 = r.BE16(b);
    t.Field2 = r.BE16(b + 2);
    t.Field3 = r.BE16(b + 4);
    t.Field4 = r.BE16(b + 6);
    t.Field5 = static_cast<DWORD>(r.BE16(b + 10)) << 16 | r.BE16(b + 8);  // low word first
    t.Field6 = static_cast<DWORD>(r.BE16(b + 14)) << 16 | r.BE16(b + 12);
    t.Field7 = r.BE16(b + 16);
    t.Field8 = r.BE16(b + 18);
    t.Field9 = r.BE16(b + 20);
    t.Field10 = r.BE16(b + 22);
    t.Field11 = r.BE16(b + 24);
    t.Field12 = r.BE16(b + 26);
    t.Field13 = r.BE16(b + 28);
    data.SetTemporaryParameters(t);

    if (!r.Next(s) || s.length < kCardFirstComplianceBytes) return false;
    {
        // Read as the original read it, low byte first, and turned round.
        std::u16string reference;
        for (std::size_t i = 0; i < 8; ++i) {
            const char16_t c = static_cast<char16_t>(r.U8(s.body + 2 * i) | r.U8(s.body + 2 * i + 1) << 8);
            if (c == 0) break;
            reference.push_back(c);
        }
        CString text(std::move(reference));
        SwapWCHARCString(text);
        current.SetPatientReference(text);
    }
    data.SetDateTime1stCompliance(CMyOleDateTime(Bcd(r, s.body + 21) + 2000, Bcd(r, s.body + 19), Bcd(r, s.body + 17),
                                                 Bcd(r, s.body + 23), Bcd(r, s.body + 25), 0));
    data.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(0, r.BE16(s.body + 26), r.BE16(s.body + 28), 0));

    if (!r.Next(s) || s.length < kCardConfigurationBytes) return false;
    data.SetSerialNumber(r.Utf16BE(s.body, 20));
    data.SetInventoryNumber(r.Utf16BE(s.body + 40, 10));
    current.SetLanguageDefined(r.BE32(s.body + 60));
    data.LoadDeviceInfosStack(static_cast<unsigned int>(s.body + 70), &image);
    data.LoadDeviceErrorsStack(static_cast<unsigned int>(s.body + 136), &image);
    data.LoadDeviceHHErrorsStack(static_cast<unsigned int>(s.body + 244), &image);
    const WORD hours = r.BE16(s.body + 196);
    const WORD minutes = r.BE16(s.body + 198);
    data.SetHourMeter(CMyOleDateTimeSpan(0, hours, minutes, 0));
    current.SetTimeCounterHour(hours);
    current.SetTimeCounterMinute(minutes);
    if (const WORD unit = r.BE16(s.body + 200); unit == 0)
        current.SetPressureUnit(PRESSURE_UNIT_CMH2O);
    else if (unit == 0xFF)
        current.SetPressureUnit(PRESSURE_UNIT_HPA);
    current.SetLanguage(static_cast<CPAP_LANGUAGE>(r.BE16(s.body + 202)));
    const WORD filter = r.BE16(s.body + 204);
    const WORD mask = r.BE16(s.body + 206);
    const WORD service = r.BE16(s.body + 208);
    const WORD card = r.BE16(s.body + 210);
    current.SetReminderFilter(filter);
    current.SetReminderFilterFlag(filter != 0);
    current.SetReminderMask(mask);
    current.SetReminderMaskFlag(mask != 0);
    current.SetReminderService(service);
    current.SetReminderServiceFlag(service != 0);
    current.SetReminderMemoryCard(card);
    current.SetReminderMemoryCardFlag(card != 0);
    data.SetTargetDateReminderFilter(detail::TargetDate(r, s.body + 212));
    data.SetTargetDateReminderMask(detail::TargetDate(r, s.body + 218));
    data.SetTargetDateReminderService(detail::TargetDate(r, s.body + 224));
    data.SetTargetDateReminderMemoryCard(detail::TargetDate(r, s.body + 230));
    current.SetLCDContrast(static_cast<BYTE>(r.BE16(s.body + 236)));
    current.SetHumidifierSetting(static_cast<BYTE>(r.BE16(s.body + 304)));
    return true;
}

}  // namespace modkit::tern
