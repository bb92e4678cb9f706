/*
 * Decodes user settings from a received reply, sends such settings as one command of hexadecimal
 * text, and polls the device for mask pressure and samples. LE32At and ReadUserSettingsInto work
 * on bytes already in m_receive, so the reply must have arrived before they run. GetSamples fills
 * an array that ProcessAverageSample can reduce to a single sample.
 */
#include "modules/kit/tern/link/TernCommandSet.h"

#include "common/base/CDM.h"

namespace modkit::tern {

unsigned TernCommandSet::LE32At(DWORD at) const {
    const BYTE* a = m_receive.data();
    // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
    // not fit a signed int. The bytes 78 56 34 12 give 0x12345678.
    return static_cast<unsigned>(a[at]) | static_cast<unsigned>(a[at + 1]) << 8 |
           static_cast<unsigned>(a[at + 2]) << 16 | static_cast<unsigned>(a[at + 3]) << 24;
}

// The reply must hold at least 30 bytes, and s must already have its IsHumidifierPCB value, which
// the last byte's decoding may fall back on.
void TernCommandSet::ReadUserSettingsInto(CTernBaseSettings& s) {
    const BYTE* a = m_receive.data();
    // A date out of range ends the command; what came before it stays stored.
    auto reminderDate = [this, a, &s](int at, void (CTernBaseSettings::*set)(const CMyOleDateTime&)) {
        const int day = a[at];
        const int month = a[at + 1];
        const int year = a[at + 2];
        if (day > 31 || month > 12 || year > 99) ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
        const CMyOleDateTime date(2000 + year, month, day, 0, 0, 0);
        // A date within the ranges but without valid status is skipped silently, and s keeps the
        // one it had.
        if (date.GetStatus() == COleDateTime::valid) (s.*set)(date);
    };
    s.SetPressureUnit(a[2] == 0xFF ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(a[3]));
    s.SetReminderFilter(a[12]);
    reminderDate(13, &CTernBaseSettings::SetNextReminderFilter);
    s.SetReminderMask(a[16]);
    reminderDate(17, &CTernBaseSettings::SetNextReminderMask);
    s.SetReminderService(a[20]);
    reminderDate(21, &CTernBaseSettings::SetNextReminderService);
    s.SetReminderMemoryCard(a[24]);
    reminderDate(25, &CTernBaseSettings::SetNextReminderMemoryCard);
    s.SetLCDContrast(a[28]);
    const BYTE humidifier = a[29];
    s.SetHumidifierSetting(humidifier & 0x0F);
    // With neither flag bit set the byte decides nothing, so both settings follow the board value.
    if (!(humidifier & (kHumidifierPermanent | kHumidifierValidated))) {
        const int board = s.IsHumidifierPCB();
        s.SetPermanentHH(board);
        s.SetValidatedHH(board);
    } else if (!(humidifier & kHumidifierValidated)) {
        s.SetPermanentHH(1);
        s.SetValidatedHH(1);
    } else {
        s.SetPermanentHH(0);
        s.SetValidatedHH((humidifier & kHumidifierPermanent) ? 1 : 0);
    }
}

void TernCommandSet::WriteUserConfig(const CTernBaseSettings& s, unsigned languagesDefined) {
    const int reminders = (s.IsReminderFilter() ? 0x8 : 0) | (s.IsReminderMask() ? 0x4 : 0) |
                          (s.IsReminderService() ? 0x2 : 0) | (s.IsReminderMemoryCard() ? 0x1 : 0);
    // The low four bits carry the setting and the high ones the state, permanent winning over
    // validated: setting 3 goes out as 0x23 when permanent, 0x33 when only validated, 0x13 when
    // neither.
    const int humidifier =
        (s.GetHumidifierSetting() & 0x0F) + (s.IsPermanentHH() ? 0x20 : (s.IsValidatedHH() ? 0x30 : 0x10));
    SendFormatted("@c%02X%02X%08X%01X%02X%02X%02X%02X%02X%02X", s.GetPressureUnit() != 0 ? 0xFFu : 0x00u,
                  static_cast<unsigned>(s.GetLanguage()), languagesDefined, static_cast<unsigned>(reminders),
                  static_cast<unsigned>(s.GetReminderFilter()), static_cast<unsigned>(s.GetReminderMask()),
                  static_cast<unsigned>(s.GetReminderService()), static_cast<unsigned>(s.GetReminderMemoryCard()),
                  static_cast<unsigned>(s.GetLCDContrast()), static_cast<unsigned>(humidifier));
}

int TernCommandSet::WaitForMaskPressure(UINT pressure, DWORD timeout) {
    // Only the sleeps count towards the timeout, not the time the exchanges take; a timeout of 0
    // returns 0 without asking the device.
    for (DWORD elapsed = 0; elapsed < timeout; elapsed += kPressurePollPeriod) {
        DEVICE_VAR variables;
        GetDeviceVariable(variables);
        // The integer division drops the last digit, so a pressure of 10 is met by readings from
        // 100 to 109.
        if (variables.MaskPressure / 10 == static_cast<int>(pressure)) return 1;
        Sleep(kPressurePollPeriod);
    }
    return 0;
}

void TernCommandSet::GetSamples(CArray<DeviceSample>& samples, DWORD duration, DWORD period) {
    if (period == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    for (DWORD elapsed = 0; elapsed <= duration; elapsed += period) {
        DeviceSample sample;
        GetSample(sample);
        samples.Add(sample);
        Sleep(period);
        // A duration of 1000 with a period of 300 samples at 0, 300, 600 and 900, then stops
        // because only 100 remain.
        if (duration - elapsed < period) break;  // the next step would pass the duration (or wrap)
    }
}

DeviceSample TernCommandSet::ProcessAverageSample(const CArray<DeviceSample>& samples) {
    const INT_PTR count = samples.GetSize();
    // An empty array has no mean; throwing here keeps the count from being a zero divisor.
    if (count == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    double sums[6] = {};
    for (INT_PTR i = 0; i < count; ++i) {
        const DeviceSample& s = samples[i];
        sums[0] += s.GetPressure();
        sums[1] += s.GetBlowerSpeed();
        sums[2] += s.GetPrescribedPressure();
        sums[3] += s.GetBlowerTemperature();
        sums[4] += s.GetFLBase();
        sums[5] += s.GetLeaks();
    }
    auto mean = [count](double sum) {
        const float value = static_cast<float>(sum) / static_cast<float>(count);
        return static_cast<uint32_t>(CDM::Round(value));
    };
    DeviceSample result;
    result.SetPressure(mean(sums[0]));
    result.SetBlowerSpeed(mean(sums[1]));
    result.SetPrescribedPressure(mean(sums[2]));
    result.SetBlowerTemperature(mean(sums[3]));
    result.SetFLBase(mean(sums[4]));
    result.SetLeaks(mean(sums[5]));
    return result;
}

}  // namespace modkit::tern
