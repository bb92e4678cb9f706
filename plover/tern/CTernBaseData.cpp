/*
 * Keeps what was downloaded from one device (sessions, settings, information and error logs) and
 * extracts it from the raw memory image. ParseSessions walks the ring of session records from the
 * newest back, has CreateAndParseSession build each one, and passes it to AddSession, which
 * separates valid from invalid sessions. Settings are first collected undated by AddTempSettings;
 * TimeStampAndRegisterSettings then dates and registers them. ConcatenateWith joins a later
 * download of the same device into this one. Serialize stores the header values, the raw image and
 * m_InfosPat but not the parsed lists.
 */
#include "plover/tern/CTernBaseData.h"

#include <cstdio>
#include <typeinfo>

#include "common/base/MessageDialog.h"
#include "platform/core/CArchive.h"

namespace {

// The same number as IDS_WARNING in PatientResourceIds.h.
constexpr UINT kTextWarning = 2628;
constexpr UINT kTextOverlapRejected = 2782;  // "... rejected %d session(s)."
constexpr UINT kTextOverlapCause = 2783;

// Session records in the ring: FE A1, the header, 03 92, the data.
constexpr BYTE kStartMarker[] = {0xFE, 0xA1};
constexpr BYTE kDataMarker[] = {0x03, 0x92};

// Log entries in device memory: six 16-bit words of which the second byte counts.
constexpr unsigned int kStackEntryBytes = 12;

// A BCD byte as the device tools read it: printed in hexadecimal, read back as a decimal
// number up to the first character that is no digit (0x59 is 59, 0x1A is 1, 0xA5 is 0).
BYTE HexTextAsDecimal(BYTE b) {
    const int high = b >> 4;
    const int low = b & 0x0F;
    // With a high digit of 0 the low one alone counts: 0x07 gives 7 and 0x0C gives 0.
    if (high == 0) return static_cast<BYTE>(low <= 9 ? low : 0);
    if (high > 9) return 0;
    // The largest result is 99, from 0x99, so the cast to BYTE loses nothing.
    return static_cast<BYTE>(low <= 9 ? high * 10 + low : high);
}

// False as soon as either span is not valid. In ConcatenateWith an invalid span from the other
// download therefore never replaces a value here, and an invalid one here is not replaced either.
bool SpanLess(const CMyOleDateTimeSpan& a, const CMyOleDateTimeSpan& b) {
    return a.GetStatus() == COleDateTimeSpan::valid && b.GetStatus() == COleDateTimeSpan::valid &&
           static_cast<double>(a) < static_cast<double>(b);
}

// Copies an element through AllocCopy and hands ownership to the caller. The unique_ptr holds the
// copy until the cast has succeeded, so a copy of an unexpected type is freed before std::bad_cast
// is thrown; a null copy throws as well.
template <class T>
T* CloneOf(const T& element) {
    std::unique_ptr<TimeStampedElement> copy(element.AllocCopy());
    T* typed = dynamic_cast<T*>(copy.get());
    if (!typed) throw std::bad_cast();
    copy.release();
    return typed;
}

}  // namespace

// The session list is built with a span of one minute, the other lists with zero.
CTernBaseData::CTernBaseData()
    : m_Settings(CMyOleDateTimeSpan(0.0)),
      m_Sessions(CMyOleDateTimeSpan(0, 0, 1, 0)),
      m_InfosStack(CMyOleDateTimeSpan(0.0)),
      m_ErrorsStack(CMyOleDateTimeSpan(0.0)),
      m_HHErrorsStack(CMyOleDateTimeSpan(0.0)) {}

// Delegating to the default constructor gives the lists their spans before the assignment fills
// them.
CTernBaseData::CTernBaseData(const CTernBaseData& other) : CTernBaseData() {
    *this = other;
}

CTernBaseData::~CTernBaseData() = default;

