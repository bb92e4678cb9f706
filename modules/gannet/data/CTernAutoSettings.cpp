/*
 * Holds the settings of the auto-CPAP device, converts its mode bits to the host's layout and
 * turns the result into lines of text. InitMembers sets the defaults, the setters keep related
 * flag bits consistent, and GetMainSettings builds the display from the fields and the smaller
 * string methods. m_ModeOsprey steers that display: zero means fixed-pressure CPAP, anything else
 * the automatic mode. Copying and comparing list the fields by hand, so a new field has to be
 * added to each list where it matters.
 */
#include "modules/gannet/data/CTernAutoSettings.h"

#include "modules/kit/data/SettingsRecord.h"
#include "modules/kit/tern/data/SettingsRecord.h"

namespace gannet {

namespace {

// Identifiers of the texts that LoadText and LoadString fetch; the numbers must match the text
// table.
enum : UINT {
    kTextYes = 2060,
    kTextEnabled = 2170,
    kTextDisabled = 2171,
    kTextOff = 2225,
    kTextMinutes = 2291,
    kTextPressureAlter = 2340,
    kTextNo = 2341,
    kTextPressureDecrease = 2343,
    kTextFast = 2346,
    kTextSlow = 2347,
    kTextLatencyTime = 2359,
    kTextHumidifier = 2461,
    kTextMode = 2495,
    kTextPrescribedPressure = 2497,
    kTextFL = 2510,
    kTextMaxPressureCmdApnea = 2515,
    kTextAPAP = 2570,
    kTextRampTime = 2571,
    kTextCPAP = 2575,
    kTextMaxPressure = 2585,
    kTextMinPressure = 2586,
    kTextCommandOnFLRun = 2644,
    kTextComfortPressure = 2667,
    kTextPatientPressure = 2669,
    kTextDisablingHumidifier = 2716,
    kTextBlocked = 2718,
    kTextPatientCircuit = 2720,
    kTextComfortCalibration = 2721,
    kTextSpecific = 2722,
    kTextConfigured = 2723,
    kTextNotConfigured = 2724,
};

CString Line(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

// Also accepts several bits at once, which are then set or cleared together.
int SetBit(int flags, int bit, bool on) {
    return on ? flags | bit : flags & ~bit;
}

}  // namespace

// The device type has to be set first, because InitMembers derives the default mode from it. The
// qualified call names this class's own version, the one a constructor would reach in any case.
CTernAutoSettings::CTernAutoSettings(DeviceType code) {
    SetDeviceType(code);
    CTernAutoSettings::InitMembers();
}

// Leaves the copying to operator=, so that the list of fields exists only once.
CTernAutoSettings::CTernAutoSettings(const CTernAutoSettings& other) : CTernBaseSettings() {
    *this = other;
}

void CTernAutoSettings::InitMembers() {
    // Runs first so that the values set below are the ones that stand.
    CTernBaseSettings::InitMembers();
    m_ComfortPressure = 60;
    m_MaxRampTime = 45;
    m_RampTime = 15;

    m_ClientNumber.Empty();
    m_LCD.Empty();
    m_TimeCounterHour = 0;
    m_TimeCounterMinute = 0;
    // Pressures are in tenths of cmH2O: 80 is 8 cmH2O, and the range 40 to 200 is 4 to 20 cmH2O.
    m_PatientPressure = 80;
    m_PressureAlter = 0;
    m_ConsPressure = 80;
    m_MaxPressure = 200;
    m_MinPressure = 40;
    // The Cedar model starts in automatic mode with all kept bits set; any other type starts at 0,
    // which is shown as CPAP.
    m_ModeOsprey = GetDeviceType() == SOMNIVALE_CEDAR ? MODE_KEPT_BITS : 0;
    m_OspreyMemory = m_ModeOsprey;
    m_LimMiniPressure = 40;
    m_LimMaxiPressure = 200;
    m_EnableDisableFlag = 0;
    InitAutoPressureFields();
    m_CalibrationFlag = CALIB_CCPLUS_POSSIBLE;
    m_ConfigDateTime = CMyOleDateTime();
}

void CTernAutoSettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

int CTernAutoSettings::ChangeDeviceType(DeviceType code) {
    return modkit::ChangeDeviceType<CTernBaseSettings>(*this, code);
}

// The copy constructor depends on this list too: a field left out here would be missing from every
// copy.
CTernAutoSettings& CTernAutoSettings::operator=(const CTernAutoSettings& o) {
    if (this == &o) return *this;
    CTernBaseSettings::operator=(o);
    m_ClientNumber = o.m_ClientNumber;
    m_LCD = o.m_LCD;
    m_TimeCounterHour = o.m_TimeCounterHour;
    m_TimeCounterMinute = o.m_TimeCounterMinute;
    m_PatientPressure = o.m_PatientPressure;
    m_PressureAlter = o.m_PressureAlter;
    m_ConsPressure = o.m_ConsPressure;
    m_MaxPressure = o.m_MaxPressure;
    m_MinPressure = o.m_MinPressure;
    m_ModeOsprey = o.m_ModeOsprey;
    m_OspreyMemory = o.m_OspreyMemory;
    m_LimMiniPressure = o.m_LimMiniPressure;
    m_LimMaxiPressure = o.m_LimMaxiPressure;
    m_EnableDisableFlag = o.m_EnableDisableFlag;
    // These fields come from a separate base class, which the CTernBaseSettings assignment above
    // does not cover.
    AutoPressureFields::operator=(o);
    m_CalibrationFlag = o.m_CalibrationFlag;
    m_ConfigDateTime = o.m_ConfigDateTime;
    return *this;
}

// m_LCD and m_ConfigDateTime are copied by assignment but not compared here, so a difference in
// those two alone does not show in this list.
bool CTernAutoSettings::operator==(const CTernAutoSettings& o) const {
    return CTernBaseSettings::operator==(o) && m_ClientNumber == o.m_ClientNumber &&
           m_TimeCounterHour == o.m_TimeCounterHour && m_TimeCounterMinute == o.m_TimeCounterMinute &&
           m_PatientPressure == o.m_PatientPressure && m_PressureAlter == o.m_PressureAlter &&
           m_ConsPressure == o.m_ConsPressure && m_MaxPressure == o.m_MaxPressure && m_MinPressure == o.m_MinPressure &&
           m_ModeOsprey == o.m_ModeOsprey && m_OspreyMemory == o.m_OspreyMemory &&
           m_LimMiniPressure == o.m_LimMiniPressure && m_LimMaxiPressure == o.m_LimMaxiPressure &&
           m_EnableDisableFlag == o.m_EnableDisableFlag && m_CalibrationFlag == o.m_CalibrationFlag &&
           SameAutoPressureFields(o);
}

// Compares just the twelve values that a session header supplies, leaving out such things as the
// client number and the time counters. A record of another class is never equal.
bool CTernAutoSettings::IsContentEqual(const TimeStampedElement& other) const {
    const CTernAutoSettings* o = modkit::AsRecordOf<CTernAutoSettings>(other);
    if (!o) return false;
    return m_ConsPressure == o->m_ConsPressure && m_PatientPressure == o->m_PatientPressure &&
           m_ComfortPressure == o->m_ComfortPressure && m_RampTime == o->m_RampTime &&
           m_MaxRampTime == o->m_MaxRampTime && m_EnableDisableFlag == o->m_EnableDisableFlag &&
           m_MaxPressure == o->m_MaxPressure && m_MinPressure == o->m_MinPressure && m_ModeOsprey == o->m_ModeOsprey &&
           m_OspreyMemory == o->m_OspreyMemory && m_PresMaxCmdPause == o->m_PresMaxCmdPause &&
           m_CalibrationFlag == o->m_CalibrationFlag;
}

// Moves the device's mode bits to their host places: 0x10 and 0x04 change places, 0x08, 0x20 and
// 0x80 stay, and the rest are dropped. Device value 0x18 becomes 0x08 | 0x04 = 0x0C. Applying it
// twice undoes the swap, so a value must be converted exactly once.
int CTernAutoSettings::AnalyzeModeOspreyFromDevice(int deviceMode) {
    int host = 0;
    if (deviceMode & 0x08) host |= 0x08;
    if (deviceMode & 0x10) host |= 0x04;
    if (deviceMode & 0x04) host |= 0x10;
    if (deviceMode & 0x20) host |= 0x20;
    if (deviceMode & 0x80) host |= 0x80;
    return host;
}

// Pass true only for a byte still in the device's layout; a value already in host layout is just
// masked to the kept bits.
void CTernAutoSettings::SetModeOsprey(const int& mode, bool fromDevice) {
    m_ModeOsprey = fromDevice ? AnalyzeModeOspreyFromDevice(mode) : mode & MODE_KEPT_BITS;
}

void CTernAutoSettings::SetOspreyMemory(const int& mode, bool fromDevice) {
    m_OspreyMemory = fromDevice ? AnalyzeModeOspreyFromDevice(mode) : mode & MODE_KEPT_BITS;
}

void CTernAutoSettings::SetEnableDisableFlag(const int& flags) {
    m_EnableDisableFlag = flags;
    // Keeps a separate copy of this one bit, which GetMainSettings reads, so both have to change
    // together.
    m_PressureAlter = flags & ENABLE_PRESSURE_ALTER;
}

void CTernAutoSettings::SetTitrationFlag(bool on) {
    m_EnableDisableFlag = SetBit(m_EnableDisableFlag, ENABLE_TITRATION, on);
}

void CTernAutoSettings::SetCalibH2OTank(bool on) {
    m_CalibrationFlag = SetBit(m_CalibrationFlag, CALIB_H2O_TANK, on);
}

void CTernAutoSettings::SetCalibTube15mm(bool on) {
    m_CalibrationFlag = SetBit(m_CalibrationFlag, CALIB_TUBE_15MM, on);
}

void CTernAutoSettings::SetCalibSpecif(bool on) {
    // Both bits move together: switching the specific calibration on also marks it as defined, and
    // switching it off clears both.
    m_CalibrationFlag = SetBit(m_CalibrationFlag, CALIB_SPECIFIC | CALIB_SPECIFIC_DEFINED, on);
}

void CTernAutoSettings::SetCCPlusConfig(bool possible, bool on) {
    m_CalibrationFlag = SetBit(m_CalibrationFlag, CALIB_CCPLUS_POSSIBLE, possible);
    // The function cannot be on while it is not possible: arguments false and true clear both
    // bits.
    m_CalibrationFlag = SetBit(m_CalibrationFlag, CALIB_CCPLUS_ON, possible && on);
}

void CTernAutoSettings::SetLedButtonState(const BYTE& state) {
    modkit::SetLedButtonState<CTernBaseSettings>(*this, state);
}

// Appends to the text instead of replacing it, so the caller passes an empty string to get the
// mode alone. Any nonzero mode reads as APAP, and the run-command bit adds the suffix.
void CTernAutoSettings::GetPilotModeString(CString& text) const {
    if (m_ModeOsprey == 0) {
        text += LoadText(kTextCPAP);
        return;
    }
    text += LoadText(kTextAPAP);
    if (m_ModeOsprey & MODE_FL_RUN_COMMAND) text += u"+" + LoadText(kTextFL);
}

void CTernAutoSettings::GetCalibString(CString& text) const {
    // A specific calibration takes precedence: the tube and tank bits are then not shown at all.
    if (IsCalibSpecif()) {
        text =
            LoadText(kTextSpecific) + u" : " + LoadText(IsCalibSpecifDefined() ? kTextConfigured : kTextNotConfigured);
        return;
    }
    text = IsCalibTube15mm() ? u"Ø15mm" : u"Ø22mm";
    if (IsCalibH2OTank()) text += u" + HH";
}

void CTernAutoSettings::GetCCPlusString(CString& text) const {
    // The on bit counts only when the function is possible; otherwise the text is the blocked one,
    // whatever that bit says.
    if (IsCCPlusPossible())
        text.LoadString(IsCCPlusOn() ? kTextEnabled : kTextDisabled);
    else
        text.LoadString(kTextBlocked);
}

// Appends the lines of the requested groups to whatever the array already holds, and returns how
// many were added, not the array's total size.
int CTernAutoSettings::GetMainSettings(CStringArray& lines, DWORD groups) {
    const INT_PTR before = lines.GetSize();
    if (groups & SETTINGS_GROUP_PRESSURES) {
        // The ramp lines are shared by both modes and differ in their label: ramp time for CPAP,
        // latency time for the automatic mode.
        UINT rampLabel = kTextRampTime;
        if (m_ModeOsprey != 0) {
            CString mode;
            GetPilotModeString(mode);
            lines.Add(Line(kTextMode, mode));
            lines.Add(Line(kTextMinPressure, FormatPressure(m_MinPressure)));
            lines.Add(Line(kTextMaxPressure, FormatPressure(m_MaxPressure)));
            lines.Add(Line(kTextPressureDecrease,
                           LoadText(m_EnableDisableFlag & ENABLE_SLOW_DECREASE ? kTextSlow : kTextFast)));
            lines.Add(
                Line(kTextCommandOnFLRun, LoadText(m_ModeOsprey & MODE_FL_RUN_COMMAND ? kTextEnabled : kTextDisabled)));
            lines.Add(Line(kTextMaxPressureCmdApnea, FormatPressure(m_PresMaxCmdPause)));
            rampLabel = kTextLatencyTime;
        } else {
            lines.Add(Line(kTextMode, LoadText(kTextCPAP)));
            lines.Add(Line(kTextPrescribedPressure, FormatPressure(m_ConsPressure)));
            lines.Add(Line(kTextPressureAlter, LoadText(m_PressureAlter == 1 ? kTextYes : kTextNo)));
            // The patient's own pressure is listed only when altering the pressure is allowed.
            if (m_PressureAlter == 1) lines.Add(Line(kTextPatientPressure, FormatPressure(m_PatientPressure)));
        }
        modkit::tern::AddRampLines(*this, lines, rampLabel);
    }
    // Called for every request; the two group bits are handed over as conditions instead of being
    // tested here.
    modkit::tern::AddHumidifierLine(*this, lines, groups & SETTINGS_GROUP_HUMIDIFIER_DISABLED,
                                    groups & SETTINGS_GROUP_HUMIDIFIER);
    if (groups & SETTINGS_GROUP_PATIENT_CIRCUIT) {
        CString circuit;
        GetCalibString(circuit);
        lines.Add(Line(kTextPatientCircuit, circuit));
    }
    if (groups & SETTINGS_GROUP_COMFORT_CALIBRATION) {
        CString ccPlus;
        GetCCPlusString(ccPlus);
        lines.Add(Line(kTextComfortCalibration, ccPlus));
    }
    // The size taken at the start is subtracted, so lines added by the helpers are counted as
    // well.
    return static_cast<int>(lines.GetSize() - before);
}

}  // namespace gannet
