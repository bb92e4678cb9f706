/*
 * Keeps the shared part of a device download: copies it, archives it and fills the log stacks from
 * raw bytes. File-local helpers serve the three stacks and the two counter arrays, so each kind
 * follows the same layout and limits. Sessions and settings go through the virtual AddSession and
 * AddSettings, since the derived module supplies their concrete classes. Reads in Serialize must
 * follow the order of its writes, because the module's own records come straight after. Parsed log
 * records are appended to those present, so ClearParsedData belongs before a second parse.
 */
#include "plover/morvane/CBaseData.h"

#include "platform/core/CArchive.h"

namespace {

// A count read from an archive: what follows must hold that many records.
int ReadRecordCount(CArchive& ar, ULONGLONG recordSize) {
    int count = 0;
    ar >> count;
    // Checked before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0) AfxThrowArchiveException(CArchiveException::genericException);
    ar.RequireBytes(static_cast<ULONGLONG>(count), recordSize);
    return count;
}

template <class Record>
void SerializeStack(CArchive& ar, CArray<Record>& stack) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(stack.GetSize());
        for (Record& r : stack) r.Serialize(ar);
        return;
    }
    const int count = ReadRecordCount(ar, Record::kStoredSize);
    // Emptied only once the count has passed, so a refused count leaves the old records in place.
    stack.RemoveAll();
    for (int i = 0; i < count; ++i) {
        Record r;
        r.Serialize(ar);
        stack.Add(r);
    }
}

template <class Record, class Number>
Record RawRecord(const CByteArray& buffer, INT_PTR at) {
    // Byte 0 is the record's number, cast without a range check; the next five bytes go to the
    // constructor in stored order.
    const BYTE number = buffer.GetAt(at);
    return Record(static_cast<Number>(number), buffer.GetAt(at + 1), buffer.GetAt(at + 2), buffer.GetAt(at + 3),
                  buffer.GetAt(at + 4), buffer.GetAt(at + 5));
}

void SetCounter(CArray<unsigned int, unsigned int>& counters, unsigned int number, unsigned int count) {
    if (number >= CBaseData::kCounterCount) return;
    // Setting number 5 in an empty array makes six entries, 0 to 4 being zero.
    counters.SetAtGrow(static_cast<INT_PTR>(number), count);
}

unsigned int GetCounter(const CArray<unsigned int, unsigned int>& counters, unsigned int number) {
    return number < static_cast<unsigned int>(counters.GetSize()) ? counters.GetAt(number) : 0;
}

void SerializeCounters(CArchive& ar, CArray<unsigned int, unsigned int>& counters) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(counters.GetSize());
        for (unsigned int c : counters) ar << c;
        return;
    }
    const int count = ReadRecordCount(ar, 4);
    counters.RemoveAll();
    // Every stored value is read, even past the limit: of 300 counters 256 are kept, yet the
    // archive ends up behind the last one.
    for (int i = 0; i < count; ++i) {
        unsigned int c = 0;
        ar >> c;
        SetCounter(counters, static_cast<unsigned int>(i), c);
    }
}

}  // namespace

CBaseData::CBaseData(const CBaseData& other) : CPPCData(other) {
    CopyFields(other);
    // During construction this virtual call runs the version in this class, not a module's
    // override.
    CopyStacks(other);
    m_InfosPat.Copy(other.m_InfosPat);
    m_RawData.Copy(other.m_RawData);
}

CBaseData::~CBaseData() {
    DestroySettings();
    DestroySessions();
}

void CBaseData::CopyFields(const CBaseData& other) {
    m_bModified = other.m_bModified;
    m_DownloadDate = other.m_DownloadDate;
    m_ComplianceDuration = other.m_ComplianceDuration;
    m_DateTime1stCompliance = other.m_DateTime1stCompliance;
    m_HourMeterAt1stCompliance = other.m_HourMeterAt1stCompliance;
    m_DeviceType = other.m_DeviceType;
    m_sSerialNumber = other.m_sSerialNumber;
    m_sNotes = other.m_sNotes;
    m_nTotalSessionsCount = other.m_nTotalSessionsCount;
}

CBaseData& CBaseData::operator=(const CBaseData& other) {
    // Without this check, self-assignment would destroy the records before copying them.
    if (&other == this) return *this;
    CopyFields(other);
    DestroySettings();
    DestroySessions();
    CopySessions(other);
    CopySettings(other);
    CopyStacks(other);
    m_InfosPat.Copy(other.m_InfosPat);
    m_RawData.Copy(other.m_RawData);
    return *this;
}

void CBaseData::CopySessions(const CBaseData& other) {
    // Each session is filed anew by its state, so the rejected ones from the second loop end up
    // among the rejected again.
    for (const auto& s : other.m_Sessions) AddSession(*s);
    for (const auto& s : other.m_NotOKSessions) AddSession(*s);
}

void CBaseData::CopySettings(const CBaseData& other) {
    for (const auto& s : other.m_Settings) AddSettings(*s);
}

void CBaseData::DestroySettings() {
    m_Settings.clear();
}

// The lists own their sessions, so pointers taken from them dangle after this.
void CBaseData::DestroySessions() {
    m_Sessions.clear();
    m_NotOKSessions.clear();
}

int CBaseData::GetRawData(CByteArray& raw) {
    raw.Copy(m_RawData);
    return static_cast<int>(raw.GetSize());
}