CTernBaseData& CTernBaseData::operator=(const CTernBaseData& other) {
    // Without this check a self-assignment would empty the lists below and then copy from the
    // emptied lists.
    if (this == &other) return *this;
    m_DownloadDate = other.m_DownloadDate;
    m_ComplianceDuration = other.m_ComplianceDuration;
    m_DateTime1stCompliance = other.m_DateTime1stCompliance;
    m_HourMeterAt1stCompliance = other.m_HourMeterAt1stCompliance;
    m_DeviceType = other.m_DeviceType;
    m_SerialNumber = other.m_SerialNumber;
    m_Notes = other.m_Notes;
    m_TotalSessionsCount = other.m_TotalSessionsCount;
    m_SoftwareVersion = other.m_SoftwareVersion;
    m_HourMeter = other.m_HourMeter;
    DestroySettings();
    DestroySessions();
    CopySessions(other);
    CopySettings(other);
    CopyStacks(other);
    m_InfosPat.Copy(other.m_InfosPat);
    m_RawData.Copy(other.m_RawData);
    for (const auto& settings : other.m_TempSettings) m_TempSettings.emplace_back(CloneOf(*settings));
    return *this;
}

int CTernBaseData::GetRawData(CByteArray& raw) {
    raw.Copy(m_RawData);
    return static_cast<int>(m_RawData.GetSize());
}

// The list keeps ownership of the session returned, so the pointer must not be deleted, nor used
// after DestroySessions or ClearParsedData.
CTernBaseSession* CTernBaseData::GetTernSession(int index) {
    return index >= 0 && index < m_Sessions.GetCount() ? m_Sessions.GetAt(index) : nullptr;
}

CTernBaseSession* CTernBaseData::GetSession(const CMyOleDateTime& date) {
    const int index = m_Sessions.FindIndex(date, false);
    return index >= 0 ? m_Sessions.GetAt(index) : nullptr;
}

CTernBaseSettings* CTernBaseData::GetSettings(int index) {
    return index >= 0 && index < m_Settings.GetCount() ? m_Settings.GetAt(index) : nullptr;
}

CTernBaseSettings* CTernBaseData::GetSettings(const CMyOleDateTime& date, bool nearestBefore) {
    const int index = m_Settings.FindIndex(date, nearestBefore);
    return index >= 0 ? m_Settings.GetAt(index) : nullptr;
}

CTernBaseSession* CTernBaseData::GetNotOKSession(int index) {
    return index >= 0 && index < GetNotOKSessionCount() ? m_InvalidSessions[static_cast<std::size_t>(index)].get()
                                                        : nullptr;
}

// The order of the fields is the archive format: the storing and loading branches must list the
// same fields in the same order, with the device type as an int. The two arrays at the end serve
// both directions with one call each, because they ask the archive themselves whether it is
// storing.
void CTernBaseData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion << m_DownloadDate << m_ComplianceDuration << m_DateTime1stCompliance
           << m_HourMeterAt1stCompliance << static_cast<int>(m_DeviceType) << m_SerialNumber << m_Notes
           << m_TotalSessionsCount << m_SoftwareVersion << m_HourMeter;
    } else {
        int deviceType = DEVICE_TYPE_NONE;
        ar >> m_VersionRead >> m_DownloadDate >> m_ComplianceDuration >> m_DateTime1stCompliance >>
            m_HourMeterAt1stCompliance >> deviceType >> m_SerialNumber >> m_Notes >> m_TotalSessionsCount >>
            m_SoftwareVersion >> m_HourMeter;
        m_DeviceType = static_cast<DeviceType>(deviceType);
        if (m_SerialNumber.GetLength() > kSerialNumberLength) m_SerialNumber = m_SerialNumber.Left(kSerialNumberLength);
    }
    m_RawData.Serialize(ar);
    m_InfosPat.Serialize(ar);
}

