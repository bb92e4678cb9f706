#pragma once
// The fields every settings record of a Morvane-platform device has (the Finch, Osprey and
// Bilevel modules derive their own records from it), their defaults and their archive layout.
// Pressures are in tenths of cmH2O; ramp times and reminder values as the device reports them.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceEnums.h"
#include "plover/model/DeviceType.h"
#include "plover/morvane/CDeviceHHError.h"

class CBaseSettings : public CPPCSettings {
public:
    static constexpr int m_nOutClassVersion = 1;
    // Humidifier setting bits that carry the permanent and validated flags in the archive.
    static constexpr BYTE kPermanentHHBit = 0x20;
    static constexpr BYTE kValidatedHHBit = 0x10;

    CBaseSettings();
    CBaseSettings(const CBaseSettings& other);
    ~CBaseSettings() override = default;

    // std::bad_cast when `other` is not a CBaseSettings.
    void Assign(const CPPCSettings& other) override;
    void Serialize(CArchive& ar) override;
    DeviceType GetDeviceType() const override { return m_DeviceType; }
    // Every field back to its default, except the class version read, the serial number, the
    // software version, the device type and the preset.
    virtual void InitMembers();
    // The device module's settings text; 0 here.
    virtual int GetMainSettings(CString& text);
    // Copies every field except the preset.
    virtual CBaseSettings& operator=(const CBaseSettings& other);
    // Every field but the date and the class version read.
    virtual bool operator==(const CBaseSettings& other) const;
    virtual bool operator!=(const CBaseSettings& other) const { return !(*this == other); }

    // The next load takes these two instead of reading them: a session reader of the older file
    // layout has already consumed them. The preset stays for that one load it is made for.
    void __DontSerializeClassVersionAndDeviceType(int classVersion, int deviceType);

    void SetDeviceType(DeviceType type) { m_DeviceType = type; }
    void SetPatientReference(const CString& s) { m_sPatientReference = s; }
    CString GetPatientReference() const { return m_sPatientReference; }
    void SetSerialNumber(const CString& s) { m_sSerialNumber = s; }
    CString GetSerialNumber() const { return m_sSerialNumber; }
    void SetSoftVersion(const CString& s) { m_sSoftVersion = s; }
    CString GetSoftVersion() const { return m_sSoftVersion; }
    // "VER:" + 2 characters + a series letter (S, C, A, B or T) + digits read as d6 d7 . d8 d9
    // d10 d11; negative when the text does not start with "VER:" (any case); 0 for a text
    // shorter than 8 characters or another series letter.
    double GetSoftVersionInDoubleFormat() const;
    void SetHourMeter(const CMyOleDateTimeSpan& s) { m_HourMeter = s; }
    CMyOleDateTimeSpan GetHourMeter() const { return m_HourMeter; }
    void SetDate(const CMyOleDateTime& d) { m_Date = d; }
    CMyOleDateTime GetDate() const { return m_Date; }

    void SetPressureUnit(CPAP_PRESSURE_UNIT unit) { m_PressureUnit = unit; }
    CPAP_PRESSURE_UNIT GetPressureUnit() const { return m_PressureUnit; }
    CString GetStringPressureUnit() const;
    void GetPressureUnitString(CString& text) const { text = GetStringPressureUnit(); }
    float GetPressureUnitCoeff() const;
    // "%.1f %s" of the value (tenths of cmH2O) in the record's unit.
    CString FormatPressure(double tenthsCmH2O) const;

    void SetLanguage(CPAP_LANGUAGE language) { m_Language = language; }
    CPAP_LANGUAGE GetLanguage() const { return m_Language; }
    // A language without a text leaves `text` as it was.
    void GetLanguageStr(CString& text) const;

    void SetHumidificerError(CPAP_HH_ERROR e) { m_HumidifierError = e; }
    CPAP_HH_ERROR GetHumidifierError() const { return m_HumidifierError; }
    void SetHumidifierSetting(BYTE b) { m_HumidifierSetting = b; }
    BYTE GetHumidifierSetting() const { return m_HumidifierSetting; }
    void SetLCDContrast(BYTE b) { m_LCDContrast = b; }
    BYTE GetLCDContrast() const { return m_LCDContrast; }
    BYTE GetLimMiniPressure() const { return m_LimMiniPressure; }
    BYTE GetLimMaxiPressure() const { return m_LimMaxiPressure; }
    void SetComfortPressure(unsigned int v) { m_ComfortPressure = v; }
    unsigned int GetComfortPressure() const { return m_ComfortPressure; }
    void SetRampTime(unsigned int v) { m_RampTime = v; }
    unsigned int GetRampTime() const { return m_RampTime; }
    void SetMaxRampTime(unsigned int v) { m_MaxRampTime = v; }
    unsigned int GetMaxRampTime() const { return m_MaxRampTime; }
    void SetOnline(int v) { m_Online = v; }
    int IsOnline() const { return m_Online; }
    void SetRampActivated(int v) { m_RampActivated = v; }
    int IsRampActivated() const { return m_RampActivated; }
    void SetComplianceActivated(int v) { m_ComplianceActivated = v; }
    int IsComplianceActivated() const { return m_ComplianceActivated; }
    void SetSessionCount(unsigned int v) { m_SessionCount = v; }
    unsigned int GetSessionCount() const { return m_SessionCount; }
    void SetTimeShift(BYTE b) { m_TimeShift = b; }
    BYTE GetTimeShift() const { return m_TimeShift; }
    void SetPermanentHH(int v) { m_PermanentHH = v; }
    int IsPermanentHH() const { return m_PermanentHH; }
    void SetValidatedHH(int v) { m_ValidatedHH = v; }
    int IsValidatedHH() const { return m_ValidatedHH; }

