#pragma once
// The link the frame protocol talks through, over either kind of port: it sends a frame, reads
// an answer of known length or up to a terminator, finds the speed the device answers at and
// changes speed. Port failures arrive as CSerialLinkException, except where an operation says
// that the port's own exception passes.

#include <array>

#include "platform/core/WinTypes.h"
#include "wren/link/CSerialLinkException.h"
#include "wren/ports/RS232.h"

class CSerialLink {
public:
    // The "Port type" of the link settings file.
    enum SerialPortType : int {
        PORT_RS232 = 1,     // a COM port on which the device echoes every byte
        PORT_USB = 2,       // the device's USB-serial bridge
        PORT_EXTERNAL = 3,  // a COM port without echo
    };

    static constexpr DWORD kBufferSize = 65535;

    virtual ~CSerialLink() = default;
    CSerialLink(const CSerialLink&) = delete;
    CSerialLink& operator=(const CSerialLink&) = delete;

    // Opens a link that needs no port number (the USB bridge).
    virtual void Open(unsigned long unused) = 0;
    virtual void Open(RS232::RS232Port port, DWORD baudRate) = 0;
    virtual void Close() = 0;
    virtual void Write(const BYTE* bytes, DWORD count) = 0;
    virtual void Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) = 0;
    // Up to and including the terminator, into a buffer of `capacity` bytes.
    virtual void ReadUntil(BYTE* buffer, DWORD& count, const DWORD& timeout, const BYTE& terminator,
                           DWORD capacity) = 0;
    // The speed at which the device answered; 0 when none did.
    virtual DWORD DetectSpeed() = 0;
    virtual void SetSpeed(DWORD baudRate) = 0;
    // One frame from the text in `command` (up to its zero byte, at most `size` bytes): the
    // text, a carriage return and the 8-bit sum of the text. The caller's buffer is not touched.
    virtual void SendFrame(DWORD timeout, const BYTE* command, DWORD size) = 0;
    virtual void FlushRXBuffer() = 0;
    virtual void FlushTXBuffer() = 0;

    SerialPortType& GetPortType() { return m_portType; }
    void SetPortType(SerialPortType type) { m_portType = type; }
    int GetRetryCount() const { return m_retryCount; }

    // The frame's checksum: the low 8 bits of the sum of the text.
    static BYTE FrameChecksum(const BYTE* text, DWORD count);
    // Length of the text of `command`: up to its zero byte, at most `size`.
    static DWORD TextLength(const BYTE* command, DWORD size);

protected:
    explicit CSerialLink(SerialPortType type) : m_portType(type) {}

    SerialPortType m_portType;
    int m_retryCount = 3;
};
