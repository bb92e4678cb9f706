/*
 * Drives one COM port through the platform's Win32-style calls, with the line settings and
 * time-outs kept as members and sent down whole after each change. A read up to a terminator may
 * take too much off the line; the surplus waits in m_pending, from m_pendingAt on, and Read and
 * ReadSome serve it before asking the port again. Failures go through ThrowRS232Exception, which
 * throws a heap object that the catcher must Delete.
 */
#include "wren/ports/RS232.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr DWORD kQueueSize = 2048;

// The index starts at zero: 0 gives COM1 and 9 gives COM10. Windows needs the device prefix for
// numbers of 10 and above.
std::u16string PortName(int index) {
    std::u16string name = u"\\\\.\\COM";
    for (char c : std::to_string(index + 1)) name += static_cast<char16_t>(c);
    return name;
}

}  // namespace

RS232::RS232(RS232&& other) noexcept {
    *this = std::move(other);
}

RS232& RS232::operator=(RS232&& other) noexcept {
    if (this != &other) {
        // The port held so far is closed first, or its handle would be lost.
        if (m_hComm != INVALID_COMM_HANDLE) CloseCommPort(m_hComm);
        m_hComm = other.m_hComm;
        m_dcb = other.m_dcb;
        m_timeouts = other.m_timeouts;
        m_port = other.m_port;
        m_baudRate = other.m_baudRate;
        m_parity = other.m_parity;
        m_wordLength = other.m_wordLength;
        m_stopBits = other.m_stopBits;
        m_txQueueSize = other.m_txQueueSize;
        m_rxQueueSize = other.m_rxQueueSize;
        m_pending = std::move(other.m_pending);
        m_pendingAt = other.m_pendingAt;
        other.m_hComm = INVALID_COMM_HANDLE;
        // Leaves the source as a closed port, so its destructor cannot close the handle that now
        // belongs here. It also sets the read offset back to match the emptied store.
        other.Clear();
    }
    return *this;
}

RS232::~RS232() {
    // DTR is lowered while the handle still exists, so this has to stay ahead of Close.
    Dtr(0);
    Close();
}

// Only forgets the handle. The caller must have closed it or passed it on.
void RS232::Clear() {
    m_hComm = INVALID_COMM_HANDLE;
    m_port = -1;
    m_baudRate = 0;
    m_parity = 0;
    m_wordLength = 0;
    m_stopBits = 0;
    m_txQueueSize = 0;
    m_rxQueueSize = 0;
    m_pending.clear();
    m_pendingAt = 0;
    m_dcb = DCB{};
    m_dcb.BaudRate = 0;
    m_dcb.fBinary = true;
    m_dcb.fDtrControl = 0;
    m_dcb.fRtsControl = 0;
    m_dcb.ByteSize = 0;
    m_timeouts = COMMTIMEOUTS{};
}

