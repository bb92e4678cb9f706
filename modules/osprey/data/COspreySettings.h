#pragma once
// One complete set of therapy settings of the Morvane-platform auto-CPAP models (Birch 2410, Cedar
// 2420): fixed and automatic pressures, the auto-mode flags and the advanced auto-algorithm
// parameters, with a few values read from the device. It serves as current, default, history,
// programmed-set and in-session settings. Pressures in tenths of cmH2O, times in minutes.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/morvane/CBaseSettings.h"

namespace osprey {

// The auto-mode flags in the order the system keeps them (the device exchanges apnoea and
// hypopnoea); 0 is fixed CPAP.
enum : int {
    MODE_APNEA = 0x04,
    MODE_SNORING = 0x08,
    MODE_HYPOPNEA = 0x10,
    MODE_FLOW_LIMITATION = 0x20,
    MODE_APNEA_CARDIAC = 0x80,
    MODE_MASK = 0xBC,
};

class COspreySettings : public CBaseSettings {
public:
    static constexpr int m_nOutClassVersion = 1;

    // A record without a device code is a Cedar's.
    explicit COspreySettings(DeviceType type = MORVANE_CEDAR);
    COspreySettings(const COspreySettings& other);
    ~COspreySettings() override = default;

    // Copies only from a record of this class; any other leaves this one unchanged.
    void Assign(const CPPCSettings& other) override;
    // An archive of a newer class version than 1 is refused (CArchiveException, badSchema).
    void Serialize(CArchive& ar) override;
    void InitMembers() override;
    // "(A) Pmin = … Pmax = …" in auto mode, "(C) P = …" in fixed mode; returns 0.
    int GetMainSettings(CString& text) override;

    using CBaseSettings::operator=;
    using CBaseSettings::operator==;
    using CBaseSettings::operator!=;
    // As stored: no masking, no setter side effects; the loaded version stays.
    virtual COspreySettings& operator=(const COspreySettings& other);
    // The base, then every field but LCD, the language words, ConfigDateTime and the loaded
    // version.
    virtual bool operator==(const COspreySettings& other) const;
    virtual bool operator!=(const COspreySettings& other) const { return !(*this == other); }

    // Every field back to the defaults of the new model. Returns 0.
    int ChangeDeviceType(DeviceType type);
    void Clear() { InitMembers(); }
    void SetLedButtonState(const BYTE& state);
    bool IsTitrationEnabled() const { return (m_EnableDisableFlag & kTitrationBit) != 0; }
    void SetTitrationFlag(bool enabled);
    // Appends "CPAP", or "A-PAP" with "+FL" when flow limitation is on.
    void GetPilotModeString(CString& text) const;

