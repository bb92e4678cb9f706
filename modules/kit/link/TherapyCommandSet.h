#pragma once
// What the command sets of the auto-CPAP and bilevel devices of both platforms do alike over the
// shared '@' commands: the user configuration ("@d" read, "@c" written) into and from the
// module's settings record, the real-time samples ("@F") taken over a time and averaged, the
// online switch and the pressure hold. The auto-CPAP models of both platforms also share the
// algorithm groups ("@O", "@r", "@u" read, "@P", "@s", "@v" written), most of the defaults
// ("@t") and of the configuration ("@!"), and the sample's scaling; a module whose answer differs
// in a byte reads that byte itself. The bilevel models of both platforms share the configuration
// ("@!" read, "@#" written), the defaults ("@t"), the detection settings ("@O", "@r" read, "@P",
// "@s" written), the programmed set's two halves and the sample, each over the module's table of
// fields (BilevelFields): what differs between them is a byte here and there.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/BilevelFieldRuns.h"
#include "modules/kit/data/DeviceSample.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Collections.h"
#include "platform/core/Sync.h"
#include "plover/model/DeviceEnums.h"

namespace modkit {

class TherapyCommandSet : public CommonCommandSet {
public:
    static constexpr BYTE kHumidifierPermanent = 0x20;
    static constexpr BYTE kHumidifierValidated = 0x10;
    static constexpr BYTE kFlagOnline = 0x01;
    static constexpr BYTE kFlagCompliance = 0x02;
    static constexpr BYTE kFlagRamp = 0x40;
    // The bilevel "@!" reports the ramp in a bit of its own; compliance and online as above.
    static constexpr BYTE kStatusRamp = 0x04;
    static constexpr int kLcdLength = 16;
    static constexpr int kSetFields = 26;  // "@]A" after the set number: values, padding, sum

    // One settings field as a command carries it, in one byte.
    template <class Settings>
    using Field = SettingsField<Settings>;
    // Where a bilevel device keeps each field in its answers and commands, in their order.
    template <class Settings>
    struct BilevelFields {
        // "@!" from byte 2, before its status byte; "@#" in the same order, before its flags.
        std::span<const Field<Settings>> configuration;
        // "@t" from byte 2.
        std::span<const Field<Settings>> defaults;
        // "@]A" after the set number, before the "00" fields that pad it to the set's sum.
        std::span<const Field<Settings>> programmedSet;
        // "@F": data bytes between the temperature and the flow-limitation base that no field
        // holds.
        DWORD sampleSpare = 0;
    };
    // The runs of fields both bilevel platforms carry alike, for a module's tables.
    template <class Settings>
    using BilevelRuns = modkit::BilevelRuns<Settings>;

    // One sample, scaled as the module's device sends it.
    virtual void GetSample(DeviceSample& sample) = 0;
    // One sample every `period` ms over `duration` ms: duration / period + 1 samples. A period of
    // 0 is refused (106): it would never end.
    void GetSamples(CArray<DeviceSample>& samples, DWORD duration, DWORD period);
    // The mean of every field but Flow; an empty array is refused (106).
    DeviceSample ProcessAverageSample(const CArray<DeviceSample>& samples);

    static constexpr DWORD kPressurePollPeriod = 200;  // ms

protected:
    explicit TherapyCommandSet(const Config& config) : CommonCommandSet(config) {}

    // "@F" as the auto-CPAP devices scale it: pressure, blower speed (x 2 + 100), prescribed
    // pressure, flow and flow-limitation base ((byte - 100) x 3, wrapping), temperature, leaks.
    void ReadAutoSample(DeviceSample& sample);

    // "@d" into the settings: unit, language, the selected and defined languages, the four
    // reminders with their next dates, contrast and humidifier. A reminder date out of range is
    // 109, what came before it stays stored.
    template <class Settings>
    void ReadUserSettings(Settings& s);
    // "@c" from the settings; with `levelOnly` the humidifier byte carries its level alone.
    template <class Settings>
    void WriteUserConfig(const Settings& s, bool levelOnly = false);

