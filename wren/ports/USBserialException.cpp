/*
 * Translates a bridge status into a message text id for the user and a link error for the calling
 * code. Both are settled in the constructor, so the status itself is not kept. The driver's own
 * time-outs and the port's added ones end in the same pair.
 */
#include "wren/ports/USBserialException.h"

IMPLEMENT_DYNCREATE(USBserialException, CException)

USBserialException::USBserialException(int status, const CString& debug) : m_debug(debug) {
    if (status >= 1 && status <= 12) {
        // The twelve ids must stay consecutive and in status order: status 6 gives 2403 + 5 =
        // 2408.
        m_messageId = IDS_USB_INVALID_HANDLE + (status - 1);
        m_linkError = SERIAL_LINK_USB_DRIVER_ERROR;
        return;
    }
    switch (status) {
        case 13:
        case USB_STATUS_READ_TIMEOUT:
            m_messageId = IDS_USB_READ_TIMEOUT;
            m_linkError = SERIAL_LINK_READ_TIMEOUT;
            break;
        case 14:
        case USB_STATUS_WRITE_TIMEOUT:
            m_messageId = IDS_USB_WRITE_TIMEOUT;
            m_linkError = SERIAL_LINK_WRITE_TIMEOUT;
            break;
        case 255:
            m_messageId = IDS_USB_DEVICE_NOT_FOUND;
            m_linkError = SERIAL_LINK_NO_DEVICE;
            break;
        case USB_STATUS_BAD_CHECKSUM:
            m_messageId = IDS_USB_BAD_CHECKSUM;
            m_linkError = SERIAL_LINK_BAD_CHECKSUM;
            break;
        case USB_STATUS_ANSWER_MISMATCH:
            m_messageId = IDS_USB_ANSWER_MISMATCH;
            m_linkError = SERIAL_LINK_ANSWER_MISMATCH;
            break;
        case USB_STATUS_BYTES_MISSING:
            m_messageId = IDS_USB_BYTES_MISSING;
            m_linkError = SERIAL_LINK_BYTES_MISSING;
            break;
        case USB_STATUS_NO_DEVICE:
            m_messageId = IDS_USB_NO_DEVICE;
            m_linkError = SERIAL_LINK_NO_DEVICE;
            break;
        default:
            // No link error is set here, so the general SERIAL_LINK_USB_ERROR from the declaration
            // stays.
            m_messageId = IDS_USB_SUCCESS;
            break;
    }
}

bool USBserialException::GetErrorMessage(CString& message, UINT*) const {
    // An id of 0 marks a default-constructed exception, which has no text to load.
    return m_messageId != 0 && message.LoadString(static_cast<UINT>(m_messageId));
}
