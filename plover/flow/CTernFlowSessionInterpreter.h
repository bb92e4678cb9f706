#pragma once
// One flow session of the high-resolution flow buffer: one-byte flow samples at 10 per second,
// followed by a 12-byte header: tag FF 00 FF 00, day, month and year - 2000 in BCD, a byte not
// used, hour and minute in BCD, then the duration's hours and minutes in plain binary.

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
    CMilliSecDateTime GetTimeStampOfPoint(unsigned int index) const;

    // Moves the view from a copy of the bytes at `oldBase` to one at `newBase`, `offset` further.
    void ShiftBufferAddress(const BYTE* oldBase, const BYTE* newBase, std::ptrdiff_t offset);

private:
    const BYTE* Header() const { return m_size >= kHeaderSize ? m_buffer + m_size - kHeaderSize : nullptr; }
};
