#pragma once
// The first five blocks of a Tern patient card, laid out alike on every Tern model: the four of
// every patient card (modules/kit/card/CardHeadBlocks) and the configuration area. Each block's
// length and sum are checked before a byte of it is read; the fields go into the module's data
// object and its settings in force.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/card/CardHeadBlocks.h"
#include "modules/kit/card/CardSections.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::tern {

inline constexpr std::size_t kCardConfigurationBytes = 306;

namespace detail {

inline CMyOleDateTime TargetDate(const CardSectionReader& r, std::size_t at) {
    return CMyOleDateTime(r.BE16(at + 4) + 2000, r.BE16(at + 2), r.BE16(at), 0, 0, 0);
}

}  // namespace detail

// Reads blocks 1 to 5 after the header into `data`; false at the first block that is missing,
// too short or whose sum differs. `image` is the card's bytes the reader reads.
template <class Data, class TempParameters, class Settings>
bool ReadCardBlocks(CardSectionReader& r, const CByteArray& image, Data& data, Settings& current, TempParameters& t) {
    if (!ReadCardHeadBlocks(r, data, current, t, CardReference::UpToZero)) return false;
    CardSection s;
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
