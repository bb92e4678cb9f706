#include "plover/morvane/CBaseSession.h"

#include <algorithm>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "plover/model/DeviceType.h"

CBaseSession::CBaseSession() {
    ResetSession();
}

CBaseSession::CBaseSession(const CBaseSession& other) : CPPCSession(other) {
    ResetSession();
    operator=(other);
}

void CBaseSession::FreeData() {
    m_Data.clear();
    m_Data.shrink_to_fit();
}

void CBaseSession::ResetSession() {
    FreeData();
    m_State = SESSION_NOT_CHECKED;
    m_nNumber = 0;
    m_DataOrigin = ORIGIN_NONE;
    m_Start = CMyOleDateTime();
    m_GlobalDuration = m_UsingDuration = m_RampDuration = CMyOleDateTimeSpan();
}

void CBaseSession::SetData(const BYTE* bytes, int count, COMPLIANCE_ORIGIN origin) {
    m_DataOrigin = origin;
    FreeData();
    if (bytes && count > 0) m_Data.assign(bytes, bytes + count);
}

std::unique_ptr<BYTE[]> CBaseSession::GetData(int& count) {
    count = static_cast<int>(m_Data.size());
    if (m_Data.empty()) return nullptr;
    auto copy = std::make_unique<BYTE[]>(m_Data.size());
    std::copy(m_Data.begin(), m_Data.end(), copy.get());
    return copy;
}

std::unique_ptr<BYTE[]> CBaseSession::GetData(int& count, COMPLIANCE_ORIGIN& origin) {
    origin = m_DataOrigin;
    return GetData(count);
}

void CBaseSession::SetDateTime(const CMyOleDateTime& start) {
    m_Start = start;
    m_NCDate = start.GetNCDate();
}

CBaseSession& CBaseSession::operator=(const CBaseSession& other) {
    if (&other == this) return *this;
    m_State = other.m_State;
    m_nNumber = other.m_nNumber;
    m_Start = other.m_Start;
    m_NCDate = other.m_NCDate;
    m_GlobalDuration = other.m_GlobalDuration;
    m_UsingDuration = other.m_UsingDuration;
    m_RampDuration = other.m_RampDuration;
    m_DataOrigin = other.m_DataOrigin;
    m_nClassVersion = other.m_nClassVersion;
    SetData(other.m_Data.data(), static_cast<int>(other.m_Data.size()), other.m_DataOrigin);
    return *this;
}

bool CBaseSession::operator==(const CBaseSession& o) const {
    return m_State == o.m_State && m_nNumber == o.m_nNumber && m_Start == o.m_Start &&
           m_GlobalDuration == o.m_GlobalDuration && m_UsingDuration == o.m_UsingDuration &&
           m_RampDuration == o.m_RampDuration;
}

namespace {

// A stored date begins with its status, 0, 1 or 2 as a four-byte int. A text begins with its
// length byte, 0xFF before a UTF-16 text: it never reads as such a status unless three empty
// 8-bit texts meet a span of status 0. The bytes stay for the reader that follows: the archive
// gives the file back at its position, and the file is set back after the look.
bool StartDateFollows(CArchive& ar) {
    ar.Flush();
    CFile* file = ar.GetFile();
    const ULONGLONG at = file->GetPosition();
    BYTE next[4] = {};
    const UINT read = file->Read(next, sizeof next);
    file->Seek(static_cast<LONGLONG>(at), CFile::begin);
    return read == sizeof next && next[0] <= 2 && next[1] == 0 && next[2] == 0 && next[3] == 0;
}

}  // namespace

void CBaseSession::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nOutClassVersion << m_State << m_nNumber << m_Start << m_GlobalDuration << m_UsingDuration
           << m_RampDuration << m_DataOrigin;
        return;
    }
    int a = 0, b = 0, c = 0;
    ar >> a >> b >> c;
    if (c >= kFirstDeviceCode && (a != m_nOutClassVersion || !StartDateFollows(ar))) {
        // Settings records of the oldest layout (count, class version, device type). A session
        // number can reach a device code too, so the bytes after it decide: a session goes on
        // with its start date, a settings record with its patient reference text. A negative
        // count is no such layout.
        if (a < 0) AfxThrowArchiveException(CArchiveException::genericException);
        m_nEmbeddedSettingsCount = a;
        m_nEmbeddedSettingsClassVersion = b;
        m_nEmbeddedSettingsDeviceType = c;
        return;
    }
    // As for the settings: a derived session would read on from a layout this class does not know.
    if (a != m_nOutClassVersion) {
        m_nClassVersion = 0;
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
    m_nClassVersion = a;
    m_State = static_cast<SESSION_STATE>(b);
    m_nNumber = static_cast<unsigned int>(c);
    ar >> m_Start >> m_GlobalDuration >> m_UsingDuration >> m_RampDuration >> m_DataOrigin;
    // The archive does not carry the night date; a loaded session used to keep 30 Dec 1899.
    m_NCDate = m_Start.GetNCDate();
}
