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
    ReadCardPressureUnit(r, s.body + 200, current);
    current.SetLanguage(static_cast<CPAP_LANGUAGE>(r.BE16(s.body + 202)));
    ReadCardReminders(r, s.body + 204, current, data);
    current.SetLCDContrast(static_cast<BYTE>(r.BE16(s.body + 236)));
    current.SetHumidifierSetting(static_cast<BYTE>(r.BE16(s.body + 304)));
    return true;
}

}  // namespace modkit::tern