    CString GetClientNumber() const { return m_ClientNumber; }
    void SetClientNumber(const CString& value) { m_ClientNumber = value; }
    CString GetLCD() const { return m_LCD; }
    void SetLCD(const CString& value) { m_LCD = value; }
    const int& GetTimeCounterHour() const { return m_TimeCounterHour; }
    void SetTimeCounterHour(int value) { m_TimeCounterHour = value; }
    const int& GetTimeCounterMinute() const { return m_TimeCounterMinute; }
    void SetTimeCounterMinute(int value) { m_TimeCounterMinute = value; }
    const unsigned& GetPatientPressure() const { return m_PatientPressure; }
    void SetPatientPressure(unsigned value) { m_PatientPressure = value; }
    const int& IsPressureAlter() const { return m_PressureAlter; }
    // Leaves the option word alone.
    void SetPressureAlter(int value) { m_PressureAlter = value; }
    const int& GetConsPressure() const { return m_ConsPressure; }
    void SetConsPressure(int value) { m_ConsPressure = value; }
    const int& GetMaxPressure() const { return m_MaxPressure; }
    void SetMaxPressure(int value) { m_MaxPressure = value; }
    const int& GetMinPressure() const { return m_MinPressure; }
    void SetMinPressure(int value) { m_MinPressure = value; }
    const int& GetModeOsprey() const { return m_ModeOsprey; }
    // Only the bits of MODE_MASK are kept.
    void SetModeOsprey(int value) { m_ModeOsprey = value & MODE_MASK; }
    const int& GetOspreyMemory() const { return m_OspreyMemory; }
    void SetOspreyMemory(int value) { m_OspreyMemory = value & MODE_MASK; }
    const int& GetLimMiniPressure() const { return m_LimMiniPressure; }
    void SetLimMiniPressure(int value) { m_LimMiniPressure = value; }
    const int& GetLimMaxiPressure() const { return m_LimMaxiPressure; }
    void SetLimMaxiPressure(int value) { m_LimMaxiPressure = value; }
    const int& GetEnableDisableFlag() const { return m_EnableDisableFlag; }
    // Bit 0 of the word is also the pressure-alter switch.
    void SetEnableDisableFlag(int value);
    int GetIncrePause() const { return m_IncrePause; }
    void SetIncrePause(int value) { m_IncrePause = value; }
    int GetIncreRonfl() const { return m_IncreRonfl; }
    void SetIncreRonfl(int value) { m_IncreRonfl = value; }
    int GetTpsPause() const { return m_TpsPause; }
    void SetTpsPause(int value) { m_TpsPause = value; }
    int GetDecremConsigne() const { return m_DecremConsigne; }
    void SetDecremConsigne(int value) { m_DecremConsigne = value; }
    int GetTpsAttenteRonfl() const { return m_TpsAttenteRonfl; }
    void SetTpsAttenteRonfl(int value) { m_TpsAttenteRonfl = value; }
    int GetDeltaTpsDim() const { return m_DeltaTpsDim; }
    void SetDeltaTpsDim(int value) { m_DeltaTpsDim = value; }
    int GetDeltaTpsAug() const { return m_DeltaTpsAug; }
    void SetDeltaTpsAug(int value) { m_DeltaTpsAug = value; }
    int GetButeeInfPeriodeRonfl() const { return m_ButeeInfPeriodeRonfl; }
    void SetButeeInfPeriodeRonfl(int value) { m_ButeeInfPeriodeRonfl = value; }
    int GetButeeSupPeriodeRonfl() const { return m_ButeeSupPeriodeRonfl; }
    void SetButeeSupPeriodeRonfl(int value) { m_ButeeSupPeriodeRonfl = value; }
    int GetTempsMiniRonfHaut() const { return m_TempsMiniRonfHaut; }
    void SetTempsMiniRonfHaut(int value) { m_TempsMiniRonfHaut = value; }
    int GetIncremHypop() const { return m_IncremHypop; }
    void SetIncremHypop(int value) { m_IncremHypop = value; }
    int GetPourCentDimAmpl() const { return m_PourCentDimAmpl; }
    void SetPourCentDimAmpl(int value) { m_PourCentDimAmpl = value; }
    int GetTpsMiniHypop() const { return m_TpsMiniHypop; }
    void SetTpsMiniHypop(int value) { m_TpsMiniHypop = value; }
    const int& GetDureePressionHaute() const { return m_DureePressionHaute; }
    void SetDureePressionHaute(int value) { m_DureePressionHaute = value; }
    const int& GetTempsMaxRonflHaut() const { return m_TempsMaxRonflHaut; }
    void SetTempsMaxRonflHaut(int value) { m_TempsMaxRonflHaut = value; }
    const int& GetPressionHauteMaxi() const { return m_PressionHauteMaxi; }
    void SetPressionHauteMaxi(int value) { m_PressionHauteMaxi = value; }
    int GetNormalLimit() const { return m_NormalLimit; }
    void SetNormalLimit(int value) { m_NormalLimit = value; }
    int GetFlowLimit() const { return m_FlowLimit; }
    void SetFlowLimit(int value) { m_FlowLimit = value; }
    int GetExpertLimit() const { return m_ExpertLimit; }
    void SetExpertLimit(int value) { m_ExpertLimit = value; }
    int GetSurfaceLimit() const { return m_SurfaceLimit; }
    void SetSurfaceLimit(int value) { m_SurfaceLimit = value; }
    int GetPondFl() const { return m_PondFl; }
    void SetPondFl(int value) { m_PondFl = value; }
    int GetPondInt() const { return m_PondInt; }
    void SetPondInt(int value) { m_PondInt = value; }
    int GetPondNml() const { return m_PondNml; }
    void SetPondNml(int value) { m_PondNml = value; }
    int GetIncremFl() const { return m_IncremFl; }
    void SetIncremFl(int value) { m_IncremFl = value; }
    int GetDecremFl() const { return m_DecremFl; }
    void SetDecremFl(int value) { m_DecremFl = value; }
    int GetCoefficient_A_fuite() const { return m_Coefficient_A_fuite; }
    void SetCoefficient_A_fuite(int value) { m_Coefficient_A_fuite = value; }
    int GetCoefficient_B_fuite() const { return m_Coefficient_B_fuite; }
    void SetCoefficient_B_fuite(int value) { m_Coefficient_B_fuite = value; }
    int GetRunRefractoryPeriode() const { return m_RunRefractoryPeriode; }
    void SetRunRefractoryPeriode(int value) { m_RunRefractoryPeriode = value; }
    int GetCmdSurXiemeRun() const { return m_CmdSurXiemeRun; }
    void SetCmdSurXiemeRun(int value) { m_CmdSurXiemeRun = value; }
    int GetCmdSurNiemeCycleEnRun() const { return m_CmdSurNiemeCycleEnRun; }
    void SetCmdSurNiemeCycleEnRun(int value) { m_CmdSurNiemeCycleEnRun = value; }
    int GetNbreCycleMaxRunBas() const { return m_NbreCycleMaxRunBas; }
    void SetNbreCycleMaxRunBas(int value) { m_NbreCycleMaxRunBas = value; }
    int GetDeltaTmpEvent() const { return m_DeltaTmpEvent; }
    void SetDeltaTmpEvent(int value) { m_DeltaTmpEvent = value; }
    int GetMaskPressureLimit() const { return m_MaskPressureLimit; }
    void SetMaskPressureLimit(int value) { m_MaskPressureLimit = value; }
    int GetSensibiliteInspi() const { return m_SensibiliteInspi; }
    void SetSensibiliteInspi(int value) { m_SensibiliteInspi = value; }
    int GetSensibiliteExpi() const { return m_SensibiliteExpi; }
    void SetSensibiliteExpi(int value) { m_SensibiliteExpi = value; }
    int GetSeuilDetPauseCentrale() const { return m_SeuilDetPauseCentrale; }
    void SetSeuilDetPauseCentrale(int value) { m_SeuilDetPauseCentrale = value; }
    int GetPresMaxCmdPause() const { return m_PresMaxCmdPause; }
    void SetPresMaxCmdPause(int value) { m_PresMaxCmdPause = value; }
    int GetIncremRonflHyp() const { return m_IncremRonflHyp; }
    void SetIncremRonflHyp(int value) { m_IncremRonflHyp = value; }
    int GetDecremConsSlow() const { return m_DecremConsSlow; }
    void SetDecremConsSlow(int value) { m_DecremConsSlow = value; }
    int GetMaxCmdOnSnoring() const { return m_MaxCmdOnSnoring; }
    void SetMaxCmdOnSnoring(int value) { m_MaxCmdOnSnoring = value; }
    unsigned GetLanguageDefined() const { return m_LanguageDefined; }
    void SetLanguageDefined(unsigned value) { m_LanguageDefined = value; }
    unsigned GetLanguageSelected() const { return m_LanguageSelected; }
    void SetLanguageSelected(unsigned value) { m_LanguageSelected = value; }
    CMyOleDateTime GetConfigDateTime() const { return m_ConfigDateTime; }
    void SetConfigDateTime(const CMyOleDateTime& value) { m_ConfigDateTime = value; }
    int GetLoadedVersion() const { return m_nLoadedVersion; }

private:
    static constexpr int kTitrationBit = 0x80;