// Joins another download into this one and returns 0, or returns -1 with nothing changed. It
// refuses a null pointer, another class, the object itself, a different device type or serial
// number, and a download older than this one. Only header values and lists are joined; the raw
// image, m_InfosPat and the error counters stay as they were.
int CTernBaseData::ConcatenateWith(CPPCData* otherData, int, int) {
    auto* other = dynamic_cast<CTernBaseData*>(otherData);
    if (!other || other == this || other->m_DeviceType != m_DeviceType || other->m_SerialNumber != m_SerialNumber ||
        other->GetDownloadDateTime() < m_DownloadDate)
        return -1;

    // Taken without a comparison, since the test above has established that the other download is
    // not the older one.
    m_SoftwareVersion = other->m_SoftwareVersion;
    if (SpanLess(m_HourMeter, other->m_HourMeter)) m_HourMeter = other->m_HourMeter;
    if (m_DownloadDate < other->m_DownloadDate) m_DownloadDate = other->m_DownloadDate;
    if (SpanLess(m_HourMeterAt1stCompliance, other->m_HourMeterAt1stCompliance))
        m_HourMeterAt1stCompliance = other->m_HourMeterAt1stCompliance;
    if (m_TotalSessionsCount < other->m_TotalSessionsCount) m_TotalSessionsCount = other->m_TotalSessionsCount;
    if (SpanLess(m_ComplianceDuration, other->m_ComplianceDuration)) SetComplianceDuration(other->m_ComplianceDuration);
    // A default-constructed date counts as not yet set and is replaced; otherwise the earlier date
    // wins.
    if (m_DateTime1stCompliance == CMyOleDateTime() || m_DateTime1stCompliance > other->m_DateTime1stCompliance)
        m_DateTime1stCompliance = other->m_DateTime1stCompliance;
    // The notes used to be run together, and joining the same download again repeated them.
    if (!other->m_Notes.IsEmpty() && m_Notes.Find(other->m_Notes) < 0)
        m_Notes = m_Notes.IsEmpty() ? other->m_Notes : m_Notes + u"\r\n" + other->m_Notes;

    m_Sessions.Merge(other->m_Sessions);
    m_Settings.Merge(other->m_Settings);
    // Drops settings that merely repeat their predecessor, unless their time stamp is reliable.
    // After a removal the index stays, because the next element has moved into its place: in A, A,
    // A, B with unreliable stamps, index 1 is removed twice before B is compared with the first A.
    for (int i = 1; i < m_Settings.GetCount();) {
        const CTernBaseSettings* settings = m_Settings.GetAt(i);
        if (settings->IsContentEqual(*m_Settings.GetAt(i - 1)) && !settings->IsReliableTimeStamp())
            m_Settings.RemoveAt(i);
        else
            ++i;
    }
    m_InfosStack.Merge(other->m_InfosStack);
    m_ErrorsStack.Merge(other->m_ErrorsStack);
    m_HHErrorsStack.Merge(other->m_HHErrorsStack);
    return 0;
}

// Narrows the sessions and the settings only; the information and error logs are not filtered.
void CTernBaseData::SetFilterBounds(CMyOleDateTime& from, CMyOleDateTime& to) {
    m_Sessions.SetFilter(from, to, false);
    m_Settings.SetFilter(from, to, true);
}

// Reads the version digits at fixed positions: a prefix in characters 0 to 3, a kind letter at 5,
// two whole digits at 6 and 7, up to four decimals from 8. "VER: S0312" gives 3.12, and the same
// text with another prefix gives -3.12, so comparisons must mind the sign. Missing or non-digit
// characters count as 0. A text that is too short or has another kind letter gives 0.0, which a
// version of all zeros gives too.
double CTernBaseData::GetSoftVersionInDoubleFormat() const {
    const CString& v = m_SoftwareVersion;
    if (v.GetLength() < 8) return 0.0;
    const char16_t kind = v[5];
    if (kind != u'S' && kind != u'C' && kind != u'A' && kind != u'B' && kind != u'T') return 0.0;
    auto digit = [&v](int k) -> double {
        if (k >= v.GetLength()) return 0.0;
        const char16_t c = v[k];
        return c >= u'0' && c <= u'9' ? c - u'0' : 0.0;
    };
    const double value =
        10 * digit(6) + digit(7) + 0.1 * digit(8) + 0.01 * digit(9) + 0.001 * digit(10) + 0.0001 * digit(11);
    return v.Left(4).CompareNoCase(u"VER:") == 0 ? value : -value;
}

// With copy false the call takes ownership whatever the result: a refused object is deleted here,
// so the caller must not touch it afterwards. With copy true the caller keeps its object.
int CTernBaseData::AddSettings(CTernBaseSettings* settings, bool copy) {
    const int result = m_Settings.Add(settings, copy);
    if (result == DateFilteredArray<CTernBaseSettings>::kRefused && !copy) delete settings;
    return result;
}

// Only a session in state SESSION_VALID that the dated list accepts ends up there; all other
// non-null sessions go to the invalid ones. The list has to leave a refused session undeleted,
// because the same pointer is then passed on to AddInvalidSession. A result of -1 can thus mean
// that the session was kept as invalid.
int CTernBaseData::AddSession(CTernBaseSession* session, bool copy) {
    if (!session) return -1;
    if (session->GetState() != SESSION_VALID) return AddInvalidSession(session, copy);
    const int result = m_Sessions.Add(session, copy);
    if (result == DateFilteredArray<CTernBaseSession>::kRefused) return AddInvalidSession(session, copy);
    return result;
}

