#pragma once
// The data object of the Tern platform: everything one download from a device or a memory card
// brought (or several downloads joined): the raw image exactly as read, and what is parsed from
// it: settings over time, valid and refused sessions, compliance figures, the three logs with
// their error counters and the device's identity. The Tern-platform modules derive their data
// classes from it; they parse the image with ParseSessions and the log loaders below.
//
// Only the identity, compliance figures, notes, raw image and patient block are archived; the
// records are rebuilt from the raw image after loading. The object owns every record it holds.

#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/CPPCData.h"
#include "plover/model/DateFilteredArray.h"
#include "plover/tern/CTernBaseSession.h"
#include "plover/tern/CTernBaseSettings.h"
#include "plover/tern/CTernDeviceError.h"
#include "plover/tern/CTernDeviceHHError.h"
#include "plover/tern/CTernDeviceInfo.h"

class CTernBaseData : public CPPCData {
public:
    static constexpr int m_nOutClassVersion = 0;
    // Stored serial numbers are cut to this length when loaded.
    static constexpr int kSerialNumberLength = 20;
    // Error codes are one byte: counters past that are not kept.
    static constexpr unsigned int kCounterCount = 256;
    // At most this many settings records are time-stamped and kept.
    static constexpr int kMaxStampedSettings = 10;
    // Bytes of the log buffers read by SetInfosErrorsFromBuffer and SetHHErrorsFromBuffer.
    static constexpr int kInfosErrorsBufferSize = 60;
    static constexpr int kHHErrorsBufferSize = 30;

    CTernBaseData();
    CTernBaseData(const CTernBaseData& other);
    CTernBaseData& operator=(const CTernBaseData& other);
    ~CTernBaseData() override;

    void GetInfosPat(CByteArray& infos) override { infos.Copy(m_InfosPat); }
    void SetInfosPat(const CByteArray& infos) { m_InfosPat.Copy(infos); }
    // Nothing is parsed.
    void SetRawData(const CByteArray& raw) override { m_RawData.Copy(raw); }
    int GetRawData(CByteArray& raw) override;
    const CByteArray& RawData() const { return m_RawData; }
    CString GetSerialNumber() override { return m_SerialNumber; }
    void SetSerialNumber(CString serial) override { m_SerialNumber = serial; }
    DeviceType GetDeviceType() override { return m_DeviceType; }
    void SetDeviceType(DeviceType type) override { m_DeviceType = type; }
    CMyOleDateTime GetDownloadDateTime() override { return m_DownloadDate; }
    void SetDateTimeDownload(const CMyOleDateTime& d) { m_DownloadDate = d; }
    // Counts within the current date window.
    int GetSessionCount() override { return m_Sessions.GetCount(); }
    int GetSettingsCount() override { return m_Settings.GetCount(); }
    void SetComplianceDuration(const CMyOleDateTimeSpan& d) override { m_ComplianceDuration = d; }
    CMyOleDateTimeSpan GetComplianceDuration() const { return m_ComplianceDuration; }
    unsigned int GetTotalSessionsCount() override { return m_TotalSessionsCount; }
    void SetTotalSessionsCount(const unsigned int& count) { m_TotalSessionsCount = count; }
    // Null outside the window.
    CPPCSession* GetSession(int index) override { return GetTernSession(index); }
    CTernBaseSession* GetTernSession(int index);
    CTernBaseSession* GetSession(const CMyOleDateTime& date);
    CTernBaseSettings* GetSettings(int index);
    // The record found by the date search of the settings list, nearest before the date when
    // `nearestBefore`.
    CTernBaseSettings* GetSettings(const CMyOleDateTime& date, bool nearestBefore);
    CTernBaseSession* GetNotOKSession(int index);
    virtual int GetNotOKSessionCount() { return static_cast<int>(m_InvalidSessions.size()); }