    CString m_ClientNumber;
    CString m_LCD;
    int m_TimeCounterHour = 0;
    int m_TimeCounterMinute = 0;
    unsigned m_PatientPressure = 80;
    int m_PressureAlter = 0;
    int m_ConsPressure = 80;
    int m_MaxPressure = 200;
    int m_MinPressure = 30;
    int m_ModeOsprey = MODE_MASK;
    int m_OspreyMemory = MODE_MASK;
    int m_LimMiniPressure = 30;
    int m_LimMaxiPressure = 200;
    int m_EnableDisableFlag = 0;
    int m_IncrePause = 20;
    int m_IncreRonfl = 10;
    int m_TpsPause = 10;
    int m_DecremConsigne = 10;
    int m_TpsAttenteRonfl = 20;
    int m_DeltaTpsDim = 10;
    int m_DeltaTpsAug = 15;
    int m_ButeeInfPeriodeRonfl = 10;
    int m_ButeeSupPeriodeRonfl = 120;
    int m_TempsMiniRonfHaut = 7;
    int m_IncremHypop = 10;
    int m_PourCentDimAmpl = 50;
    int m_TpsMiniHypop = 100;
    int m_DureePressionHaute = 0;
    int m_TempsMaxRonflHaut = 0;
    int m_PressionHauteMaxi = 0;
    int m_NormalLimit = 0;
    int m_FlowLimit = 0;
    int m_ExpertLimit = 0;
    int m_SurfaceLimit = 0;
    int m_PondFl = 0;
    int m_PondInt = 0;
    int m_PondNml = 0;
    int m_IncremFl = 0;
    int m_DecremFl = 0;
    int m_Coefficient_A_fuite = 25;
    int m_Coefficient_B_fuite = 50;
    int m_RunRefractoryPeriode = 0;
    int m_CmdSurXiemeRun = 0;
    int m_CmdSurNiemeCycleEnRun = 0;
    int m_NbreCycleMaxRunBas = 0;
    int m_DeltaTmpEvent = 0;
    int m_MaskPressureLimit = 0;
    int m_SensibiliteInspi = 0;
    int m_SensibiliteExpi = 0;
    int m_SeuilDetPauseCentrale = 0;
    int m_PresMaxCmdPause = 100;
    int m_IncremRonflHyp = 0;
    int m_DecremConsSlow = 0;
    int m_MaxCmdOnSnoring = 0;
    // Not set by the device's first replies; 0 until a reply or a card sets them, so that no
    // undefined word is sent or stored.
    unsigned m_LanguageDefined = 0;
    unsigned m_LanguageSelected = 0;
    CMyOleDateTime m_ConfigDateTime;
    int m_nLoadedVersion = -1;
};

}  // namespace osprey
