#pragma once
// One complete prescription of the Tern-platform bilevel devices (Maple, MapleST): the therapy
// mode, the CPAP, patient, IPAP and EPAP pressures, the backup rate and I:E ratio, the triggers
// and rise time, the settings form's pressure limits, the event detection, the circuit
// calibration, the hour meter and display text. Pressures in tenths of cmH2O.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/BilevelSettingsFields.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/tern/CTernBaseSettings.h"

namespace petrel {

// The setting groups of a mask that this record turns into text lines.
enum : DWORD {
    SETTINGS_GROUP_THERAPY = 0x80,
    SETTINGS_GROUP_HUMIDIFIER = 0x400,
    SETTINGS_GROUP_HUMIDIFIER_DISABLED = 0x800,
    SETTINGS_GROUP_PATIENT_CIRCUIT = 0x4000,
};

// Bits of the enable/disable flag word; the device's other bits are kept as it gives them.
enum : int {
    ENABLE_PRESSURE_ALTER = modkit::BilevelSettingsFields::kPressureAlterBit,
    ENABLE_BILEVEL = modkit::BilevelSettingsFields::kBilevelBit,
    ENABLE_TITRATION = modkit::BilevelSettingsFields::kTitrationBit,
};

enum : int {
    CALIB_H2O_TANK = 0x01,
    CALIB_TUBE_15MM = 0x02,
    CALIB_SPECIFIC = 0x04,
    CALIB_SPECIFIC_DEFINED = 0x08,
};

class CTernBilSettings : public CTernBaseSettings, public modkit::BilevelSettingsFields {
public:
    explicit CTernBilSettings(DeviceType code = SOMNIVALE_MAPLE);
    CTernBilSettings(const CTernBilSettings& other);
    ~CTernBilSettings() override = default;

    // Copies only from a bilevel record; any other leaves this one unchanged.
    void Assign(const CPPCSettings& other) override;
    DeviceType GetDeviceType() const override { return CTernBaseSettings::GetDeviceType(); }
    void InitMembers() override;
    // Appends the lines of the groups in `groups`; returns how many.
    int GetMainSettings(CStringArray& lines, DWORD groups) override;

    using CTernBaseSettings::operator=;
    using CTernBaseSettings::operator==;
    using CTernBaseSettings::operator!=;
    virtual CTernBilSettings& operator=(const CTernBilSettings& other);
    // Every field but the effective date and the display text.
    virtual bool operator==(const CTernBilSettings& other) const;
    virtual bool operator!=(const CTernBilSettings& other) const { return !(*this == other); }

    // The therapy fields only; false for a record of another class.
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernBilSettings(*this); }

    void Clear() { InitMembers(); }
    int ChangeDeviceType(DeviceType code);
    void SetLedButtonState(const BYTE& state);

    void GetCalibString(CString& text) const;

    void SetPressureAlter(bool on) { SetFlagBit(kPressureAlterBit, on); }
    bool IsPressureAlter() const { return FlagBit(kPressureAlterBit); }
    void SetBilevelMode(bool on) { SetFlagBit(kBilevelBit, on); }
    bool IsBilevelEnabled() const { return FlagBit(kBilevelBit); }
    void SetTitrationFlag(bool on) { SetFlagBit(kTitrationBit, on); }
    bool IsTitrationEnabled() const { return FlagBit(kTitrationBit); }

    void SetCalibH2OTank(bool on);
    bool IsCalibH2OTank() const { return (m_f.CalibrationFlag & CALIB_H2O_TANK) != 0; }
    void SetCalibTube15mm(bool on);
    bool IsCalibTube15mm() const { return (m_f.CalibrationFlag & CALIB_TUBE_15MM) != 0; }
    // The specific circuit and its defined bit together.
    void SetCalibSpecif(bool on);
    bool IsCalibSpecif() const { return (m_f.CalibrationFlag & CALIB_SPECIFIC) != 0; }
    bool IsCalibSpecifDefined() const { return (m_f.CalibrationFlag & CALIB_SPECIFIC_DEFINED) != 0; }

    void SetCalibrationFlag(const int& v) { m_f.CalibrationFlag = v; }
    const int& GetCalibrationFlag() const { return m_f.CalibrationFlag; }
    void SetMinCPAPPressure(const int& v) { m_f.MinCPAPPressure = v; }
    const int& GetMinCPAPPressure() const { return m_f.MinCPAPPressure; }

private:
    // The fields only this platform's records have.
    struct Fields {
        int CalibrationFlag = 0;
        int MinCPAPPressure = 40;
    };
    Fields m_f;
};

}  // namespace petrel
