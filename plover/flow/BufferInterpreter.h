#pragma once
// A view over bytes that a device handed over (not owned): where its header ends and its data
// part begins, and the number conversions the device layouts use.

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

class BufferInterpreter {
public:
    BufferInterpreter() = default;
    BufferInterpreter(const BYTE* buffer, unsigned int size) : m_buffer(buffer), m_size(size) {}
    BufferInterpreter(const BufferInterpreter&) = default;
    BufferInterpreter& operator=(const BufferInterpreter&) = default;
    virtual ~BufferInterpreter() = default;

    // Equal sizes and either the same bytes or the very same buffer.
    bool operator==(const BufferInterpreter& other) const;

    virtual unsigned int GetHeaderSize() const { return 0; }

    const BYTE* GetBuffer() const { return m_buffer; }
    unsigned int GetSize() const { return m_size; }
    const BYTE* GetDataPartAdress() const { return m_buffer ? m_buffer + GetDataPartOffset() : nullptr; }
    unsigned int GetDataPartSize() const { return m_size > GetHeaderSize() ? m_size - GetHeaderSize() : 0; }

    // Little-endian byte combinations of the bytes at the given indices.
    static unsigned int _2BINtoINT(const BYTE* buffer, int i0, int i1);
    static unsigned int _4BINtoINT(const BYTE* buffer, int i0, int i1, int i2, int i3);
    // Three two-character hexadecimal numbers at i0, i1 and i2, the first the lowest.
    static unsigned int _6ASCIItoINT(const BYTE* buffer, int i0, int i1, int i2);
    // Packed decimal: a byte of two decimal digits gives 0 to 99; a byte holding a digit above 9
    // gives 0. Several bytes are read most significant first; more than 10 give 0.
    static unsigned int BCDtoBIN(const BYTE* bytes, int count);

    // The ring's bytes from `position` to its end, then those before it: oldest byte first when
    // `position` is where the writer goes next. A position past the end takes the ring as it is.
    static std::vector<BYTE> ConvertRotatingToLinearBuffer(const BYTE* ring, unsigned int size, unsigned int position);

protected:
    unsigned int GetDataPartOffset() const { return m_size > GetHeaderSize() ? GetHeaderSize() : m_size; }

    const BYTE* m_buffer = nullptr;
    unsigned int m_size = 0;
};
