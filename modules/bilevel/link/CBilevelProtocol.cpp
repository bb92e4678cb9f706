#include "modules/bilevel/link/CBilevelProtocol.h"

namespace bilevel {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 36}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'k', 22}, {'n', 63}, {'t', 31}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CBilevelProtocol::kModelMaple, MORVANE_MAPLE},
    {CBilevelProtocol::kModelMapleST, MORVANE_MAPLEST},
};

modkit::CommonCommandSet::Config MakeConfig() {
    modkit::CommonCommandSet::Config config =
        modkit::morvane::MorvaneCommandSet::MakeConfig(kAnswerLengths, kModels, "55AA");
    config.channelFrameLength = CBilevelProtocol::kChannelFrameLength;
    config.channelSampleSize = CBilevelProtocol::kChannelSampleSize;
    return config;
}

const modkit::CommonCommandSet::Config kConfig = MakeConfig();

using S = CBILSettings;
#define FIELD(getter, setter) MODKIT_SETTINGS_FIELD(S, getter, setter)

// "@!" from byte 2 and "@#": the set-up, the enable flags last.
constexpr modkit::TherapyCommandSet::Field<S> kConfiguration[] = {
    FIELD(GetConsPressure, SetConsPressure),
    FIELD(GetPatientPressure, SetPatientPressure),
    FIELD(GetIPAPSetting, SetHighPressureSetting),
    FIELD(GetEPAPSetting, SetLowPressureSetting),
    FIELD(GetComfortPressure, SetComfortPressure),
    FIELD(GetBackUpFrequency, SetBackUpFrequency),
    FIELD(GetIERatio, SetIERatio),
    FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
    FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
    FIELD(GetRiseTime, SetRiseTime),
    FIELD(GetRampTime, SetRampTime),
    FIELD(GetMaxRampTime, SetMaxRampTime),
    FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
};

// "@t" from byte 2: comfort third, EPAP before IPAP; byte 29 holds nothing.
constexpr modkit::TherapyCommandSet::Field<S> kDefaults[] = {
    FIELD(GetConsPressure, SetConsPressure),
    FIELD(GetPatientPressure, SetPatientPressure),
    FIELD(GetComfortPressure, SetComfortPressure),
    FIELD(GetEPAPSetting, SetLowPressureSetting),
    FIELD(GetIPAPSetting, SetHighPressureSetting),
    FIELD(GetBackUpFrequency, SetBackUpFrequency),
    FIELD(GetIERatio, SetIERatio),
    FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
    FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
    FIELD(GetRiseTime, SetRiseTime),
    FIELD(GetRampTime, SetRampTime),
    FIELD(GetMaxRampTime, SetMaxRampTime),
    FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
    FIELD(GetHumidifierSetting, SetHumidifierSetting),
    FIELD(GetNormalLimit, SetNormalLimit),
    FIELD(GetFlowLimit, SetFlowLimit),
    FIELD(GetExpertLimit, SetExpertLimit),
    FIELD(GetSurfaceLimit, SetSurfaceLimit),
    FIELD(GetTempsMiniRonflHaut, SetTempsMiniRonflHaut),
    FIELD(GetTpsPause, SetTpsPause),
    FIELD(GetPourcentDimAmpPause, SetPourcentDimAmpPause),
    FIELD(GetPourcentDimAmpHypop, SetPourcentDimAmpHypop),
    FIELD(GetTpsMiniHypop, SetTpsMiniHypop),
    FIELD(GetMinPressure, SetMinPressure),
    FIELD(GetMaxPressure, SetMaxPressure),
    FIELD(GetSeuilDetPauseCentrale, SetSeuilDetPauseCentrale),
    FIELD(GetMaxCPAPPressure, SetMaxCPAPPressure),
};

// "@]A" after the set number: the 23 values a set's slot keeps, in its order.
constexpr modkit::TherapyCommandSet::Field<S> kProgrammedSet[] = {
    FIELD(GetConsPressure, SetConsPressure),
    FIELD(GetPatientPressure, SetPatientPressure),
    FIELD(GetComfortPressure, SetComfortPressure),
    FIELD(GetRampTime, SetRampTime),
    FIELD(GetMaxRampTime, SetMaxRampTime),
    FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
    FIELD(GetIPAPSetting, SetHighPressureSetting),
    FIELD(GetEPAPSetting, SetLowPressureSetting),
    FIELD(GetBackUpFrequency, SetBackUpFrequency),
    FIELD(GetIERatio, SetIERatio),
    FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
    FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
    FIELD(GetRiseTime, SetRiseTime),
    FIELD(GetNormalLimit, SetNormalLimit),
    FIELD(GetFlowLimit, SetFlowLimit),
    FIELD(GetExpertLimit, SetExpertLimit),
    FIELD(GetSurfaceLimit, SetSurfaceLimit),
    FIELD(GetTempsMiniRonflHaut, SetTempsMiniRonflHaut),
    FIELD(GetPourcentDimAmpHypop, SetPourcentDimAmpHypop),
    FIELD(GetTpsMiniHypop, SetTpsMiniHypop),
    FIELD(GetTpsPause, SetTpsPause),
    FIELD(GetPourcentDimAmpPause, SetPourcentDimAmpPause),
    FIELD(GetSeuilDetPauseCentrale, SetSeuilDetPauseCentrale),
};
#undef FIELD

const modkit::TherapyCommandSet::BilevelFields<S> kFields{kConfiguration, kDefaults, kProgrammedSet,
                                                          CBilevelProtocol::kSampleSpare};

}  // namespace

CBilevelProtocol::CBilevelProtocol() : MorvaneCommandSet(kConfig) {}

void CBilevelProtocol::GetDeviceCurrentConfiguration(CBilevelData& data) {
    ReadBilevelConfiguration(data, kFields);
}

void CBilevelProtocol::SetConfiguration(CBilevelData& data) {
    WriteBilevelConfiguration(data.CurrentSettings(), kFields);
}

void CBilevelProtocol::GetDefaultParameters(CBilevelData& data) {
    ReadBilevelDefaults(data.GetDefaultSettings(), kFields);
}

void CBilevelProtocol::SetUserConfig(CBilevelData& data) {
    const CBILSettings& s = data.CurrentSettings();
    const double version = s.GetSoftVersionInDoubleFormat();
    WriteUserConfig(s, version > 0 && version < kHumidifierStateVersion);
}

void CBilevelProtocol::GetDeviceUserSettings(CBilevelData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void CBilevelProtocol::ReadAdvancedSettings(CBilevelData& data) {
    ReadDetectionSettings(data.CurrentSettings());
}

void CBilevelProtocol::WriteAdvancedSettings(CBilevelData& data) {
    WriteDetectionSettings(data.CurrentSettings());
}

void CBilevelProtocol::SetConfigReglage(const int& setNumber, CBilevelData& data) {
    WriteBilevelSet(setNumber, data.CurrentSettings(), kFields);
}

void CBilevelProtocol::GetSample(CBilevelSample& sample) {
    ReadBilevelSample(sample, kFields.sampleSpare);
}

int CBilevelProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<CBilevelData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); }, [](CBILSettings& s) { return LeaveBilevelMode(s); }, 0);
}

void CBilevelProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<CBilevelData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

}  // namespace bilevel