    // The configuration read into a scratch `Data` (`read`), the online flag set, written back
    // (`write`).
    template <class Data, class Read, class Write>
    void SetOnlineWith(int online, Read&& read, Write&& write) {
        Data scratch;
        read(scratch);
        scratch.CurrentSettings().SetOnline(online);
        write(scratch);
    }
    // The configuration read into a scratch `Data`; when `leaveMode` changed its settings (the
    // automatic or bilevel mode), they are written first and `pause` ms waited; then online at
    // `pressure` (tenths of cmH2O) with no ramp, written, and the mask pressure polled every
    // 200 ms: 1 once it reads `pressure`, 0 when `timeout` ms went by first.
    template <class Data, class Read, class Write, class LeaveMode>
    int HoldPressure(UINT pressure, DWORD timeout, Read&& read, Write&& write, LeaveMode&& leaveMode, DWORD pause) {
        Data scratch;
        read(scratch);
        auto& s = scratch.CurrentSettings();
        if (leaveMode(s)) {
            write(scratch);
            if (pause != 0) Sleep(pause);
        }
        s.SetOnline(1);
        s.SetRampActivated(0);
        s.SetConsPressure(static_cast<int>(pressure));
        s.SetPatientPressure(pressure);
        s.SetComfortPressure(pressure);
        s.SetRampTime(0);
        write(scratch);
        return WaitForMaskPressure(pressure, timeout);
    }

    // The auto-CPAP algorithm groups: "@O", "@r", "@u" into the settings, and "@P", "@s", "@v"
    // (then "00") from them, each value's low byte.
    template <class Settings>
    void ReadAlgorithmGroups(Settings& s);
    template <class Settings>
    void WriteAlgorithmGroups(const Settings& s);
    // "@t" bytes 2 to 51 into the default settings, the two mode bytes (35 and 36) through
    // ModeFromDevice.
    template <class Settings>
    void ReadAutoDefaults(Settings& s);
    // "@!" into the current settings, every byte but 11: pressures and times, the flags byte (ramp,
    // mode bits, compliance, online), the remembered mode, the session count (low byte first), the
    // LED and button byte and the display text (a zero byte shown as 8).
    template <class Settings>
    void ReadAutoConfiguration(Settings& s);
    // "@#" from the current settings: pressures and times, `tenth` as the tenth value, and the
    // flags byte (the mode bits through ModeToDevice, 0x01 when online).
    template <class Settings>
    void WriteAutoConfiguration(const Settings& s, int tenth);

    // The bilevel commands over a module's fields. "@g" first when the data's model is known
    // (another model is 107), then "@!": the fields, the status byte (ramp, compliance, online),
    // the session count (low byte first), the LED and button byte and the display text (a zero
    // byte shown as 8).
    template <class Data, class Settings>
    void ReadBilevelConfiguration(Data& data, const BilevelFields<Settings>& fields);
    // "@#": the fields and the flags byte (ramp 0x40, compliance, online).
    template <class Settings>
    void WriteBilevelConfiguration(const Settings& s, const BilevelFields<Settings>& fields);
    // "@t" into the default settings.
    template <class Settings>
    void ReadBilevelDefaults(Settings& s, const BilevelFields<Settings>& fields);
    // "@O" bytes 4, 5, 6, 12, 14, 15 and "@r" bytes 2 to 5, both answers read before a field is
    // stored; "@P" and "@s" back, both made before the first goes out.
    template <class Settings>
    void ReadDetectionSettings(Settings& s);
    template <class Settings>
    void WriteDetectionSettings(const Settings& s);
    // Programmed set `setNumber`: "@]A" with the set number in hexadecimal, the fields, "00" up
    // to the set's 26 fields and the low byte of the fields' sum; "@]B" with the set number in
    // decimal and the configuration date (day, month, the year's last two digits, hour, minute).
    // Both are made before the first goes out.
    template <class Settings>
    void WriteBilevelSet(int setNumber, const Settings& s, const BilevelFields<Settings>& fields);
    // "@F": pressure, blower speed (x 2 + 100) and prescribed pressure (x 2), flow, base and leaks
    // ((byte - 100) x 3, wrapping), temperature.
    void ReadBilevelSample(DeviceSample& sample, DWORD spare);
    // Before a pressure is held: the bilevel mode left, when it was on.
    template <class Settings>
    static bool LeaveBilevelMode(Settings& s) {
        if (!s.IsBilevelEnabled()) return false;
        s.SetBilevelMode(false);
        return true;
    }

