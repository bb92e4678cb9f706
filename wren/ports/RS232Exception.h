#pragma once
// A failure of a COM port: its code and, for system errors, the system's error number.

#include "platform/core/CException.h"
#include "platform/core/WinTypes.h"

enum RS232Error : int {
    RS232_NO_ERROR = 0,
    RS232_TIMEOUT = 1,
    RS232_PORT_DOES_NOT_EXIST = 2,
    RS232_PORT_IN_USE = 3,
    RS232_ECHO_MISMATCH = 4,
    RS232_NO_CONNECTION = 5,
    RS232_SYSTEM_ERROR = 6,
};

// Message texts of the shared string table.
inline constexpr UINT IDS_RS232_TIMEOUT = 2360;        // "Timeout error."
inline constexpr UINT IDS_RS232_NO_PORT = 2361;        // "Serial port does not exist."
inline constexpr UINT IDS_RS232_PORT_IN_USE = 2362;    // "Serial port still in use."
inline constexpr UINT IDS_RS232_NO_CONNECTION = 2363;  // "No connection\nPlease verify ..."
inline constexpr UINT IDS_UNKNOWN_ERROR = 2560;        // "Unknown error."

class RS232Exception : public CException {
    DECLARE_DYNCREATE(RS232Exception)
public:
    RS232Exception() = default;
    // A system error takes the calling thread's last port error and is refined by it: a port
    // that is not there and a port held elsewhere get their own codes.
    explicit RS232Exception(RS232Error error);

    RS232Error GetError() const { return m_error; }
    DWORD GetSystemError() const { return m_systemError; }
    UINT GetMessageErrorID() const;
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;

    // The message text id of a code.
    static UINT MessageIdFor(int error);

private:
    RS232Error m_error = RS232_NO_ERROR;
    DWORD m_systemError = 0;
};
