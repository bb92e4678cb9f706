/*
 * Reads one flow session through a view of bytes held elsewhere, with the header in the last 12
 * bytes and the samples before it. The constructor first trims the view, then saves the start and
 * the first sample's place, from which GetTimeStampOfPoint computes stamps by plain arithmetic.
 * Where that saved base is not usable, TimeStampTheLongWay builds the stamp from the date fields.
 */
#include "plover/flow/CTernFlowSessionInterpreter.h"

#include <cmath>
#include <cstring>

#include "common/base/CDM.h"

namespace {

enum HeaderByte { kDay = 4, kMonth = 5, kYear = 6, kHour = 8, kMinute = 9, kDurationHours = 10, kDurationMinutes = 11 };

unsigned int Bcd(const BYTE* header, int at) {
    return BufferInterpreter::BCDtoBIN(header + at, 1);
}

CMyOleDateTime StartOf(const BYTE* header) {
    // A year byte of 0x24 gives 2024; the header has no seconds, so they are 0.
    return CMyOleDateTime(2000 + static_cast<int>(Bcd(header, kYear)), static_cast<int>(Bcd(header, kMonth)),
                          static_cast<int>(Bcd(header, kDay)), static_cast<int>(Bcd(header, kHour)),
                          static_cast<int>(Bcd(header, kMinute)), 0);
}

CMyOleDateTimeSpan DurationOf(const BYTE* header) {
    return CMyOleDateTimeSpan(0, header[kDurationHours], header[kDurationMinutes], 0);
}

unsigned long long NominalSamples(const BYTE* header) {
    return (header[kDurationHours] * 60ull + header[kDurationMinutes]) * CTernFlowSessionInterpreter::kSamplesPerMinute;
}

}  // namespace

CTernFlowSessionInterpreter::CTernFlowSessionInterpreter(const BYTE* buffer, unsigned int size)
    : BufferInterpreter(buffer, size) {
    const BYTE* header = Header();
    if (!buffer || !header) return;
    const unsigned long long kept = NominalSamples(header) + kHeaderSize;
    // With 2000 bytes and a duration of 2 minutes, 1200 + 12 are kept and the view starts 788
    // bytes further on. A view with too few samples stays whole.
    if (kept < size) {
        m_buffer += size - kept;
        m_size = static_cast<unsigned int>(kept);
    }
    KeepStampBase();
}

void CTernFlowSessionInterpreter::KeepStampBase() {
    // Clears the base first, so that each early return leaves it unusable.
    m_stampBase = StampBase();
    const BYTE* header = Header();
    if (!header) return;
    const CMyOleDateTime start = StartOf(header);
    if (start.GetStatus() != COleDateTime::valid || start.m_dt < 0) return;
    std::memcpy(m_stampBase.header, header, kHeaderSize);
    m_stampBase.size = m_size;
    const int hour = start.GetHour(), minute = start.GetMinute(), second = start.GetSecond();
    if (hour < 0 || minute < 0 || second < 0) return;
    m_stampBase.startDays = static_cast<long long>(std::trunc(start.m_dt));
    m_stampBase.startSeconds = hour * 3600LL + minute * 60LL + second;
    // Depends on the sample count, so the view must be trimmed before this runs.
    m_stampBase.firstPoint = GetPosOfFirstPoint();
    m_stampBase.usable = true;
}

// The caller must provide kHeaderSize readable bytes.
bool CTernFlowSessionInterpreter::IsHeaderBufferValid(const BYTE* header) {
    if (!header || header[0] != 0xFF || header[1] != 0x00 || header[2] != 0xFF || header[3] != 0x00) return false;
    return StartOf(header).GetStatus() == COleDateTime::valid &&
           DurationOf(header).GetStatus() == COleDateTimeSpan::valid;
}

bool CTernFlowSessionInterpreter::IsGlobalBufferValid(const BYTE* buffer, unsigned int size) {
    // Asks for at least one sample before the header.
    return buffer && size > kHeaderSize && IsHeaderBufferValid(buffer + size - kHeaderSize);
}

DWORD CTernFlowSessionInterpreter::GetHeaderTag() const {
    const BYTE* h = Header();
    return h ? static_cast<DWORD>(h[0]) << 24 | static_cast<DWORD>(h[1]) << 16 | static_cast<DWORD>(h[2]) << 8 | h[3]
             : 0;
}

CMyOleDateTime CTernFlowSessionInterpreter::GetDateTime() const {
    const BYTE* h = Header();
    if (!h) {
        CMyOleDateTime none;
        none.SetStatus(COleDateTime::invalid);
        return none;
    }
    return StartOf(h);
}

CMyOleDateTimeSpan CTernFlowSessionInterpreter::GetGlobalDuration() const {
    const BYTE* h = Header();
    return h ? DurationOf(h) : CMyOleDateTimeSpan();
}

int CTernFlowSessionInterpreter::GetPosOfFirstPoint() const {
    const double minutes = static_cast<double>(GetGlobalDuration()) * 24 * 60;
    // The span is a fraction of a day, so the minutes are rounded before use. A 2-minute session
    // with 1000 samples left gives 1200 - 1000 = 200.
    return CDM::Round(minutes) * static_cast<int>(kSamplesPerMinute) - static_cast<int>(GetValueCount());
}

CMilliSecDateTime CTernFlowSessionInterpreter::TimeStampTheLongWay(unsigned int index) const {
    const CMyOleDateTime start = GetDateTime();
    const long long k = static_cast<long long>(index) + GetPosOfFirstPoint();
    CMilliSecDateTime stamp(start.GetYear(), start.GetMonth(), start.GetDay(), start.GetHour(), start.GetMinute(),
                            start.GetSecond(), 0);
    // For k = 205 this adds 20 whole seconds, and the next line the remaining 500 ms.
    stamp = stamp + CMyOleDateTimeSpan(0, 0, 0, static_cast<int>(k / 10));
    stamp.IncMilliSeconds(static_cast<int>(k % 10) * 100);
    return stamp;
}

void CTernFlowSessionInterpreter::ShiftBufferAddress(const BYTE* oldBase, const BYTE* newBase, std::ptrdiff_t offset) {
    // Keeps the distance from the base and reads no bytes; the saved stamp base holds no pointer
    // and stays good.
    if (m_buffer) m_buffer = newBase + offset + (m_buffer - oldBase);
}
