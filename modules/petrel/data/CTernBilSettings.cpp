/*
 * Keeps one set of bilevel settings and renders it as readable lines. Its values sit in three
 * layers: the Tern base class, the shared bilevel fields in m_b and this class's own fields in
 * m_f. Initialising, assigning and the equality operator go through all three, so a new field has
 * to be covered in its layer. GetMainSettings reads them back to build the text for the requested
 * groups, with GetCalibString decoding the calibration bits.
 */
#include "modules/petrel/data/CTernBilSettings.h"

#include "modules/kit/data/IERatio.h"
#include "modules/kit/data/SettingsRecord.h"
#include "modules/kit/tern/data/SettingsRecord.h"

namespace petrel {

namespace {

// Identifiers passed to LoadText; they have to match the program's text resources.
enum : UINT {
    kTextYes = 2060,
    kTextOff = 2225,
    kTextMinutes = 2291,
    kTextPressureAlter = 2340,
    kTextNo = 2341,
    kTextHumidifier = 2461,
    kTextMode = 2495,
    kTextPrescribedPressure = 2497,
    kTextRampTime = 2571,
    kTextCPAP = 2575,
    kTextInspSens = 2631,
    kTextExpSens = 2633,
    kTextIPAP = 2649,
    kTextEPAP = 2650,
    kTextBackupFrequency = 2651,
    kTextRiseTime = 2654,
    kTextIERatio = 2655,
    kTextBpm = 2665,
    kTextComfortPressure = 2667,
    kTextPatientPressure = 2669,
    kTextDisablingHumidifier = 2716,
    kTextPatientCircuit = 2720,
    kTextSpecific = 2722,
    kTextConfigured = 2723,
    kTextNotConfigured = 2724,
};

CString Line(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

CString NumberLine(UINT label, int value) {
    CString line;
    line.Format(u"%s : %01d", LoadText(label), value);
    return line;
}

// The bit argument may be a mask of several bits: with flags 5 and mask 6, on gives 7 and off
// gives 1.
int SetBit(int flags, int bit, bool on) {
    return on ? flags | bit : flags & ~bit;
}

}  // namespace

// The qualified call runs this class's version, the only one a constructor could reach anyway,
// since a derived part does not exist yet.
CTernBilSettings::CTernBilSettings(DeviceType code) {
    SetDeviceType(code);
    CTernBilSettings::InitMembers();
}

// No InitMembers is needed, because the assignment fills all three layers.
CTernBilSettings::CTernBilSettings(const CTernBilSettings& other) : CTernBaseSettings() {
    *this = other;
}

// Replacing m_f as a whole gives each of its fields the default from its declaration, so a field
// added there needs no line here.
void CTernBilSettings::InitMembers() {
    CTernBaseSettings::InitMembers();
    InitBilevelFields();
    m_f = Fields{};
}

void CTernBilSettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

int CTernBilSettings::ChangeDeviceType(DeviceType code) {
    return modkit::ChangeDeviceType<CTernBaseSettings>(*this, code);
}

void CTernBilSettings::SetLedButtonState(const BYTE& state) {
    modkit::SetLedButtonState<CTernBaseSettings>(*this, state);
}

CTernBilSettings& CTernBilSettings::operator=(const CTernBilSettings& other) {
    if (this == &other) return *this;
    CTernBaseSettings::operator=(other);
    BilevelSettingsFields::operator=(other);
    m_f = other.m_f;
    return *this;
}

// Stricter than IsContentEqual: it also takes in the base class's comparison and the minimum CPAP
// pressure.
bool CTernBilSettings::operator==(const CTernBilSettings& other) const {
    return CTernBaseSettings::operator==(other) && SameBilevelFields(other) &&
           m_f.CalibrationFlag == other.m_f.CalibrationFlag && m_f.MinCPAPPressure == other.m_f.MinCPAPPressure;
}

// Compares just the fourteen therapy values, so two records can have equal content and still
// differ under operator==. A record of another class is never equal.
bool CTernBilSettings::IsContentEqual(const TimeStampedElement& other) const {
    const CTernBilSettings* o = modkit::AsRecordOf<CTernBilSettings>(other);
    if (!o) return false;
    const BilevelSettingsFields::Fields& a = m_b;
    const BilevelSettingsFields::Fields& b = o->m_b;
    return a.ConsPressure == b.ConsPressure && a.PatientPressure == b.PatientPressure &&
           GetComfortPressure() == o->GetComfortPressure() && GetRampTime() == o->GetRampTime() &&
           GetMaxRampTime() == o->GetMaxRampTime() && a.EnableDisableFlag == b.EnableDisableFlag &&
           m_f.CalibrationFlag == o->m_f.CalibrationFlag && a.IPAP == b.IPAP && a.EPAP == b.EPAP &&
           a.BackUpFrequency == b.BackUpFrequency && a.IERatio == b.IERatio &&
           a.SensibiliteInspiBil == b.SensibiliteInspiBil && a.SensibiliteExpiBil == b.SensibiliteExpiBil &&
           a.RiseTime == b.RiseTime;
}

void CTernBilSettings::SetCalibH2OTank(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_H2O_TANK, on);
}

void CTernBilSettings::SetCalibTube15mm(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_TUBE_15MM, on);
}

