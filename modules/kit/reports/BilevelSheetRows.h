#pragma once
// The therapy rows of a bilevel device's settings sheet (command 13229), by its mode, as the
// bilevel modules of both platforms print them: in bilevel mode the mode, EPAP, IPAP, the latency
// time, the comfort pressure, the backup rate and I:E ratio (where the model has them), the two
// sensitivities and the rise time; in CPAP the mode, the prescribed pressure, the pressure
// alteration (with the patient pressure when the patient may alter it), the ramp time and the
// comfort pressure. Which model has the backup rows and whether the comfort pressure needs a ramp
// are the module's.

#include <vector>

#include "modules/kit/reports/SettingsSheet.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace modkit {

struct BilevelSheetRules {
    bool backupAndRatio = false;       // the model sets a backup rate and an I:E ratio
    bool comfortOnlyWithRamp = false;  // no comfort-pressure row when the ramp time is 0
};

struct BilevelSheetTexts {
    enum : UINT {
        kMode = 2495,
        kBilevel = 2638,
        kEPAP = 2650,
        kIPAP = 2649,
        kLatencyTime = 2359,
        kComfortPressure = 2667,
        kBackupFrequency = 2336,
        kBpm = 2665,
        kIERatio = 2655,
        kESens = 2659,
        kISens = 2658,
        kRiseTime = 2654,
        kCPAP = 2575,
        kPrescribedPressure = 2497,
        kPressureAlter = 2340,
        kYes = 2060,
        kNo = 2341,
        kPatientPressure = 2669,
        kRampTime = 2571,
    };
};

template <class Settings>
std::vector<SettingsSheet::Row> BilevelSheetRows(const Settings& s, const BilevelSheetRules& rules) {
    using T = BilevelSheetTexts;
    std::vector<SettingsSheet::Row> rows;
    const auto add = [&rows](UINT label, const CString& value) { rows.push_back({LoadText(label), value}); };
    const auto number = [](int value) { return CString::Formatted(u"%d", value); };
    const int ramp = static_cast<int>(s.GetRampTime());
    const int maxRamp = static_cast<int>(s.GetMaxRampTime());
    const bool comfort = !rules.comfortOnlyWithRamp || ramp != 0;
    if (s.IsBilevelEnabled()) {
        add(T::kMode, LoadText(T::kBilevel));
        add(T::kEPAP, s.FormatPressure(s.GetEPAPSetting()));
        add(T::kIPAP, s.FormatPressure(s.GetIPAPSetting()));
        add(T::kLatencyTime, CString::Formatted(u"%d min (MAX:%d min)", ramp, maxRamp));
        if (comfort) add(T::kComfortPressure, s.FormatPressure(s.GetComfortPressure()));
        if (rules.backupAndRatio) {
            add(T::kBackupFrequency, CString::Formatted(u"%d %s", s.GetBackUpFrequency() / 10, LoadText(T::kBpm)));
            CString ratio;
            Settings::GetIERatioString(s.GetIERatio(), ratio);
            add(T::kIERatio, ratio);
        }
        add(T::kESens, number(s.GetSensibiliteExpiBil()));
        add(T::kISens, number(s.GetSensibiliteInspiBil()));
        add(T::kRiseTime, number(s.GetRiseTime()));
    } else {
        add(T::kMode, LoadText(T::kCPAP));
        add(T::kPrescribedPressure, s.FormatPressure(s.GetConsPressure()));
        const bool alter = s.IsPressureAlter();
        add(T::kPressureAlter, LoadText(alter ? T::kYes : T::kNo));
        if (alter) add(T::kPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(T::kRampTime, CString::Formatted(u"%d min (%d min)", ramp, maxRamp));
        if (comfort) add(T::kComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    }
    return rows;
}

}  // namespace modkit
