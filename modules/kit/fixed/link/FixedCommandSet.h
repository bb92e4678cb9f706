#pragma once
// What the fixed-pressure command sets share over the common '@' commands: the answer lengths of
// their own letters ("!", "F", "d", "n"), the error counters and last errors read in three pages,
// and the pressure sensor's type and offset. FixedCommandSetOf adds, over a module's settings and
// sample records, the prescription ("@!", "@#"), the user settings ("@d", "@c"), the live blower
// sample ("@F") and the composites the service tools run: the two platforms' devices speak them
// byte for byte alike, and their records share the setters' names.

#include <cstdint>
#include <type_traits>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::fixed {

class FixedCommandSet : public CommonCommandSet {
public:
    static constexpr DWORD kSettingsAnswer = 14;      // "@!"
    static constexpr DWORD kSampleAnswer = 11;        // "@F"
    static constexpr DWORD kUserSettingsAnswer = 23;  // "@d"
    static constexpr DWORD kErrorPageAnswer = 24;     // "@n0" to "@n2"
    static constexpr int kErrorPages = 3;
    static constexpr int kErrorPageBytes = 20;
    static constexpr DWORD kPressurePoll = 200;  // ms between two samples of SetPressureAndWait

    // Empties `out`, then appends bytes 3 to 22 of pages 0, 1 and 2; an answer for another page
    // than the one asked is 110.
    void GetErrorStackAndCounters(CByteArray& out);
    // The sensor type (one decimal digit); `offset` is 0 until the answer gives it.
    int GetPressureSensorTypeAndOffset(BYTE& offset);
    void SetPressureSensorOffset(BYTE offset);

protected:
    FixedCommandSet();

    // Prescription flags ("@!" byte 8, the last field of "@#").
    static constexpr BYTE kOnline = 0x01;
    static constexpr BYTE kCompliance = 0x02;
    static constexpr BYTE kRamp = 0x40;
    // "@!" byte 11: the keys pressed, and the humidifier board's bit, set when it is missing.
    static constexpr BYTE kKeyFeedback = 0x08;
    static constexpr BYTE kKeySettings = 0x04;
    static constexpr BYTE kKeyRamp = 0x02;
    static constexpr BYTE kKeyOnOff = 0x01;
    static constexpr BYTE kNoHumidifierBoard = 0x10;
    // "@d" byte 3 and the second field of "@c": the level in the low four bits.
    static constexpr BYTE kHumidifierNotPermanent = 0x10;
    static constexpr BYTE kHumidifierValidated = 0x20;
    static constexpr BYTE kUnitCmH2O = 0x00;
    static constexpr BYTE kUnitHPa = 0xFF;

    // 106 when `refused`, before anything is sent.
    void RefuseIf(bool refused);
    // "@d" bytes at, at + 1, at + 2 (day, month, year - 2000) as a date at midnight: out of range
    // is 109; a day or month of 0 makes the invalid date it is.
    CMyOleDateTime ReminderDateAt(DWORD at);
};

// The commands over a module's records. `Settings` names the prescription's fields as both
// platforms' records do (SetPressure, SetPatientPressure, SetPressureAlter ...); `Sample` holds the
// five blower values.
template <class Settings, class Sample>
class FixedCommandSetOf : public FixedCommandSet {
public:
    FixedCommandSetOf() = default;
    // The link's settings are not the object's to copy: a copy starts without them.
    FixedCommandSetOf(const FixedCommandSetOf&) : FixedCommandSetOf() {}
    FixedCommandSetOf& operator=(const FixedCommandSetOf&) { return *this; }
    ~FixedCommandSetOf() override = default;

    // Resets `settings` first, so that a flag the answer does not set stays at its default.
    virtual void GetDeviceSettings(Settings& settings);
    // A field above 0xFF is refused (106) before anything is sent.
    virtual void SetDeviceSettings(const Settings& settings);
    // A reminder date out of range is 109, with the fields before it stored.
    virtual void GetDeviceUserSettings(Settings& settings);
    // The memory-card reminder goes in decimal (above 99 refused, 106), the rest in hexadecimal.
    virtual void SetDeviceUserSettings(const Settings& settings);
    virtual void GetSample(Sample& sample);
    // Samples every `period` ms until `duration` ms have passed: duration / period + 1 of them;
    // period 0 is refused (106). A failure leaves the samples taken so far.
    virtual void GetSamples(CArray<Sample>& samples, unsigned duration, unsigned period);
    // The truncated mean of each value; an empty array is refused (106).
    virtual Sample ProcessAverageSample(const CArray<Sample>& samples);
    virtual void SetDeviceOnline(int online);
    // 1 once a sample reads `pressure`, 0 when `timeout` ms pass first (at once for 0).
    virtual int SetPressureAndWait(unsigned pressure, unsigned timeout);

private:
    // The record's humidifier error type, from its setter.
    template <class T>
    struct ArgumentOf;
    template <class C, class A>
    struct ArgumentOf<void (C::*)(A)> {
        using type = std::remove_cvref_t<A>;
    };
    using HumidifierError = typename ArgumentOf<decltype(&Settings::SetHumidificerError)>::type;

