/*
 * Turns a settings record into label and value rows in display order. The mode word selects the
 * automatic or the fixed CPAP set, the caller's rule affects only the fixed set, and the comfort
 * pressure closes either set when there is a ramp. Labels stay string ids, while values are
 * finished text.
 */
#include "modules/osprey/data/SettingsSummary.h"

namespace osprey {

namespace {

enum : UINT {
    kTextMode = 2495,
    kTextMinPressure = 2586,
    kTextMaxPressure = 2585,
    kTextLatencyTime = 2359,
    kTextPressureDecrease = 2343,
    kTextSlow = 2347,
    kTextFast = 2346,
    kTextCommandOnFLRun = 2644,
    kTextEnabled = 2170,
    kTextDisabled = 2171,
    kTextMaxPressureOnApnea = 2515,
    kTextComfortPressure = 2667,
    kTextCPAP = 2575,
    kTextPrescribedPressure = 2497,
    kTextPressureAlter = 2340,
    kTextYes = 2060,
    kTextNo = 2341,
    kTextPatientPressure = 2669,
    kTextRampTime = 2571,
};

// Tested against the option word, not the mode word, where the same 0x08 is MODE_SNORING.
constexpr int kSlowDecreaseBit = 0x08;

// The setting comes first and its upper limit in brackets: 15 and 45 give "15 min (45 min)".
CString Minutes(unsigned time, unsigned maximum) {
    CString text;
    text.Format(u"%d min (%d min)", static_cast<int>(time), static_cast<int>(maximum));
    return text;
}

}  // namespace

std::vector<SummaryRow> SettingsSummaryRows(const COspreySettings& s, PatientPressureRow rule) {
    std::vector<SummaryRow> rows;
    const auto add = [&rows](UINT label, const CString& value) { rows.push_back({label, value}); };
    if (s.GetModeOsprey() != 0) {
        // Must start empty, because GetPilotModeString appends.
        CString mode;
        s.GetPilotModeString(mode);
        add(kTextMode, mode);
        add(kTextMinPressure, s.FormatPressure(s.GetMinPressure()));
        add(kTextMaxPressure, s.FormatPressure(s.GetMaxPressure()));
        add(kTextLatencyTime, Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextPressureDecrease, LoadText(s.GetEnableDisableFlag() & kSlowDecreaseBit ? kTextSlow : kTextFast));
        add(kTextCommandOnFLRun, LoadText(s.GetModeOsprey() & MODE_FLOW_LIMITATION ? kTextEnabled : kTextDisabled));
        add(kTextMaxPressureOnApnea, s.FormatPressure(s.GetPresMaxCmdPause()));
    } else {
        add(kTextMode, LoadText(kTextCPAP));
        add(kTextPrescribedPressure, s.FormatPressure(s.GetConsPressure()));
        const bool alter = s.IsPressureAlter() != 0;
        // This test and the one after the alteration row exclude each other, so the patient
        // pressure appears at most once; under WhenPressureAlter with the switch off it does not
        // appear.
        if (rule == PatientPressureRow::Always) add(kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(kTextPressureAlter, LoadText(alter ? kTextYes : kTextNo));
        if (rule == PatientPressureRow::WhenPressureAlter && alter)
            add(kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(kTextRampTime, Minutes(s.GetRampTime(), s.GetMaxRampTime()));
    }
    // A ramp time of 0 means no ramp, so the row is left out in both modes.
    if (s.GetRampTime() != 0) add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    return rows;
}

}  // namespace osprey