    void Serialize(CArchive& ar) override;
    // Each module parses its image.
    int SortSessionFromDLD() override { return -1; }
    bool IsFiltrable() override { return true; }
    bool IsConcatenable() override { return true; }
    // Joins a newer download of the same device (type and serial number); 0, or -1 with
    // nothing changed.
    int ConcatenateWith(CPPCData* other, int unused1, int unused2) override;
    // Sessions by night date; settings from the one in force when the window opens.
    void SetFilterBounds(CMyOleDateTime& from, CMyOleDateTime& to) override;
    bool GetFilterBounds(CMyOleDateTime& from, CMyOleDateTime& to) const { return m_Sessions.GetFilter(from, to); }

    CMyOleDateTime GetDateTime1stCompliance() const { return m_DateTime1stCompliance; }
    void SetDateTime1stCompliance(const CMyOleDateTime& d) { m_DateTime1stCompliance = d; }
    CMyOleDateTimeSpan GetHourMeterAt1stCompliance() const { return m_HourMeterAt1stCompliance; }
    void SetHourMeterAt1stCompliance(const CMyOleDateTimeSpan& s) { m_HourMeterAt1stCompliance = s; }
    CString GetNotes() const { return m_Notes; }
    void SetNotes(const CString& notes) { m_Notes = notes; }
    CString GetSoftwareVersion() const { return m_SoftwareVersion; }
    void SetSoftwareVersion(const CString& version) { m_SoftwareVersion = version; }
    CMyOleDateTimeSpan GetHourMeter() const { return m_HourMeter; }
    void SetHourMeter(const CMyOleDateTimeSpan& s) { m_HourMeter = s; }
    int GetVersionRead() const { return m_VersionRead; }
    virtual bool IsSerializeVersionDeprecated() { return m_VersionRead != 0; }
    // "VER: S012345" reads 1.2345; 0 for a text that is no version, negative without "VER:".
    double GetSoftVersionInDoubleFormat() const;

    // Adding records. Without copy the object takes the record over and deletes it when it is
    // refused; with copy it keeps a copy and the caller keeps the record. The results are the
    // list's: an index, -1 refused, -2 kept with overlapped neighbours moved aside, -3 duplicate.
    virtual int AddSettings(CTernBaseSettings* settings, bool copy);
    // A session not in state 1, or refused by the list, is kept with the refused ones.
    virtual int AddSession(CTernBaseSession* session, bool copy);
    // Drops a session equal (start and content) to one already refused; always -1.
    virtual int AddInvalidSession(CTernBaseSession* session, bool copy);
    virtual int AddInfoToStack(CTernDeviceInfo* entry, bool copy);
    virtual int AddErrorToStack(CTernDeviceError* entry, bool copy);
    virtual int AddHHErrorToStack(CTernDeviceHHError* entry, bool copy);
    // Taken over; newest first, the order of the dates GetSettingsDatesArray gives.
    void AddTempSettings(CTernBaseSettings* settings);
    virtual void RemoveAllTempSettings();
    int GetTempSettingsCount() const { return static_cast<int>(m_TempSettings.size()); }

    int GetInfosStackCount() const { return m_InfosStack.GetCount(); }
    int GetErrorsStackCount() const { return m_ErrorsStack.GetCount(); }
    int GetHHErrorsStackCount() const { return m_HHErrorsStack.GetCount(); }
    // Null outside the stack.
    const CTernDeviceInfo* GetInfoAt(int index) const;
    const CTernDeviceError* GetErrorAt(int index) const;
    const CTernDeviceHHError* GetHHErrorAt(int index) const;

    // counter[index] = value, the list grown with zeros; an index past the codes is ignored.
    virtual void SetDeviceErrorStackCounter(unsigned int index, unsigned int value);
    virtual void SetHHErrorStackCounter(unsigned int index, unsigned int value);
    // 0 past the list.
    virtual unsigned int GetDeviceErrorCounter(unsigned int index) const;
    virtual unsigned int GetHHErrorCounter(unsigned int index) const;

    void ClearInfoErrorStacks();
    virtual void DestroySettings();
    virtual void DestroySessions();
    virtual void CopyStacks(const CTernBaseData& other);
    void CopySessions(const CTernBaseData& other);
    void CopySettings(const CTernBaseData& other);
    // Back to before parsing; the raw image, download date, device type, serial number, notes
    // and compliance figures stay.
    virtual void ClearParsedData();

