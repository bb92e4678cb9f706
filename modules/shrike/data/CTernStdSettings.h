#pragma once
// One prescription of the Tern-platform fixed-pressure device (Alder): the platform's settings
// record plus the set pressure, the patient pressure and the pressure-alter switch. Pressures in
// tenths of cmH2O. The three own fields are not archived: the card image is parsed again on load.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/tern/CTernBaseSettings.h"

namespace shrike {

// The setting groups of a mask that this record turns into text lines.
enum : DWORD {
    SETTINGS_GROUP_PRESSURE = 0x80,
    SETTINGS_GROUP_HUMIDIFIER = 0x400,
    SETTINGS_GROUP_HUMIDIFIER_DISABLED = 0x800,
};

class CTernStdSettings : public CTernBaseSettings {
public:
    CTernStdSettings();
    CTernStdSettings(const CTernStdSettings& other);
    ~CTernStdSettings() override = default;

    // Copies only from a record of this class; any other leaves this one unchanged.
    void Assign(const CPPCSettings& other) override;
    void InitMembers() override;
    // Appends the lines of the groups in `groups`; returns how many.
    int GetMainSettings(CStringArray& lines, DWORD groups) override;

    using CTernBaseSettings::operator=;
    using CTernBaseSettings::operator==;
    using CTernBaseSettings::operator!=;
    CTernStdSettings& operator=(const CTernStdSettings& other);

    // The base content and the three pressure fields (a change of pressure alone is a new
    // prescription in the history); false for a record of another class.
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernStdSettings(*this); }

    void SetPressure(unsigned pressure) { m_Pressure = pressure; }
    unsigned GetPressure() const { return m_Pressure; }
    void SetPatientPressure(unsigned pressure) { m_PatientPressure = pressure; }
    unsigned GetPatientPressure() const { return m_PatientPressure; }
    void SetPressureAlter(int alter) { m_PressureAlter = alter; }
    int GetPressureAlter() const { return m_PressureAlter; }
    int IsPressureAlter() const { return m_PressureAlter; }

private:
    unsigned m_Pressure = 80;
    unsigned m_PatientPressure = 80;
    int m_PressureAlter = 0;
};

}  // namespace shrike
