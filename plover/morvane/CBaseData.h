#pragma once
// The data object of one download from a Morvane-platform device: settings records, valid and
// rejected sessions, the three log stacks and the error counters, the compliance figures, notes,
// the patient-information bytes and the raw memory image. The Finch, Osprey and Bilevel modules
// derive their data classes from it, parse into it and archive their sessions and settings after
// the base part written here.

#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/CPPCData.h"
#include "plover/morvane/CBaseSession.h"
#include "plover/morvane/CBaseSettings.h"
#include "plover/morvane/CDeviceError.h"
#include "plover/morvane/CDeviceHHError.h"
#include "plover/morvane/CDeviceInfo.h"

class CBaseData : public CPPCData {
public:
    // Version 2 added the notes, 3 the total sessions count, 4 the stacks and the raw data,
    // 5 the patient-information bytes; 6 and 7 changed only what the modules write after.
    static constexpr int m_nOutClassVersion = 7;
    // The device codes its log numbers in one byte: counters past that are not kept.
    static constexpr unsigned int kCounterCount = 256;
    // Records per log in the buffers that SetInfosErrorsFromBuffer and SetHHErrorsFromBuffer read.
    static constexpr int kLogRecordsPerStack = 5;

    CBaseData() = default;
    ~CBaseData() override;

    void GetInfosPat(CByteArray& infos) override { infos.Copy(m_InfosPat); }
    void SetRawData(const CByteArray& raw) override { m_RawData.Copy(raw); }
    int GetRawData(CByteArray& raw) override;
    CString GetSerialNumber() override { return m_sSerialNumber; }
    void SetSerialNumber(CString serial) override { m_sSerialNumber = serial; }
    DeviceType GetDeviceType() override { return m_DeviceType; }
    void SetDeviceType(DeviceType type) override { m_DeviceType = type; }
    CMyOleDateTime GetDownloadDateTime() override { return m_DownloadDate; }
    int GetSessionCount() override { return static_cast<int>(m_Sessions.size()); }
    int GetSettingsCount() override { return static_cast<int>(m_Settings.size()); }
    void SetComplianceDuration(const CMyOleDateTimeSpan& d) override { m_ComplianceDuration = d; }
    unsigned int GetTotalSessionsCount() override { return m_nTotalSessionsCount; }
    bool IsDataModified() override { return m_bModified; }
    // Versions newer than this class knows, and versions below 1, are refused with a
    // CArchiveException* (badSchema): they used to be read as the newest layout.
    void Serialize(CArchive& ar) override;
    int SortSessionFromDLD() override { return -1; }

    virtual void SerializeInfosStack(CArchive& ar);
    virtual void SerializeErrorsStack(CArchive& ar);
    virtual void SerializeHHErrorsStack(CArchive& ar);
    // Not part of Serialize: the modules call it from their own archive.
    virtual void SerializeErrorsCounter(CArchive& ar);
    virtual void CopyStacks(const CBaseData& other);
    virtual int AddInfoToStack(CDeviceInfo info);
    virtual int AddErrorToStack(CDeviceError error);
    virtual int AddHHErrorToStack(CDeviceHHError error);
    // 60 bytes: five information records, then five error records, 6 raw bytes each; appended
    // as they are, empty entries included. A shorter buffer throws CInvalidArgException* at the
    // first missing byte, after the records before it were appended.
    virtual bool SetInfosErrorsFromBuffer(CByteArray& buffer);
    // 30 bytes: five humidifier error records.
    virtual bool SetHHErrorsFromBuffer(CByteArray& buffer);
    // counter[number] = count, the array grown with zeros; a number of kCounterCount or more is
    // not a code the device can report and is ignored.
    virtual void SetDeviceErrorStackCounter(unsigned int number, unsigned int count);
    virtual void SetHHErrorStackCounter(unsigned int number, unsigned int count);
    // 0 for a number past the counters.
    virtual unsigned int GetDeviceErrorCounter(unsigned int number);
    virtual unsigned int GetHHErrorCounter(unsigned int number);
    virtual int GetInfosStack(CArray<CDeviceInfo>& out);
    virtual int GetErrorsStack(CArray<CDeviceError>& out);
    virtual int GetHHErrorsStack(CArray<CDeviceHHError>& out);

protected:
    // The copy takes every field, the stacks, counters and bytes, but no session or settings
    // record: filing those needs the module's AddSession and AddSettings, which a base
    // constructor cannot reach. A module's copy constructor calls CopySessions and CopySettings.
    CBaseData(const CBaseData& other);