    const DateFilteredArray<CTernBaseSession>& GetSessions() const { return m_Sessions; }
    const DateFilteredArray<CTernBaseSettings>& GetSettingsArray() const { return m_Settings; }
    // When sessions were refused as overlapping, the warning box says how many and why.
    void DisplaySessionOverlapProblem() const;

    // Parsing services for the modules.
    //
    // Walks the session ring of the raw image from the newest session back (the arguments: the
    // word address of the image's memory part, the ring's start, its size in words, the newest
    // session's address, the write position, the session header's size in words and the byte
    // offset of the memory part in the image). -1 for a newest address outside the ring, or a
    // ring that does not lie in the image; 0 otherwise, whatever stopped the walk.
    int ParseSessions(DWORD baseAddress, DWORD ringStart, DWORD ringWords, DWORD newestAddress, DWORD writePosition,
                      DWORD headerWords, DWORD imageOffset);
    // A new session of the module's class made from one record's bytes (the header, then the
    // data; markers taken out), adopted by the caller; `address` becomes the previous session's.
    // The base has no session class and gives null.
    virtual CTernBaseSession* CreateAndParseSession(unsigned int index, const CByteArray& bytes,
                                                    unsigned int headerWords, DWORD& address);
    // Up to 5 entries of six 16-bit words (the low byte used: number, then day, month, year,
    // hour and minute in BCD) from `offset` of `image` (or of the raw image); a number of 0
    // ends the log, so does the image's end. Returns the entries read into `output` in their
    // 6-byte form.
    int ExtractStackDataFromRaw(unsigned int offset, BYTE output[30], const CByteArray* image = nullptr) const;
    void LoadDeviceInfosStack(unsigned int offset, const CByteArray* image = nullptr);
    void LoadDeviceErrorsStack(unsigned int offset, const CByteArray* image = nullptr);
    void LoadDeviceHHErrorsStack(unsigned int offset, const CByteArray* image = nullptr);
    // Five information entries then five device errors, 6 raw bytes each (empty slots, with no
    // valid date, are dropped). False for a buffer short of 60 bytes, after the whole entries.
    virtual bool SetInfosErrorsFromBuffer(const CByteArray& buffer);
    // Five humidifier errors.
    virtual bool SetHHErrorsFromBuffer(const CByteArray& buffer);

    // The dates the temporary settings were set, newest first, and whether the oldest of them
    // is only a guess; the modules give them, the base none.
    virtual void GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& lastIsGuess);
    // Dates the temporary settings (the newest gets the first date, at most 10 are kept) and
    // files them as the settings history.
    virtual void TimeStampAndRegisterSettings();

protected:
    int m_VersionRead = 0;
    CMyOleDateTime m_DownloadDate;
    DeviceType m_DeviceType = DEVICE_TYPE_NONE;
    CString m_SerialNumber;
    DateFilteredArray<CTernBaseSettings> m_Settings;
    DateFilteredArray<CTernBaseSession> m_Sessions;
    std::vector<std::unique_ptr<CTernBaseSession>> m_InvalidSessions;
    CMyOleDateTimeSpan m_ComplianceDuration;
    CMyOleDateTime m_DateTime1stCompliance;
    CMyOleDateTimeSpan m_HourMeterAt1stCompliance;
    CString m_Notes;
    unsigned int m_TotalSessionsCount = 0;
    CString m_SoftwareVersion;
    CMyOleDateTimeSpan m_HourMeter;
    CByteArray m_InfosPat;
    DateFilteredArray<CTernDeviceInfo> m_InfosStack;
    DateFilteredArray<CTernDeviceError> m_ErrorsStack;
    DateFilteredArray<CTernDeviceHHError> m_HHErrorsStack;
    CArray<unsigned int, unsigned int> m_DeviceErrorCounters;
    CArray<unsigned int, unsigned int> m_HHErrorCounters;
    CByteArray m_RawData;
    std::vector<std::unique_ptr<CTernBaseSettings>> m_TempSettings;

private:
    template <class Entry>
    void LoadStack(unsigned int offset, const CByteArray* image, int (CTernBaseData::*add)(Entry*, bool));
};
