/*
 * Builds the report rows of one settings record as pairs of caption and formatted text, and writes
 * respiratory rates in the reports' common form. The record's bilevel flag picks one of two row
 * sets, and the ramp rows close both.
 */
#include "modules/bilevel/analysis/LatestSettingsRows.h"

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/analysis/RespiratoryRateRows.h"
#include "platform/core/ResourceChain.h"

namespace bilevel {

std::vector<modkit::SettingsRow> LatestSettingsRows(const CBILSettings* latest, BackupRows rule) {
    // The null case has to return before the reference below is bound to the record.
    if (!latest) return {modkit::NoSettingsRow()};
    const CBILSettings& s = *latest;
    std::vector<modkit::SettingsRow> rows;
    const auto add = [&rows](UINT caption, const CString& text) { rows.push_back({LoadText(caption) + u" :", text}); };
    const auto number = [](int value) { return CString::Formatted(u"%01d", value); };
    const int ramp = static_cast<int>(s.GetRampTime());
    if (s.IsBilevelEnabled()) {
        CString mode;
        s.GetPilotModeString(mode);
        add(2495, mode);
        add(2650, s.FormatPressure(s.GetEPAPSetting()));
        add(2649, s.FormatPressure(s.GetIPAPSetting()));
        if (rule == BackupRows::Always || s.GetDeviceType() == MORVANE_MAPLEST) {
            // The integer division drops the last digit of the stored frequency: 125 is shown as
            // 12.
            add(2651, CString::Formatted(u"%01d %s", s.GetBackUpFrequency() / 10, LoadText(2665)));
            CString ratio;
            CBILSettings::GetIERatioString(s.GetIERatio(), ratio);
            add(2655, ratio);
        }
        add(2654, number(s.GetRiseTime()));
        // These two rows bypass add, which would end their captions with " :" instead of ": ".
        rows.push_back({LoadText(2631) + u": ", number(s.GetSensibiliteInspiBil())});
        rows.push_back({LoadText(2633) + u": ", number(s.GetSensibiliteExpiBil())});
    } else {
        add(2495, LoadText(2575));
        add(2497, s.FormatPressure(s.GetConsPressure()));
        add(2340, LoadText(s.IsPressureAlter() ? 2060 : 2341));
        if (s.IsPressureAlter()) add(2669, s.FormatPressure(s.GetPatientPressure()));
    }
    add(2571, CString::Formatted(u"%d min (%d min)", ramp, static_cast<int>(s.GetMaxRampTime())));
    if (ramp != 0) add(2667, s.FormatPressure(s.GetComfortPressure()));
    return rows;
}

CString RespiratoryRateText(double perMinute) {
    // The test is strict and made on the unrounded rate: 30 falls through and reads 30.0, while
    // 30.04 already reads >30.
    if (perMinute > modkit::kRateScaleTop) return CString(u">30") + LoadText(2665);
    return CString::Formatted(u"%.01f%s", perMinute, LoadText(2665));
}

}  // namespace bilevel
