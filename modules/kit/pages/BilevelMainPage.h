#pragma once
// The settings group of the bilevel devices' main pages (Petrel's and the Morvane bilevel
// module's, the same rules on either platform's settings record): the mode; in bilevel mode EPAP
// and IPAP on one line, on the MapleST the backup rate and the I:E ratio with the rise time, else
// the rise time alone, the two triggers on one line; in CPAP mode the prescribed and patient
// pressure; the comfort pressure and the ramp; in CPAP mode three lines of two spaces, so that
// the group is as tall as the MapleST's. Pressures are tenths of cmH2O, shown times 0.98 in hPa.

#include <vector>

#include "modules/kit/pages/MainPageFrame.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::bilevel {

// The labels that differ between the modules.
struct MainSettingsLabels {
    UINT pressureLevel;  // the CPAP pressure line
    UINT rampDuration;
};

template <class Settings>
std::vector<CString> MainSettingsLines(const Settings& settings, bool backupAndRatio,
                                       const MainSettingsLabels& labels) {
    const double f = settings.GetPressureUnit() == PRESSURE_UNIT_HPA ? 0.1 * 0.98 : 0.1;
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [f, &unit](double raw) { return PressureText(raw * f, unit); };
    const auto number = [](int v) {
        CString text;
        text.Format(u"%01d", v);
        return text;
    };
    std::vector<CString> lines;
    CString mode;
    settings.GetPilotModeString(mode);
    lines.push_back(LabelledLine(2495, mode));
    const bool bilevel = settings.IsBilevelEnabled();
    if (bilevel) {
        lines.push_back(LabelledLine(2650, pressure(settings.GetEPAPSetting()) + u"  ") +
                        LabelledLine(2649, pressure(settings.GetIPAPSetting())));
        const CString rise = number(settings.GetRiseTime());
        if (backupAndRatio) {
            CString rate;
            rate.Format(u"%01d %s  ", settings.GetBackUpFrequency() / 10, LoadText(2665));
            lines.push_back(LabelledLine(2651, rate));
            CString ratio;
            Settings::GetIERatioString(settings.GetIERatio(), ratio);
            lines.push_back(LabelledLine(2655, ratio) + u"  " + LabelledLine(2654, rise));
        } else {
            lines.push_back(LabelledLine(2654, rise));
        }
        lines.push_back(LabelledLine(2090, number(settings.GetSensibiliteInspiBil())) + u" " +
                        LabelledLine(2091, number(settings.GetSensibiliteExpiBil())));
    } else {
        CString value;
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        lines.push_back(LabelledLine(labels.pressureLevel, value));
    }
    lines.push_back(LabelledLine(2667, pressure(settings.GetComfortPressure())));
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    lines.push_back(LabelledLine(labels.rampDuration, ramp));
    if (!bilevel)
        for (int i = 0; i < 3; ++i) lines.push_back(u"  ");
    return lines;
}

}  // namespace modkit::bilevel