    // "@g" when `type` is a model, 107 when the device is another.
    void RequireModel(DeviceType type);
    // Two upper-case hexadecimal digits a value; false for a value that is not a byte, which would
    // make a longer field than the device reads and shift the ones after it.
    static bool AppendHex(std::string& text, std::initializer_list<int> values);
    unsigned LE32At(DWORD at) const;

private:
    int WaitForMaskPressure(UINT pressure, DWORD timeout);
    // The mode bits through their setter: the Tern record is told they come from the host.
    template <class Settings>
    static void SetMode(Settings& s, int bits) {
        if constexpr (requires { s.SetModeOsprey(bits, false); })
            s.SetModeOsprey(bits, false);
        else
            s.SetModeOsprey(bits);
    }
    template <class Settings>
    static void SetMemory(Settings& s, int bits) {
        if constexpr (requires { s.SetOspreyMemory(bits, false); })
            s.SetOspreyMemory(bits, false);
        else
            s.SetOspreyMemory(bits);
    }

    template <class Settings>
    struct Fields;
};

// A module's table entry: the field behind a getter and a setter.
#define MODKIT_SETTINGS_FIELD(Settings, getter, setter)                                                         \
    modkit::TherapyCommandSet::Field<Settings> {                                                                \
        [](Settings& s, int v) { s.setter(v); }, [](const Settings& s) { return static_cast<int>(s.getter()); } \
    }

// The fields of the auto-CPAP algorithm groups and defaults, in answer order (a null entry: a
// byte no field holds).
template <class Settings>
struct TherapyCommandSet::Fields {
    using F = Field<Settings>;
#define MODKIT_FIELD(name)                                                                                            \
    F {                                                                                                               \
        [](Settings& s, int v) { s.Set##name(v); }, [](const Settings& s) { return static_cast<int>(s.Get##name()); } \
    }
#define MODKIT_UNUSED    \
    F {                  \
        nullptr, nullptr \
    }
    static constexpr F group1[] = {
        MODKIT_FIELD(DureePressionHaute), MODKIT_FIELD(IncrePause),        MODKIT_FIELD(IncreRonfl),
        MODKIT_FIELD(TpsPause),           MODKIT_FIELD(DecremConsigne),    MODKIT_FIELD(TpsAttenteRonfl),
        MODKIT_FIELD(DeltaTpsDim),        MODKIT_FIELD(DeltaTpsAug),       MODKIT_FIELD(IncremRonflHyp),
        MODKIT_FIELD(PressionHauteMaxi),  MODKIT_FIELD(TempsMiniRonfHaut), MODKIT_FIELD(IncremHypop),
        MODKIT_FIELD(PourCentDimAmpl),    MODKIT_FIELD(TpsMiniHypop),
    };
    static constexpr F group2[] = {
        MODKIT_FIELD(NormalLimit),  MODKIT_FIELD(FlowLimit), MODKIT_FIELD(ExpertLimit),
        MODKIT_FIELD(SurfaceLimit), MODKIT_FIELD(PondFl),    MODKIT_FIELD(PondInt),
        MODKIT_FIELD(PondNml),      MODKIT_FIELD(IncremFl),  MODKIT_FIELD(DecremFl),
    };
    static constexpr F group3[] = {
        MODKIT_FIELD(SeuilDetPauseCentrale), MODKIT_FIELD(DecremConsSlow),        MODKIT_UNUSED,
        MODKIT_FIELD(Coefficient_A_fuite),   MODKIT_FIELD(Coefficient_B_fuite),   MODKIT_FIELD(RunRefractoryPeriode),
        MODKIT_FIELD(CmdSurXiemeRun),        MODKIT_FIELD(CmdSurNiemeCycleEnRun), MODKIT_FIELD(NbreCycleMaxRunBas),
        MODKIT_FIELD(DeltaTmpEvent),         MODKIT_FIELD(MaskPressureLimit),     MODKIT_FIELD(MaxCmdOnSnoring),
        MODKIT_FIELD(SensibiliteInspi),      MODKIT_FIELD(SensibiliteExpi),
    };
    // "@t" bytes 2 to 51; the mode bytes 35 and 36 are mapped apart.
    static constexpr F defaults[] = {
        MODKIT_FIELD(ConsPressure),
        MODKIT_FIELD(PatientPressure),
        MODKIT_FIELD(MinPressure),
        MODKIT_FIELD(MaxPressure),
        MODKIT_FIELD(RampTime),
        MODKIT_FIELD(MaxRampTime),
        MODKIT_FIELD(EnableDisableFlag),
        MODKIT_FIELD(HumidifierSetting),
        MODKIT_FIELD(NormalLimit),
        MODKIT_FIELD(FlowLimit),
        MODKIT_FIELD(ExpertLimit),
        MODKIT_FIELD(SurfaceLimit),
        MODKIT_FIELD(PondFl),
        MODKIT_FIELD(PondInt),
        MODKIT_FIELD(PondNml),
        MODKIT_FIELD(IncremFl),
        MODKIT_FIELD(TempsMaxRonflHaut),
        MODKIT_FIELD(DureePressionHaute),
        MODKIT_FIELD(IncremRonflHyp),
        MODKIT_FIELD(PressionHauteMaxi),
        MODKIT_FIELD(TempsMiniRonfHaut),
        MODKIT_FIELD(TpsAttenteRonfl),
        MODKIT_FIELD(IncreRonfl),
        MODKIT_FIELD(TpsPause),
        MODKIT_FIELD(IncrePause),
        MODKIT_FIELD(DeltaTpsAug),
        MODKIT_FIELD(PourCentDimAmpl),
        MODKIT_FIELD(TpsMiniHypop),
        MODKIT_FIELD(IncremHypop),
        MODKIT_FIELD(DeltaTpsDim),
        MODKIT_FIELD(DecremConsigne),
        MODKIT_FIELD(LimMiniPressure),
        MODKIT_FIELD(LimMaxiPressure),
        MODKIT_UNUSED /* memory */,
        MODKIT_UNUSED /* mode */,
        MODKIT_FIELD(SeuilDetPauseCentrale),
        MODKIT_FIELD(DecremConsSlow),
        MODKIT_FIELD(PresMaxCmdPause),
        MODKIT_FIELD(Coefficient_A_fuite),
        MODKIT_FIELD(Coefficient_B_fuite),
        MODKIT_FIELD(RunRefractoryPeriode),
        MODKIT_FIELD(CmdSurXiemeRun),
        MODKIT_FIELD(CmdSurNiemeCycleEnRun),
        MODKIT_FIELD(NbreCycleMaxRunBas),
        MODKIT_FIELD(DeltaTmpEvent),
        MODKIT_FIELD(MaskPressureLimit),
        MODKIT_FIELD(MaxCmdOnSnoring),
        MODKIT_FIELD(SensibiliteInspi),
        MODKIT_FIELD(SensibiliteExpi),
        MODKIT_FIELD(ComfortPressure),
    };
#undef MODKIT_FIELD
#undef MODKIT_UNUSED
};

template <class Settings>
void TherapyCommandSet::ReadUserSettings(Settings& s) {
    SendText("@d");
    RequireAnswer(2 + 28);
    const BYTE* a = m_receive.data();
    s.SetLanguageSelected(LE32At(4));
    s.SetLanguageDefined(LE32At(8));
    // A date out of range ends the command; what came before it stays stored.
    auto reminderDate = [this, a](int at, auto&& set) {
        const int day = a[at];
        const int month = a[at + 1];
        const int year = a[at + 2];
        if (day > 31 || month > 12 || year > 99) ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
        const CMyOleDateTime date(2000 + year, month, day, 0, 0, 0);
        if (date.GetStatus() == COleDateTime::valid) set(date);
    };
    s.SetPressureUnit(a[2] == 0xFF ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(a[3]));
    s.SetReminderFilter(a[12]);
    reminderDate(13, [&s](const CMyOleDateTime& d) { s.SetNextReminderFilter(d); });
    s.SetReminderMask(a[16]);
    reminderDate(17, [&s](const CMyOleDateTime& d) { s.SetNextReminderMask(d); });
    s.SetReminderService(a[20]);
    reminderDate(21, [&s](const CMyOleDateTime& d) { s.SetNextReminderService(d); });
    s.SetReminderMemoryCard(a[24]);
    reminderDate(25, [&s](const CMyOleDateTime& d) { s.SetNextReminderMemoryCard(d); });
    s.SetLCDContrast(a[28]);
    const BYTE humidifier = a[29];
    s.SetHumidifierSetting(humidifier & 0x0F);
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

template <class Settings>
void TherapyCommandSet::WriteUserConfig(const Settings& s, bool levelOnly) {
    const int reminders = (s.IsReminderFilter() ? 0x8 : 0) | (s.IsReminderMask() ? 0x4 : 0) |
                          (s.IsReminderService() ? 0x2 : 0) | (s.IsReminderMemoryCard() ? 0x1 : 0);
    int humidifier = s.GetHumidifierSetting() & 0x0F;
    if (!levelOnly) humidifier += s.IsPermanentHH() ? 0x20 : (s.IsValidatedHH() ? 0x30 : 0x10);
    // A value wider than its two digits would shift the fields after it.
    for (auto v : {static_cast<long long>(s.GetLanguage()), static_cast<long long>(s.GetReminderFilter()),
                   static_cast<long long>(s.GetReminderMask()), static_cast<long long>(s.GetReminderService()),
                   static_cast<long long>(s.GetReminderMemoryCard()), static_cast<long long>(s.GetLCDContrast())})
        if (v < 0 || v > 0xFF) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendFormatted("@c%02X%02X%08X%01X%02X%02X%02X%02X%02X%02X", s.GetPressureUnit() != 0 ? 0xFFu : 0x00u,
                  static_cast<unsigned>(s.GetLanguage()), static_cast<unsigned>(s.GetLanguageDefined()),
                  static_cast<unsigned>(reminders), static_cast<unsigned>(s.GetReminderFilter()),
                  static_cast<unsigned>(s.GetReminderMask()), static_cast<unsigned>(s.GetReminderService()),
                  static_cast<unsigned>(s.GetReminderMemoryCard()), static_cast<unsigned>(s.GetLCDContrast()),
                  static_cast<unsigned>(humidifier));
}

template <class Settings>
void TherapyCommandSet::ReadAlgorithmGroups(Settings& s) {
    auto read = [this, &s](const char* command, const auto& fields) {
        SendText(command);
        const DWORD count = static_cast<DWORD>(std::size(fields));
        RequireAnswer(2 + count);
        for (DWORD i = 0; i < count; ++i)
            if (fields[i].set) fields[i].set(s, m_receive[2 + i]);
    };
    read("@O", Fields<Settings>::group1);
    read("@r", Fields<Settings>::group2);
    read("@u", Fields<Settings>::group3);
}

template <class Settings>
void TherapyCommandSet::WriteAlgorithmGroups(const Settings& s) {
    auto write = [this, &s](const char* command, const auto& fields, const char* tail) {
        std::string text = command;
        for (const auto& f : fields) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(f.get ? f.get(s) & 0xFF : 0));
            text += hex;
        }
        text += tail;
        SendText(text.c_str());
    };
    write("@P", Fields<Settings>::group1, "");
    write("@s", Fields<Settings>::group2, "");
    write("@v", Fields<Settings>::group3, "00");
}

template <class Settings>
void TherapyCommandSet::ReadAutoDefaults(Settings& s) {
    SendText("@t");
    RequireAnswer(2 + 51);
    DWORD at = 2;
    for (const auto& f : Fields<Settings>::defaults) {
        if (f.set) f.set(s, m_receive[at]);
        ++at;
    }
    SetMemory(s, ModeFromDevice(m_receive[35]));
    SetMode(s, ModeFromDevice(m_receive[36]));
}

template <class Settings>
void TherapyCommandSet::ReadAutoConfiguration(Settings& s) {
    SendText("@!");
    RequireAnswer(2 + 31);
    const BYTE* a = m_receive.data();
    s.SetConsPressure(a[2]);
    s.SetPatientPressure(a[3]);
    s.SetMinPressure(a[4]);
    s.SetMaxPressure(a[5]);
    s.SetComfortPressure(a[6]);
    s.SetRampTime(a[7]);
    s.SetMaxRampTime(a[8]);
    s.SetPresMaxCmdPause(a[9]);
    s.SetEnableDisableFlag(a[10]);
    const int flags = a[12];
    s.SetRampActivated((flags & kFlagRamp) ? 1 : 0);
    SetMode(s, ModeFromDevice(flags));
    s.SetComplianceActivated((flags & kFlagCompliance) ? 1 : 0);
    s.SetOnline((flags & kFlagOnline) ? 1 : 0);
    SetMemory(s, ModeFromDevice(a[13]));
    s.SetSessionCount(a[14] + a[15] * 256u);
    s.SetLedButtonState(a[16]);
    std::string lcd;
    for (int i = 0; i < kLcdLength; ++i) lcd += a[17 + i] == 0 ? '\x08' : static_cast<char>(a[17 + i]);
    s.SetLCD(CString::FromAnsi(lcd));
}

template <class Settings>
void TherapyCommandSet::WriteAutoConfiguration(const Settings& s, int tenth) {
    const int flags = ModeToDevice(s.GetModeOsprey()) | (s.IsOnline() ? kFlagOnline : 0);
    const int values[] = {s.GetConsPressure(),
                          static_cast<int>(s.GetPatientPressure()),
                          s.GetMinPressure(),
                          s.GetMaxPressure(),
                          static_cast<int>(s.GetComfortPressure()),
                          static_cast<int>(s.GetRampTime()),
                          static_cast<int>(s.GetMaxRampTime()),
                          s.GetPresMaxCmdPause(),
                          s.GetEnableDisableFlag(),
                          tenth,
                          flags};
    std::string text = "@#";
    for (int v : values) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(v));
        text += hex;
    }
    SendText(text.c_str());
}

