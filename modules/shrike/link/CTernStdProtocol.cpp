#include "modules/shrike/link/CTernStdProtocol.h"

#include "platform/core/Sync.h"

namespace shrike {

namespace {

constexpr BYTE kOnline = 0x01;
constexpr BYTE kCompliance = 0x02;
constexpr BYTE kRamp = 0x40;

constexpr BYTE kKeyFeedback = 0x08;
constexpr BYTE kKeySettings = 0x04;
constexpr BYTE kKeyRamp = 0x02;
constexpr BYTE kKeyOnOff = 0x01;
// Set when the humidifier board is missing.
constexpr BYTE kNoHumidifierBoard = 0x10;

constexpr BYTE kHumidifierNotPermanent = 0x10;
constexpr BYTE kHumidifierValidated = 0x20;

constexpr BYTE kUnitCmH2O = 0x00;
constexpr BYTE kUnitHPa = 0xFF;

}  // namespace

void CTernStdProtocol::RefuseIf(bool refused) {
    if (refused) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
}

void CTernStdProtocol::GetDeviceSettings(CTernStdSettings& s) {
    s.InitMembers();
    SendText("@!");
    RequireAnswer(kSettingsAnswer - 1);
    const BYTE* a = m_receive.data();
    s.SetPressure(a[2]);
    s.SetComfortPressure(a[3]);
    s.SetMaxRampTime(a[4]);
    s.SetRampTime(a[5]);
    s.SetPatientPressure(a[6]);
    s.SetPressureAlter(a[7]);
    const BYTE flags = a[8];
    if (flags & kOnline) s.SetOnline(1);
    if (flags & kCompliance) s.SetComplianceActivated(1);
    if (flags & kRamp) s.SetRampActivated(1);
    const BYTE keys = a[11];
    if (keys & kKeyFeedback) s.SetButtonFeedbackPressed(1);
    if (keys & kKeySettings) s.SetButtonSettingsPressed(1);
    if (keys & kKeyRamp) s.SetButtonRampPressed(1);
    if (keys & kKeyOnOff) s.SetButtonOnOffPressed(1);
    s.SetHumidificerPCBDetected((keys & kNoHumidifierBoard) ? 0 : 1);
    s.SetHumidificerError(static_cast<_Tern_CPAP_HH_ERROR>(a[12]));
}

void CTernStdProtocol::SetDeviceSettings(const CTernStdSettings& s) {
    const unsigned fields[] = {s.GetPressure(),
                               static_cast<unsigned>(s.GetComfortPressure()),
                               static_cast<unsigned>(s.GetMaxRampTime()),
                               static_cast<unsigned>(s.GetRampTime()),
                               s.GetPatientPressure(),
                               static_cast<unsigned>(s.GetPressureAlter())};
    // A wider value would shift every field after it on the device.
    for (const unsigned f : fields) RefuseIf(f > 0xFF);
    const unsigned flags = (s.IsOnline() ? kOnline : 0u) | (s.IsComplianceActivated() ? kCompliance : 0u) |
                           (s.IsRampActivated() ? kRamp : 0u);
    SendFormatted("@#%02X%02X%02X%02X%02X%02X%02X", fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                  flags);
}

void CTernStdProtocol::GetDeviceUserSettings(CTernStdSettings& s) {
    SendText("@d");
    RequireAnswer(kUserSettingsAnswer - 1);
    const BYTE* a = m_receive.data();
    if (a[2] == kUnitCmH2O)
        s.SetPressureUnit(PRESSURE_UNIT_CMH2O);
    else if (a[2] == kUnitHPa)
        s.SetPressureUnit(PRESSURE_UNIT_HPA);
    const BYTE humidifier = a[3];
    s.SetHumidifierSetting(humidifier & 0x0F);
    s.SetPermanentHH((humidifier & kHumidifierNotPermanent) ? 0 : 1);
    s.SetValidatedHH((humidifier & kHumidifierValidated) ? 1 : 0);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(a[4]));
    s.SetReminderFilter(a[5]);
    s.SetReminderMask(a[6]);
    s.SetReminderService(a[7]);
    s.SetReminderMemoryCard(a[8]);
    // Day, month, year - 2000 as plain numbers; a day or month of 0 is stored as the invalid date
    // it makes, anything out of range ends the command.
    const auto reminder = [this, a](int at, void (CTernBaseSettings::*set)(const CMyOleDateTime&),
                                    CTernStdSettings& r) {
        const int day = a[at];
        const int month = a[at + 1];
        const int year = a[at + 2];
        if (day > 31 || month > 12 || year > 99) ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
        (r.*set)(CMyOleDateTime(2000 + year, month, day, 0, 0, 0));
    };
    reminder(9, &CTernBaseSettings::SetNextReminderFilter, s);
    reminder(12, &CTernBaseSettings::SetNextReminderMask, s);
    reminder(15, &CTernBaseSettings::SetNextReminderService, s);
    reminder(18, &CTernBaseSettings::SetNextReminderMemoryCard, s);
    s.SetLCDContrast(a[21]);
}