// Keeps a session that cannot go into the dated list, and returns -1 in every case. A session with
// the same valid start and equal content as one already kept is a duplicate and is dropped, being
// deleted when copy is false. Without a valid start no comparison is made, and the session is
// kept.
int CTernBaseData::AddInvalidSession(CTernBaseSession* session, bool copy) {
    if (!session) return -1;
    const CMyOleDateTime start = session->GetDateTime();
    if (start.GetStatus() == COleDateTime::valid) {
        for (auto it = m_InvalidSessions.rbegin(); it != m_InvalidSessions.rend(); ++it) {
            const CTernBaseSession& kept = **it;
            if (kept.GetDateTime().GetStatus() == COleDateTime::valid && kept.GetDateTime() == start &&
                kept == *session) {
                if (!copy) delete session;
                return -1;
            }
        }
    }
    m_InvalidSessions.emplace_back(copy ? CloneOf(*session) : session);
    return -1;
}

// Ownership follows the rule of AddSettings, as it does in the two methods below.
int CTernBaseData::AddInfoToStack(CTernDeviceInfo* entry, bool copy) {
    const int result = m_InfosStack.Add(entry, copy);
    if (result == DateFilteredArray<CTernDeviceInfo>::kRefused && !copy) delete entry;
    return result;
}

int CTernBaseData::AddErrorToStack(CTernDeviceError* entry, bool copy) {
    const int result = m_ErrorsStack.Add(entry, copy);
    if (result == DateFilteredArray<CTernDeviceError>::kRefused && !copy) delete entry;
    return result;
}

int CTernBaseData::AddHHErrorToStack(CTernDeviceHHError* entry, bool copy) {
    const int result = m_HHErrorsStack.Add(entry, copy);
    if (result == DateFilteredArray<CTernDeviceHHError>::kRefused && !copy) delete entry;
    return result;
}

// Takes ownership. The order of the calls matters: TimeStampAndRegisterSettings pairs the first
// settings added with the first date, so the newest must be added first.
void CTernBaseData::AddTempSettings(CTernBaseSettings* settings) {
    if (settings) m_TempSettings.emplace_back(settings);
}

void CTernBaseData::RemoveAllTempSettings() {
    m_TempSettings.clear();
}

const CTernDeviceInfo* CTernBaseData::GetInfoAt(int index) const {
    return index >= 0 && index < m_InfosStack.GetCount() ? m_InfosStack.GetAt(index) : nullptr;
}

const CTernDeviceError* CTernBaseData::GetErrorAt(int index) const {
    return index >= 0 && index < m_ErrorsStack.GetCount() ? m_ErrorsStack.GetAt(index) : nullptr;
}

const CTernDeviceHHError* CTernBaseData::GetHHErrorAt(int index) const {
    return index >= 0 && index < m_HHErrorsStack.GetCount() ? m_HHErrorsStack.GetAt(index) : nullptr;
}

// An index of kCounterCount or more is ignored. The array grows only as far as the highest index
// set, and GetDeviceErrorCounter answers 0 beyond that.
void CTernBaseData::SetDeviceErrorStackCounter(unsigned int index, unsigned int value) {
    if (index < kCounterCount) m_DeviceErrorCounters.SetAtGrow(static_cast<INT_PTR>(index), value);
}

void CTernBaseData::SetHHErrorStackCounter(unsigned int index, unsigned int value) {
    if (index < kCounterCount) m_HHErrorCounters.SetAtGrow(static_cast<INT_PTR>(index), value);
}

unsigned int CTernBaseData::GetDeviceErrorCounter(unsigned int index) const {
    return index < static_cast<unsigned int>(m_DeviceErrorCounters.GetSize())
               ? m_DeviceErrorCounters[static_cast<INT_PTR>(index)]
               : 0;
}

unsigned int CTernBaseData::GetHHErrorCounter(unsigned int index) const {
    return index < static_cast<unsigned int>(m_HHErrorCounters.GetSize())
               ? m_HHErrorCounters[static_cast<INT_PTR>(index)]
               : 0;
}

