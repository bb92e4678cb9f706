#pragma once
// The three lines that show one programmed set of the auto-CPAP devices (mode, ramp, pressures),
// the same on every platform. Pressures are shown in the set's own unit: raw tenths of cmH2O
// times the unit's factor. `Settings` gives the auto-CPAP fields, its pilot-mode text and its
// pressure unit.

#include "platform/core/CString.h"

namespace modkit {

template <class Settings>
void ProgrammedSetTexts(const Settings& s, CString& mode, CString& ramp, CString& pressure) {
    enum : UINT {
        IDS_MODE = 2495,
        IDS_CPAP = 2575,
        IDS_LATENCY_TIME = 2359,
        IDS_RAMP_TIME = 2571,
        IDS_COMFORT_PRESSURE = 2667,
        IDS_MAX_PRESSURE = 2585,
        IDS_MIN_PRESSURE = 2586,
        IDS_PRESCRIBED_PRESSURE = 2574,
        IDS_PRESSURE_ALTER = 2340,
        IDS_YES = 2060,
        IDS_NO = 2341,
    };
    const CString unit = s.GetStringPressureUnit();
    const auto shown = [&s](int raw) {
        return static_cast<double>(static_cast<float>(raw) * s.GetPressureUnitCoeff());
    };
    const bool autoMode = s.GetModeOsprey() != 0;
    CString part;

    mode = LoadText(IDS_MODE);
    if (autoMode) {
        CString pilot;
        s.GetPilotModeString(pilot);
        mode += u" : A-PAP " + pilot;
        part.Format(u" (%2.1f%s)", shown(s.GetPresMaxCmdPause()), unit);
        mode += part;
    } else {
        mode += u" : " + LoadText(IDS_CPAP);
    }

    ramp = LoadText(autoMode ? IDS_LATENCY_TIME : IDS_RAMP_TIME);
    part.Format(u":%dmin [max=%dmin] [", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
    ramp += part + LoadText(IDS_COMFORT_PRESSURE);
    part.Format(u":%2.1f%s]", shown(static_cast<int>(s.GetComfortPressure())), unit);
    ramp += part;

    if (autoMode) {
        pressure = LoadText(IDS_MAX_PRESSURE);
        part.Format(u"=%2.1f%s-", shown(s.GetMaxPressure()), unit);
        pressure += part + LoadText(IDS_MIN_PRESSURE);
        part.Format(u"=%2.1f%s", shown(s.GetMinPressure()), unit);
        pressure += part;
    } else {
        pressure = LoadText(IDS_PRESCRIBED_PRESSURE) + u" : ";
        part.Format(u" %2.1f%s", shown(s.GetConsPressure()), unit);
        pressure += part;
        if (s.IsPressureAlter())
            part.Format(u" [%s : %s (%+2.1f%s)]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_YES),
                        shown(static_cast<int>(s.GetPatientPressure())), unit);
        else
            part.Format(u" [%s : %s]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_NO));
        pressure += part;
    }
}

}  // namespace modkit
