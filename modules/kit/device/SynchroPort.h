#pragma once
// The serial line of the outside recording system that a device view's real-time page waits on:
// its number from the link settings file ("Synchro port", "ID"; a missing one becomes COM1 and
// is written back), 9600 baud, 8 data bits, no parity, one stop bit. The worker reads the start
// character while the user-interface thread asks whether the line is open.

#include <atomic>

#include "platform/core/WinTypes.h"
#include "wren/ports/RS232.h"

class CWnd;

namespace modkit {

class SynchroPort {
public:
    // The configured port number (0 is COM1); a failed write of the default is told in a box of
    // `owner`.
    static int ConfiguredPort(CWnd& owner);
    // False when the port cannot be opened (text 2361 told); it stays closed.
    bool Open(int port);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // One byte within `timeout` ms; 0 when none came.
    BYTE ReadSignal(DWORD timeout);

private:
    RS232 m_Port;
    std::atomic<bool> m_bOpen{false};
};

}  // namespace modkit
