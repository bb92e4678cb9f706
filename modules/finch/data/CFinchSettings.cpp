/*
 * Adds the pressure figures to the platform's settings record. Construction gives them defaults,
 * and the card parser or an archive load then overwrites them.
 */
#include "modules/finch/data/CFinchSettings.h"

#include "platform/core/CArchive.h"

namespace finch {

CFinchSettings::CFinchSettings() {
    CFinchSettings::InitMembers();
}

CFinchSettings::CFinchSettings(const CFinchSettings& other) : CBaseSettings() {
    *this = other;
    // Set again after the assignment, so a copy has this device's type even if the source's was
    // changed; plain assignment has no such step.
    SetDeviceType(MORVANE_ALDER);
}

void CFinchSettings::InitMembers() {
    CBaseSettings::InitMembers();
    SetDeviceType(MORVANE_ALDER);
    m_Pressure = 80;
    // Follows the line above: the patient pressure starts out equal to the pressure.
    m_PatientPressure = m_Pressure;
    m_PressureAlter = 0;
}

int CFinchSettings::GetMainSettings(CString& text) {
    text = u" P = " + FormatPressure(static_cast<double>(m_Pressure));
    return 0;
}

CFinchSettings& CFinchSettings::operator=(const CFinchSettings& other) {
    if (this == &other) return *this;
    CBaseSettings::operator=(other);
    m_Pressure = other.m_Pressure;
    m_PatientPressure = other.m_PatientPressure;
    m_PressureAlter = other.m_PressureAlter;
    return *this;
}

void CFinchSettings::Serialize(CArchive& ar) {
    CBaseSettings::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_Pressure) << static_cast<int>(m_PatientPressure) << m_PressureAlter;
        return;
    }
    // With another version nothing more is read and the three values stay as they were.
    if (m_nClassVersion != 1 && m_nClassVersion != 2) return;
    // The unsigned pressures are stored as int, so they are read through int variables to match
    // the written fields.
    int pressure = 0, patient = 0;
    ar >> pressure >> patient >> m_PressureAlter;
    m_Pressure = static_cast<unsigned>(pressure);
    m_PatientPressure = static_cast<unsigned>(patient);
}

}  // namespace finch