// Both bits move together, so this setter cannot produce a specific circuit that is not
// configured; that combination has to come in with the whole flag, such as one read from the
// device.
void CTernBilSettings::SetCalibSpecif(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_SPECIFIC | CALIB_SPECIFIC_DEFINED, on);
}

void CTernBilSettings::GetCalibString(CString& text) const {
    // A specific circuit wins over the tube and tank bits, which are then ignored.
    if (IsCalibSpecif()) {
        text =
            LoadText(kTextSpecific) + u" : " + LoadText(IsCalibSpecifDefined() ? kTextConfigured : kTextNotConfigured);
        return;
    }
    // The wider tube is what a clear 15 mm bit means, so a zero flag reads as Ø22mm; the 15 mm
    // tube with the tank reads as "Ø15mm + HH".
    text = IsCalibTube15mm() ? u"Ø15mm" : u"Ø22mm";
    if (IsCalibH2OTank()) text += u" + HH";
}

// Appends to the caller's lines without clearing them and returns how many were added. Groups is a
// bit mask, so several groups can be asked for in one call.
int CTernBilSettings::GetMainSettings(CStringArray& lines, DWORD groups) {
    const INT_PTR before = lines.GetSize();
    if (groups & SETTINGS_GROUP_THERAPY) {
        if (!IsBilevelEnabled()) {
            lines.Add(Line(kTextMode, LoadText(kTextCPAP)));
            lines.Add(Line(kTextPrescribedPressure, FormatPressure(m_b.ConsPressure)));
            lines.Add(Line(kTextPressureAlter, LoadText(IsPressureAlter() ? kTextYes : kTextNo)));
            // The patient's pressure is listed only when it may be altered, which makes four CPAP
            // lines instead of three before the ramp lines.
            if (IsPressureAlter()) lines.Add(Line(kTextPatientPressure, FormatPressure(m_b.PatientPressure)));
        } else {
            CString mode;
            GetPilotModeString(mode);
            lines.Add(Line(kTextMode, mode));
            lines.Add(Line(kTextEPAP, FormatPressure(m_b.EPAP)));
            lines.Add(Line(kTextIPAP, FormatPressure(m_b.IPAP)));
            // Backup frequency and I/E ratio are shown for this model alone, giving eight bilevel
            // lines instead of six before the ramp lines.
            if (GetDeviceType() == SOMNIVALE_MAPLEST) {
                CString backup;
                // The stored value is divided by ten as an integer, so 125 is shown as 12.
                backup.Format(u"%s : %01d %s", LoadText(kTextBackupFrequency), m_b.BackUpFrequency / 10,
                              LoadText(kTextBpm));
                lines.Add(backup);
                lines.Add(Line(kTextIERatio, modkit::IERatioText(m_b.IERatio)));
            }
            lines.Add(NumberLine(kTextRiseTime, m_b.RiseTime));
            lines.Add(NumberLine(kTextInspSens, m_b.SensibiliteInspiBil));
            lines.Add(NumberLine(kTextExpSens, m_b.SensibiliteExpiBil));
        }
        // Ramp lines follow in both modes.
        modkit::tern::AddRampLines(*this, lines, kTextRampTime);
    }
    modkit::tern::AddHumidifierLine(*this, lines, groups & SETTINGS_GROUP_HUMIDIFIER_DISABLED,
                                    groups & SETTINGS_GROUP_HUMIDIFIER);
    if (groups & SETTINGS_GROUP_PATIENT_CIRCUIT) {
        CString circuit;
        GetCalibString(circuit);
        lines.Add(Line(kTextPatientCircuit, circuit));
    }
    // Taking the difference in size also counts the lines the shared helpers added.
    return static_cast<int>(lines.GetSize() - before);
}

}  // namespace petrel
