/*
 * Drives a terminal device through a non-blocking descriptor, so waiting happens in WaitFor, with
 * ppoll and a deadline, and not in read or write. Open takes the device and sets the line before
 * any transfer. Read and Write leave the count moved so far in `done` however they end; a hang-up
 * is told apart from other failures, whose cause is in errno. The object owns its descriptor, with
 * -1 for closed, and Close returns it to that state.
 */
#include "platform/serial/TtyDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

struct BaudCode {
    DWORD baud;
    speed_t code;
};

constexpr BaudCode kBauds[] = {
    {50, B50},           {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000},
};

bool BaudToCode(DWORD baud, speed_t& code) {
    for (const BaudCode& b : kBauds) {
        if (b.baud == baud) {
            code = b.code;
            return true;
        }
    }
    return false;
}

timespec Remaining(TtyDevice::Clock::time_point deadline) {
    auto left = deadline - TtyDevice::Clock::now();
    // A deadline already past becomes zero, which makes ppoll check once and return; it would
    // reject a negative time.
    if (left < TtyDevice::Clock::duration::zero()) left = TtyDevice::Clock::duration::zero();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// One wait for `events` up to the deadline: 1 ready, 0 time-out, -1 hang-up or failure.
int WaitFor(int fd, short events, TtyDevice::Clock::time_point deadline, bool& hungUp) {
    hungUp = false;
    for (;;) {
        pollfd p{fd, events, 0};
        // Taken anew on each round, so a wait interrupted by a signal does not start its time-out
        // over.
        timespec left = Remaining(deadline);
        const int r = ppoll(&p, 1, &left, nullptr);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) return 0;
        // Tested before the hang-up flags, so input that came before the line went can still be
        // read.
        if (p.revents & events) return 1;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            hungUp = (p.revents & POLLHUP) != 0;
            if (!hungUp) errno = EIO;
            return -1;
        }
    }
}

}  // namespace

int TtyDevice::Open(const std::string& path) {
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    // TIOCEXCL keeps other users out; root ignores it, so a lock on the device node keeps every
    // other opener of this program out as well, as the exclusive open of a COM port does.
    if (::isatty(fd) != 1) {
        const int err = errno ? errno : ENOTTY;
        ::close(fd);
        return err;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        return err;
    }
    ::ioctl(fd, TIOCEXCL);
    // SetLine and the modem calls work on m_fd, so it is set first; from here a failure must go
    // through Close, with errno saved before it.
    m_fd = fd;
    m_path = path;
    if (!SetLine(9600, 8, 0, 0)) {
        const int err = errno;
        Close();
        return err;
    }
    SetModemLine(TIOCM_DTR, true);
    SetModemLine(TIOCM_RTS, true);
    return 0;
}

void TtyDevice::Close() {
    if (m_fd >= 0) {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
}

bool TtyDevice::IsSupportedBaud(DWORD baud) {
    speed_t code;
    return BaudToCode(baud, code);
}

bool TtyDevice::SetLine(DWORD baud, BYTE byteSize, BYTE parity, BYTE stopBits) {
    speed_t code;
    // Checked before the device is touched; the range of byteSize also keeps the index into
    // `sizes` within bounds, 7 giving sizes[2], CS7.
    if (!BaudToCode(baud, code) || byteSize < 5 || byteSize > 8 || parity > 4 || stopBits > 2) {
        errno = EINVAL;
        return false;
    }
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem status lines, so a missing carrier neither blocks nor ends the
    // line; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[byteSize - 5];
    switch (parity) {
        case 1:
            t.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            t.c_cflag |= PARENB;
            break;
        case 3:
            // CMSPAR makes the parity bit fixed: 1 with PARODD, 0 without it.
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 4:
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    if (stopBits != 0) t.c_cflag |= CSTOPB;
    // With both 0 a read returns at once, even with no bytes, and the deadlines are left to
    // WaitFor.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
    return ::tcsetattr(m_fd, TCSANOW, &t) == 0;
}

TtyDevice::Result TtyDevice::Read(BYTE* buffer, std::size_t count, std::size_t& done, Clock::time_point deadline,
                                  Clock::duration gap) {
    done = 0;
    while (done < count) {
        Clock::time_point until = deadline;
        // The gap limit starts with the first byte and never extends the total: with 1000 ms in
        // all and a gap of 50, a byte at 200 sets the limit to 250, one at 980 leaves it at 1000.
        if (done > 0 && gap > Clock::duration::zero()) until = std::min(deadline, Clock::now() + gap);
        bool hungUp = false;
        const int w = WaitFor(m_fd, POLLIN, until, hungUp);
        if (w == 0) return Result::TimedOut;
        if (w < 0) return hungUp ? Result::HungUp : Result::Failed;
        const ssize_t n = ::read(m_fd, buffer + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // A raw line gives 0 both for "nothing yet" and after a hang-up.
            if (HungUp()) return Result::HungUp;
        } else if (errno != EAGAIN && errno != EINTR) {
            return errno == EIO ? Result::HungUp : Result::Failed;
        }
    }
    return Result::Ok;
}

TtyDevice::Result TtyDevice::ReadAvailable(BYTE* buffer, std::size_t count, std::size_t& done) {
    done = 0;
    if (count == 0) return Result::Ok;
    const ssize_t n = ::read(m_fd, buffer, count);
    if (n > 0) {
        done = static_cast<std::size_t>(n);
        return Result::Ok;
    }
    // Nothing waiting is a success with `done` 0, unless the other end has gone.
    if (n == 0 || errno == EAGAIN || errno == EINTR) return HungUp() ? Result::HungUp : Result::Ok;
    return errno == EIO ? Result::HungUp : Result::Failed;
}

TtyDevice::Result TtyDevice::WaitInput(Clock::time_point deadline) {
    bool hungUp = false;
    const int w = WaitFor(m_fd, POLLIN, deadline, hungUp);
    if (w == 0) return Result::TimedOut;
    if (w < 0) return hungUp ? Result::HungUp : Result::Failed;
    return Result::Ok;
}

TtyDevice::Result TtyDevice::Write(const BYTE* buffer, std::size_t count, std::size_t& done,
                                   Clock::time_point deadline) {
    done = 0;
    while (done < count) {
        // Writes first and waits only when the queue takes nothing, so bytes that fit go out even
        // after the deadline.
        const ssize_t n = ::write(m_fd, buffer + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EIO) return Result::HungUp;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return Result::Failed;
        bool hungUp = false;
        const int w = WaitFor(m_fd, POLLOUT, deadline, hungUp);
        if (w == 0) return Result::TimedOut;
        if (w < 0) return hungUp ? Result::HungUp : Result::Failed;
    }
    return Result::Ok;
}

int TtyDevice::Queued() const {
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0) return -1;
    return n;
}

bool TtyDevice::HungUp() const {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    // Bytes that arrived before the hang-up can still be read.
    return (p.revents & POLLHUP) != 0 && Queued() <= 0;
}

// Discards queued bytes rather than waiting for them to be sent; with neither side asked for it
// does nothing and succeeds.
bool TtyDevice::Flush(bool transmit, bool receive) {
    if (transmit && receive) return ::tcflush(m_fd, TCIOFLUSH) == 0;
    if (transmit) return ::tcflush(m_fd, TCOFLUSH) == 0;
    if (receive) return ::tcflush(m_fd, TCIFLUSH) == 0;
    return true;
}

bool TtyDevice::SetModemLine(int line, bool raised) {
    int bits = line;
    // TIOCMBIS and TIOCMBIC change just the bits given, so the other modem lines keep their state.
    return ::ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

}  // namespace platform
