/*
 * Refines a failure code into a cause and finds its text in the string table. The constructor does
 * the refining, once, from the last port error, so build the exception before another port call
 * can change that error. GetErrorMessage then goes through GetMessageErrorID to MessageIdFor and
 * depends only on the stored code.
 */
#include "wren/ports/RS232Exception.h"

#include "platform/serial/CommPort.h"

IMPLEMENT_DYNCREATE(RS232Exception, CException)

RS232Exception::RS232Exception(RS232Error error) : m_error(error) {
    if (error != RS232_SYSTEM_ERROR) return;
    m_systemError = GetCommLastError();
    switch (m_systemError) {
        case COMM_ERROR_FILE_NOT_FOUND:
            m_error = RS232_PORT_DOES_NOT_EXIST;
            // The system number stays only beside an unrefined RS232_SYSTEM_ERROR; a more exact
            // code replaces it.
            m_systemError = 0;
            break;
        case COMM_ERROR_ACCESS_DENIED:
        case COMM_ERROR_INVALID_HANDLE:
            m_error = RS232_PORT_IN_USE;
            m_systemError = 0;
            break;
        case COMM_ERROR_DEVICE_NOT_CONNECTED:
            // The line hung up under us (an unplugged adapter): the cable message fits.
            m_error = RS232_NO_CONNECTION;
            m_systemError = 0;
            break;
        default:
            break;
    }
}

UINT RS232Exception::MessageIdFor(int error) {
    switch (error) {
        case RS232_TIMEOUT:
            return IDS_RS232_TIMEOUT;
        case RS232_PORT_DOES_NOT_EXIST:
            return IDS_RS232_NO_PORT;
        case RS232_PORT_IN_USE:
            return IDS_RS232_PORT_IN_USE;
        case RS232_NO_CONNECTION:
            return IDS_RS232_NO_CONNECTION;
        // An echo mismatch and an unrefined system error also get the general text.
        default:
            return IDS_UNKNOWN_ERROR;
    }
}

UINT RS232Exception::GetMessageErrorID() const {
    return MessageIdFor(m_error);
}

bool RS232Exception::GetErrorMessage(CString& message, UINT*) const {
    return message.LoadString(GetMessageErrorID());
}