void CBaseData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion;
        ar << m_DownloadDate << m_ComplianceDuration << m_DateTime1stCompliance << m_HourMeterAt1stCompliance;
        ar << m_DeviceType << m_sSerialNumber << m_sNotes << m_nTotalSessionsCount;
        SerializeInfosStack(ar);
        SerializeErrorsStack(ar);
        SerializeHHErrorsStack(ar);
        m_RawData.Serialize(ar);
        m_InfosPat.Serialize(ar);
        m_bModified = false;
        return;
    }
    int version = 0;
    ar >> version;
    if (version < 1 || version > m_nOutClassVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    // Set only after the check, so a refused archive leaves the earlier version number.
    m_nClassVersion = version;
    // An older layout counts as a change, since storing would write it as version 7.
    if (version != m_nOutClassVersion) m_bModified = true;
    ar >> m_DownloadDate >> m_ComplianceDuration >> m_DateTime1stCompliance >> m_HourMeterAt1stCompliance;
    ar >> m_DeviceType >> m_sSerialNumber;
    // A version 3 archive gives notes and session count but skips the later blocks; those members
    // keep what they held.
    if (version >= 2) ar >> m_sNotes;
    if (version >= 3) ar >> m_nTotalSessionsCount;
    if (version >= 4) {
        SerializeInfosStack(ar);
        SerializeErrorsStack(ar);
        SerializeHHErrorsStack(ar);
        m_RawData.Serialize(ar);
    }
    if (version >= 5) m_InfosPat.Serialize(ar);
}

void CBaseData::SerializeInfosStack(CArchive& ar) {
    SerializeStack(ar, m_InfosStack);
}

void CBaseData::SerializeErrorsStack(CArchive& ar) {
    SerializeStack(ar, m_ErrorsStack);
}

void CBaseData::SerializeHHErrorsStack(CArchive& ar) {
    SerializeStack(ar, m_HHErrorsStack);
}

// Device counters come first, then humidifier counters; both have the same format, so a swapped
// order would load without an error.
void CBaseData::SerializeErrorsCounter(CArchive& ar) {
    SerializeCounters(ar, m_DeviceErrorCounters);
    SerializeCounters(ar, m_HHErrorCounters);
}

void CBaseData::CopyStacks(const CBaseData& other) {
    if (&other == this) return;
    m_InfosStack.Copy(other.m_InfosStack);
    m_ErrorsStack.Copy(other.m_ErrorsStack);
    m_HHErrorsStack.Copy(other.m_HHErrorsStack);
    m_DeviceErrorCounters.Copy(other.m_DeviceErrorCounters);
    m_HHErrorCounters.Copy(other.m_HHErrorCounters);
}

// Returns the new record's zero-based index, not the stack size; the two adders below do the same.
int CBaseData::AddInfoToStack(CDeviceInfo info) {
    return static_cast<int>(m_InfosStack.Add(info));
}

int CBaseData::AddErrorToStack(CDeviceError error) {
    return static_cast<int>(m_ErrorsStack.Add(error));
}

int CBaseData::AddHHErrorToStack(CDeviceHHError error) {
    return static_cast<int>(m_HHErrorsStack.Add(error));
}

bool CBaseData::SetInfosErrorsFromBuffer(CByteArray& buffer) {
    constexpr int size = CDeviceInfo::kRawSize;
    for (int i = 0; i < kLogRecordsPerStack; ++i)
        AddInfoToStack(RawRecord<CDeviceInfo, CPAP_INFO_NUMBER>(buffer, i * size));
    // Errors follow the five information records: the first starts at byte (5 + 0) * 6 = 30, the
    // last at 54.
    for (int i = 0; i < kLogRecordsPerStack; ++i)
        AddErrorToStack(RawRecord<CDeviceError, CPAP_ERROR_NUMBER>(buffer, (kLogRecordsPerStack + i) * size));
    return true;
}

bool CBaseData::SetHHErrorsFromBuffer(CByteArray& buffer) {
    for (int i = 0; i < kLogRecordsPerStack; ++i)
        AddHHErrorToStack(RawRecord<CDeviceHHError, CPAP_HH_ERROR>(buffer, i * CDeviceHHError::kRawSize));
    return true;
}

void CBaseData::SetDeviceErrorStackCounter(unsigned int number, unsigned int count) {
    SetCounter(m_DeviceErrorCounters, number, count);
}

void CBaseData::SetHHErrorStackCounter(unsigned int number, unsigned int count) {
    SetCounter(m_HHErrorCounters, number, count);
}

unsigned int CBaseData::GetDeviceErrorCounter(unsigned int number) {
    return GetCounter(m_DeviceErrorCounters, number);
}

unsigned int CBaseData::GetHHErrorCounter(unsigned int number) {
    return GetCounter(m_HHErrorCounters, number);
}

// The caller gets its own copy, replacing whatever the array held; later additions to the stack do
// not reach it.
int CBaseData::GetInfosStack(CArray<CDeviceInfo>& out) {
    out.Copy(m_InfosStack);
    return static_cast<int>(out.GetSize());
}

int CBaseData::GetErrorsStack(CArray<CDeviceError>& out) {
    out.Copy(m_ErrorsStack);
    return static_cast<int>(out.GetSize());
}

int CBaseData::GetHHErrorsStack(CArray<CDeviceHHError>& out) {
    out.Copy(m_HHErrorsStack);
    return static_cast<int>(out.GetSize());
}

void CBaseData::ClearInfoErrorStacks() {
    m_InfosStack.RemoveAll();
    m_ErrorsStack.RemoveAll();
    m_HHErrorsStack.RemoveAll();
}

// The device type is reset although the raw data stays, so a caller that needs the type for the
// next parse must read it beforehand.
void CBaseData::ClearParsedData() {
    DestroySettings();
    DestroySessions();
    m_InfosPat.RemoveAll();
    m_DeviceErrorCounters.RemoveAll();
    m_HHErrorCounters.RemoveAll();
    ClearInfoErrorStacks();
    m_DeviceType = DEVICE_TYPE_NONE;
    m_bModified = false;
    m_nClassVersion = 0;
    m_nTotalSessionsCount = 0;
}
