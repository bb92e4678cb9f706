#pragma once
// One complete set of therapy settings of the Morvane-platform auto-CPAP models (Birch 2410, Cedar
// 2420): fixed and automatic pressures, the auto-mode flags and the advanced auto-algorithm
// parameters, with a few values read from the device. It serves as current, default, history,
// programmed-set and in-session settings. Pressures in tenths of cmH2O, times in minutes.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AutoPressureFields.h"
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

class COspreySettings : public CBaseSettings, public modkit::AutoPressureFields {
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
    // Not set by the device's first replies; 0 until a reply or a card sets them, so that no
    // undefined word is sent or stored.
    unsigned m_LanguageDefined = 0;
    unsigned m_LanguageSelected = 0;
    CMyOleDateTime m_ConfigDateTime;
    int m_nLoadedVersion = -1;
};

}  // namespace osprey
