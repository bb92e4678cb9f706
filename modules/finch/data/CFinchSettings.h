#pragma once
// The prescription of the Morvane-platform fixed-pressure device (2400): the platform's settings
// record plus the set pressure, the patient pressure and the pressure-alteration switch. Pressures
// in tenths of cmH2O (80 is 8.0 cmH2O).

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/morvane/CBaseSettings.h"

namespace finch {

class CFinchSettings : public CBaseSettings {
public:
    CFinchSettings();
    // Always of this device, whatever the source says.
    CFinchSettings(const CFinchSettings& other);
    ~CFinchSettings() override = default;

    // The base record, then the three own fields; a load reads them only after a base record of
    // version 1 or 2, and otherwise keeps the defaults.
    void Serialize(CArchive& ar) override;
    // The base defaults, then device 2400, set and patient pressure 80, no alteration.
    void InitMembers() override;
    // " P = " and the set pressure in the record's unit; 0.
    int GetMainSettings(CString& text) override;

    using CBaseSettings::operator=;
    CFinchSettings& operator=(const CFinchSettings& other);

    void SetPressure(unsigned pressure) { m_Pressure = pressure; }
    unsigned GetPressure() const { return m_Pressure; }
    void SetPatientPressure(unsigned pressure) { m_PatientPressure = pressure; }
    unsigned GetPatientPressure() const { return m_PatientPressure; }
    void SetPressureAlter(int alter) { m_PressureAlter = alter; }
    // The switch as it is held: 1 when the patient may alter the pressure.
    int IsPressureAlter() const { return m_PressureAlter; }

private:
    unsigned m_Pressure = 80;
    unsigned m_PatientPressure = 80;
    int m_PressureAlter = 0;
};

}  // namespace finch