// Leaves the two counter arrays alone; CopyStacks and ClearParsedData empty those themselves.
void CTernBaseData::ClearInfoErrorStacks() {
    m_InfosStack.RemoveAll();
    m_ErrorsStack.RemoveAll();
    m_HHErrorsStack.RemoveAll();
}

void CTernBaseData::DestroySettings() {
    m_Settings.RemoveAll();
}

void CTernBaseData::DestroySessions() {
    m_Sessions.RemoveAll();
    m_InvalidSessions.clear();
}

void CTernBaseData::CopyStacks(const CTernBaseData& other) {
    ClearInfoErrorStacks();
    m_DeviceErrorCounters.RemoveAll();
    m_HHErrorCounters.RemoveAll();
    m_InfosStack.Copy(other.m_InfosStack);
    m_ErrorsStack.Copy(other.m_ErrorsStack);
    m_HHErrorsStack.Copy(other.m_HHErrorsStack);
    m_DeviceErrorCounters.Copy(other.m_DeviceErrorCounters);
    m_HHErrorCounters.Copy(other.m_HHErrorCounters);
}

// The invalid sessions are appended without clearing, so the caller must have emptied them first,
// as operator= does through DestroySessions.
void CTernBaseData::CopySessions(const CTernBaseData& other) {
    m_Sessions.RemoveAll();
    m_Sessions.Copy(other.m_Sessions);
    for (const auto& session : other.m_InvalidSessions) m_InvalidSessions.emplace_back(CloneOf(*session));
}

void CTernBaseData::CopySettings(const CTernBaseData& other) {
    m_Settings.RemoveAll();
    m_Settings.Copy(other.m_Settings);
}

// Resets what parsing fills in but keeps m_RawData, so that the same image can be parsed again.
// Device type, serial number, download date, compliance values and notes stay too.
void CTernBaseData::ClearParsedData() {
    DestroySettings();
    DestroySessions();
    m_InfosPat.RemoveAll();
    m_DeviceErrorCounters.RemoveAll();
    m_HHErrorCounters.RemoveAll();
    ClearInfoErrorStacks();
    m_VersionRead = 0;
    m_TotalSessionsCount = 0;
    m_SoftwareVersion.Empty();
    m_HourMeter = CMyOleDateTimeSpan(0.0);
}

void CTernBaseData::DisplaySessionOverlapProblem() const {
    const int rejected = m_Sessions.GetOverlappedCount();
    if (rejected <= 0) return;
    CString firstLine;
    firstLine.Format(kTextOverlapRejected, rejected);
    common::ShowMessageDialog(kTextWarning, firstLine, LoadText(kTextOverlapCause), CString(), 0);
}

