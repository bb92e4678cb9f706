#pragma once
// A terminal device opened for a binary serial line: exclusive, raw, no flow control, with reads
// and writes bounded by deadlines on the monotonic clock. Both the COM port calls and the USB
// bridge driver sit on it.

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/core/WinTypes.h"

namespace platform {

class TtyDevice {
public:
    using Clock = std::chrono::steady_clock;

    enum class Result { Ok, TimedOut, HungUp, Failed };

    TtyDevice() = default;
    ~TtyDevice() { Close(); }
    TtyDevice(const TtyDevice&) = delete;
    TtyDevice& operator=(const TtyDevice&) = delete;

    // Opens `path` for reading and writing, refusing it when another open holds it (TIOCEXCL for
    // other users, an exclusive lock for everyone, root included), and puts the line in raw
    // 8N1 mode without flow control, the modem lines raised. On failure returns errno.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

    // Line settings; false with errno set when the line refuses them. `parity` is 0 none, 1 odd,
    // 2 even, 3 mark, 4 space; `stopBits` 0 one, 1 one and a half (taken as two), 2 two.
    bool SetLine(DWORD baud, BYTE byteSize, BYTE parity, BYTE stopBits);
    static bool IsSupportedBaud(DWORD baud);

    // Reads until `count` bytes, the deadline, or (with a gap limit) a pause after the first byte
    // longer than `gap`. `done` receives the bytes stored.
    Result Read(BYTE* buffer, std::size_t count, std::size_t& done, Clock::time_point deadline,
                Clock::duration gap = Clock::duration::zero());
    // Whatever is waiting, without blocking.
    Result ReadAvailable(BYTE* buffer, std::size_t count, std::size_t& done);
    // Waits until input is waiting or the deadline passes; false on time-out or hang-up.
    Result WaitInput(Clock::time_point deadline);
    Result Write(const BYTE* buffer, std::size_t count, std::size_t& done, Clock::time_point deadline);

    // Bytes in the receive queue; -1 with errno set on failure.
    int Queued() const;
    // True once the other end of the line has gone (a hang-up: unplugged bridge, closed pty).
    bool HungUp() const;
    bool Flush(bool transmit, bool receive);
    // Raises or lowers a modem line (TIOCM_DTR, TIOCM_RTS).
    bool SetModemLine(int line, bool raised);

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace platform
