#include "modules/gannet/link/CTernAutoProtocol.h"

#include <cstdio>
#include <string>

#include "common/base/CDM.h"
#include "modules/gannet/link/ProgrammedSetFields.h"
#include "platform/core/Sync.h"

namespace gannet {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 34}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'n', 63}, {'t', 54}, {'u', 18}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CTernAutoProtocol::kModelBirch, SOMNIVALE_BIRCH},
    {CTernAutoProtocol::kModelCedar, SOMNIVALE_CEDAR},
};

const modkit::CommonCommandSet::Config kConfig{kAnswerLengths, kModels, "55AA"};

// Configuration flags byte of "@!" and "@#".
constexpr int kFlagOnline = 0x01;
constexpr int kFlagCompliance = 0x02;
constexpr int kFlagRamp = 0x40;
constexpr BYTE kHumidifierPermanent = 0x20;
constexpr BYTE kHumidifierValidated = 0x10;
constexpr int kLcdLength = 16;

using Setter = void (*)(CTernAutoSettings&, int);
using Getter = int (*)(const CTernAutoSettings&);

struct Field {
    Setter set;
    Getter get;
};

#define GANNET_FIELD(name)                                                             \
    Field {                                                                            \
        [](CTernAutoSettings& s, int v) { s.Set##name(v); },                           \
            [](const CTernAutoSettings& s) { return static_cast<int>(s.Get##name()); } \
    }
#define GANNET_UNUSED    \
    Field {              \
        nullptr, nullptr \
    }

// The algorithm groups in the order of their answers and writes.
const Field kGroup1[] = {
    GANNET_FIELD(DureePressionHaute), GANNET_FIELD(IncrePause),        GANNET_FIELD(IncreRonfl),
    GANNET_FIELD(TpsPause),           GANNET_FIELD(DecremConsigne),    GANNET_FIELD(TpsAttenteRonfl),
    GANNET_FIELD(DeltaTpsDim),        GANNET_FIELD(DeltaTpsAug),       GANNET_FIELD(IncremRonflHyp),
    GANNET_FIELD(PressionHauteMaxi),  GANNET_FIELD(TempsMiniRonfHaut), GANNET_FIELD(IncremHypop),
    GANNET_FIELD(PourCentDimAmpl),    GANNET_FIELD(TpsMiniHypop),
};
const Field kGroup2[] = {
    GANNET_FIELD(NormalLimit),  GANNET_FIELD(FlowLimit), GANNET_FIELD(ExpertLimit),
    GANNET_FIELD(SurfaceLimit), GANNET_FIELD(PondFl),    GANNET_FIELD(PondInt),
    GANNET_FIELD(PondNml),      GANNET_FIELD(IncremFl),  GANNET_FIELD(DecremFl),
};
const Field kGroup3[] = {
    GANNET_FIELD(SeuilDetPauseCentrale), GANNET_FIELD(DecremConsSlow),        GANNET_UNUSED,
    GANNET_FIELD(Coefficient_A_fuite),   GANNET_FIELD(Coefficient_B_fuite),   GANNET_FIELD(RunRefractoryPeriode),
    GANNET_FIELD(CmdSurXiemeRun),        GANNET_FIELD(CmdSurNiemeCycleEnRun), GANNET_FIELD(NbreCycleMaxRunBas),
    GANNET_FIELD(DeltaTmpEvent),         GANNET_FIELD(MaskPressureLimit),     GANNET_FIELD(MaxCmdOnSnoring),
    GANNET_FIELD(SensibiliteInspi),      GANNET_FIELD(SensibiliteExpi),
};

// "@t", answer bytes 2 to 52 in order; the two mode bytes are mapped apart.
const Field kDefaults[] = {
    GANNET_FIELD(ConsPressure),
    GANNET_FIELD(PatientPressure),
    GANNET_FIELD(MinPressure),
    GANNET_FIELD(MaxPressure),
    GANNET_FIELD(RampTime),
    GANNET_FIELD(MaxRampTime),
    GANNET_FIELD(EnableDisableFlag),
    GANNET_FIELD(HumidifierSetting),
    GANNET_FIELD(NormalLimit),
    GANNET_FIELD(FlowLimit),
    GANNET_FIELD(ExpertLimit),
    GANNET_FIELD(SurfaceLimit),
    GANNET_FIELD(PondFl),
    GANNET_FIELD(PondInt),
    GANNET_FIELD(PondNml),
    GANNET_FIELD(IncremFl),
    GANNET_FIELD(TempsMaxRonflHaut),
    GANNET_FIELD(DureePressionHaute),
    GANNET_FIELD(IncremRonflHyp),
    GANNET_FIELD(PressionHauteMaxi),
    GANNET_FIELD(TempsMiniRonfHaut),
    GANNET_FIELD(TpsAttenteRonfl),
    GANNET_FIELD(IncreRonfl),
    GANNET_FIELD(TpsPause),
    GANNET_FIELD(IncrePause),
    GANNET_FIELD(DeltaTpsAug),
    GANNET_FIELD(PourCentDimAmpl),
    GANNET_FIELD(TpsMiniHypop),
    GANNET_FIELD(IncremHypop),
    GANNET_FIELD(DeltaTpsDim),
    GANNET_FIELD(DecremConsigne),
    GANNET_FIELD(LimMiniPressure),
    GANNET_FIELD(LimMaxiPressure),
    GANNET_UNUSED /* memory */,
    GANNET_UNUSED /* mode */,
    GANNET_FIELD(SeuilDetPauseCentrale),
    GANNET_FIELD(DecremConsSlow),
    GANNET_FIELD(PresMaxCmdPause),
    GANNET_FIELD(Coefficient_A_fuite),
    GANNET_FIELD(Coefficient_B_fuite),
    GANNET_FIELD(RunRefractoryPeriode),
    GANNET_FIELD(CmdSurXiemeRun),
    GANNET_FIELD(CmdSurNiemeCycleEnRun),
    GANNET_FIELD(NbreCycleMaxRunBas),
    GANNET_FIELD(DeltaTmpEvent),
    GANNET_FIELD(MaskPressureLimit),
    GANNET_FIELD(MaxCmdOnSnoring),
    GANNET_FIELD(SensibiliteInspi),
    GANNET_FIELD(SensibiliteExpi),
    GANNET_FIELD(ComfortPressure),
    GANNET_FIELD(CalibrationFlag),
};
constexpr DWORD kDefaultsMemoryByte = 35;
constexpr DWORD kDefaultsModeByte = 36;

#undef GANNET_FIELD
#undef GANNET_UNUSED

std::string Hex2(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

CTernAutoProtocol::CTernAutoProtocol() : CommonCommandSet(kConfig) {}

int CTernAutoProtocol::ModeFromDevice(int deviceBits) const {
    return CTernAutoSettings::AnalyzeModeOspreyFromDevice(deviceBits);
}

int CTernAutoProtocol::ModeToDevice(int hostBits) const {
    int device = 0;
    if (hostBits & 0x04) device |= 0x10;
    if (hostBits & 0x08) device |= 0x08;
    if (hostBits & 0x10) device |= 0x04;
    if (hostBits & 0x20) device |= 0x20;
    if (hostBits & 0x80) device |= 0x80;
    return device;
}

void CTernAutoProtocol::GetDeviceCurrentConfiguration(CTernAutoData& data) {
    const DeviceType type = data.GetDeviceType();
    if (type != DEVICE_TYPE_NONE) {
        SendText("@g");
        if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
    }
    SendText("@!");
    RequireAnswer(2 + 31);
    CTernAutoSettings& s = data.CurrentSettings();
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
    s.SetCalibrationFlag(a[11]);
    const int flags = a[12];
    s.SetRampActivated((flags & kFlagRamp) ? 1 : 0);
    s.SetModeOsprey(ModeFromDevice(flags), false);
    s.SetComplianceActivated((flags & kFlagCompliance) ? 1 : 0);
    s.SetOnline((flags & kFlagOnline) ? 1 : 0);
    s.SetOspreyMemory(ModeFromDevice(a[13]), false);
    s.SetSessionCount(a[14] + a[15] * 256u);
    s.SetLedButtonState(a[16]);
    std::string lcd;
    for (int i = 0; i < kLcdLength; ++i) lcd += a[17 + i] == 0 ? '\x08' : static_cast<char>(a[17 + i]);
    s.SetLCD(CString::FromAnsi(lcd));
}

void CTernAutoProtocol::SetConfiguration(CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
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
                          s.GetCalibrationFlag(),
                          flags};
    std::string text = "@#";
    for (int v : values) text += Hex2(v);
    SendText(text.c_str());
}

void CTernAutoProtocol::GetDefaultParameters(CTernAutoData& data) {
    SendText("@t");
    RequireAnswer(2 + 51);
    CTernAutoSettings& s = data.GetDefaultSettings();
    DWORD at = 2;
    for (const Field& f : kDefaults) {
        if (f.set) f.set(s, m_receive[at]);
        ++at;
    }
    s.SetOspreyMemory(ModeFromDevice(m_receive[kDefaultsMemoryByte]), false);
    s.SetModeOsprey(ModeFromDevice(m_receive[kDefaultsModeByte]), false);
}

void CTernAutoProtocol::GetDeviceUserSettings(CTernAutoData& data) {
    SendText("@d");
    RequireAnswer(2 + 28);
    CTernAutoSettings& s = data.CurrentSettings();
    const BYTE* a = m_receive.data();
    auto le32 = [a](int at) {
        return static_cast<unsigned>(a[at]) | static_cast<unsigned>(a[at + 1]) << 8 |
               static_cast<unsigned>(a[at + 2]) << 16 | static_cast<unsigned>(a[at + 3]) << 24;
    };
    // A date out of range ends the command; what came before it stays stored.
    auto reminderDate = [this, a](int at, void (CTernBaseSettings::*set)(const CMyOleDateTime&), CTernAutoSettings& r) {
        const int day = a[at];
        const int month = a[at + 1];
        const int year = a[at + 2];
        if (day > 31 || month > 12 || year > 99) ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
        const CMyOleDateTime date(2000 + year, month, day, 0, 0, 0);
        if (date.GetStatus() == COleDateTime::valid) (r.*set)(date);
    };
    s.SetPressureUnit(a[2] == 0xFF ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    s.SetLanguage(static_cast<CPAP_LANGUAGE>(a[3]));
    s.SetLanguageSelected(le32(4));
    s.SetLanguageDefined(le32(8));
    s.SetReminderFilter(a[12]);
    reminderDate(13, &CTernBaseSettings::SetNextReminderFilter, s);
    s.SetReminderMask(a[16]);
    reminderDate(17, &CTernBaseSettings::SetNextReminderMask, s);
    s.SetReminderService(a[20]);
    reminderDate(21, &CTernBaseSettings::SetNextReminderService, s);
    s.SetReminderMemoryCard(a[24]);
    reminderDate(25, &CTernBaseSettings::SetNextReminderMemoryCard, s);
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

void CTernAutoProtocol::SetUserConfig(CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
    const int reminders = (s.IsReminderFilter() ? 0x8 : 0) | (s.IsReminderMask() ? 0x4 : 0) |
                          (s.IsReminderService() ? 0x2 : 0) | (s.IsReminderMemoryCard() ? 0x1 : 0);
    const int humidifier =
        (s.GetHumidifierSetting() & 0x0F) + (s.IsPermanentHH() ? 0x20 : (s.IsValidatedHH() ? 0x30 : 0x10));
    SendFormatted("@c%02X%02X%08X%01X%02X%02X%02X%02X%02X%02X", s.GetPressureUnit() != 0 ? 0xFFu : 0x00u,
                  static_cast<unsigned>(s.GetLanguage()), s.GetLanguageDefined(), static_cast<unsigned>(reminders),
                  static_cast<unsigned>(s.GetReminderFilter()), static_cast<unsigned>(s.GetReminderMask()),
                  static_cast<unsigned>(s.GetReminderService()), static_cast<unsigned>(s.GetReminderMemoryCard()),
                  static_cast<unsigned>(s.GetLCDContrast()), static_cast<unsigned>(humidifier));
}

void CTernAutoProtocol::ReadAdvancedSettings(CTernAutoData& data) {
    CTernAutoSettings& s = data.CurrentSettings();
    auto read = [this, &s](const char* command, const Field* fields, DWORD count) {
        SendText(command);
        RequireAnswer(2 + count);
        for (DWORD i = 0; i < count; ++i)
            if (fields[i].set) fields[i].set(s, m_receive[2 + i]);
    };
    read("@O", kGroup1, std::size(kGroup1));
    read("@r", kGroup2, std::size(kGroup2));
    read("@u", kGroup3, std::size(kGroup3));
}

void CTernAutoProtocol::WriteAdvancedSettings(CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
    auto write = [this, &s](const char* command, const Field* fields, DWORD count, const char* tail) {
        std::string text = command;
        for (DWORD i = 0; i < count; ++i) text += Hex2(fields[i].get ? fields[i].get(s) & 0xFF : 0);
        text += tail;
        SendText(text.c_str());
    };
    write("@P", kGroup1, std::size(kGroup1), "");
    write("@s", kGroup2, std::size(kGroup2), "");
    write("@v", kGroup3, std::size(kGroup3), "00");
}

void CTernAutoProtocol::SetDeviceOnline(int online) {
    CTernAutoData scratch;
    GetDeviceCurrentConfiguration(scratch);
    scratch.CurrentSettings().SetOnline(online);
    SetConfiguration(scratch);
}

int CTernAutoProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    CTernAutoData scratch;
    GetDeviceCurrentConfiguration(scratch);
    CTernAutoSettings& s = scratch.CurrentSettings();
    if (s.GetModeOsprey() != 0) {
        s.SetModeOsprey(0, false);
        SetConfiguration(scratch);
        Sleep(kPressureWaitPause);
    }
    s.SetOnline(1);
    s.SetRampActivated(0);
    s.SetConsPressure(static_cast<int>(pressure));
    s.SetPatientPressure(pressure);
    s.SetComfortPressure(pressure);
    s.SetRampTime(0);
    SetConfiguration(scratch);
    for (DWORD elapsed = 0; elapsed < timeout; elapsed += kPressurePollPeriod) {
        DEVICE_VAR variables;
        GetDeviceVariable(variables);
        if (variables.MaskPressure / 10 == static_cast<int>(pressure)) return 1;
        Sleep(kPressurePollPeriod);
    }
    return 0;
}

void CTernAutoProtocol::GetDeviceVariable(DEVICE_VAR& variables) {
    SendText("@?");
    DEVICE_VAR read = variables;
    read.Pressure = RawAt(2);
    read.Voltage = RawAt(3);
    read.MotorSpeed = WordAt(4);
    // The current comes as its peak value; a reading past the field's range stays at its top.
    const double current = WordAt(6) * kMotorCurrentFactor;
    read.MotorCurrent = current >= 65535.0 ? 65535 : static_cast<uint16_t>(current);
    read.LinearFlow = WordAt(8);
    read.MotorTemperature = RawAt(10);
    read.ADCPressure = static_cast<int16_t>(WordAt(11));
    read.MaskPressure = static_cast<int16_t>(WordAt(13));
    variables = read;
}

void CTernAutoProtocol::GetSample(CTernAutoSample& sample) {
    SendText("@F");
    RequireAnswer(10);
    const BYTE* a = m_receive.data();
    sample.SetPressure(a[2]);
    sample.SetBlowerSpeed(a[3] * 2u + 100u);
    sample.SetPrescribedPressure(a[4]);
    sample.SetFlow(static_cast<uint32_t>((a[5] - 100) * 3));
    sample.SetBlowerTemperature(a[6]);
    sample.SetFLBase(static_cast<uint32_t>((a[8] - 100) * 3));
    sample.SetLeaks(a[9]);
}

void CTernAutoProtocol::GetSamples(CArray<CTernAutoSample>& samples, DWORD duration, DWORD period) {
    if (period == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    for (DWORD elapsed = 0; elapsed <= duration; elapsed += period) {
        CTernAutoSample sample;
        GetSample(sample);
        samples.Add(sample);
        Sleep(period);
        if (duration - elapsed < period) break;  // the next step would pass the duration (or wrap)
    }
}

CTernAutoSample CTernAutoProtocol::ProcessAverageSample(const CArray<CTernAutoSample>& samples) {
    const INT_PTR count = samples.GetSize();
    if (count == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    double sums[6] = {};
    for (INT_PTR i = 0; i < count; ++i) {
        const CTernAutoSample& s = samples[i];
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
    CTernAutoSample result;
    result.SetPressure(mean(sums[0]));
    result.SetBlowerSpeed(mean(sums[1]));
    result.SetPrescribedPressure(mean(sums[2]));
    result.SetBlowerTemperature(mean(sums[3]));
    result.SetFLBase(mean(sums[4]));
    result.SetLeaks(mean(sums[5]));
    return result;
}

void CTernAutoProtocol::SetConfigReglage(const int& setNumber, CTernAutoData& data) {
    const CTernAutoSettings& s = data.CurrentSettings();
    // Both halves are made before the first goes out: one the device could not take would
    // otherwise fail only after the first half of the set is written.
    std::string a, b;
    if (!modkit::ProgrammedSetTable::SetFrames(setNumber, ProgrammedSetFields(), s, s.GetConfigDateTime(), a, b))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(a.c_str());
    SendText(b.c_str());
}

}  // namespace gannet