// Ring addresses and headerWords count 16-bit words, while imageOffset counts bytes. Returns -1
// when the ring bounds or the newest address do not fit, and 0 otherwise, including when the chain
// breaks off early; the sessions read up to then remain added.
int CTernBaseData::ParseSessions(DWORD baseAddress, DWORD ringStart, DWORD ringWords, DWORD newestAddress,
                                 DWORD writePosition, DWORD headerWords, DWORD imageOffset) {
    unsigned int count = GetTotalSessionsCount();
    if (count == 0) return 0;

    // Every address comes from the device: the ring must lie wholly in the image and the write
    // position inside the ring, or nothing is read.
    using u64 = unsigned long long;
    // Widened to 64 bits before any arithmetic, since a sum such as S + N or a doubling could wrap
    // around in 32 bits.
    const u64 S = ringStart, N = ringWords, W = writePosition, H = headerWords;
    if (N == 0 || S < baseAddress || W < S || W > S + N) return -1;
    const u64 ringOffset = imageOffset + (S - baseAddress) * 2;
    const u64 rawSize = static_cast<u64>(m_RawData.GetSize());
    // Testing the offset first keeps the subtraction from going below zero.
    if (ringOffset > rawSize || 2 * N > rawSize - ringOffset) return -1;

    const BYTE* ring = m_RawData.GetData() + ringOffset;
    // The ring is unrolled so that the oldest word, at the write position, comes first, and a
    // record running over the ring's end becomes contiguous. T is the byte offset at which the
    // ring's first word lands. With S = 100, N = 10 and W = 104, T is 12: words 104 to 109 come
    // first, then 100 to 103. Address 106 maps to 12 + 12 = 24, less 20, so byte 4.
    const u64 T = (S + N - W) * 2;
    std::vector<BYTE> linear;
    linear.reserve(2 * N);
    linear.insert(linear.end(), ring + (W - S) * 2, ring + 2 * N);
    linear.insert(linear.end(), ring, ring + (W - S) * 2);

    // One past the last byte of the current record. The newest record ends at the write position,
    // which is the end of the unrolled data; each older one ends where the newer one began.
    u64 end = 2 * N;
    DWORD address = newestAddress;
    bool newest = true;
    CByteArray bytes;  // one buffer for every record cut out, grown as needed
    while (count > 0) {
        const u64 A = address;
        // Only the newest session's address is the device's word; an older session's pointer
        // that leaves the ring ends the chain there.
        if (A < S || A > S + N) return newest ? -1 : 0;
        newest = false;
        if (end < T && A < W) break;  // the chain has come round to newer data
        u64 pos = (A - S) * 2 + T;
        if (pos >= 2 * N) pos -= 2 * N;
        // Each record must begin before the newer one. This makes the position fall on every turn,
        // so pointers that form a loop cannot keep the walk going.
        if (pos >= end) break;
        // The smallest record is two markers of two bytes and the header: 24 bytes for a header of
        // 10 words. The test keeps the marker reads inside the record and the size below from
        // going negative.
        if (end - pos < 2 * H + 4) break;
        if (linear[pos] != kStartMarker[0] || linear[pos + 1] != kStartMarker[1] ||
            linear[pos + 2 + 2 * H] != kDataMarker[0] || linear[pos + 3 + 2 * H] != kDataMarker[1])
            break;
        // The buffer holds the header directly followed by the data, without the four marker
        // bytes. A record of 100 bytes with a header of 10 words gives 96 bytes: 20 of header and
        // 76 of data.
        bytes.SetSize(static_cast<INT_PTR>(end - pos - 4));
        BYTE* out = bytes.GetData();
        std::copy(linear.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                  linear.begin() + static_cast<std::ptrdiff_t>(pos + 2 + 2 * H), out);
        std::copy(linear.begin() + static_cast<std::ptrdiff_t>(pos + 4 + 2 * H),
                  linear.begin() + static_cast<std::ptrdiff_t>(end), out + 2 * H);
        // The call must set address, passed by reference, to the next older record. If it is left
        // unchanged, the next turn finds pos equal to end and stops. A null result skips this
        // record only, and the count still goes down.
        if (CTernBaseSession* session =
                CreateAndParseSession(count, bytes, static_cast<unsigned int>(headerWords), address))
            AddSession(session, false);
        --count;
        end = pos;
    }
    return 0;
}

// Stands in for the version a device class supplies: it reports the call on stderr and builds
// nothing. An override returns a heap-allocated session, which ParseSessions hands over to
// AddSession, or null.
CTernBaseSession* CTernBaseData::CreateAndParseSession(unsigned int, const CByteArray&, unsigned int, DWORD&) {
    std::fputs("CTernBaseData::CreateAndParseSession doit être surchargée ! Boum !\n", stderr);
    return nullptr;
}

// Reads log entries from the image, or from m_RawData when image is null, and returns how many it
// wrote. A zero entry number, or an entry that would run past the end of the image, stops the
// reading; the rest of output is left untouched. The number is taken as it is, while the other
// bytes go through HexTextAsDecimal: word 1 from byte 3 of the entry, word 2 from byte 5.
int CTernBaseData::ExtractStackDataFromRaw(unsigned int offset, BYTE output[30], const CByteArray* image) const {
    const CByteArray& source = image ? *image : m_RawData;
    const unsigned long long size = static_cast<unsigned long long>(source.GetSize());
    const BYTE* bytes = source.GetData();
    int count = 0;
    for (int entry = 0; entry < CTernStackData::_STACKDATA_SIZE; ++entry) {
        const unsigned long long at = offset + static_cast<unsigned long long>(entry) * kStackEntryBytes;
        if (at + kStackEntryBytes > size) break;
        const BYTE number = bytes[at + 1];
        if (number == 0) break;
        BYTE* out = output + entry * CTernStackData::kRawSize;
        out[0] = number;
        for (int word = 1; word < CTernStackData::kRawSize; ++word)
            out[word] = HexTextAsDecimal(bytes[at + word * 2 + 1]);
        ++count;
    }
    return count;
}

