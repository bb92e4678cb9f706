#pragma once
// The first four blocks after a patient card's header, laid out alike on the Tern and Morvane
// cards: the download date, the compliance figures, the temporary parameters, the patient
// reference with the first compliance. Each block's length and sum are checked before a byte of it
// is read; the fields go into the module's data object and its settings in force.

#include <string>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/card/CardSections.h"
#include "modules/kit/data/Bcd.h"
#include "platform/core/CString.h"
#include "plover/model/DeviceEnums.h"

namespace modkit {

inline constexpr std::size_t kCardClockBytes = 7;
inline constexpr std::size_t kCardComplianceBytes = 6;
inline constexpr std::size_t kCardTempParametersBytes = 30;
inline constexpr std::size_t kCardFirstComplianceBytes = 30;
inline constexpr std::size_t kCardReferenceCharacters = 8;

// Exchanges the two bytes of every character in place: card texts are UTF-16, high byte first.
void SwapWCHARCString(CString& text);

namespace detail {

inline int Bcd(const CardSectionReader& r, std::size_t at) {
    return BcdToDecimal(r.U8(at));
}

}  // namespace detail

// The pressure unit word of a card's user settings: 0 cmH2O, 0xFF hPa; any other word leaves the
// unit as it was.
template <class Settings>
void ReadCardPressureUnit(const CardSectionReader& r, std::size_t at, Settings& current) {
    if (const WORD unit = r.BE16(at); unit == 0)
        current.SetPressureUnit(PRESSURE_UNIT_CMH2O);
    else if (unit == 0xFF)
        current.SetPressureUnit(PRESSURE_UNIT_HPA);
}

// The four reminders of a card's user settings from `at`: their values (filter, mask, service,
// memory card; a value of 0 clears its reminder's flag), then their target dates (day, month,
// year - 2000, a word each, at midnight), into the settings and the data object.
template <class Settings, class Data>
void ReadCardReminders(const CardSectionReader& r, std::size_t at, Settings& current, Data& data) {
    const WORD filter = r.BE16(at), mask = r.BE16(at + 2), service = r.BE16(at + 4), card = r.BE16(at + 6);
    current.SetReminderFilter(filter);
    current.SetReminderFilterFlag(filter != 0);
    current.SetReminderMask(mask);
    current.SetReminderMaskFlag(mask != 0);
    current.SetReminderService(service);
    current.SetReminderServiceFlag(service != 0);
    current.SetReminderMemoryCard(card);
    current.SetReminderMemoryCardFlag(card != 0);
    const auto date = [&](std::size_t d) {
        return CMyOleDateTime(r.BE16(d + 4) + 2000, r.BE16(d + 2), r.BE16(d), 0, 0, 0);
    };
    data.SetTargetDateReminderFilter(date(at + 8));
    data.SetTargetDateReminderMask(date(at + 14));
    data.SetTargetDateReminderService(date(at + 20));
    data.SetTargetDateReminderMemoryCard(date(at + 26));
}

// How the patient reference is taken: up to its first zero character (Tern), or all eight
// characters, zeros kept (Morvane).
enum class CardReference { UpToZero, AllCharacters };

// Reads blocks 1 to 4 after the header into `data`; false at the first block that is missing,
// too short or whose sum differs (what was read before it stays).
template <class Data, class TempParameters, class Settings>
bool ReadCardHeadBlocks(CardSectionReader& r, Data& data, Settings& current, TempParameters& t,
                        CardReference reference) {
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
    if (reference == CardReference::AllCharacters) {
        current.SetPatientReference(r.Utf16BEFixed(s.body, kCardReferenceCharacters));
    } else {
        // Read as the original read it, low byte first, and turned round.
        std::u16string text;
        for (std::size_t i = 0; i < kCardReferenceCharacters; ++i) {
            const char16_t c = static_cast<char16_t>(r.U8(s.body + 2 * i) | r.U8(s.body + 2 * i + 1) << 8);
            if (c == 0) break;
            text.push_back(c);
        }
        CString swapped(std::move(text));
        SwapWCHARCString(swapped);
        current.SetPatientReference(swapped);
    }
    data.SetDateTime1stCompliance(CMyOleDateTime(Bcd(r, s.body + 21) + 2000, Bcd(r, s.body + 19), Bcd(r, s.body + 17),
                                                 Bcd(r, s.body + 23), Bcd(r, s.body + 25), 0));
    data.SetHourMeterAt1stCompliance(CMyOleDateTimeSpan(0, r.BE16(s.body + 26), r.BE16(s.body + 28), 0));
    return true;
}

}  // namespace modkit
