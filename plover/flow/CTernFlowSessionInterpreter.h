#pragma once
// One flow session of the high-resolution flow buffer: one-byte flow samples at 10 per second,
// followed by a 12-byte header: tag FF 00 FF 00, day, month and year - 2000 in BCD, a byte not
// used, hour and minute in BCD, then the duration's hours and minutes in plain binary.

#include <cstdint>
#include <cstring>

#include "common/base/CMilliSecDateTime.h"
#include "common/base/CMyOleDateTime.h"
#include "plover/flow/BufferInterpreter.h"

class CTernFlowSessionInterpreter : public BufferInterpreter {
public:
    static constexpr unsigned int kHeaderSize = 12;
    static constexpr unsigned int kSamplesPerMinute = 600;

    CTernFlowSessionInterpreter() = default;
    // Keeps only the samples the header's duration accounts for: the last ones, next to it.
    CTernFlowSessionInterpreter(const BYTE* buffer, unsigned int size);

    unsigned int GetHeaderSize() const override { return kHeaderSize; }

    static bool IsHeaderBufferValid(const BYTE* header);
    static bool IsGlobalBufferValid(const BYTE* buffer, unsigned int size);

    unsigned int GetHeaderPosition() const { return m_size >= kHeaderSize ? m_size - kHeaderSize : 0; }
    // The tag bytes, the first one highest.
    DWORD GetHeaderTag() const;
    CMyOleDateTime GetDateTime() const;
    CMyOleDateTimeSpan GetGlobalDuration() const;
    unsigned int GetValueCount() const { return m_size > kHeaderSize ? m_size - kHeaderSize : 0; }
    // 0 outside the samples.
    BYTE GetValueAt(unsigned int index) const { return index < GetValueCount() ? m_buffer[index] : 0; }

    // The place of the first sample present in the session's full run of samples: the samples
    // overwritten at its start.
    int GetPosOfFirstPoint() const;
    CMilliSecDateTime GetTimeStampOfPoint(unsigned int index) const {
        const long long k = static_cast<long long>(index) + m_stampBase.firstPoint;
        if (!m_stampBase.usable || k < 0 || m_stampBase.size != m_size || !SameHeader(m_stampBase.header, Header()))
            return TimeStampTheLongWay(index);
        // The start is a whole second and the step a tenth of one: the sum is worked out in
        // seconds and becomes the very date the fields of the long way would give.
        const long long total = m_stampBase.startDays * 86400 + m_stampBase.startSeconds + k / 10;
        const long long days = total / 86400;
        return MadeStamp(static_cast<double>(days) + static_cast<double>(total - days * 86400) / 86400.0,
                         static_cast<unsigned int>(k % 10) * 100);
    }

    // Moves the view from a copy of the bytes at `oldBase` to one at `newBase`, `offset` further.
    void ShiftBufferAddress(const BYTE* oldBase, const BYTE* newBase, std::ptrdiff_t offset);

private:
    // A stamp made straight from its date value and milliseconds (below 1000).
    struct MadeStamp : CMilliSecDateTime {
        MadeStamp(DATE value, unsigned int milliSeconds) {
            m_dt.m_dt = value;
            m_milliSeconds = milliSeconds;
        }
    };
    static bool SameHeader(const BYTE* a, const BYTE* b) {
        std::uint64_t a8, b8;
        std::uint32_t a4, b4;
        std::memcpy(&a8, a, 8);
        std::memcpy(&b8, b, 8);
        std::memcpy(&a4, a + 8, 4);
        std::memcpy(&b4, b + 8, 4);
        return a8 == b8 && a4 == b4;
    }
    CMilliSecDateTime TimeStampTheLongWay(unsigned int index) const;
    const BYTE* Header() const { return m_size >= kHeaderSize ? m_buffer + m_size - kHeaderSize : nullptr; }
    // What every stamp shares, worked out once from the header it was taken from; a header that
    // no longer reads the same goes the long way.
    void KeepStampBase();

    struct StampBase {
        BYTE header[kHeaderSize] = {};
        unsigned int size = 0;
        bool usable = false;
        long long startDays = 0;     // of the start, on the date scale
        long long startSeconds = 0;  // second of the day of the start
        long long firstPoint = 0;
    } m_stampBase;
};
