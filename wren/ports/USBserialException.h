#pragma once
// A failure of the USB-serial bridge: the message text id and link error of a driver or port
// status, and a debug text.

#include "platform/core/CException.h"
#include "platform/core/CString.h"
#include "wren/ports/SerialLinkError.h"

// Statuses the port adds to the driver's own (1 to 14, 255).
inline constexpr int USB_STATUS_READ_TIMEOUT = 258;
inline constexpr int USB_STATUS_WRITE_TIMEOUT = 259;
inline constexpr int USB_STATUS_BAD_CHECKSUM = 260;
inline constexpr int USB_STATUS_ANSWER_MISMATCH = 261;
inline constexpr int USB_STATUS_BYTES_MISSING = 262;
inline constexpr int USB_STATUS_NO_DEVICE = 263;

inline constexpr int IDS_USB_DEVICE_NOT_FOUND = 2402;  // "SI device not found"
inline constexpr int IDS_USB_INVALID_HANDLE = 2403;    // "SI invalid handle" (2403 to 2414: statuses 1 to 12)
inline constexpr int IDS_USB_READ_TIMEOUT = 2415;      // "SI read time out"
inline constexpr int IDS_USB_WRITE_TIMEOUT = 2416;     // "SI write time out"
inline constexpr int IDS_USB_SUCCESS = 2417;           // "SI sucess"
inline constexpr int IDS_USB_BAD_CHECKSUM = 2418;      // "Bad link (checksum received is bad)"
inline constexpr int IDS_USB_ANSWER_MISMATCH = 2419;   // "Device answer doesn't match the PC command"
inline constexpr int IDS_USB_BYTES_MISSING = 2420;     // "Answer bytes are missing"
inline constexpr int IDS_USB_NO_DEVICE = 2421;         // "No registered device detected on USB!"

class USBserialException : public CException {
    DECLARE_DYNCREATE(USBserialException)
public:
    USBserialException() = default;
    USBserialException(int status, const CString& debug);

    void GetMessageID(int& id) const { id = m_messageId; }
    void GetMessageDebug(CString& text) const { text = m_debug; }
    SerialLinkError GetLinkError() const { return m_linkError; }
    int GetMessageID() const { return m_messageId; }
    bool GetErrorMessage(CString& message, UINT* helpContext = nullptr) const override;

private:
    int m_messageId = 0;
    CString m_debug;
    SerialLinkError m_linkError = SERIAL_LINK_USB_ERROR;
};
