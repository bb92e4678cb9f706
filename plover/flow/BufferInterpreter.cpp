/*
 * Compares byte views by content and turns raw device bytes into numbers or a linear copy. The
 * conversions are static and keep no state, so they work on any bytes, not just those of a view.
 */
#include "plover/flow/BufferInterpreter.h"

#include <algorithm>
#include <cstring>

#include "common/base/CDM.h"

bool BufferInterpreter::operator==(const BufferInterpreter& other) const {
    if (m_size != other.m_size) return false;
    // Two empty views are equal even when just one has a null pointer.
    if (m_buffer == other.m_buffer || m_size == 0) return true;
    if (!m_buffer || !other.m_buffer) return false;
    return std::memcmp(m_buffer, other.m_buffer, m_size) == 0;
}

unsigned int BufferInterpreter::_2BINtoINT(const BYTE* buffer, int i0, int i1) {
    return buffer[i0] + buffer[i1] * 256u;
}

// The unsigned factors keep a top byte of 0x80 or more from overflowing a signed int.
unsigned int BufferInterpreter::_4BINtoINT(const BYTE* buffer, int i0, int i1, int i2, int i3) {
    return buffer[i0] + buffer[i1] * 256u + buffer[i2] * 65536u + buffer[i3] * 16777216u;
}

unsigned int BufferInterpreter::_6ASCIItoINT(const BYTE* buffer, int i0, int i1, int i2) {
    return CDM::htoi(buffer + i0, 2) + CDM::htoi(buffer + i1, 2) * 256u + CDM::htoi(buffer + i2, 2) * 65536u;
}

// The bytes 0x12 0x34 give 1234. A result of 0 may be a real zero or a refused input, and only the
// low 32 bits are returned.
unsigned int BufferInterpreter::BCDtoBIN(const BYTE* bytes, int count) {
    if (!bytes || count < 1 || count > 10) return 0;
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE b = bytes[i];
        if ((b & 0x0F) > 9 || b >= 0xA0) return 0;
        value = value * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return static_cast<unsigned int>(value);
}

std::vector<BYTE> BufferInterpreter::ConvertRotatingToLinearBuffer(const BYTE* ring, unsigned int size,
                                                                   unsigned int position) {
    if (!ring || size == 0) return {};
    if (position >= size) return {ring, ring + size};
    std::vector<BYTE> linear;
    linear.reserve(size);
    linear.insert(linear.end(), ring + position, ring + size);
    // With size 5 and position 2, ABCDE becomes CDEAB.
    linear.insert(linear.end(), ring, ring + position);
    return linear;
}
