#pragma once
// The link the frame protocol talks through, over either kind of port: it sends a frame, reads
// an answer of known length or up to a terminator, finds the speed the device answers at and
// changes speed. Port failures arrive as CSerialLinkException, except where an operation says
// that the port's own exception passes.

#include <array>
#include <atomic>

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

    // Waits up to `timeout` ms for input, then takes what the line has ready, up to `capacity`
    // bytes; 0 when nothing came. A link that cannot do better reads one byte.
    virtual DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout);
    // The speed the line runs at now, bits a second; 0 when not known.
    virtual DWORD LineSpeed() { return 0; }

    // A long transfer of exactly `count` bytes, taken as the line delivers them. It fails with
    // SERIAL_LINK_TIMEOUT when no byte comes for `gap` ms or the whole has not come within
    // `total` ms, and with SERIAL_LINK_NO_CONNECTION as soon as `cancel` is set. `received`, when
    // given, counts the bytes as they come, for another thread to show.
    void ReadBlock(BYTE* buffer, DWORD count, DWORD gap, DWORD total, const std::atomic<bool>* cancel = nullptr,
                   std::atomic<DWORD>* received = nullptr);
    // The time a transfer of `count` bytes may take at the line's speed: twice the line time
    // (ten bits a byte), plus `gap` for the device to start.
    DWORD TransferTimeout(DWORD count, DWORD gap);
    // After an aborted frame: drops what the line still brings until it has been quiet for
    // `quiet` ms (at most `limit` ms in all), so that a late answer is not read as the next one.
    // False when the line was still talking at the limit.
    bool Drain(DWORD quiet, DWORD limit);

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
