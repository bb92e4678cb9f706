#pragma once
// The settings record shared by every Tern-platform device; each device module derives its own
// from it. Nothing of it is archived: the data object rebuilds its records from the raw image.
// Pressures are in the device's raw unit, tenths of cmH2O.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceEnums.h"
#include "plover/model/TimeStampedElement.h"
#include "plover/tern/TernEnums.h"

class CTernBaseSettings : public CPPCSettings, public TimeStampedElement {
public:
    CTernBaseSettings() { CTernBaseSettings::InitMembers(); }
    CTernBaseSettings(const CTernBaseSettings&) = default;
    // Every field, the dates included.
    CTernBaseSettings& operator=(const CTernBaseSettings&) = default;
    ~CTernBaseSettings() override = default;

    // The other must be a record of this family (std::bad_cast otherwise).
    void Assign(const CPPCSettings& other) override;
    void Serialize(CArchive&) override {}
    DeviceType GetDeviceType() const override { return m_DeviceType; }

    // Every field but the device type back to its value at construction (the reminder dates
    // 1 January 1996).
    virtual void InitMembers();
    // The device's main settings as text lines for the groups of the mask; the device modules
    // add them, the base none. Returns a status.
    virtual int GetMainSettings(CStringArray& lines, DWORD mask);
    // Compares the content: the date and night date are not compared.
    bool operator==(const CTernBaseSettings& other) const;
    bool operator!=(const CTernBaseSettings& other) const { return !(*this == other); }

    CMyOleDateTime GetDateTime() const override { return m_Date; }
    CMyOleDateTime GetNCDate() const override { return m_NCDate; }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return CMyOleDateTimeSpan(0.0); }
    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernBaseSettings(*this); }

    // GetMainSettings joined with "\r\n"; its status.
    int GetMainSettingsString(CString& text, DWORD mask);
    // The lines of what a card written with this mask carries; returns 0.
    int GetStrSettings(CStringArray& lines, DWORD mask);

    CString GetPatientReference() const { return m_PatientReference; }
    void SetPatientReference(const CString& reference) { m_PatientReference = reference; }
    CString GetSerialNumber() const { return m_SerialNumber; }
    void SetSerialNumber(const CString& serial) { m_SerialNumber = serial; }
    CMyOleDateTime GetDate() const { return m_Date; }
    // Also the night date of d.
    void SetDate(const CMyOleDateTime& d);
    void SetDeviceType(const DeviceType& type) { m_DeviceType = type; }

    CPAP_PRESSURE_UNIT GetPressureUnit() const { return m_PressureUnit; }
    void SetPressureUnit(CPAP_PRESSURE_UNIT unit) { m_PressureUnit = unit; }
    // Only unit 1 is hPa ("hPa", 0.098 per raw unit); every other value shows cmH2O (0.1).
    CString GetStringPressureUnit() const;
    void GetPressureUnitString(CString& text) const { text = GetStringPressureUnit(); }
    float GetPressureUnitCoeff() const;
    CString FormatPressure(double raw) const;

    CPAP_LANGUAGE GetLanguage() const { return m_Language; }
    void SetLanguage(CPAP_LANGUAGE language) { m_Language = language; }
    // The language's name; a code without one leaves the text as it was.
    void GetLanguageStr(CString& text) const;

    _Tern_CPAP_HH_ERROR GetHumidifierError() const { return m_HumidifierError; }
    void SetHumidificerError(_Tern_CPAP_HH_ERROR error) { m_HumidifierError = error; }
    // Low 4 bits: the level; high 4 bits: the humidifier state.
    BYTE GetHumidifierSetting() const { return m_HumidifierSetting; }
    void SetHumidifierSetting(BYTE setting) { m_HumidifierSetting = setting; }
    BYTE GetHumidifierLevel() const { return m_HumidifierSetting & 0x0F; }
    void SetHumidifierLevel(BYTE level);
    BYTE GetLCDContrast() const { return m_LCDContrast; }
    void SetLCDContrast(BYTE contrast) { m_LCDContrast = contrast; }
    BYTE GetLimMiniPressure() const { return m_LimMiniPressure; }
    BYTE GetLimMaxiPressure() const { return m_LimMaxiPressure; }
    DWORD GetComfortPressure() const { return m_ComfortPressure; }
    void SetComfortPressure(DWORD pressure) { m_ComfortPressure = pressure; }
    DWORD GetRampTime() const { return m_RampTime; }
    void SetRampTime(DWORD minutes) { m_RampTime = minutes; }
    DWORD GetMaxRampTime() const { return m_MaxRampTime; }
    void SetMaxRampTime(DWORD minutes) { m_MaxRampTime = minutes; }
    int IsOnline() const { return m_Online; }
    void SetOnline(int online) { m_Online = online; }
    int IsRampActivated() const { return m_RampActivated; }
    void SetRampActivated(int activated) { m_RampActivated = activated; }
    int IsComplianceActivated() const { return m_ComplianceActivated; }
    void SetComplianceActivated(int activated) { m_ComplianceActivated = activated; }
    DWORD GetSessionCount() const { return m_SessionCount; }
    void SetSessionCount(DWORD count) { m_SessionCount = count; }
    // In quarter hours.
    signed char GetTimeShift() const { return m_TimeShift; }
    void SetTimeShift(signed char shift) { m_TimeShift = shift; }
    int IsPermanentHH() const { return m_PermanentHH; }
    // Not 0 sets the humidifier state to 2 (the level kept); 0 leaves the setting byte alone.
    void SetPermanentHH(int permanent);
    int IsValidatedHH() const { return m_ValidatedHH; }
    // 1 sets the humidifier state to 3; any other value sets bit 0x10 only.
    void SetValidatedHH(int validated);

    DWORD GetReminderSetMask() const { return m_ReminderSetMask; }
    bool IsReminderMask() const { return m_ReminderMaskFlag; }
    void SetReminderMaskFlag(bool on) { m_ReminderMaskFlag = on; }
    bool IsReminderFilter() const { return m_ReminderFilterFlag; }
    void SetReminderFilterFlag(bool on) { m_ReminderFilterFlag = on; }
    bool IsReminderService() const { return m_ReminderServiceFlag; }
    void SetReminderServiceFlag(bool on) { m_ReminderServiceFlag = on; }
    bool IsReminderMemoryCard() const { return m_ReminderMemoryCardFlag; }
    void SetReminderMemoryCardFlag(bool on) { m_ReminderMemoryCardFlag = on; }
    DWORD GetReminderFilter() const { return m_ReminderFilter; }
    void SetReminderFilter(DWORD value) { m_ReminderFilter = value; }
    DWORD GetReminderMask() const { return m_ReminderMask; }
    void SetReminderMask(DWORD value) { m_ReminderMask = value; }
    DWORD GetReminderService() const { return m_ReminderService; }
    void SetReminderService(DWORD value) { m_ReminderService = value; }
    DWORD GetReminderMemoryCard() const { return m_ReminderMemoryCard; }
    void SetReminderMemoryCard(DWORD value) { m_ReminderMemoryCard = value; }
    CMyOleDateTime GetNextReminderFilter() const { return m_NextReminderFilter; }
    void SetNextReminderFilter(const CMyOleDateTime& d) { m_NextReminderFilter = d; }
    CMyOleDateTime GetNextReminderMask() const { return m_NextReminderMask; }
    void SetNextReminderMask(const CMyOleDateTime& d) { m_NextReminderMask = d; }
    CMyOleDateTime GetNextReminderService() const { return m_NextReminderService; }
    void SetNextReminderService(const CMyOleDateTime& d) { m_NextReminderService = d; }
    CMyOleDateTime GetNextReminderMemoryCard() const { return m_NextReminderMemoryCard; }
    void SetNextReminderMemoryCard(const CMyOleDateTime& d) { m_NextReminderMemoryCard = d; }

    int IsButtonFeedbackPressed() const { return m_ButtonFeedbackPressed; }
    void SetButtonFeedbackPressed(int pressed) { m_ButtonFeedbackPressed = pressed; }
    int IsButtonSettingsPressed() const { return m_ButtonSettingsPressed; }
    void SetButtonSettingsPressed(int pressed) { m_ButtonSettingsPressed = pressed; }
    int IsButtonRampPressed() const { return m_ButtonRampPressed; }
    void SetButtonRampPressed(int pressed) { m_ButtonRampPressed = pressed; }
    int IsButtonOnOffPressed() const { return m_ButtonOnOffPressed; }
    void SetButtonOnOffPressed(int pressed) { m_ButtonOnOffPressed = pressed; }
    int IsHumidifierPCB() const { return m_HumidifierPCB; }
    void SetHumidificerPCBDetected(int detected) { m_HumidifierPCB = detected; }
    bool IsReliableTimeStamp() const { return m_ReliableTimeStamp; }
    // Only InitMembers clears it again.
    void SetTimeStampReliable() { m_ReliableTimeStamp = true; }