    unsigned int GetReminderSetMask() const { return m_ReminderSetMask; }
    void SetReminderMaskFlag(bool on) { m_bReminderMask = on; }
    bool IsReminderMask() const { return m_bReminderMask; }
    void SetReminderFilterFlag(bool on) { m_bReminderFilter = on; }
    bool IsReminderFilter() const { return m_bReminderFilter; }
    void SetReminderServiceFlag(bool on) { m_bReminderService = on; }
    bool IsReminderService() const { return m_bReminderService; }
    void SetReminderMemoryCardFlag(bool on) { m_bReminderMemoryCard = on; }
    bool IsReminderMemoryCard() const { return m_bReminderMemoryCard; }
    void SetReminderFilter(unsigned int v) { m_ReminderFilter = v; }
    unsigned int GetReminderFilter() const { return m_ReminderFilter; }
    void SetReminderMask(unsigned int v) { m_ReminderMask = v; }
    unsigned int GetReminderMask() const { return m_ReminderMask; }
    void SetReminderService(unsigned int v) { m_ReminderService = v; }
    unsigned int GetReminderService() const { return m_ReminderService; }
    void SetReminderMemoryCard(unsigned int v) { m_ReminderMemoryCard = v; }
    unsigned int GetReminderMemoryCard() const { return m_ReminderMemoryCard; }
    void SetNextReminderFilter(const CMyOleDateTime& d) { m_NextReminderFilter = d; }
    CMyOleDateTime GetNextReminderFilter() const { return m_NextReminderFilter; }
    void SetNextReminderMask(const CMyOleDateTime& d) { m_NextReminderMask = d; }
    CMyOleDateTime GetNextReminderMask() const { return m_NextReminderMask; }
    void SetNextReminderService(const CMyOleDateTime& d) { m_NextReminderService = d; }
    CMyOleDateTime GetNextReminderService() const { return m_NextReminderService; }
    void SetNextReminderMemoryCard(const CMyOleDateTime& d) { m_NextReminderMemoryCard = d; }
    CMyOleDateTime GetNextReminderMemoryCard() const { return m_NextReminderMemoryCard; }

    void SetButtonFeedbackPressed(int v) { m_ButtonFeedbackPressed = v; }
    int IsButtonFeedbackPressed() const { return m_ButtonFeedbackPressed; }
    void SetButtonSettingsPressed(int v) { m_ButtonSettingsPressed = v; }
    int IsButtonSettingsPressed() const { return m_ButtonSettingsPressed; }
    void SetButtonRampPressed(int v) { m_ButtonRampPressed = v; }
    int IsButtonRampPressed() const { return m_ButtonRampPressed; }
    void SetButtonOnOffPressed(int v) { m_ButtonOnOffPressed = v; }
    int IsButtonOnOffPressed() const { return m_ButtonOnOffPressed; }
    void SetHumidificerPCBDetected(int v) { m_HumidifierPCB = v; }
    int IsHumidifierPCB() const { return m_HumidifierPCB; }

protected:
    int m_nClassVersion = 0;  // as read by the last load; 0 when it was not one this class knows
    CString m_sPatientReference;
    CString m_sSerialNumber;
    CString m_sSoftVersion;
    CMyOleDateTimeSpan m_HourMeter;
    CMyOleDateTime m_Date;
    DeviceType m_DeviceType = DEVICE_TYPE_NONE;
    CPAP_PRESSURE_UNIT m_PressureUnit = PRESSURE_UNIT_CMH2O;
    CPAP_LANGUAGE m_Language = CPAP_LANG_ENGLISH;
    CPAP_HH_ERROR m_HumidifierError = HH_NO_ERROR;
    BYTE m_HumidifierSetting = 0;
    BYTE m_LCDContrast = 5;
    BYTE m_LimMiniPressure = 30;
    BYTE m_LimMaxiPressure = 200;
    unsigned int m_ComfortPressure = 60;
    unsigned int m_RampTime = 15;
    unsigned int m_MaxRampTime = 45;
    int m_Online = 0;
    int m_RampActivated = 0;
    int m_ComplianceActivated = 0;
    unsigned int m_SessionCount = 0;
    BYTE m_TimeShift = 24;
    int m_PermanentHH = 1;
    int m_ValidatedHH = 0;
    unsigned int m_ReminderSetMask = 0;
    bool m_bReminderMask = false;
    bool m_bReminderFilter = false;
    bool m_bReminderService = false;
    bool m_bReminderMemoryCard = false;
    unsigned int m_ReminderFilter = 0;
    unsigned int m_ReminderMask = 0;
    unsigned int m_ReminderService = 0;
    unsigned int m_ReminderMemoryCard = 0;
    CMyOleDateTime m_NextReminderFilter;
    CMyOleDateTime m_NextReminderMask;
    CMyOleDateTime m_NextReminderService;
    CMyOleDateTime m_NextReminderMemoryCard;
    int m_ButtonFeedbackPressed = 0;
    int m_ButtonSettingsPressed = 0;
    int m_ButtonRampPressed = 0;
    int m_ButtonOnOffPressed = 0;
    int m_HumidifierPCB = 0;
    int m_nPresetClassVersion = -1;  // -1: none
    int m_nPresetDeviceType = 0;
};
