/*
 * Holds the parts of a link that are the same for either port: timed block reads, draining, time
 * limits and the frame's checksum and text length. ReadBlock and Drain are loops over the virtual
 * ReadSome, and TransferTimeout builds on the virtual LineSpeed, so a derived link changes their
 * behaviour through those two. Waits are measured on the steady clock, which setting the system
 * time does not disturb.
 */
#include "wren/link/CSerialLink.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A wait is cut in slices so that a cancel is seen within one of them.
constexpr DWORD kSliceMs = 100;

DWORD MsBetween(Clock::time_point from, Clock::time_point to) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    return ms <= 0 ? 0 : static_cast<DWORD>(ms);
}

}  // namespace

DWORD CSerialLink::ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) {
    if (capacity == 0) return 0;
    try {
        const DWORD one = 1;
        Read(buffer, timeout, one);
        return 1;
    } catch (CSerialLinkException* e) {
        // Both time-out codes mean that nothing came. Any other error goes on as the same object,
        // still to be deleted by whoever catches it.
        if (e->GetLinkError() != SERIAL_LINK_TIMEOUT && e->GetLinkError() != SERIAL_LINK_READ_TIMEOUT) throw;
        e->Delete();
        return 0;
    }
}

void CSerialLink::ReadBlock(BYTE* buffer, DWORD count, DWORD gap, DWORD total, const std::atomic<bool>* cancel,
                            std::atomic<DWORD>* received) {
    const auto start = Clock::now();
    auto last = start;
    DWORD done = 0;
    while (done < count) {
        if (cancel && cancel->load()) throw new CSerialLinkException(SERIAL_LINK_NO_CONNECTION);
        const auto now = Clock::now();
        const DWORD quiet = MsBetween(last, now);
        const DWORD spent = MsBetween(start, now);
        // Tested before the subtractions below, which are unsigned and would wrap if a limit had
        // passed.
        if (quiet >= gap || spent >= total) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
        // With a gap of 300 ms, 250 of them quiet, and plenty of total time left, the slice is 50
        // ms.
        const DWORD slice = std::min({kSliceMs, gap - quiet, total - spent});
        const DWORD got = ReadSome(buffer + done, count - done, slice);
        if (got > 0) {
            done += got;
            if (received) received->store(done);
            last = Clock::now();
        }
    }
}

DWORD CSerialLink::TransferTimeout(DWORD count, DWORD gap) {
    // The slowest speed any port offers stands in for one not known.
    const DWORD speed = LineSpeed() != 0 ? LineSpeed() : 1200;
    // Rounded up to whole milliseconds: 10 bytes at 9600 need 100000 / 9600, so 11 ms, and 22 ms
    // are allowed before the gap is added.
    const unsigned long long lineMs = (static_cast<unsigned long long>(count) * 10 * 1000 + speed - 1) / speed;
    const unsigned long long total = 2 * lineMs + gap;
    return total > 0xFFFFFFF0ull ? 0xFFFFFFF0u : static_cast<DWORD>(total);
}

bool CSerialLink::Drain(DWORD quiet, DWORD limit) {
    const auto start = Clock::now();
    auto last = start;
    BYTE scratch[256];
    bool calm = false;
    for (;;) {
        const auto now = Clock::now();
        const DWORD still = MsBetween(last, now);
        const DWORD spent = MsBetween(start, now);
        // Checked ahead of the limit, so a line that falls quiet just as time runs out still
        // counts as calm.
        if (still >= quiet) calm = true;
        if (calm || spent >= limit) break;
        if (ReadSome(scratch, sizeof scratch, std::min(quiet - still, limit - spent)) > 0) last = Clock::now();
    }
    // Runs in either case, so a line still talking at the limit also loses what has arrived so
    // far.
    FlushRXBuffer();
    return calm;
}

BYTE CSerialLink::FrameChecksum(const BYTE* text, DWORD count) {
    BYTE sum = 0;
    for (DWORD i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + text[i]);
    return sum;
}

DWORD CSerialLink::TextLength(const BYTE* command, DWORD size) {
    DWORD n = 0;
    while (n < size && command[n] != 0) ++n;
    return n;
}
