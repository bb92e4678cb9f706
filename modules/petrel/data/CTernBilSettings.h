#pragma once
// One complete prescription of the Tern-platform bilevel devices (Maple, MapleST): the therapy
// mode, the CPAP, patient, IPAP and EPAP pressures, the backup rate and I:E ratio, the triggers
// and rise time, the settings form's pressure limits, the event detection, the circuit
// calibration, the hour meter and display text. Pressures in tenths of cmH2O.

#include <utility>

#include "common/base/CMyOleDateTime.h"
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
    ENABLE_PRESSURE_ALTER = 0x01,
    ENABLE_BILEVEL = 0x08,
    ENABLE_TITRATION = 0x80,
};

enum : int {
    CALIB_H2O_TANK = 0x01,
    CALIB_TUBE_15MM = 0x02,
    CALIB_SPECIFIC = 0x04,
    CALIB_SPECIFIC_DEFINED = 0x08,
};

class CTernBilSettings : public CTernBaseSettings {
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

    static void GetIERatioString(const int& code, CString& text);
    void GetCalibString(CString& text) const;
    void GetPilotModeString(CString& text) const;

    void SetPressureAlter(bool on);
    bool IsPressureAlter() const { return (m_f.EnableDisableFlag & ENABLE_PRESSURE_ALTER) != 0; }
    void SetBilevelMode(bool on);
    bool IsBilevelEnabled() const { return (m_f.EnableDisableFlag & ENABLE_BILEVEL) != 0; }
    void SetTitrationFlag(bool on);
    bool IsTitrationEnabled() const { return (m_f.EnableDisableFlag & ENABLE_TITRATION) != 0; }

    void SetCalibH2OTank(bool on);
    bool IsCalibH2OTank() const { return (m_f.CalibrationFlag & CALIB_H2O_TANK) != 0; }
    void SetCalibTube15mm(bool on);
    bool IsCalibTube15mm() const { return (m_f.CalibrationFlag & CALIB_TUBE_15MM) != 0; }
    // The specific circuit and its defined bit together.
    void SetCalibSpecif(bool on);
    bool IsCalibSpecif() const { return (m_f.CalibrationFlag & CALIB_SPECIFIC) != 0; }
    bool IsCalibSpecifDefined() const { return (m_f.CalibrationFlag & CALIB_SPECIFIC_DEFINED) != 0; }

