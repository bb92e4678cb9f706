#pragma once
// One complete configuration of the Tern-platform auto-CPAP device: pressures and therapy mode,
// the automatic pressure algorithm, circuit calibration and comfort options, the hour meter, the
// display text and the date of the configuration. Pressures in tenths of cmH2O.

#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AutoPressureFields.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/tern/CTernBaseSettings.h"

namespace gannet {

// The setting groups of a card's mask that this record turns into text lines.
enum : DWORD {
    SETTINGS_GROUP_PRESSURES = 0x80,
    SETTINGS_GROUP_HUMIDIFIER = 0x400,
    SETTINGS_GROUP_HUMIDIFIER_DISABLED = 0x800,
    SETTINGS_GROUP_PATIENT_CIRCUIT = 0x4000,
    SETTINGS_GROUP_COMFORT_CALIBRATION = 0x8000,
};

// Therapy mode bits in host order; 0 is CPAP, anything else the automatic mode.
enum : int {
    MODE_FL_RUN_COMMAND = 0x20,
    MODE_KEPT_BITS = 0xBC,
};

enum : int {
    ENABLE_PRESSURE_ALTER = 0x01,
    ENABLE_SLOW_DECREASE = 0x08,
    ENABLE_TITRATION = 0x80,
};

enum : int {
    CALIB_H2O_TANK = 0x01,
    CALIB_TUBE_15MM = 0x02,
    CALIB_SPECIFIC = 0x04,
    CALIB_SPECIFIC_DEFINED = 0x08,
    CALIB_CCPLUS_POSSIBLE = 0x10,
    CALIB_CCPLUS_ON = 0x20,
};

class CTernAutoSettings : public CTernBaseSettings, public modkit::AutoPressureFields {
public:
    // Arrays are built for the Cedar model.
    CTernAutoSettings() : CTernAutoSettings(SOMNIVALE_CEDAR) {}
    explicit CTernAutoSettings(DeviceType code);
    CTernAutoSettings(const CTernAutoSettings& other);
    ~CTernAutoSettings() override = default;

    // Copies only from a record of this class; any other leaves this one unchanged.
    void Assign(const CPPCSettings& other) override;
    DeviceType GetDeviceType() const override { return CTernBaseSettings::GetDeviceType(); }
    void InitMembers() override;
    // Appends the lines of the groups in `groups`; returns how many.
    int GetMainSettings(CStringArray& lines, DWORD groups) override;

    using CTernBaseSettings::operator=;
    using CTernBaseSettings::operator==;
    using CTernBaseSettings::operator!=;
    // Every field but LanguageDefined and LanguageSelected, which keep their values.
    virtual CTernAutoSettings& operator=(const CTernAutoSettings& other);
    // Every field but LCD, LanguageDefined, LanguageSelected and ConfigDateTime.
    virtual bool operator==(const CTernAutoSettings& other) const;
    virtual bool operator!=(const CTernAutoSettings& other) const { return !(*this == other); }

    // Twelve therapy fields only; false for a record of another class.
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernAutoSettings(*this); }

    void Clear() { InitMembers(); }
    int ChangeDeviceType(DeviceType code);

    // The device's bit order, with 0x04 and 0x10 exchanged, to the host's; bits it does not know
    // are dropped.
    static int AnalyzeModeOspreyFromDevice(int deviceMode);
    // From the device: mapped to host order; otherwise masked with 0xBC.
    void SetModeOsprey(const int& mode, bool fromDevice);
    void SetOspreyMemory(const int& mode, bool fromDevice);

    // Also PressureAlter from bit 0.
    void SetEnableDisableFlag(const int& flags);
    void SetTitrationFlag(bool on);
    bool IsTitrationEnabled() const { return (m_EnableDisableFlag & ENABLE_TITRATION) != 0; }
    void SetPressureAlter(int alter) { m_PressureAlter = alter; }
    int IsPressureAlter() const { return m_PressureAlter; }

