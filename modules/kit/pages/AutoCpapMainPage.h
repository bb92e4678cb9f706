#pragma once
// The settings group of the auto-CPAP devices' main pages (Gannet's and Osprey's, the same
// rules on either platform's settings record): the mode; in auto mode the minimum, maximum and
// apnoea-command pressures and the latency time, else the prescribed pressure and the ramp time;
// the comfort pressure. Pressures are tenths of cmH2O, shown times 0.98 in hPa. And the check
// before "Current Session": only a session being recorded is shown.

#include <vector>

#include "modules/kit/pages/MainPageFrame.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::autocpap {

template <class Settings>
std::vector<CString> MainSettingsLines(const Settings& settings) {
    const double f = settings.GetPressureUnit() == PRESSURE_UNIT_HPA ? 0.1 * 0.98 : 0.1;
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [f, &unit](double raw) { return PressureText(raw * f, unit); };
    std::vector<CString> lines;
    CString mode;
    settings.GetPilotModeString(mode);
    lines.push_back(LabelledLine(2495, mode));
    const bool automatic = settings.GetModeOsprey() != 0;
    if (automatic) {
        lines.push_back(LabelledLine(2525, pressure(settings.GetMinPressure())));
        lines.push_back(LabelledLine(2526, pressure(settings.GetMaxPressure())));
        lines.push_back(LabelledLine(2515, pressure(settings.GetPresMaxCmdPause())));
    } else {
        CString value;
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        lines.push_back(LabelledLine(2497, value));
    }
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    lines.push_back(LabelledLine(automatic ? 2359 : 2571, ramp));
    lines.push_back(LabelledLine(2667, pressure(settings.GetComfortPressure())));
    return lines;
}

// True when the device records a session to show: on line with its compliance recording started.
// Otherwise the user is told "The session recording has not started." (with "Please Wait..."
// while the recording is about to start) and nothing is shown: an idle device has no session.
template <class Settings>
bool CurrentSessionRecorded(const Settings& settings) {
    if (settings.IsOnline() != 1) {
        AfxMessageBox(LoadText(2785), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (settings.IsComplianceActivated() == 1) return true;
    AfxMessageBox(LoadText(2785) + u"\r\n" + LoadText(2589), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace modkit::autocpap