protected:
    CString m_PatientReference;
    CString m_SerialNumber;
    CMyOleDateTime m_Date;
    CMyOleDateTime m_NCDate;
    DeviceType m_DeviceType = DEVICE_TYPE_NONE;
    CPAP_PRESSURE_UNIT m_PressureUnit = PRESSURE_UNIT_CMH2O;
    CPAP_LANGUAGE m_Language = CPAP_LANG_ENGLISH;
    _Tern_CPAP_HH_ERROR m_HumidifierError = TERN_HH_NONE;
    BYTE m_HumidifierSetting = 0x01;
    BYTE m_LCDContrast = 5;
    BYTE m_LimMiniPressure = 40;
    BYTE m_LimMaxiPressure = 200;
    DWORD m_ComfortPressure = 60;
    DWORD m_RampTime = 15;
    DWORD m_MaxRampTime = 45;
    int m_Online = 0;
    int m_RampActivated = 0;
    int m_ComplianceActivated = 0;
    DWORD m_SessionCount = 0;
    signed char m_TimeShift = 24;
    int m_PermanentHH = 1;
    int m_ValidatedHH = 0;
    DWORD m_ReminderSetMask = 0;
    bool m_ReminderMaskFlag = false;
    bool m_ReminderFilterFlag = false;
    bool m_ReminderServiceFlag = false;
    bool m_ReminderMemoryCardFlag = false;
    DWORD m_ReminderFilter = 0;
    DWORD m_ReminderMask = 0;
    DWORD m_ReminderService = 0;
    DWORD m_ReminderMemoryCard = 0;
    CMyOleDateTime m_NextReminderFilter;
    CMyOleDateTime m_NextReminderMask;
    CMyOleDateTime m_NextReminderService;
    CMyOleDateTime m_NextReminderMemoryCard;
    int m_ButtonFeedbackPressed = 0;
    int m_ButtonSettingsPressed = 0;
    int m_ButtonRampPressed = 0;
    int m_ButtonOnOffPressed = 0;
    int m_HumidifierPCB = 0;
    bool m_ReliableTimeStamp = false;
};