// Shared by the three logs, which differ only in entry type and add method. Each entry is passed
// with copy false, so the add method owns it and deletes it if the list refuses it.
template <class Entry>
void CTernBaseData::LoadStack(unsigned int offset, const CByteArray* image, int (CTernBaseData::*add)(Entry*, bool)) {
    BYTE entries[CTernStackData::_STACKDATA_SIZE * CTernStackData::kRawSize] = {};
    const int count = ExtractStackDataFromRaw(offset, entries, image);
    for (int i = 0; i < count; ++i) (this->*add)(new Entry(entries + i * CTernStackData::kRawSize), false);
}

void CTernBaseData::LoadDeviceInfosStack(unsigned int offset, const CByteArray* image) {
    LoadStack<CTernDeviceInfo>(offset, image, &CTernBaseData::AddInfoToStack);
}

void CTernBaseData::LoadDeviceErrorsStack(unsigned int offset, const CByteArray* image) {
    LoadStack<CTernDeviceError>(offset, image, &CTernBaseData::AddErrorToStack);
}

void CTernBaseData::LoadDeviceHHErrorsStack(unsigned int offset, const CByteArray* image) {
    LoadStack<CTernDeviceHHError>(offset, image, &CTernBaseData::AddHHErrorToStack);
}

// The buffer holds the information entries first and the error entries after them, already in the
// compact kRawSize form, so neither decoding nor a test for a zero number takes place. Bytes
// beyond both logs are ignored. A short buffer returns false, but its complete entries have been
// added by then.
bool CTernBaseData::SetInfosErrorsFromBuffer(const CByteArray& buffer) {
    const int entries = std::min<int>(static_cast<int>(buffer.GetSize()) / CTernStackData::kRawSize,
                                      2 * CTernStackData::_STACKDATA_SIZE);
    for (int i = 0; i < entries; ++i) {
        const BYTE* raw = buffer.GetData() + i * CTernStackData::kRawSize;
        if (i < CTernStackData::_STACKDATA_SIZE)
            AddInfoToStack(new CTernDeviceInfo(raw), false);
        else
            AddErrorToStack(new CTernDeviceError(raw), false);
    }
    return buffer.GetSize() >= kInfosErrorsBufferSize;
}

bool CTernBaseData::SetHHErrorsFromBuffer(const CByteArray& buffer) {
    const int entries =
        std::min<int>(static_cast<int>(buffer.GetSize()) / CTernStackData::kRawSize, CTernStackData::_STACKDATA_SIZE);
    for (int i = 0; i < entries; ++i)
        AddHHErrorToStack(new CTernDeviceHHError(buffer.GetData() + i * CTernStackData::kRawSize), false);
    return buffer.GetSize() >= kHHErrorsBufferSize;
}

// Leaves the array empty, and without dates TimeStampAndRegisterSettings registers nothing and
// discards the collected settings.
void CTernBaseData::GetSettingsDatesArray(CArray<CMyOleDateTime>&, bool&) {}

// Replaces the registered settings with the collected ones, each given its date. With nothing
// collected it returns first, so settings already registered survive.
void CTernBaseData::TimeStampAndRegisterSettings() {
    if (m_TempSettings.empty()) return;
    DestroySettings();
    CArray<CMyOleDateTime> dates;
    bool lastIsGuess = false;
    GetSettingsDatesArray(dates, lastIsGuess);
    const int n = std::min<int>(static_cast<int>(dates.GetSize()), kMaxStampedSettings);
    const int temps = static_cast<int>(m_TempSettings.size());
    // The devices' settings rings are read from their newest record back, so the records come
    // in the order of the dates: record k took effect at date k. More dates than records: the
    // oldest dates have no record.
    for (int k = std::min(n, temps) - 1; k >= 0; --k) {
        std::unique_ptr<CTernBaseSettings>& settings = m_TempSettings[static_cast<std::size_t>(k)];
        settings->SetDate(dates[k]);
        // The oldest date may be a guess, and the record paired with it then keeps an unreliable
        // stamp, which lets ConcatenateWith drop it as a repeat. With three dates and two records
        // the loop runs over 1 and 0 only, so the guessed date 2 is unused and both stamps become
        // reliable.
        if (!(k == n - 1 && lastIsGuess)) settings->SetTimeStampReliable();
        AddSettings(settings.release(), false);
    }
    // Records without a date are discarded here: with five records and three dates, records 3 and
    // 4.
    m_TempSettings.clear();
}