    bool IsCalibH2OTank() const { return (m_CalibrationFlag & CALIB_H2O_TANK) != 0; }
    bool IsCalibTube15mm() const { return (m_CalibrationFlag & CALIB_TUBE_15MM) != 0; }
    bool IsCalibSpecif() const { return (m_CalibrationFlag & CALIB_SPECIFIC) != 0; }
    bool IsCalibSpecifDefined() const { return (m_CalibrationFlag & CALIB_SPECIFIC_DEFINED) != 0; }
    bool IsCCPlusPossible() const { return (m_CalibrationFlag & CALIB_CCPLUS_POSSIBLE) != 0; }
    bool IsCCPlusOn() const { return (m_CalibrationFlag & CALIB_CCPLUS_ON) != 0; }
    void SetCalibH2OTank(bool on);
    void SetCalibTube15mm(bool on);
    // The specific circuit and its configured bit together.
    void SetCalibSpecif(bool on);
    // CC+ is on only when it is possible.
    void SetCCPlusConfig(bool possible, bool on);
    void SetCalibrationFlag(const int& flags) { m_CalibrationFlag = flags; }
    int GetCalibrationFlag() const { return m_CalibrationFlag; }

    void SetLedButtonState(const BYTE& state);

    // Appends "A-PAP" (with "+FL" for the command on flow-limitation runs), or "CPAP".
    void GetPilotModeString(CString& text) const;
    void GetCalibString(CString& text) const;
    void GetCCPlusString(CString& text) const;

    const CString& GetClientNumber() const { return m_ClientNumber; }
    void SetClientNumber(CString number) { m_ClientNumber = std::move(number); }
    const CString& GetLCD() const { return m_LCD; }
    void SetLCD(CString text) { m_LCD = std::move(text); }
    const long& GetTimeCounterHour() const { return m_TimeCounterHour; }
    void SetTimeCounterHour(const long& hours) { m_TimeCounterHour = hours; }
    const int& GetTimeCounterMinute() const { return m_TimeCounterMinute; }
    void SetTimeCounterMinute(const int& minutes) { m_TimeCounterMinute = minutes; }
    unsigned GetPatientPressure() const { return m_PatientPressure; }
    void SetPatientPressure(const unsigned& pressure) { m_PatientPressure = pressure; }
    int GetPressureAlter() const { return m_PressureAlter; }
    const int& GetConsPressure() const { return m_ConsPressure; }
    void SetConsPressure(const int& pressure) { m_ConsPressure = pressure; }
    const int& GetMaxPressure() const { return m_MaxPressure; }
    void SetMaxPressure(const int& pressure) { m_MaxPressure = pressure; }
    const int& GetMinPressure() const { return m_MinPressure; }
    void SetMinPressure(const int& pressure) { m_MinPressure = pressure; }
    const int& GetModeOsprey() const { return m_ModeOsprey; }
    const int& GetOspreyMemory() const { return m_OspreyMemory; }
    // These two hide the base's fixed limits: the device reports its own.
    const int& GetLimMiniPressure() const { return m_LimMiniPressure; }
    void SetLimMiniPressure(const int& pressure) { m_LimMiniPressure = pressure; }
    const int& GetLimMaxiPressure() const { return m_LimMaxiPressure; }
    void SetLimMaxiPressure(const int& pressure) { m_LimMaxiPressure = pressure; }
    const int& GetEnableDisableFlag() const { return m_EnableDisableFlag; }

    unsigned GetLanguageDefined() const { return m_LanguageDefined; }
    void SetLanguageDefined(const unsigned& mask) { m_LanguageDefined = mask; }
    unsigned GetLanguageSelected() const { return m_LanguageSelected; }
    void SetLanguageSelected(const unsigned& language) { m_LanguageSelected = language; }
    const CMyOleDateTime& GetConfigDateTime() const { return m_ConfigDateTime; }
    void SetConfigDateTime(const CMyOleDateTime& date) { m_ConfigDateTime = date; }

private:
    CString m_ClientNumber;
    CString m_LCD;
    long m_TimeCounterHour = 0;
    int m_TimeCounterMinute = 0;
    unsigned m_PatientPressure = 80;
    int m_PressureAlter = 0;
    int m_ConsPressure = 80;
    int m_MaxPressure = 200;
    int m_MinPressure = 40;
    int m_ModeOsprey = 0;
    int m_OspreyMemory = 0;
    int m_LimMiniPressure = 40;
    int m_LimMaxiPressure = 200;
    int m_EnableDisableFlag = 0;
    int m_CalibrationFlag = CALIB_CCPLUS_POSSIBLE;
    // Read from the device's user settings; neither a reset nor a copy touches them, so they
    // start at 0 (no language offered) until the device has told them.
    unsigned m_LanguageDefined = 0;
    unsigned m_LanguageSelected = 0;
    CMyOleDateTime m_ConfigDateTime;
};

}  // namespace gannet
