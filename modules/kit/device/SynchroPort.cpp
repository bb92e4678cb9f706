/*
 * Wraps the RS232 port so that its failures never reach the caller as exceptions: Open and
 * ReadSignal catch them, delete them and answer with false or 0. The open flag is kept apart from
 * the port, so it can be asked from another thread.
 */
#include "modules/kit/device/SynchroPort.h"

#include "common/base/LinkSettingsFile.h"
#include "platform/core/CException.h"
#include "platform/core/Profile.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "wren/ports/RS232Exception.h"

namespace modkit {

namespace {

constexpr DWORD kBaudRate = 9600;
constexpr BYTE kNoParity = 0;
constexpr BYTE kEightBits = 8;
constexpr BYTE kOneStopBit = 0;
// "Serial port does not exist.", from the string table in the user's language.
constexpr UINT kMissingText = 2361;

}  // namespace

int SynchroPort::ConfiguredPort(CWnd& owner) {
    namespace ls = common::linksettings;
    const CString file = ls::FilePath();
    int port = GetPrivateProfileInt(ls::kSynchroSection, ls::kSynchroPort, -1, file);
    // Zero is a valid port, so only a negative value, such as the -1 given for a missing entry,
    // falls through to the default.
    if (port >= 0) return port;
    port = ls::kDefaultSynchroPort;
    if (!WritePrivateProfileString(ls::kSynchroSection, ls::kSynchroPort, u"0", file)) {
        // Taken at once, before another call can replace the error code.
        const DWORD error = GetLastError();
        CString text;
        text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                    platform::SystemErrorText(error).GetString());
        owner.MessageBox(text, u"Error", MB_OK);
    }
    return port;
}

bool SynchroPort::Open(int port) {
    try {
        m_Port.Open(port, kBaudRate, kNoParity, kEightBits, kOneStopBit);
        m_bOpen = m_Port.GetCommHandle() != INVALID_COMM_HANDLE;
    } catch (RS232Exception* e) {
        e->Delete();
        // Clears the flag and the port before the message box, which blocks until it is answered.
        Close();
        AfxMessageBox(LoadText(kMissingText), MB_OK);
    }
    return m_bOpen;
}

void SynchroPort::Close() {
    m_bOpen = false;
    m_Port.Close();
}

BYTE SynchroPort::ReadSignal(DWORD timeout) {
    BYTE signal = 0;
    try {
        m_Port.Read(&signal, timeout, 1);
    } catch (CException* e) {
        // No start signal within the time-out: the usual case.
        e->Delete();
        // A received zero byte therefore looks the same to the caller as a time-out or a failed
        // read.
        signal = 0;
    }
    return signal;
}

}  // namespace modkit
