#pragma once
// The session ring of a device's memory, as the session display reads it straight from the
// device: stored sessions (a 0xFEA1 marker, the header, a 0x0392 marker, the minute records) one
// after the other in a ring of units that wraps to its start, and the running session's records
// after its head. Every read the ring asks for lies inside it: a span that passes the ring's end is
// read in two parts, the second from the ring's start. A Tern device keeps a marker and a header
// field a unit; a Morvane device a byte of each a unit, in the unit's second byte.

#include <vector>

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit {

// Where a module's devices keep their records: the units of one record of the running session
// and where they start after its pointer, the units of one minute record of a stored session,
// and the field of the running session's record that counts the records, as a byte offset. The
// defaults are the Tern auto-CPAP devices'.
struct SessionRecordGeometry {
    UINT flowRecordWords = 12;
    UINT flowRecordOffset = 38;
    UINT minuteRecordWords = 3;
    std::size_t recordCountByte = 44;
};

class SessionRing {
public:
    static constexpr WORD kStartMarker = 0xFEA1;
    static constexpr WORD kDataMarker = 0x0392;
    using Geometry = SessionRecordGeometry;

    struct Read {
        UINT address;
        UINT words;
        bool operator==(const Read&) const = default;
    };

    SessionRing(UINT start, UINT length) : m_start(start), m_length(length) {}
    UINT Start() const { return m_start; }
    UINT Length() const { return m_length; }
    UINT End() const { return m_start + m_length; }
    bool Contains(UINT address) const { return address >= m_start && address <= End(); }

    // `words` from `from` (brought into the ring first), in one or two reads; never more than
    // the ring holds.
    std::vector<Read> Span(UINT from, UINT words) const;
    // The running session's flow records: `records` of the geometry's flow records from its
    // pointer + the geometry's offset.
    std::vector<Read> FlowRecords(UINT pointer, UINT records, const Geometry& geometry = {}) const;
    // The stored session in [begin, end): one read, two when it wraps; none when it is empty or
    // a pointer lies outside the ring.
    std::vector<Read> StoredSession(UINT begin, UINT end) const;
    // Where the session after the one at `at` starts: its header, its records and two markers
    // further, wrapped.
    UINT NextSession(UINT at, UINT headerWords, UINT recordWords) const;

    // A stored session as read (markers included) becomes its header followed by its records;
    // when the markers are not where the header size puts them, or the bytes are too few, the
    // result is 2 × headerWords zero bytes and false.
    static bool ExtractSession(const CByteArray& bytes, UINT headerWords, CByteArray& out);
    // The same for a Morvane session, a byte a unit up to its records: the value bytes (second
    // bytes) of units 0 and 1 must form the start marker, those of units 2s + 2 and 2s + 3 the end
    // marker; the result is the value bytes of units 2 to 2s + 1, then the records as read. Else
    // 2s zero bytes and false.
    static bool ExtractValueSession(const CByteArray& bytes, UINT headerFields, CByteArray& out);
    // The big-endian word at `at`; false when the bytes end before it.
    static bool WordAt(const CByteArray& bytes, std::size_t at, UINT& value);

private:
    UINT Wrap(UINT address) const;

    UINT m_start;
    UINT m_length;
};

// The ring's parts read in order into `out` through `commands` (GetRAMdata of memory 0), no read
// longer than `blockWords` (a download block).
template <class Commands>
void ReadRingParts(Commands& commands, const std::vector<SessionRing::Read>& reads, CByteArray& out,
                   UINT blockWords = 0x4000) {
    for (const SessionRing::Read& r : reads)
        for (UINT done = 0; done < r.words;) {
            const UINT n = r.words - done < blockWords ? r.words - done : blockWords;
            commands.GetRAMdata(0, r.address + done, n, out);
            done += n;
        }
}

}  // namespace modkit
