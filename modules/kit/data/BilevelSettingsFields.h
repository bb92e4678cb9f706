#pragma once
// The prescription fields that the bilevel records of both platforms (Petrel's Maple and MapleST,
// the Bilevel module's Maple and MapleST) carry under the same names, defaults and accessors:
// the CPAP, patient, IPAP and EPAP pressures, the backup rate and I:E code, the triggers and rise
// time, the pressure limits, the hour meter, the configuration date, the languages, the
// inventory number and display text, and the ten event-detection thresholds. Each record keeps
// its own archive order, its own further fields and its own copy and equality around them.
// Pressures in tenths of cmH2O, the backup rate in tenths of breaths per minute.

#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"

namespace modkit {

class BilevelSettingsFields {
public:
    // Bits of the enable/disable flag word that have accessors; the device's other bits are kept
    // as it gives them.
    static constexpr int kPressureAlterBit = 0x01;
    static constexpr int kBilevelBit = 0x08;
    static constexpr int kTitrationBit = 0x80;

    // The text of an I:E code, "-/-.- (--%)" for a code outside the table.
    static void GetIERatioString(const int& code, CString& text);
    // "Bilevel" in bilevel mode, else "CPAP".
    void GetPilotModeString(CString& text) const;

    void SetConsPressure(const int& v) { m_b.ConsPressure = v; }
    const int& GetConsPressure() const { return m_b.ConsPressure; }
    void SetPatientPressure(unsigned v) { m_b.PatientPressure = v; }
    unsigned GetPatientPressure() const { return m_b.PatientPressure; }
    void SetEnableDisableFlag(const int& v) { m_b.EnableDisableFlag = v; }
    const int& GetEnableDisableFlag() const { return m_b.EnableDisableFlag; }
    void SetHighPressureSetting(const int& v) { m_b.IPAP = v; }
    const int& GetIPAPSetting() const { return m_b.IPAP; }
    void SetLowPressureSetting(const int& v) { m_b.EPAP = v; }
    const int& GetEPAPSetting() const { return m_b.EPAP; }
    void SetBackUpFrequency(const int& v) { m_b.BackUpFrequency = v; }
    const int& GetBackUpFrequency() const { return m_b.BackUpFrequency; }
    void SetIERatio(const int& v) { m_b.IERatio = v; }
    const int& GetIERatio() const { return m_b.IERatio; }
    void SetSensibiliteInspiBil(const int& v) { m_b.SensibiliteInspiBil = v; }
    const int& GetSensibiliteInspiBil() const { return m_b.SensibiliteInspiBil; }
    void SetSensibiliteExpiBil(const int& v) { m_b.SensibiliteExpiBil = v; }
    const int& GetSensibiliteExpiBil() const { return m_b.SensibiliteExpiBil; }
    void SetRiseTime(const int& v) { m_b.RiseTime = v; }
    const int& GetRiseTime() const { return m_b.RiseTime; }
    void SetMinPressure(const int& v) { m_b.MinPressure = v; }
    const int& GetMinPressure() const { return m_b.MinPressure; }
    void SetMaxPressure(const int& v) { m_b.MaxPressure = v; }
    const int& GetMaxPressure() const { return m_b.MaxPressure; }
    void SetMaxCPAPPressure(const int& v) { m_b.MaxCPAPPressure = v; }
    const int& GetMaxCPAPPressure() const { return m_b.MaxCPAPPressure; }
    void SetTimeCounterHour(const int& v) { m_b.TimeCounterHour = v; }
    const int& GetTimeCounterHour() const { return m_b.TimeCounterHour; }
    void SetTimeCounterMinute(const int& v) { m_b.TimeCounterMinute = v; }
    const int& GetTimeCounterMinute() const { return m_b.TimeCounterMinute; }
    void SetConfigDateTime(const CMyOleDateTime& d) { m_b.ConfigDateTime = d; }
    const CMyOleDateTime& GetConfigDateTime() const { return m_b.ConfigDateTime; }
    void SetLanguageDefined(unsigned v) { m_b.LanguageDefined = v; }
    unsigned GetLanguageDefined() const { return m_b.LanguageDefined; }
    void SetLanguageSelected(unsigned v) { m_b.LanguageSelected = v; }
    unsigned GetLanguageSelected() const { return m_b.LanguageSelected; }
    void SetClientNumber(CString number) { m_b.ClientNumber = std::move(number); }
    const CString& GetClientNumber() const { return m_b.ClientNumber; }
    void SetLCD(CString text) { m_b.LCD = std::move(text); }
    const CString& GetLCD() const { return m_b.LCD; }
    void SetNormalLimit(const int& v) { m_b.NormalLimit = v; }
    const int& GetNormalLimit() const { return m_b.NormalLimit; }
    void SetFlowLimit(const int& v) { m_b.FlowLimit = v; }
    const int& GetFlowLimit() const { return m_b.FlowLimit; }
    void SetExpertLimit(const int& v) { m_b.ExpertLimit = v; }
    const int& GetExpertLimit() const { return m_b.ExpertLimit; }
    void SetSurfaceLimit(const int& v) { m_b.SurfaceLimit = v; }
    const int& GetSurfaceLimit() const { return m_b.SurfaceLimit; }
    void SetTempsMiniRonflHaut(const int& v) { m_b.TempsMiniRonflHaut = v; }
    const int& GetTempsMiniRonflHaut() const { return m_b.TempsMiniRonflHaut; }
    void SetPourcentDimAmpHypop(const int& v) { m_b.PourcentDimAmpHypop = v; }
    const int& GetPourcentDimAmpHypop() const { return m_b.PourcentDimAmpHypop; }
    void SetTpsMiniHypop(const int& v) { m_b.TpsMiniHypop = v; }
    const int& GetTpsMiniHypop() const { return m_b.TpsMiniHypop; }
    void SetTpsPause(const int& v) { m_b.TpsPause = v; }
    const int& GetTpsPause() const { return m_b.TpsPause; }
    void SetPourcentDimAmpPause(const int& v) { m_b.PourcentDimAmpPause = v; }
    const int& GetPourcentDimAmpPause() const { return m_b.PourcentDimAmpPause; }
    void SetSeuilDetPauseCentrale(const int& v) { m_b.SeuilDetPauseCentrale = v; }
    const int& GetSeuilDetPauseCentrale() const { return m_b.SeuilDetPauseCentrale; }

protected:
    // The flag word's bits; a writer touches its own bit only. The records name them
    // (SetBilevelMode, IsBilevelEnabled ...) as their own members, which tables of member
    // pointers to the record can take.
    void SetFlagBit(int bit, bool on);
    bool FlagBit(int bit) const { return (m_b.EnableDisableFlag & bit) != 0; }
    // Every field back to its default; a new record is in bilevel mode.
    void InitBilevelFields() { m_b = Fields{}; }
    // Every field but the configuration date and the display text; the inventory number to the
    // letter, case included.
    bool SameBilevelFields(const BilevelSettingsFields& other) const;

    struct Fields {
        int ConsPressure = 80;
        unsigned PatientPressure = 80;
        int EnableDisableFlag = kBilevelBit;
        int IPAP = 150;
        int EPAP = 50;
        int BackUpFrequency = 100;
        int IERatio = 120;
        int SensibiliteInspiBil = 5;
        int SensibiliteExpiBil = 5;
        int RiseTime = 3;
        int MinPressure = 30;
        int MaxPressure = 250;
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
    Fields m_b;
};

}  // namespace modkit