template <class Data, class Settings>
void TherapyCommandSet::ReadBilevelConfiguration(Data& data, const BilevelFields<Settings>& fields) {
    RequireModel(data.GetDeviceType());
    SendText("@!");
    const DWORD count = static_cast<DWORD>(fields.configuration.size());
    RequireAnswer(2 + count + 4 + kLcdLength);
    Settings& s = data.CurrentSettings();
    const BYTE* a = m_receive.data();
    DWORD at = 2;
    for (const auto& f : fields.configuration) f.set(s, a[at++]);
    const int status = a[at];
    s.SetRampActivated((status & kStatusRamp) ? 1 : 0);
    s.SetComplianceActivated((status & kFlagCompliance) ? 1 : 0);
    s.SetOnline((status & kFlagOnline) ? 1 : 0);
    s.SetSessionCount(a[at + 1] + a[at + 2] * 256u);
    s.SetLedButtonState(a[at + 3]);
    std::string lcd;
    for (DWORD i = at + 4; i < at + 4 + kLcdLength; ++i) lcd += a[i] == 0 ? '\x08' : static_cast<char>(a[i]);
    s.SetLCD(CString::FromAnsi(lcd));
}

template <class Settings>
void TherapyCommandSet::WriteBilevelConfiguration(const Settings& s, const BilevelFields<Settings>& fields) {
    const int flags = (s.IsRampActivated() ? kFlagRamp : 0) | (s.IsComplianceActivated() ? kFlagCompliance : 0) |
                      (s.IsOnline() ? kFlagOnline : 0);
    std::string text = "@#";
    bool bytes = true;
    for (const auto& f : fields.configuration) bytes = bytes && AppendHex(text, {f.get(s)});
    if (!bytes || !AppendHex(text, {flags})) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(text.c_str());
}

