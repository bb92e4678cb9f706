#pragma once
// A COM port: opened by number, configured for 8-bit binary lines without flow control, read
// by exact count or up to a terminator, written, with DTR control and queue flushes. Every
// failure is thrown as a new RS232Exception (the catcher deletes it).

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/serial/CommPort.h"
#include "wren/ports/RS232Exception.h"

class RS232 {
public:
    // Zero-based: COM1 is 0; -1 is no port.
    using RS232Port = int;

    RS232() { Clear(); }
    // Only one object may own an open port: a copy would close it under the other.
    RS232(const RS232&) = delete;
    RS232& operator=(const RS232&) = delete;
    RS232(RS232&& other) noexcept;
    RS232& operator=(RS232&& other) noexcept;
    ~RS232();

    void Clear();
    void Open(const RS232Port& port, const DWORD& baudRate, BYTE parity, BYTE wordLength, BYTE stopBits);
    // Always closes; queue flushes that fail on the way are of no further use to anyone.
    void Close();

    // Exactly `count` bytes within `timeout` ms, else RS232_TIMEOUT (the bytes that came stay
    // in the buffer).
    void Read(BYTE* buffer, const DWORD& timeout, const DWORD& count);
    // Up to and including `terminator`, into a buffer of `capacity` bytes; `count` receives the
    // number stored. A reply that neither ends within `timeout` ms nor within the buffer fails
    // with RS232_TIMEOUT.
    void Read(BYTE* buffer, DWORD& count, const DWORD& timeout, BYTE terminator, DWORD capacity);
    // Waits up to `timeout` ms for input, then takes what the line has ready, up to `capacity`
    // bytes; 0 when nothing came.
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout);
    void Write(const BYTE* buffer, DWORD count);

    void Set(DWORD baudRate, BYTE parity, BYTE wordLength, BYTE stopBits);
    void Set(DWORD baudRate);
    void SetRXBufferSize(DWORD size);
    void SetTXBufferSize(DWORD size);
    // -1 returns the DTR mode (0 to 3) unchanged; otherwise sets the mode from the two low bits
    // and drives the line; 3 when DSR output flow control forbids it.
    int Dtr(int state);
    void FlushTXBuffer();
    void FlushRXBuffer();

    HCOMM& GetCommHandle() { return m_hComm; }
    RS232Port& GetPort() { return m_port; }
    DWORD& GetBaudRate() { return m_baudRate; }
    BYTE& GetParity() { return m_parity; }
    BYTE& GetWordLength() { return m_wordLength; }
    BYTE& GetStopBits() { return m_stopBits; }
    DWORD& GetTXBufferSize() { return m_txQueueSize; }
    DWORD& GetRXBufferSize() { return m_rxQueueSize; }
    DCB& GetCommDCB() { return m_dcb; }
    COMMTIMEOUTS& GetCommTimeouts() { return m_timeouts; }
    void SetCommDCB(const DCB& dcb) { m_dcb = dcb; }

    [[noreturn]] void ThrowRS232Exception(RS232Error error);

private:
    void ApplyTimeouts();
    // What the line had ready beyond the terminator of the last read: the next read's first.
    DWORD TakePending(BYTE* buffer, DWORD capacity);
    DWORD ReadReady(BYTE* buffer, DWORD capacity);

    HCOMM m_hComm = INVALID_COMM_HANDLE;
    DCB m_dcb;
    COMMTIMEOUTS m_timeouts;
    RS232Port m_port = -1;
    DWORD m_baudRate = 0;
    BYTE m_parity = 0;
    BYTE m_wordLength = 0;
    BYTE m_stopBits = 0;
    DWORD m_txQueueSize = 0;
    DWORD m_rxQueueSize = 0;
    std::vector<BYTE> m_pending;
    std::size_t m_pendingAt = 0;
};
