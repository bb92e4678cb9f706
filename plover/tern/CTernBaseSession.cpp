/*
 * Keeps one session's state, times, durations and a private copy of its recorded bytes, and
 * compares sessions by value. GetData returns a fresh copy that the caller owns.
 */
#include "plover/tern/CTernBaseSession.h"

#include <algorithm>

bool CTernBaseSession::IsContentEqual(const TimeStampedElement& other) const {
    // An element of another class casts to null and so counts as different.
    const auto* session = dynamic_cast<const CTernBaseSession*>(&other);
    return session && *this == *session;
}

void CTernBaseSession::ResetSession() {
    m_State = SESSION_NOT_CHECKED;
    m_Number = 0;
    m_DataOrigin = ORIGIN_NONE;
    m_Data.clear();
    m_Start = CMyOleDateTime();
    m_NCDate = CMyOleDateTime();
    m_GlobalDuration = CMyOleDateTimeSpan();
    m_UsingDuration = CMyOleDateTimeSpan();
    m_RampDuration = CMyOleDateTimeSpan();
}

void CTernBaseSession::SetData(const BYTE* src, int length, COMPLIANCE_ORIGIN origin) {
    m_DataOrigin = origin;
    // A null source or a length of 0 or less empties the bytes, but the origin is still stored.
    if (src && length > 0)
        m_Data.assign(src, src + length);
    else
        m_Data.clear();
}

std::unique_ptr<BYTE[]> CTernBaseSession::GetData(int& length) const {
    COMPLIANCE_ORIGIN origin = ORIGIN_NONE;
    return GetData(length, origin);
}

std::unique_ptr<BYTE[]> CTernBaseSession::GetData(int& length, COMPLIANCE_ORIGIN& origin) const {
    length = static_cast<int>(m_Data.size());
    origin = m_DataOrigin;
    // Without bytes the caller gets null and length 0, with origin still filled in.
    if (m_Data.empty()) return nullptr;
    auto copy = std::make_unique<BYTE[]>(m_Data.size());
    std::copy(m_Data.begin(), m_Data.end(), copy.get());
    return copy;
}

bool CTernBaseSession::operator==(const CTernBaseSession& o) const {
    // The bytes, their origin and m_NCDate take no part, so sessions differing only there are
    // equal.
    return m_State == o.m_State && m_Number == o.m_Number && m_Start == o.m_Start &&
           m_GlobalDuration == o.m_GlobalDuration && m_UsingDuration == o.m_UsingDuration &&
           m_RampDuration == o.m_RampDuration;
}

void CTernBaseSession::SetDateTime(const CMyOleDateTime& start) {
    m_Start = start;
    // Set together with the start so the two dates stay in step.
    m_NCDate = start.GetNCDate();
}