template <class Settings>
void TherapyCommandSet::ReadBilevelDefaults(Settings& s, const BilevelFields<Settings>& fields) {
    SendText("@t");
    RequireAnswer(2 + static_cast<DWORD>(fields.defaults.size()));
    DWORD at = 2;
    for (const auto& f : fields.defaults) f.set(s, m_receive[at++]);
}

template <class Settings>
void TherapyCommandSet::ReadDetectionSettings(Settings& s) {
    SendText("@O");
    RequireAnswer(16);
    const BYTE* a = m_receive.data();
    const int detection[] = {a[4], a[5], a[6], a[12], a[14], a[15]};
    SendText("@r");
    RequireAnswer(6);
    s.SetSeuilDetPauseCentrale(detection[0]);
    s.SetTpsPause(detection[1]);
    s.SetPourcentDimAmpPause(detection[2]);
    s.SetTempsMiniRonflHaut(detection[3]);
    s.SetPourcentDimAmpHypop(detection[4]);
    s.SetTpsMiniHypop(detection[5]);
    s.SetNormalLimit(a[2]);
    s.SetFlowLimit(a[3]);
    s.SetExpertLimit(a[4]);
    s.SetSurfaceLimit(a[5]);
}

template <class Settings>
void TherapyCommandSet::WriteDetectionSettings(const Settings& s) {
    std::string first = "@P";
    std::string second = "@s";
    if (!AppendHex(first, {0, 0, s.GetSeuilDetPauseCentrale(), s.GetTpsPause(), s.GetPourcentDimAmpPause(), 0, 0, 0, 0,
                           0, s.GetTempsMiniRonflHaut(), 0, s.GetPourcentDimAmpHypop(), s.GetTpsMiniHypop()}) ||
        !AppendHex(second,
                   {s.GetNormalLimit(), s.GetFlowLimit(), s.GetExpertLimit(), s.GetSurfaceLimit(), 0, 0, 0, 0, 0}))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(first.c_str());
    SendText(second.c_str());
}

