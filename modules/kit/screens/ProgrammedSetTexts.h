#pragma once
// The three lines that show one programmed set (mode, ramp, pressures), the auto-CPAP devices'
// and the bilevel devices', each the same on both platforms. Pressures are shown in the set's own
// unit: raw tenths of cmH2O times the unit's factor. `Settings` gives the mode's fields, its
// pilot-mode text and its pressure unit.

#include "platform/core/CString.h"
#include "plover/model/DeviceType.h"

namespace modkit {

namespace set_texts {

enum : UINT {
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_LATENCY_TIME = 2359,
    IDS_RAMP_TIME = 2571,
    IDS_RAMP = 2572,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_MAX_PRESSURE = 2585,
    IDS_MIN_PRESSURE = 2586,
    IDS_PRESCRIBED_PRESSURE = 2574,
    IDS_PRESSURE_ALTER = 2340,
    IDS_YES = 2060,
    IDS_NO = 2341,
    IDS_IPAP = 2649,
    IDS_EPAP = 2650,
};

// Tenths of cmH2O in the record's own unit.
template <class Settings>
double InUnit(const Settings& s, int raw) {
    return static_cast<double>(static_cast<float>(raw) * s.GetPressureUnitCoeff());
}

}  // namespace set_texts

template <class Settings>
void ProgrammedSetTexts(const Settings& s, CString& mode, CString& ramp, CString& pressure) {
    using namespace set_texts;
    const CString unit = s.GetStringPressureUnit();
    const auto shown = [&s](int raw) { return InUnit(s, raw); };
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

// A bilevel set: CPAP with the prescribed pressure and the patient's alteration, or bilevel with
// the triggers, IPAP over EPAP and the rise time; the MapleST models add the backup rate and the
// I:E ratio.
template <class Settings>
void BilevelProgrammedSetTexts(const Settings& s, CString& mode, CString& ramp, CString& pressure) {
    using namespace set_texts;
    const CString unit = s.GetStringPressureUnit();
    const auto shown = [&s](int raw) { return InUnit(s, raw); };
    CString part;
    if (!s.IsBilevelEnabled()) {
        mode = LoadText(IDS_MODE) + u" : " + LoadText(IDS_CPAP);
        pressure = LoadText(IDS_PRESCRIBED_PRESSURE) + u" : ";
        part.Format(u" %2.1f%s", shown(s.GetConsPressure()), unit);
        pressure += part;
        // The alteration is shown as the patient's offset from the prescribed pressure, which is
        // what the patient may change it by (not the patient pressure itself).
        if (s.IsPressureAlter())
            part.Format(u" [%s : %s (%+2.1f%s)]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_YES),
                        shown(static_cast<int>(s.GetPatientPressure()) - s.GetConsPressure()), unit);
        else
            part.Format(u" [%s : %s]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_NO));
        pressure += part;
    } else {
        const bool withBackup = s.GetDeviceType() == SOMNIVALE_MAPLEST || s.GetDeviceType() == MORVANE_MAPLEST;
        CString pilot;
        s.GetPilotModeString(pilot);
        mode = LoadText(IDS_MODE) + u" " + pilot;
        if (withBackup)
            part.Format(u" [SI=%d][SE=%d] [Fr=%dbpm]", s.GetSensibiliteInspiBil(), s.GetSensibiliteExpiBil(),
                        s.GetBackUpFrequency() / 10);
        else
            part.Format(u" [SI=%d][SE=%d]", s.GetSensibiliteInspiBil(), s.GetSensibiliteExpiBil());
        mode += part;
        part.Format(u"=%2.1f", shown(s.GetIPAPSetting()));
        pressure = LoadText(IDS_IPAP) + part + unit + u" - ";
        part.Format(u"=%2.1f", shown(s.GetEPAPSetting()));
        pressure += LoadText(IDS_EPAP) + part + unit;
        if (withBackup) {
            CString ratio;
            Settings::GetIERatioString(s.GetIERatio(), ratio);
            part.Format(u" [rt=%d] [I/E= %s]", s.GetRiseTime(), ratio);
        } else {
            part.Format(u" [rt=%d]", s.GetRiseTime());
        }
        pressure += part;
    }
    ramp = LoadText(IDS_RAMP);
    part.Format(u"=%01dmin [max=%dmin] [", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
    ramp += part + LoadText(IDS_COMFORT_PRESSURE);
    part.Format(u" %2.1f%s]", shown(static_cast<int>(s.GetComfortPressure())), unit);
    ramp += part;
}

}  // namespace modkit
