#include "modules/gannet/link/CTernAutoProtocol.h"

#include <cstdio>
#include <string>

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

CTernAutoProtocol::CTernAutoProtocol() : TernCommandSet(kConfig) {}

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
    ReadUserSettings(data.CurrentSettings());
}

void CTernAutoProtocol::SetUserConfig(CTernAutoData& data) {
    WriteUserConfig(data.CurrentSettings());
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
    SetOnlineWith<CTernAutoData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

int CTernAutoProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<CTernAutoData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); },
        [](CTernAutoSettings& s) {
            if (s.GetModeOsprey() == 0) return false;
            s.SetModeOsprey(0, false);
            return true;
        },
        kPressureWaitPause);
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