    virtual void DestroySettings();
    virtual void DestroySessions();

public:
    // The module copies the session into its own class and files it: valid when its state is 1,
    // else rejected.
    virtual int AddSession(const CBaseSession& session) = 0;
    // The module copies the record into its own class and appends it.
    virtual int AddSettings(const CBaseSettings& settings) = 0;
    virtual int GetNotOKSessionCount() { return static_cast<int>(m_NotOKSessions.size()); }
    // Back to the state before parsing, keeping what identifies the download (download date,
    // serial number, notes, compliance figures) and the raw data, so that it can be parsed again.
    virtual void ClearParsedData();

    void SetInfosPat(CByteArray& infos) { m_InfosPat.Copy(infos); }
    void SetDateTimeDownload(const CMyOleDateTime& d) { m_DownloadDate = d; }
    CMyOleDateTimeSpan GetComplianceDuration() const { return m_ComplianceDuration; }
    void SetDateTime1stCompliance(const CMyOleDateTime& d) { m_DateTime1stCompliance = d; }
    CMyOleDateTime GetDateTime1stCompliance() const { return m_DateTime1stCompliance; }
    void SetHourMeterAt1stCompliance(const CMyOleDateTimeSpan& s) { m_HourMeterAt1stCompliance = s; }
    CMyOleDateTimeSpan GetHourMeterAt1stCompliance() const { return m_HourMeterAt1stCompliance; }
    void SetNotes(const CString& notes) { m_sNotes = notes; }
    CString GetNotes() const { return m_sNotes; }
    void SetTotalSessionsCount(const unsigned int& count) { m_nTotalSessionsCount = count; }
    // Empties the three stacks; the counters stay.
    void ClearInfoErrorStacks();
    CBaseData& operator=(const CBaseData& other);

protected:
    void CopySessions(const CBaseData& other);
    void CopySettings(const CBaseData& other);

    int m_nClassVersion = 0;  // as read by the last load
    CMyOleDateTime m_DownloadDate;
    DeviceType m_DeviceType = DEVICE_TYPE_NONE;
    CString m_sSerialNumber;
    bool m_bModified = false;
    std::vector<std::unique_ptr<CBaseSettings>> m_Settings;
    std::vector<std::unique_ptr<CBaseSession>> m_Sessions;       // state 1
    std::vector<std::unique_ptr<CBaseSession>> m_NotOKSessions;  // any other state
    CMyOleDateTimeSpan m_ComplianceDuration;
    CMyOleDateTime m_DateTime1stCompliance;
    CMyOleDateTimeSpan m_HourMeterAt1stCompliance;
    CString m_sNotes;
    unsigned int m_nTotalSessionsCount = 0;
    CByteArray m_InfosPat;
    CArray<CDeviceInfo> m_InfosStack;
    CArray<CDeviceError> m_ErrorsStack;
    CArray<CDeviceHHError> m_HHErrorsStack;
    CArray<unsigned int, unsigned int> m_DeviceErrorCounters;  // by CPAP_ERROR_NUMBER
    CArray<unsigned int, unsigned int> m_HHErrorCounters;      // by CPAP_HH_ERROR
    CByteArray m_RawData;

private:
    void CopyFields(const CBaseData& other);
};
