/*
 * Carries out COM port calls on a TtyDevice held behind an opaque handle. Failing calls store an
 * error number for the calling thread, translated from errno or from the device's Result. Line
 * settings go to the device and are kept as a DCB for reading back, while time-outs are only
 * stored and become deadlines when ReadComm or WriteComm runs. OpenCommPort creates the handle and
 * CloseCommPort deletes it, so a handle must not be used after closing.
 */
#include "platform/serial/CommPort.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/core/Log.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/serial/TtyDevice.h"

struct CommPortHandle {
    platform::TtyDevice tty;
    DCB dcb;
    COMMTIMEOUTS timeouts;
    DWORD inQueue = 0;
    DWORD outQueue = 0;
};

namespace {

using Clock = platform::TtyDevice::Clock;
using Result = platform::TtyDevice::Result;

// Successful transfers and settings leave this as it was, so it tells something only right after a
// failure.
thread_local DWORD t_lastError = 0;

// A transfer the settings leave unbounded still ends, so that no caller hangs on a dead line.
constexpr auto kUnboundedLimit = std::chrono::seconds(60);

// Several errno values share one number: a missing node and a missing device both read as no such
// port, a held port and a lack of rights both as access denied.
DWORD FromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR:
            return COMM_ERROR_FILE_NOT_FOUND;
        case EBUSY:
        case EACCES:
        case EPERM:
        case EWOULDBLOCK:
            return COMM_ERROR_ACCESS_DENIED;
        case EBADF:
            return COMM_ERROR_INVALID_HANDLE;
        case EINVAL:
        case ENOTTY:
            return COMM_ERROR_INVALID_PARAMETER;
        case EIO:
            return COMM_ERROR_DEVICE_NOT_CONNECTED;
        default:
            return COMM_ERROR_GEN_FAILURE;
    }
}

bool Fail(DWORD error) {
    t_lastError = error;
    return false;
}

// Nothing that changes errno may run between the failed device call and this one. A hang-up is
// told by the Result and does not use errno.
bool FailResult(Result r) {
    return Fail(r == Result::HungUp ? COMM_ERROR_DEVICE_NOT_CONNECTED : FromErrno(errno));
}

// Stores the error itself, so callers just return false. It reads through the handle, which must
// therefore be null or not yet closed.
bool Valid(HCOMM port) {
    if (port != INVALID_COMM_HANDLE && port->tty.IsOpen()) return true;
    return Fail(COMM_ERROR_INVALID_HANDLE);
}

// The product is taken in 64 bits because two DWORDs multiplied can exceed 32. Multiplier 10,
// count 100 and constant 500 give 1500 ms; a sum of 0 means no limit was set and gives the 60 s
// one, reported through `unbounded`.
Clock::time_point Deadline(DWORD multiplier, DWORD constant, DWORD count, bool& unbounded) {
    const unsigned long long total = static_cast<unsigned long long>(multiplier) * count + constant;
    unbounded = total == 0;
    return Clock::now() + (unbounded ? std::chrono::duration_cast<Clock::duration>(kUnboundedLimit)
                                     : std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(total)));
}

}  // namespace

DWORD GetCommLastError() {
    return t_lastError;
}
void SetCommLastError(DWORD error) {
    t_lastError = error;
}

HCOMM OpenCommPort(const char16_t* name) {
    const std::string path = platform::SerialDeviceForName(name ? std::u16string_view(name) : std::u16string_view());
    if (path.empty()) {
        Fail(COMM_ERROR_FILE_NOT_FOUND);
        return INVALID_COMM_HANDLE;
    }
    auto* port = new CommPortHandle;
    if (const int err = port->tty.Open(path); err != 0) {
        delete port;
        Fail(FromErrno(err));
        return INVALID_COMM_HANDLE;
    }
    // These match the line as TtyDevice::Open has just set it; with the DCB defaults of 8 data
    // bits, no parity and one stop bit, GetCommState is right before any SetCommState.
    port->dcb.BaudRate = 9600;
    port->dcb.fDtrControl = 1;
    port->dcb.fRtsControl = 1;
    return port;
}

bool CloseCommPort(HCOMM port) {
    if (!Valid(port)) return false;
    delete port;
    return true;
}

bool SetupComm(HCOMM port, DWORD inQueue, DWORD outQueue) {
    if (!Valid(port)) return false;
    // The kernel sizes a terminal's queues itself; the sizes are kept for the record only.
    if (inQueue == 0 || outQueue == 0) return Fail(COMM_ERROR_INVALID_PARAMETER);
    port->inQueue = inQueue;
    port->outQueue = outQueue;
    return true;
}

bool GetCommState(HCOMM port, DCB& dcb) {
    if (!Valid(port)) return false;
    dcb = port->dcb;
    return true;
}

