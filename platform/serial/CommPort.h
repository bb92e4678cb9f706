#pragma once
// The serial communication calls of the original platform, over a Linux terminal device: open a
// COM port by name, its queues, line settings (the device control block), time-outs, synchronous
// reads and writes, purges, modem lines and the error state. Failing calls return false and leave
// a Windows-style error number for GetCommLastError (per thread).

#include "platform/core/WinTypes.h"

#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

// Line settings as the port keeps them (the device control block). Only what the system sets
// is honoured: speed, framing, binary mode and the absence of flow control; the rest is kept so
// that it reads back as written.
struct DCB {
    DWORD BaudRate = 0;
    bool fBinary = true;
    bool fParity = false;       // parity checking
    bool fOutxCtsFlow = false;  // CTS output flow control
    bool fOutxDsrFlow = false;  // DSR output flow control
    BYTE fDtrControl = 0;       // 0 lowered, 1 raised, 2 handshake
    bool fDsrSensitivity = false;
    bool fTXContinueOnXoff = false;
    bool fOutX = false;       // outgoing software flow control
    bool fInX = false;        // incoming software flow control
    bool fErrorChar = false;  // replace bytes received with parity errors
    bool fNull = false;       // strip null bytes
    BYTE fRtsControl = 0;     // 0 lowered, 1 raised, 2 handshake, 3 toggle
    bool fAbortOnError = false;
    WORD XonLim = 0;
    WORD XoffLim = 0;
    BYTE ByteSize = 8;
    BYTE Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    BYTE StopBits = 0;  // 0 one, 1 one and a half, 2 two
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

// Read and write time-outs in milliseconds, with the platform's meaning: a read with interval
// MAXDWORD and both totals 0 returns at once with what is there; otherwise a read may last
// multiplier x count + constant in total, and (interval not 0) ends when a gap between two bytes
// exceeds the interval. A write may last its multiplier x count + constant.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};

struct COMSTAT {
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
};

struct CommPortHandle;
using HCOMM = CommPortHandle*;
inline constexpr HCOMM INVALID_COMM_HANDLE = nullptr;

// Error numbers left by failing calls.
inline constexpr DWORD COMM_ERROR_FILE_NOT_FOUND = 2;  // no such port
inline constexpr DWORD COMM_ERROR_ACCESS_DENIED = 5;   // the port is held by another open
inline constexpr DWORD COMM_ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD COMM_ERROR_GEN_FAILURE = 31;
inline constexpr DWORD COMM_ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD COMM_ERROR_DEVICE_NOT_CONNECTED = 1167;  // the line hung up (unplugged)

// PurgeComm flags.
inline constexpr DWORD PURGE_TXABORT = 0x1;
inline constexpr DWORD PURGE_RXABORT = 0x2;
inline constexpr DWORD PURGE_TXCLEAR = 0x4;
inline constexpr DWORD PURGE_RXCLEAR = 0x8;

// EscapeCommFunction functions.
inline constexpr DWORD SETRTS = 3;
inline constexpr DWORD CLRRTS = 4;
inline constexpr DWORD SETDTR = 5;
inline constexpr DWORD CLRDTR = 6;

// ClearCommError error bits.
inline constexpr DWORD CE_RXOVER = 0x1;

// Opens a port by its system name ("\\.\COM4", "COM4") or a device path, exclusively.
// INVALID_COMM_HANDLE on failure.
HCOMM OpenCommPort(const char16_t* name);
bool CloseCommPort(HCOMM port);
bool SetupComm(HCOMM port, DWORD inQueue, DWORD outQueue);
bool GetCommState(HCOMM port, DCB& dcb);
bool SetCommState(HCOMM port, const DCB& dcb);
bool SetCommTimeouts(HCOMM port, const COMMTIMEOUTS& timeouts);
bool GetCommTimeouts(HCOMM port, COMMTIMEOUTS& timeouts);
// Synchronous transfers under the port's time-outs; the count moved is returned also when the
// time-out ends the call (which is not a failure).
bool ReadComm(HCOMM port, void* buffer, DWORD count, DWORD& read);
bool WriteComm(HCOMM port, const void* buffer, DWORD count, DWORD& written);
// Waits until input is waiting or `milliseconds` have passed; false only on failure (a hang-up).
bool WaitCommInput(HCOMM port, DWORD milliseconds);
bool PurgeComm(HCOMM port, DWORD flags);
bool EscapeCommFunction(HCOMM port, DWORD function);
bool ClearCommError(HCOMM port, DWORD* errors, COMSTAT* stat);

DWORD GetCommLastError();
void SetCommLastError(DWORD error);