    // The humidifier level and the pressure-alteration flag: the Tern record keeps the
    // humidifier's state in the setting's high bits and names the flag's getter otherwise.
    static unsigned HumidifierLevel(const Settings& s) {
        if constexpr (requires { s.GetHumidifierLevel(); })
            return s.GetHumidifierLevel();
        else
            return s.GetHumidifierSetting();
    }
    static unsigned PressureAlter(const Settings& s) {
        if constexpr (requires { s.GetPressureAlter(); })
            return static_cast<unsigned>(s.GetPressureAlter());
        else
            return static_cast<unsigned>(s.IsPressureAlter());
    }
};

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::GetDeviceSettings(Settings& s) {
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
    s.SetHumidificerError(static_cast<HumidifierError>(a[12]));
}

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::SetDeviceSettings(const Settings& s) {
    const unsigned fields[] = {
        static_cast<unsigned>(s.GetPressure()),        static_cast<unsigned>(s.GetComfortPressure()),
        static_cast<unsigned>(s.GetMaxRampTime()),     static_cast<unsigned>(s.GetRampTime()),
        static_cast<unsigned>(s.GetPatientPressure()), PressureAlter(s)};
    // A wider value would shift every field after it on the device.
    for (const unsigned f : fields) RefuseIf(f > 0xFF);
    const unsigned flags = (s.IsOnline() ? kOnline : 0u) | (s.IsComplianceActivated() ? kCompliance : 0u) |
                           (s.IsRampActivated() ? kRamp : 0u);
    SendFormatted("@#%02X%02X%02X%02X%02X%02X%02X", fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                  flags);
}

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::GetDeviceUserSettings(Settings& s) {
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
    s.SetNextReminderFilter(ReminderDateAt(9));
    s.SetNextReminderMask(ReminderDateAt(12));
    s.SetNextReminderService(ReminderDateAt(15));
    s.SetNextReminderMemoryCard(ReminderDateAt(18));
    s.SetLCDContrast(a[21]);
}

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::SetDeviceUserSettings(const Settings& s) {
    const unsigned unit = s.GetPressureUnit() == PRESSURE_UNIT_HPA ? kUnitHPa : kUnitCmH2O;
    const unsigned level = HumidifierLevel(s);
    // A level past the low four bits would turn into the flags beside it.
    RefuseIf(level > 0x0F);
    const unsigned humidifier =
        level | (s.IsPermanentHH() ? 0u : kHumidifierNotPermanent) | (s.IsValidatedHH() ? kHumidifierValidated : 0u);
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

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::GetSample(Sample& sample) {
    SendText("@F");
    RequireAnswer(7);
    const BYTE* a = m_receive.data();
    sample.SetPressure(a[2]);
    sample.SetBlowerSpeed(a[3] * 2u + 100u);
    sample.SetBlowerTemperature(a[4]);
    sample.SetBlowerVoltage(a[5] * 6500u / 50u);
    sample.SetBlowerCurrent(a[6] * 1000u / 72u);
}

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::GetSamples(CArray<Sample>& samples, unsigned duration, unsigned period) {
    RefuseIf(period == 0);
    unsigned waited = 0;
    while (waited <= duration) {
        Sample sample;
        GetSample(sample);
        samples.Add(sample);
        Sleep(period);
        // Stops before the sum could wrap.
        if (duration - waited < period) break;
        waited += period;
    }
}

template <class Settings, class Sample>
Sample FixedCommandSetOf<Settings, Sample>::ProcessAverageSample(const CArray<Sample>& samples) {
    RefuseIf(samples.GetSize() == 0);
    unsigned long long sums[5] = {};
    for (INT_PTR i = 0; i < samples.GetSize(); ++i) {
        const Sample& s = samples[i];
        sums[0] += s.GetPressure();
        sums[1] += s.GetBlowerSpeed();
        sums[2] += s.GetBlowerTemperature();
        sums[3] += s.GetBlowerCurrent();
        sums[4] += s.GetBlowerVoltage();
    }
    const auto n = static_cast<unsigned long long>(samples.GetSize());
    Sample mean;
    mean.SetPressure(static_cast<uint32_t>(sums[0] / n));
    mean.SetBlowerSpeed(static_cast<uint32_t>(sums[1] / n));
    mean.SetBlowerTemperature(static_cast<uint32_t>(sums[2] / n));
    mean.SetBlowerCurrent(static_cast<uint32_t>(sums[3] / n));
    mean.SetBlowerVoltage(static_cast<uint32_t>(sums[4] / n));
    return mean;
}

template <class Settings, class Sample>
void FixedCommandSetOf<Settings, Sample>::SetDeviceOnline(int online) {
    Settings s;
    GetDeviceSettings(s);
    s.SetOnline(online);
    SetDeviceSettings(s);
}

template <class Settings, class Sample>
int FixedCommandSetOf<Settings, Sample>::SetPressureAndWait(unsigned pressure, unsigned timeout) {
    Settings s;
    GetDeviceSettings(s);
    s.SetOnline(1);
    s.SetRampActivated(0);
    s.SetPressure(pressure);
    s.SetPatientPressure(pressure);
    s.SetComfortPressure(pressure);
    s.SetRampTime(0);
    SetDeviceSettings(s);
    for (unsigned waited = 0; waited < timeout; waited += kPressurePoll) {
        Sample sample;
        GetSample(sample);
        if (sample.GetPressure() == pressure) return 1;
        Sleep(kPressurePoll);
    }
    return 0;
}

}  // namespace modkit::fixed
