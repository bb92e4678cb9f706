/*
 * Keeps a prescription with its three pressure fields and turns it into text lines. InitMembers
 * sets the defaults, while operator= and IsContentEqual carry and compare the same fields, so a
 * new field has to be added to all three. GetMainSettings picks its lines by a mask of setting
 * groups.
 */
#include "modules/shrike/data/CTernStdSettings.h"

#include "modules/kit/data/SettingsRecord.h"

namespace shrike {

namespace {

enum : UINT {
    kTextYes = 2060,
    kTextOff = 2225,
    kTextMinutes = 2291,
    kTextPressureAlter = 2340,
    kTextNo = 2341,
    kTextHumidifier = 2461,
    kTextPrescribedPressure = 2497,
    kTextRampTime = 2571,
    kTextComfortPressure = 2667,
    kTextPatientPressure = 2669,
    kTextDisablingHumidifier = 2716,
};

CString Line(UINT label, const CString& value) {
    CString line;
    line.Format(u"%s : %s", LoadText(label), value);
    return line;
}

}  // namespace

CTernStdSettings::CTernStdSettings() {
    CTernStdSettings::InitMembers();
}

CTernStdSettings::CTernStdSettings(const CTernStdSettings& other) : CTernBaseSettings() {
    *this = other;
    // Set after the assignment, so that the type holds whatever the base operator= has copied.
    SetDeviceType(SOMNIVALE_ALDER);
}

void CTernStdSettings::InitMembers() {
    CTernBaseSettings::InitMembers();
    SetDeviceType(SOMNIVALE_ALDER);
    // 80 tenths are 8.0 cmH2O, the same defaults as the initialisers in the class.
    m_Pressure = 80;
    m_PatientPressure = 80;
    m_PressureAlter = 0;
}

void CTernStdSettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

CTernStdSettings& CTernStdSettings::operator=(const CTernStdSettings& other) {
    if (this == &other) return *this;
    CTernBaseSettings::operator=(other);
    m_Pressure = other.m_Pressure;
    m_PatientPressure = other.m_PatientPressure;
    m_PressureAlter = other.m_PressureAlter;
    return *this;
}

bool CTernStdSettings::IsContentEqual(const TimeStampedElement& other) const {
    const CTernStdSettings* o = modkit::AsRecordOf<CTernStdSettings>(other);
    if (!o) return false;
    return CTernBaseSettings::operator==(*o) && m_Pressure == o->m_Pressure &&
           m_PatientPressure == o->m_PatientPressure && m_PressureAlter == o->m_PressureAlter;
}

int CTernStdSettings::GetMainSettings(CStringArray& lines, DWORD groups) {
    // The list may already hold lines, so the result is the difference in size. The pressure group
    // alone gives four lines, or five with the patient pressure.
    const INT_PTR before = lines.GetSize();
    if (groups & SETTINGS_GROUP_PRESSURE) {
        lines.Add(Line(kTextPrescribedPressure, FormatPressure(m_Pressure)));
        lines.Add(LoadText(kTextPressureAlter) + u" : " + LoadText(m_PressureAlter == 1 ? kTextYes : kTextNo));
        // The patient pressure is listed only when the switch is exactly 1; any other value reads
        // as no above.
        if (m_PressureAlter == 1) lines.Add(Line(kTextPatientPressure, FormatPressure(m_PatientPressure)));
        const CString minutes = LoadText(kTextMinutes);
        CString ramp;
        ramp.Format(u"%s : %d %s (%d %s)", LoadText(kTextRampTime), static_cast<int>(GetRampTime()), minutes,
                    static_cast<int>(GetMaxRampTime()), minutes);
        lines.Add(ramp);
        lines.Add(Line(kTextComfortPressure, FormatPressure(GetComfortPressure())));
    }
    // Disabling wins over the level: a mask of 0xC00 gives the disabling line alone.
    if (groups & SETTINGS_GROUP_HUMIDIFIER_DISABLED) {
        lines.Add(LoadText(kTextDisablingHumidifier));
    } else if (groups & SETTINGS_GROUP_HUMIDIFIER) {
        CString level;
        // Level 0 is shown as the off text, not as a number.
        if (GetHumidifierLevel() > 0)
            level.Format(u"%d", static_cast<int>(GetHumidifierLevel()));
        else
            level = LoadText(kTextOff);
        lines.Add(LoadText(kTextHumidifier) + u" : " + level);
    }
    return static_cast<int>(lines.GetSize() - before);
}

}  // namespace shrike