template <class Settings>
void TherapyCommandSet::WriteBilevelSet(int setNumber, const Settings& s, const BilevelFields<Settings>& fields) {
    const CMyOleDateTime& date = s.GetConfigDateTime();
    // The year goes as its third and fourth digits: a year of fewer digits cannot be written.
    const bool dated = date.GetStatus() == COleDateTime::valid && date.GetYear() >= 1000;
    const auto count = static_cast<int>(fields.programmedSet.size());
    if (setNumber < 0 || setNumber > 99 || !dated || count > kSetFields - 1)
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    std::string first = "@]A";
    unsigned sum = 0;
    bool bytes = AppendHex(first, {setNumber});
    for (const auto& f : fields.programmedSet) {
        const int v = f.get(s);
        bytes = bytes && AppendHex(first, {v});
        sum += static_cast<unsigned>(v);
    }
    for (int i = count; i < kSetFields - 1; ++i) bytes = bytes && AppendHex(first, {0});
    bytes = bytes && AppendHex(first, {static_cast<int>(sum & 0xFF)});
    if (!bytes) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    char second[40];
    const std::string year = std::to_string(date.GetYear());
    std::snprintf(second, sizeof second, "@]B%02d%02d%02d%s%02d%02d", setNumber, date.GetDay(), date.GetMonth(),
                  year.substr(2, 2).c_str(), date.GetHour(), date.GetMinute());
    SendText(first.c_str());
    SendText(second);
}

}  // namespace modkit
