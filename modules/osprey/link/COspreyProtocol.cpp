#include "modules/osprey/link/COspreyProtocol.h"

#include <string>

#include "modules/osprey/data/DeviceModeBits.h"

namespace osprey {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 34}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'n', 63}, {'t', 54}, {'u', 18}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {COspreyProtocol::kModelBirch, MORVANE_BIRCH},
    {COspreyProtocol::kModelCedar, MORVANE_CEDAR},
};

const modkit::CommonCommandSet::Config kConfig =
    modkit::morvane::MorvaneCommandSet::MakeConfig(kAnswerLengths, kModels, "55AA");

using S = COspreySettings;
using Field = modkit::SlotField<S>;

// The set's bytes after its date: "@]A" carries 5 to 32, "@]B" 33 to 54; 16, 21 to 23, 25, 38
// and 54 are sent as 0.
const Field kSlotFields[] = {
    {5, [](const S& s) { return s.GetConsPressure(); }, [](S& s, int v) { s.SetConsPressure(v); }},
    {6, [](const S& s) { return static_cast<int>(s.GetPatientPressure()); },
     [](S& s, int v) { s.SetPatientPressure(static_cast<unsigned>(v)); }},
    {7, [](const S& s) { return static_cast<int>(s.GetComfortPressure()); },
     [](S& s, int v) { s.SetComfortPressure(static_cast<unsigned>(v)); }},
    {8, [](const S& s) { return static_cast<int>(s.GetRampTime()); },
     [](S& s, int v) { s.SetRampTime(static_cast<unsigned>(v)); }},
    {9, [](const S& s) { return static_cast<int>(s.GetMaxRampTime()); },
     [](S& s, int v) { s.SetMaxRampTime(static_cast<unsigned>(v)); }},
    {10, [](const S& s) { return s.GetEnableDisableFlag(); }, [](S& s, int v) { s.SetEnableDisableFlag(v); }},
    {11, [](const S& s) { return s.GetMaxPressure(); }, [](S& s, int v) { s.SetMaxPressure(v); }},
    {12, [](const S& s) { return s.GetMinPressure(); }, [](S& s, int v) { s.SetMinPressure(v); }},
    {13, [](const S& s) { return s.GetModeOsprey(); }, [](S& s, int v) { s.SetModeOsprey(v); }},
    {14, [](const S& s) { return s.GetOspreyMemory(); }, [](S& s, int v) { s.SetOspreyMemory(v); }},
    {15, [](const S& s) { return s.GetPresMaxCmdPause(); }, [](S& s, int v) { s.SetPresMaxCmdPause(v); }},
    {17, [](const S& s) { return s.GetNormalLimit(); }, [](S& s, int v) { s.SetNormalLimit(v); }},
    {18, [](const S& s) { return s.GetFlowLimit(); }, [](S& s, int v) { s.SetFlowLimit(v); }},
    {19, [](const S& s) { return s.GetExpertLimit(); }, [](S& s, int v) { s.SetExpertLimit(v); }},
    {20, [](const S& s) { return s.GetSurfaceLimit(); }, [](S& s, int v) { s.SetSurfaceLimit(v); }},
    {24, [](const S& s) { return s.GetIncremFl(); }, [](S& s, int v) { s.SetIncremFl(v); }},
    {26, [](const S& s) { return s.GetIncremRonflHyp(); }, [](S& s, int v) { s.SetIncremRonflHyp(v); }},
    {27, [](const S& s) { return s.GetPressionHauteMaxi(); }, [](S& s, int v) { s.SetPressionHauteMaxi(v); }},
    {28, [](const S& s) { return s.GetTempsMiniRonfHaut(); }, [](S& s, int v) { s.SetTempsMiniRonfHaut(v); }},
    {29, [](const S& s) { return s.GetIncreRonfl(); }, [](S& s, int v) { s.SetIncreRonfl(v); }},
    {30, [](const S& s) { return s.GetTpsAttenteRonfl(); }, [](S& s, int v) { s.SetTpsAttenteRonfl(v); }},
    {31, [](const S& s) { return s.GetDureePressionHaute(); }, [](S& s, int v) { s.SetDureePressionHaute(v); }},
    {32, [](const S& s) { return s.GetPourCentDimAmpl(); }, [](S& s, int v) { s.SetPourCentDimAmpl(v); }},
    {33, [](const S& s) { return s.GetTpsMiniHypop(); }, [](S& s, int v) { s.SetTpsMiniHypop(v); }},
    {34, [](const S& s) { return s.GetIncremHypop(); }, [](S& s, int v) { s.SetIncremHypop(v); }},
    {35, [](const S& s) { return s.GetIncrePause(); }, [](S& s, int v) { s.SetIncrePause(v); }},
    {36, [](const S& s) { return s.GetDeltaTpsAug(); }, [](S& s, int v) { s.SetDeltaTpsAug(v); }},
    {37, [](const S& s) { return s.GetTpsPause(); }, [](S& s, int v) { s.SetTpsPause(v); }},
    {39, [](const S& s) { return s.GetDecremConsigne(); }, [](S& s, int v) { s.SetDecremConsigne(v); }},
    {40, [](const S& s) { return s.GetDeltaTpsDim(); }, [](S& s, int v) { s.SetDeltaTpsDim(v); }},
    {41, [](const S& s) { return s.GetSeuilDetPauseCentrale(); }, [](S& s, int v) { s.SetSeuilDetPauseCentrale(v); }},
    {42, [](const S& s) { return s.GetDecremConsSlow(); }, [](S& s, int v) { s.SetDecremConsSlow(v); }},
    {43, [](const S& s) { return s.GetCoefficient_A_fuite(); }, [](S& s, int v) { s.SetCoefficient_A_fuite(v); }},
    {44, [](const S& s) { return s.GetCoefficient_B_fuite(); }, [](S& s, int v) { s.SetCoefficient_B_fuite(v); }},
    {45, [](const S& s) { return s.GetRunRefractoryPeriode(); }, [](S& s, int v) { s.SetRunRefractoryPeriode(v); }},
    {46, [](const S& s) { return s.GetCmdSurXiemeRun(); }, [](S& s, int v) { s.SetCmdSurXiemeRun(v); }},
    {47, [](const S& s) { return s.GetCmdSurNiemeCycleEnRun(); }, [](S& s, int v) { s.SetCmdSurNiemeCycleEnRun(v); }},
    {48, [](const S& s) { return s.GetNbreCycleMaxRunBas(); }, [](S& s, int v) { s.SetNbreCycleMaxRunBas(v); }},
    {49, [](const S& s) { return s.GetDeltaTmpEvent(); }, [](S& s, int v) { s.SetDeltaTmpEvent(v); }},
    {50, [](const S& s) { return s.GetMaskPressureLimit(); }, [](S& s, int v) { s.SetMaskPressureLimit(v); }},
    {51, [](const S& s) { return s.GetMaxCmdOnSnoring(); }, [](S& s, int v) { s.SetMaxCmdOnSnoring(v); }},
    {52, [](const S& s) { return s.GetSensibiliteInspi(); }, [](S& s, int v) { s.SetSensibiliteInspi(v); }},
    {53, [](const S& s) { return s.GetSensibiliteExpi(); }, [](S& s, int v) { s.SetSensibiliteExpi(v); }},
};

}  // namespace