    void SetConsPressure(const int& v) { m_f.ConsPressure = v; }
    const int& GetConsPressure() const { return m_f.ConsPressure; }
    void SetPatientPressure(unsigned v) { m_f.PatientPressure = v; }
    unsigned GetPatientPressure() const { return m_f.PatientPressure; }
    void SetEnableDisableFlag(const int& v) { m_f.EnableDisableFlag = v; }
    const int& GetEnableDisableFlag() const { return m_f.EnableDisableFlag; }
    void SetCalibrationFlag(const int& v) { m_f.CalibrationFlag = v; }
    const int& GetCalibrationFlag() const { return m_f.CalibrationFlag; }
    void SetHighPressureSetting(const int& v) { m_f.IPAP = v; }
    const int& GetIPAPSetting() const { return m_f.IPAP; }
    void SetLowPressureSetting(const int& v) { m_f.EPAP = v; }
    const int& GetEPAPSetting() const { return m_f.EPAP; }
    void SetBackUpFrequency(const int& v) { m_f.BackUpFrequency = v; }
    const int& GetBackUpFrequency() const { return m_f.BackUpFrequency; }
    void SetIERatio(const int& v) { m_f.IERatio = v; }
    const int& GetIERatio() const { return m_f.IERatio; }
    void SetSensibiliteInspiBil(const int& v) { m_f.SensibiliteInspiBil = v; }
    const int& GetSensibiliteInspiBil() const { return m_f.SensibiliteInspiBil; }
    void SetSensibiliteExpiBil(const int& v) { m_f.SensibiliteExpiBil = v; }
    const int& GetSensibiliteExpiBil() const { return m_f.SensibiliteExpiBil; }
    void SetRiseTime(const int& v) { m_f.RiseTime = v; }
    const int& GetRiseTime() const { return m_f.RiseTime; }
    void SetMinPressure(const int& v) { m_f.MinPressure = v; }
    const int& GetMinPressure() const { return m_f.MinPressure; }
    void SetMaxPressure(const int& v) { m_f.MaxPressure = v; }
    const int& GetMaxPressure() const { return m_f.MaxPressure; }
    void SetMinCPAPPressure(const int& v) { m_f.MinCPAPPressure = v; }
    const int& GetMinCPAPPressure() const { return m_f.MinCPAPPressure; }
    void SetMaxCPAPPressure(const int& v) { m_f.MaxCPAPPressure = v; }
    const int& GetMaxCPAPPressure() const { return m_f.MaxCPAPPressure; }
    void SetTimeCounterHour(const int& v) { m_f.TimeCounterHour = v; }
    const int& GetTimeCounterHour() const { return m_f.TimeCounterHour; }
    void SetTimeCounterMinute(const int& v) { m_f.TimeCounterMinute = v; }
    const int& GetTimeCounterMinute() const { return m_f.TimeCounterMinute; }
    void SetConfigDateTime(const CMyOleDateTime& d) { m_f.ConfigDateTime = d; }
    const CMyOleDateTime& GetConfigDateTime() const { return m_f.ConfigDateTime; }
    void SetLanguageDefined(const unsigned& v) { m_f.LanguageDefined = v; }
    unsigned GetLanguageDefined() const { return m_f.LanguageDefined; }
    void SetLanguageSelected(const unsigned& v) { m_f.LanguageSelected = v; }
    unsigned GetLanguageSelected() const { return m_f.LanguageSelected; }
    void SetClientNumber(CString number) { m_f.ClientNumber = std::move(number); }
    const CString& GetClientNumber() const { return m_f.ClientNumber; }
    void SetLCD(CString text) { m_f.LCD = std::move(text); }
    const CString& GetLCD() const { return m_f.LCD; }
    void SetNormalLimit(const int& v) { m_f.NormalLimit = v; }
    const int& GetNormalLimit() const { return m_f.NormalLimit; }
    void SetFlowLimit(const int& v) { m_f.FlowLimit = v; }
    const int& GetFlowLimit() const { return m_f.FlowLimit; }
    void SetExpertLimit(const int& v) { m_f.ExpertLimit = v; }
    const int& GetExpertLimit() const { return m_f.ExpertLimit; }
    void SetSurfaceLimit(const int& v) { m_f.SurfaceLimit = v; }
    const int& GetSurfaceLimit() const { return m_f.SurfaceLimit; }
    void SetTempsMiniRonflHaut(const int& v) { m_f.TempsMiniRonflHaut = v; }
    const int& GetTempsMiniRonflHaut() const { return m_f.TempsMiniRonflHaut; }
    void SetPourcentDimAmpHypop(const int& v) { m_f.PourcentDimAmpHypop = v; }
    const int& GetPourcentDimAmpHypop() const { return m_f.PourcentDimAmpHypop; }
    void SetTpsMiniHypop(const int& v) { m_f.TpsMiniHypop = v; }
    const int& GetTpsMiniHypop() const { return m_f.TpsMiniHypop; }
    void SetTpsPause(const int& v) { m_f.TpsPause = v; }
    const int& GetTpsPause() const { return m_f.TpsPause; }
    void SetPourcentDimAmpPause(const int& v) { m_f.PourcentDimAmpPause = v; }
    const int& GetPourcentDimAmpPause() const { return m_f.PourcentDimAmpPause; }
    void SetSeuilDetPauseCentrale(const int& v) { m_f.SeuilDetPauseCentrale = v; }
    const int& GetSeuilDetPauseCentrale() const { return m_f.SeuilDetPauseCentrale; }

private:
    // Every own field with its default; a new record is in bilevel mode.
    struct Fields {
        int ConsPressure = 80;
        unsigned PatientPressure = 80;
        int EnableDisableFlag = ENABLE_BILEVEL;
        int CalibrationFlag = 0;
        int IPAP = 150;
        int EPAP = 50;
        int BackUpFrequency = 100;
        int IERatio = 120;
        int SensibiliteInspiBil = 5;
        int SensibiliteExpiBil = 5;
        int RiseTime = 3;
        int MinPressure = 30;
        int MaxPressure = 250;
        int MinCPAPPressure = 40;
        int MaxCPAPPressure = 200;
        int TimeCounterHour = 0;
        int TimeCounterMinute = 0;
        CMyOleDateTime ConfigDateTime;
        unsigned LanguageDefined = 0;
        unsigned LanguageSelected = 0;
        CString ClientNumber;
        CString LCD;
        int NormalLimit = 76;
        int FlowLimit = 60;
        int ExpertLimit = 90;
        int SurfaceLimit = 40;
        int TempsMiniRonflHaut = 7;
        int PourcentDimAmpHypop = 40;
        int TpsMiniHypop = 100;
        int TpsPause = 10;
        int PourcentDimAmpPause = 80;
        int SeuilDetPauseCentrale = 20;
    };
    Fields m_f;
};

}  // namespace petrel
