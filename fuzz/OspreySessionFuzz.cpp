// Parses a fuzzed Morvane auto-CPAP session record: the first byte picks the record format (bits
// 0-1), a card record (bit 2) and the session in progress (bit 3, number 0); the rest is the
// record. Whatever the header announces, nothing may be read past the buffer and the hour tables
// are never indexed outside; a stored and loaded session rebuilds its statistics the same way.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "modules/osprey/data/COspreyAvSession.h"
#include "modules/osprey/data/COspreySession.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const unsigned format = data[0] & 0x03;
    const int origin = data[0] & 0x04 ? 1 : 0;
    const unsigned number = data[0] & 0x08 ? 0 : 1;
    const std::size_t length = size - 1;
    // A copy of exactly the record's length, so that a read past it is caught.
    auto buffer = std::make_unique<BYTE[]>(length + (length == 0));
    for (std::size_t i = 0; i < length; ++i) buffer[i] = data[i + 1];
    osprey::COspreySession session(number, buffer.get(), length, 72, format, origin);
    const osprey::COspreySession copy(session);
    (void)copy.GetAveragePressure(session.GetDateTime(), session.GetDateTime() + session.GetGlobalDuration());

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        session.Serialize(ar);
        ar.Close();
    }
    CMemFile back(file.Data());
    CArchive ar(&back, CArchive::load);
    osprey::COspreySession loaded;
    loaded.Serialize(ar);
    if (loaded.GetPressuresHourPerHourArray() != session.GetPressuresHourPerHourArray()) __builtin_trap();

    CArray<osprey::COspreySession*> sessions;
    sessions.Add(&session);
    sessions.Add(&loaded);
    osprey::COspreyAvSession night;
    (void)night.ProcessAverageSession(sessions);
    (void)night.ProcessPressureEfficient(90);
    return 0;
}
