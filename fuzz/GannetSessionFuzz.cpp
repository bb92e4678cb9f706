// Parses a fuzzed auto-CPAP session record: the first byte picks the record version (0 to 3), the
// rest is the session's buffer. Whatever the header announces, nothing may be read past the
// buffer, and the per-level and per-hour tables are never indexed outside.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "modules/gannet/data/CTernAutoSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const unsigned long version = data[0] & 0x03;
    const int length = static_cast<int>(size - 1);
    // A copy of exactly the buffer's length, so that a read past it is caught.
    auto buffer = std::make_unique<BYTE[]>(static_cast<std::size_t>(length) + (length == 0));
    for (int i = 0; i < length; ++i) buffer[static_cast<std::size_t>(i)] = data[i + 1];
    const gannet::CTernAutoSession session(1, buffer.get(), length, version, 0);
    const gannet::CTernAutoSession copy(session);
    (void)copy.GetAveragePressure(session.GetDateTime(), session.GetEndDateTime());
    (void)copy.GetIndexByPressLevel(3, 17);
    return 0;
}