COspreyProtocol::COspreyProtocol() : MorvaneCommandSet(kConfig) {}

std::span<const modkit::SlotField<COspreySettings>> COspreyProtocol::ProgrammedSetFields() {
    return kSlotFields;
}

int COspreyProtocol::ModeFromDevice(int deviceBits) const {
    return osprey::ModeFromDevice(static_cast<BYTE>(deviceBits));
}

int COspreyProtocol::ModeToDevice(int hostBits) const {
    // The exchange is its own inverse.
    return osprey::ModeFromDevice(static_cast<BYTE>(hostBits));
}

void COspreyProtocol::SetConfiguration(COspreyData& data) {
    WriteAutoConfiguration(data.CurrentSettings(), 0);
}

void COspreyProtocol::GetDefaultParameters(COspreyData& data) {
    ReadAutoDefaults(data.GetDefaultSettings());
}

void COspreyProtocol::SetUserConfig(COspreyData& data) {
    const COspreySettings& s = data.CurrentSettings();
    const double version = s.GetSoftVersionInDoubleFormat();
    WriteUserConfig(s, version > 0 && version < kHumidifierStateVersion);
}

void COspreyProtocol::GetDeviceUserSettings(COspreyData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void COspreyProtocol::WriteAdvancedSettings(COspreyData& data) {
    WriteAlgorithmGroups(data.CurrentSettings());
}

void COspreyProtocol::ReadAdvancedSettings(COspreyData& data) {
    ReadAlgorithmGroups(data.CurrentSettings());
}

void COspreyProtocol::GetDeviceCurrentConfiguration(COspreyData& data) {
    const DeviceType type = data.GetDeviceType();
    if (type != DEVICE_TYPE_NONE) {
        SendText("@g");
        if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
    }
    ReadAutoConfiguration(data.CurrentSettings());
}

void COspreyProtocol::SetConfigReglage(const int& set, COspreyData& data) {
    const COspreySettings& s = data.CurrentSettings();
    // Both halves are made before the first goes out, so that a set the device could not take
    // is not left half written.
    std::string a, b;
    if (!modkit::ProgrammedSetTable::SetFrames(set, ProgrammedSetFields(), s, s.GetConfigDateTime(), a, b))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(a.c_str());
    SendText(b.c_str());
}

int COspreyProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<COspreyData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); },
        [](COspreySettings& s) {
            if (s.GetModeOsprey() == 0) return false;
            s.SetModeOsprey(0);
            return true;
        },
        kPressureWaitPause);
}

void COspreyProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<COspreyData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

void COspreyProtocol::GetSample(COspreySample& sample) {
    ReadAutoSample(sample);
}

}  // namespace osprey