void CTernStdProtocol::SetDeviceUserSettings(const CTernStdSettings& s) {
    const unsigned unit = s.GetPressureUnit() == PRESSURE_UNIT_HPA ? kUnitHPa : kUnitCmH2O;
    const unsigned humidifier = s.GetHumidifierLevel() | (s.IsPermanentHH() ? 0u : kHumidifierNotPermanent) |
                                (s.IsValidatedHH() ? kHumidifierValidated : 0u);
    const unsigned fields[] = {
        static_cast<unsigned>(s.GetLanguage()),        static_cast<unsigned>(s.GetReminderFilter()),
        static_cast<unsigned>(s.GetReminderMask()),    static_cast<unsigned>(s.GetReminderService()),
        static_cast<unsigned>(s.GetReminderSetMask()), static_cast<unsigned>(s.GetLCDContrast())};
    for (const unsigned f : fields) RefuseIf(f > 0xFF);
    // The memory-card reminder goes in decimal, as the device reads it.
    const unsigned card = static_cast<unsigned>(s.GetReminderMemoryCard());
    RefuseIf(card > 99);
    SendFormatted("@c%02X%02X%02X%02X%02X%02X%02u%02X%02X", unit, humidifier, fields[0], fields[1], fields[2],
                  fields[3], card, fields[4], fields[5]);
}

void CTernStdProtocol::GetSample(CTernStdSample& sample) {
    SendText("@F");
    RequireAnswer(7);
    const BYTE* a = m_receive.data();
    sample.SetPressure(a[2]);
    sample.SetBlowerSpeed(a[3] * 2u + 100u);
    sample.SetBlowerTemperature(a[4]);
    sample.SetBlowerVoltage(a[5] * 6500u / 50u);
    sample.SetBlowerCurrent(a[6] * 1000u / 72u);
}

void CTernStdProtocol::GetSamples(CArray<CTernStdSample>& samples, unsigned duration, unsigned period) {
    RefuseIf(period == 0);
    unsigned waited = 0;
    while (waited <= duration) {
        CTernStdSample sample;
        GetSample(sample);
        samples.Add(sample);
        Sleep(period);
        if (duration - waited < period) break;
        waited += period;
    }
}

CTernStdSample CTernStdProtocol::ProcessAverageSample(const CArray<CTernStdSample>& samples) {
    RefuseIf(samples.GetSize() == 0);
    unsigned long long sums[5] = {};
    for (INT_PTR i = 0; i < samples.GetSize(); ++i) {
        const CTernStdSample& s = samples[i];
        sums[0] += s.GetPressure();
        sums[1] += s.GetBlowerSpeed();
        sums[2] += s.GetBlowerTemperature();
        sums[3] += s.GetBlowerCurrent();
        sums[4] += s.GetBlowerVoltage();
    }
    const auto n = static_cast<unsigned long long>(samples.GetSize());
    CTernStdSample mean;
    mean.SetPressure(static_cast<uint32_t>(sums[0] / n));
    mean.SetBlowerSpeed(static_cast<uint32_t>(sums[1] / n));
    mean.SetBlowerTemperature(static_cast<uint32_t>(sums[2] / n));
    mean.SetBlowerCurrent(static_cast<uint32_t>(sums[3] / n));
    mean.SetBlowerVoltage(static_cast<uint32_t>(sums[4] / n));
    return mean;
}

void CTernStdProtocol::SetDeviceOnline(int online) {
    CTernStdSettings s;
    GetDeviceSettings(s);
    s.SetOnline(online);
    SetDeviceSettings(s);
}

int CTernStdProtocol::SetPressureAndWait(unsigned pressure, unsigned timeout) {
    CTernStdSettings s;
    GetDeviceSettings(s);
    s.SetOnline(1);
    s.SetRampActivated(0);
    s.SetPressure(pressure);
    s.SetPatientPressure(pressure);
    s.SetComfortPressure(pressure);
    s.SetRampTime(0);
    SetDeviceSettings(s);
    for (unsigned waited = 0; waited < timeout; waited += kPressurePoll) {
        CTernStdSample sample;
        GetSample(sample);
        if (sample.GetPressure() == pressure) return 1;
        Sleep(kPressurePoll);
    }
    return 0;
}

void CTernStdProtocol::SetFirstBootFlags(BYTE flags) {
    SendFormatted("@H%02X", static_cast<unsigned>(flags));
}

}  // namespace shrike
