#include "modules/osprey/analysis/LatestSettingsRows.h"

#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/ResourceChain.h"

namespace osprey {

namespace {

constexpr BYTE kSlowDecreaseBit = 0x08;
constexpr int kFlowLimitationRunBit = 0x20;

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

CString Ramp(const COspreySettings& s) {
    return CString::Formatted(u"%d min (%d min)", static_cast<int>(s.GetRampTime()),
                              static_cast<int>(s.GetMaxRampTime()));
}

}  // namespace

std::vector<SettingsRow> LatestSettingsRows(const COspreySettings* latest, PatientPressureRow rule) {
    if (!latest) return {{LoadText(2614), CString(u" ")}};
    const COspreySettings& s = *latest;
    std::vector<SettingsRow> rows;
    if (s.GetModeOsprey() == 0) {
        rows.push_back({Caption(2495), LoadText(2575)});
        rows.push_back({Caption(2497), s.FormatPressure(s.GetConsPressure())});
        const SettingsRow patient{Caption(2669), s.FormatPressure(s.GetPatientPressure())};
        if (rule == PatientPressureRow::Always) rows.push_back(patient);
        rows.push_back({Caption(2340), LoadText(s.IsPressureAlter() ? 2060 : 2341)});
        if (rule == PatientPressureRow::WhenPressureAlter && s.IsPressureAlter()) rows.push_back(patient);
        rows.push_back({Caption(2571), Ramp(s)});
    } else {
        CString mode;
        s.GetPilotModeString(mode);
        rows.push_back({Caption(2495), mode});
        rows.push_back({Caption(2586), s.FormatPressure(s.GetMinPressure())});
        rows.push_back({Caption(2585), s.FormatPressure(s.GetMaxPressure())});
        rows.push_back({Caption(2359), Ramp(s)});
        rows.push_back({Caption(2343), LoadText((s.GetEnableDisableFlag() & kSlowDecreaseBit) != 0 ? 2347 : 2346)});
        rows.push_back({Caption(2644), LoadText((s.GetModeOsprey() & kFlowLimitationRunBit) != 0 ? 2170 : 2171)});
        rows.push_back({Caption(2515), s.FormatPressure(s.GetPresMaxCmdPause())});
    }
    if (s.GetRampTime() != 0) rows.push_back({Caption(2667), s.FormatPressure(s.GetComfortPressure())});
    return rows;
}

}  // namespace osprey