bool SetCommState(HCOMM port, const DCB& dcb) {
    if (!Valid(port)) return false;
    // The line runs without flow control of any kind; a block asking for it is refused rather
    // than silently run differently.
    if (dcb.fOutxCtsFlow || dcb.fOutxDsrFlow || dcb.fOutX || dcb.fInX) return Fail(COMM_ERROR_INVALID_PARAMETER);
    if (!port->tty.SetLine(dcb.BaudRate, dcb.ByteSize, dcb.Parity, dcb.StopBits)) return Fail(FromErrno(errno));
    // Modem line commands are not supported by every terminal (pseudo-terminals refuse them).
    port->tty.SetModemLine(TIOCM_DTR, dcb.fDtrControl != 0);
    port->tty.SetModemLine(TIOCM_RTS, dcb.fRtsControl != 0);
    // Stored only once the line has taken the settings, so after a refusal GetCommState still
    // gives the earlier block.
    port->dcb = dcb;
    return true;
}

bool SetCommTimeouts(HCOMM port, const COMMTIMEOUTS& timeouts) {
    if (!Valid(port)) return false;
    port->timeouts = timeouts;
    return true;
}

bool GetCommTimeouts(HCOMM port, COMMTIMEOUTS& timeouts) {
    if (!Valid(port)) return false;
    timeouts = port->timeouts;
    return true;
}

bool ReadComm(HCOMM port, void* buffer, DWORD count, DWORD& read) {
    read = 0;
    if (!Valid(port)) return false;
    if (count == 0) return true;
    auto* bytes = static_cast<BYTE*>(buffer);
    const COMMTIMEOUTS& t = port->timeouts;
    std::size_t done = 0;
    Result r;
    // An empty queue is a success here, with a count of 0.
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        r = port->tty.ReadAvailable(bytes, count, done);
    } else {
        bool unbounded = false;
        const auto deadline = Deadline(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, count, unbounded);
        // Zero means no gap limit. MAXDWORD gets here only when a total is set, and then the
        // totals alone bound the read.
        const auto gap =
            (t.ReadIntervalTimeout == 0 || t.ReadIntervalTimeout == MAXDWORD)
                ? Clock::duration::zero()
                : std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(t.ReadIntervalTimeout));
        r = port->tty.Read(bytes, count, done, deadline, gap);
        if (r == Result::TimedOut && unbounded && done < count)
            platform::Log(platform::LogLevel::Warning)
                << "serial read on " << port->tty.Path() << " without a time-out gave up after "
                << kUnboundedLimit.count() << " s";
    }
    // Set before the result is judged, so bytes stored ahead of a hang-up are counted even when
    // the call returns false.
    read = static_cast<DWORD>(done);
    if (r == Result::Ok || r == Result::TimedOut) return true;
    return FailResult(r);
}

bool WriteComm(HCOMM port, const void* buffer, DWORD count, DWORD& written) {
    written = 0;
    if (!Valid(port)) return false;
    const COMMTIMEOUTS& t = port->timeouts;
    bool unbounded = false;
    const auto deadline = Deadline(t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant, count, unbounded);
    std::size_t done = 0;
    const Result r = port->tty.Write(static_cast<const BYTE*>(buffer), count, done, deadline);
    written = static_cast<DWORD>(done);
    if (r == Result::Ok || r == Result::TimedOut) return true;
    return FailResult(r);
}

bool WaitCommInput(HCOMM port, DWORD milliseconds) {
    if (!Valid(port)) return false;
    const Result r = port->tty.WaitInput(Clock::now() + std::chrono::milliseconds(milliseconds));
    // A time-out also gives true; a caller that must know whether input came can look at cbInQue
    // from ClearCommError.
    if (r == Result::Ok || r == Result::TimedOut) return true;
    return FailResult(r);
}

bool PurgeComm(HCOMM port, DWORD flags) {
    if (!Valid(port)) return false;
    // Abort and clear do the same here: PURGE_TXABORT with PURGE_RXCLEAR flushes both queues, and
    // flags of 0 flush neither and succeed.
    const bool tx = (flags & (PURGE_TXABORT | PURGE_TXCLEAR)) != 0;
    const bool rx = (flags & (PURGE_RXABORT | PURGE_RXCLEAR)) != 0;
    if (!port->tty.Flush(tx, rx)) return Fail(FromErrno(errno));
    return true;
}

// Acts on the line alone: the stored DCB keeps its DTR and RTS values, and the next successful
// SetCommState applies those it is given.
bool EscapeCommFunction(HCOMM port, DWORD function) {
    if (!Valid(port)) return false;
    bool ok;
    switch (function) {
        case SETDTR:
            ok = port->tty.SetModemLine(TIOCM_DTR, true);
            break;
        case CLRDTR:
            ok = port->tty.SetModemLine(TIOCM_DTR, false);
            break;
        case SETRTS:
            ok = port->tty.SetModemLine(TIOCM_RTS, true);
            break;
        case CLRRTS:
            ok = port->tty.SetModemLine(TIOCM_RTS, false);
            break;
        default:
            return Fail(COMM_ERROR_INVALID_PARAMETER);
    }
    return ok ? true : Fail(FromErrno(errno));
}

bool ClearCommError(HCOMM port, DWORD* errors, COMSTAT* stat) {
    if (!Valid(port)) return false;
    // The terminal reports no per-byte errors to clear; what is left is the queue state.
    if (errors) *errors = 0;
    if (stat) {
        const int queued = port->tty.Queued();
        // A failed queue query gives a negative count, reported as an empty queue.
        stat->cbInQue = queued > 0 ? static_cast<DWORD>(queued) : 0;
        stat->cbOutQue = 0;
    }
    return true;
}
