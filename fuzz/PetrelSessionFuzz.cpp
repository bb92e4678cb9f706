// Parses a fuzzed bilevel session record: the first byte picks the current-session length (0, 1
// or 2: stored, first minutes, in progress with its running sums), the rest is the session's
// buffer. Whatever the header announces, nothing may be read past the buffer, and the hourly and
// distribution tables are never indexed outside.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "modules/petrel/data/CTernBilAvSession.h"
#include "modules/petrel/data/CTernBilSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const unsigned long current = data[0] % 3;
    const int length = static_cast<int>(size - 1);
    // A copy of exactly the buffer's length, so that a read past it is caught.
    auto buffer = std::make_unique<BYTE[]>(static_cast<std::size_t>(length) + (length == 0));
    for (int i = 0; i < length; ++i) buffer[static_cast<std::size_t>(i)] = data[i + 1];
    const petrel::CTernBilSession session(1, buffer.get(), length, nullptr, current, data[0] >> 7);
    const petrel::CTernBilSession copy(session);
    (void)copy.GetAverageRespRate(session.GetDateTime(), session.GetEndDateTime());
    petrel::CTernBilAvSession::SessionArray sessions;
    sessions.Add(&session);
    sessions.Add(&copy);
    petrel::CTernBilAvSession night;
    (void)night.ProcessAverageSession(sessions);
    petrel::CTernBilAvSession::AverageArray nights;
    nights.Add(&night);
    petrel::CTernBilAvSession period;
    (void)period.ProcessAverageSession(nights);
    return 0;
}