// A failure after the port is opened leaves the handle in place, and the caller has to call Close,
// as CRS232Link::Open does.
void RS232::Open(const RS232Port& port, const DWORD& baudRate, BYTE parity, BYTE wordLength, BYTE stopBits) {
    m_port = port;
    m_hComm = OpenCommPort(PortName(port).c_str());
    if (m_hComm == INVALID_COMM_HANDLE) ThrowRS232Exception(RS232_SYSTEM_ERROR);

    m_txQueueSize = kQueueSize;
    m_rxQueueSize = kQueueSize;
    if (!SetupComm(m_hComm, m_rxQueueSize, m_txQueueSize)) ThrowRS232Exception(RS232_SYSTEM_ERROR);

    m_dcb = DCB{};
    // Starts from the driver's present settings, so that fields not set below keep valid values.
    if (!GetCommState(m_hComm, m_dcb)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
    m_dcb.ErrorChar = 0;
    m_dcb.EofChar = 0;
    m_dcb.EvtChar = 0;
    // After a line error, further reads and writes fail until ClearCommError is called, which
    // ThrowRS232Exception does.
    m_dcb.fAbortOnError = true;
    m_dcb.fBinary = true;
    m_dcb.fDsrSensitivity = false;
    m_dcb.fDtrControl = 1;
    m_dcb.fInX = false;
    m_dcb.fOutX = false;
    m_dcb.fErrorChar = false;
    m_dcb.fNull = false;
    m_dcb.fOutxCtsFlow = false;
    m_dcb.fOutxDsrFlow = false;
    m_dcb.fParity = false;
    m_dcb.fRtsControl = 1;
    m_dcb.fTXContinueOnXoff = true;
    m_dcb.Parity = 0;
    m_dcb.StopBits = 0;
    m_dcb.XonLim = 2048;
    m_dcb.XoffLim = 512;
    m_dcb.XonChar = 0x11;
    m_dcb.XoffChar = 0x13;

    // Comes before the time-outs because it stores m_baudRate and refuses 0, and the write
    // time-out divides by that speed.
    Set(baudRate, parity, wordLength, stopBits);

    // These read values are only a start: Read and ReadReady each set their own before they touch
    // the port.
    m_timeouts.ReadIntervalTimeout = MAXDWORD;
    m_timeouts.ReadTotalTimeoutMultiplier = 0;
    m_timeouts.ReadTotalTimeoutConstant = 1000;
    // Milliseconds allowed for each byte: 64 at 1200, 8 at 9600, and 2 from 38400 up. With the
    // constant, four bytes at 9600 get 4 * 8 + 20 = 52 ms.
    m_timeouts.WriteTotalTimeoutMultiplier = m_baudRate < 38400 ? 76800 / m_baudRate : 2;
    m_timeouts.WriteTotalTimeoutConstant = 20;
    ApplyTimeouts();
}

void RS232::Close() {
    // Makes a second Close harmless, and the destructor relies on that after an explicit one.
    if (m_hComm == INVALID_COMM_HANDLE) return;
    PurgeComm(m_hComm, PURGE_TXABORT | PURGE_TXCLEAR);
    PurgeComm(m_hComm, PURGE_RXABORT | PURGE_RXCLEAR);
    CloseCommPort(m_hComm);
    Clear();
}

void RS232::ApplyTimeouts() {
    if (!SetCommTimeouts(m_hComm, m_timeouts)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

// Reads exactly `count` bytes or throws. On a time-out, the bytes that did come are in the buffer
// and are not put back for a later read.
void RS232::Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) {
    const DWORD taken = TakePending(buffer, count);
    if (taken == count) return;
    // Set again on each call, because ReadReady leaves its no-wait values in the same structure.
    // With no interval or multiplier, `timeout` limits the whole read.
    m_timeouts.ReadIntervalTimeout = 0;
    m_timeouts.ReadTotalTimeoutMultiplier = 0;
    m_timeouts.ReadTotalTimeoutConstant = timeout;
    ApplyTimeouts();
    DWORD read = 0;
    if (!ReadComm(m_hComm, buffer + taken, count - taken, read)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
    if (taken + read < count) ThrowRS232Exception(RS232_TIMEOUT);
}

DWORD RS232::TakePending(BYTE* buffer, DWORD capacity) {
    const std::size_t n = std::min<std::size_t>(capacity, m_pending.size() - m_pendingAt);
    if (n == 0) return 0;
    std::memcpy(buffer, m_pending.data() + m_pendingAt, n);
    m_pendingAt += n;
    // Once all is served, the store and its offset start afresh, which keeps m_pendingAt from
    // passing the end.
    if (m_pendingAt == m_pending.size()) {
        m_pending.clear();
        m_pendingAt = 0;
    }
    return static_cast<DWORD>(n);
}

DWORD RS232::ReadReady(BYTE* buffer, DWORD capacity) {
    // This combination, MAXDWORD with two zeros, makes a read return at once with whatever is
    // already queued, even nothing.
    m_timeouts.ReadIntervalTimeout = MAXDWORD;
    m_timeouts.ReadTotalTimeoutMultiplier = 0;
    m_timeouts.ReadTotalTimeoutConstant = 0;
    ApplyTimeouts();
    DWORD read = 0;
    if (!ReadComm(m_hComm, buffer, capacity, read)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
    return read;
}

// Tries the store, then the driver's queue, and waits only if both are empty. Stored bytes are
// returned alone, so the result can be short although more is ready on the line.
DWORD RS232::ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) {
    if (capacity == 0) return 0;
    const DWORD taken = TakePending(buffer, capacity);
    if (taken > 0) return taken;
    DWORD read = ReadReady(buffer, capacity);
    if (read > 0) return read;
    if (!WaitCommInput(m_hComm, timeout)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
    return ReadReady(buffer, capacity);
}

// `count` is output only and includes the terminator. The time-out covers the whole read, not each
// piece.
void RS232::Read(BYTE* buffer, DWORD& count, const DWORD& timeout, BYTE terminator, DWORD capacity) {
    count = 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto limit = std::chrono::milliseconds(timeout);
    // The line is read in whatever pieces it has ready; what comes after the terminator is kept
    // for the next read (the checksum byte that follows an answer, as a rule).
    BYTE chunk[512];
    for (;;) {
        const auto elapsed = Clock::now() - start;
        if (elapsed > limit) ThrowRS232Exception(RS232_TIMEOUT);
        // A full buffer without a terminator is reported with the same code as a late answer.
        if (count >= capacity) ThrowRS232Exception(RS232_TIMEOUT);
        // The cast cuts off fractions, so a remainder of 0.4 ms would become a wait of 0; adding
        // one avoids spinning through the last millisecond.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - elapsed).count() + 1;
        const DWORD got = ReadSome(chunk, sizeof chunk, static_cast<DWORD>(left));
        for (DWORD i = 0; i < got; ++i) {
            if (count >= capacity) {
                // No room for the rest: it stays on the line's side, as unread bytes would.
                m_pending.insert(m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingAt), chunk + i, chunk + got);
                ThrowRS232Exception(RS232_TIMEOUT);
            }
            buffer[count++] = chunk[i];
            if (chunk[i] == terminator) {
                // The chunk may itself have come from the store, with more bytes behind it, so the
                // rest goes back in front of those to keep their order. For 'O', 'K', 13, 0x9A and
                // terminator 13, `count` is 3 and 0x9A waits for the next read.
                m_pending.insert(m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingAt), chunk + i + 1,
                                 chunk + got);
                return;
            }
        }
    }
}

void RS232::Write(const BYTE* buffer, DWORD count) {
    DWORD written = 0;
    if (!WriteComm(m_hComm, buffer, count, written)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
    // A write that succeeds but falls short has run into the write time-out.
    if (written < count) ThrowRS232Exception(RS232_TIMEOUT);
}

void RS232::Set(DWORD baudRate, BYTE parity, BYTE wordLength, BYTE stopBits) {
    m_baudRate = baudRate;
    m_parity = parity;
    m_wordLength = wordLength;
    m_stopBits = stopBits;
    m_dcb.BaudRate = baudRate;
    m_dcb.Parity = parity;
    m_dcb.ByteSize = wordLength;
    m_dcb.StopBits = stopBits;
    m_dcb.fNull = false;
    m_dcb.fOutX = false;
    m_dcb.fInX = false;
    // A speed of 0 would also divide the write time-out by zero.
    if (baudRate == 0) {
        // Gives the refusal a system error code as if the driver had made it; ThrowRS232Exception
        // preserves that code.
        SetCommLastError(COMM_ERROR_INVALID_PARAMETER);
        ThrowRS232Exception(RS232_SYSTEM_ERROR);
    }
    if (!SetCommState(m_hComm, m_dcb)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

void RS232::Set(DWORD baudRate) {
    Set(baudRate, m_parity, m_wordLength, m_stopBits);
}

void RS232::SetRXBufferSize(DWORD size) {
    m_rxQueueSize = size;
    // SetupComm takes both sizes together, so the other one is passed again unchanged.
    if (!SetupComm(m_hComm, m_rxQueueSize, m_txQueueSize)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

void RS232::SetTXBufferSize(DWORD size) {
    m_txQueueSize = size;
    if (!SetupComm(m_hComm, m_rxQueueSize, m_txQueueSize)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

// -1 only asks for the present setting. 3 comes back, with nothing changed, when DSR controls the
// output.
int RS232::Dtr(int state) {
    if (state == -1) return m_dcb.fDtrControl;
    if (m_dcb.fOutxDsrFlow) return 3;
    m_dcb.fDtrControl = static_cast<BYTE>(state & 0x3);
    // Only 1 raises the line; the other values lower it.
    EscapeCommFunction(m_hComm, m_dcb.fDtrControl == 1 ? SETDTR : CLRDTR);
    return m_dcb.fDtrControl;
}

void RS232::FlushTXBuffer() {
    if (!PurgeComm(m_hComm, PURGE_TXABORT | PURGE_TXCLEAR)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

void RS232::FlushRXBuffer() {
    // Bytes in the store have left the driver's queue, so purging the port alone would let an old
    // answer survive the flush.
    m_pending.clear();
    m_pendingAt = 0;
    if (!PurgeComm(m_hComm, PURGE_RXABORT | PURGE_RXCLEAR)) ThrowRS232Exception(RS232_SYSTEM_ERROR);
}

void RS232::ThrowRS232Exception(RS232Error error) {
    // Clearing the port's error state must not replace the error that is being reported.
    const DWORD lastError = GetCommLastError();
    // There is no handle yet when opening the port is what failed.
    if (m_hComm != INVALID_COMM_HANDLE) ClearCommError(m_hComm, nullptr, nullptr);
    SetCommLastError(lastError);
    throw new RS232Exception(error);
}
