#pragma once
// Settings fields as the bilevel devices carry them, a byte each, and the runs of them both
// platforms' bilevel models keep alike in their answers, commands and card records.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace modkit {

// One settings field as a command or a record carries it, in one byte.
template <class Settings>
struct SettingsField {
    void (*set)(Settings&, int);
    int (*get)(const Settings&);
};

// The runs of fields both bilevel platforms' answers carry alike, each in its wire order; a module
// joins them (`JoinFields`) around the bytes its model adds.
template <class Settings>
struct BilevelRuns {
#define MODKIT_RUN_FIELD(getter, setter)                                                                        \
    SettingsField<Settings> {                                                                                   \
        [](Settings& s, int v) { s.setter(v); }, [](const Settings& s) { return static_cast<int>(s.getter()); } \
    }
    // "@!" from byte 2 and "@#": the set-up, the enable flags last.
    static constexpr SettingsField<Settings> setup[] = {
        MODKIT_RUN_FIELD(GetConsPressure, SetConsPressure),
        MODKIT_RUN_FIELD(GetPatientPressure, SetPatientPressure),
        MODKIT_RUN_FIELD(GetIPAPSetting, SetHighPressureSetting),
        MODKIT_RUN_FIELD(GetEPAPSetting, SetLowPressureSetting),
        MODKIT_RUN_FIELD(GetComfortPressure, SetComfortPressure),
        MODKIT_RUN_FIELD(GetBackUpFrequency, SetBackUpFrequency),
        MODKIT_RUN_FIELD(GetIERatio, SetIERatio),
        MODKIT_RUN_FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
        MODKIT_RUN_FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
        MODKIT_RUN_FIELD(GetRiseTime, SetRiseTime),
        MODKIT_RUN_FIELD(GetRampTime, SetRampTime),
        MODKIT_RUN_FIELD(GetMaxRampTime, SetMaxRampTime),
        MODKIT_RUN_FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
    };
    // "@t" from byte 2: comfort third, EPAP before IPAP, then the humidifier and the detection
    // thresholds up to the hypopnoea time; the pressure limits after them differ by model.
    static constexpr SettingsField<Settings> defaults[] = {
        MODKIT_RUN_FIELD(GetConsPressure, SetConsPressure),
        MODKIT_RUN_FIELD(GetPatientPressure, SetPatientPressure),
        MODKIT_RUN_FIELD(GetComfortPressure, SetComfortPressure),
        MODKIT_RUN_FIELD(GetEPAPSetting, SetLowPressureSetting),
        MODKIT_RUN_FIELD(GetIPAPSetting, SetHighPressureSetting),
        MODKIT_RUN_FIELD(GetBackUpFrequency, SetBackUpFrequency),
        MODKIT_RUN_FIELD(GetIERatio, SetIERatio),
        MODKIT_RUN_FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
        MODKIT_RUN_FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
        MODKIT_RUN_FIELD(GetRiseTime, SetRiseTime),
        MODKIT_RUN_FIELD(GetRampTime, SetRampTime),
        MODKIT_RUN_FIELD(GetMaxRampTime, SetMaxRampTime),
        MODKIT_RUN_FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
        MODKIT_RUN_FIELD(GetHumidifierSetting, SetHumidifierSetting),
        MODKIT_RUN_FIELD(GetNormalLimit, SetNormalLimit),
        MODKIT_RUN_FIELD(GetFlowLimit, SetFlowLimit),
        MODKIT_RUN_FIELD(GetExpertLimit, SetExpertLimit),
        MODKIT_RUN_FIELD(GetSurfaceLimit, SetSurfaceLimit),
        MODKIT_RUN_FIELD(GetTempsMiniRonflHaut, SetTempsMiniRonflHaut),
        MODKIT_RUN_FIELD(GetTpsPause, SetTpsPause),
        MODKIT_RUN_FIELD(GetPourcentDimAmpPause, SetPourcentDimAmpPause),
        MODKIT_RUN_FIELD(GetPourcentDimAmpHypop, SetPourcentDimAmpHypop),
        MODKIT_RUN_FIELD(GetTpsMiniHypop, SetTpsMiniHypop),
    };
    // "@]A" after the set number: a slot's set-up, up to the rise time.
    static constexpr SettingsField<Settings> setSetup[] = {
        MODKIT_RUN_FIELD(GetConsPressure, SetConsPressure),
        MODKIT_RUN_FIELD(GetPatientPressure, SetPatientPressure),
        MODKIT_RUN_FIELD(GetComfortPressure, SetComfortPressure),
        MODKIT_RUN_FIELD(GetRampTime, SetRampTime),
        MODKIT_RUN_FIELD(GetMaxRampTime, SetMaxRampTime),
        MODKIT_RUN_FIELD(GetEnableDisableFlag, SetEnableDisableFlag),
        MODKIT_RUN_FIELD(GetIPAPSetting, SetHighPressureSetting),
        MODKIT_RUN_FIELD(GetEPAPSetting, SetLowPressureSetting),
        MODKIT_RUN_FIELD(GetBackUpFrequency, SetBackUpFrequency),
        MODKIT_RUN_FIELD(GetIERatio, SetIERatio),
        MODKIT_RUN_FIELD(GetSensibiliteInspiBil, SetSensibiliteInspiBil),
        MODKIT_RUN_FIELD(GetSensibiliteExpiBil, SetSensibiliteExpiBil),
        MODKIT_RUN_FIELD(GetRiseTime, SetRiseTime),
    };
    // "@]A" after a slot's set-up: its limits and detection thresholds.
    static constexpr SettingsField<Settings> setDetection[] = {
        MODKIT_RUN_FIELD(GetNormalLimit, SetNormalLimit),
        MODKIT_RUN_FIELD(GetFlowLimit, SetFlowLimit),
        MODKIT_RUN_FIELD(GetExpertLimit, SetExpertLimit),
        MODKIT_RUN_FIELD(GetSurfaceLimit, SetSurfaceLimit),
        MODKIT_RUN_FIELD(GetTempsMiniRonflHaut, SetTempsMiniRonflHaut),
        MODKIT_RUN_FIELD(GetPourcentDimAmpHypop, SetPourcentDimAmpHypop),
        MODKIT_RUN_FIELD(GetTpsMiniHypop, SetTpsMiniHypop),
        MODKIT_RUN_FIELD(GetTpsPause, SetTpsPause),
        MODKIT_RUN_FIELD(GetPourcentDimAmpPause, SetPourcentDimAmpPause),
        MODKIT_RUN_FIELD(GetSeuilDetPauseCentrale, SetSeuilDetPauseCentrale),
    };
#undef MODKIT_RUN_FIELD
};

// Runs of fields as one table, in the order given.
template <class Settings, std::size_t... N>
constexpr std::array<SettingsField<Settings>, (N + ...)> JoinFields(const SettingsField<Settings> (&... runs)[N]) {
    std::array<SettingsField<Settings>, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(std::begin(runs), std::end(runs), joined.begin() + at), at += N), ...);
    return joined;
}

}  // namespace modkit
