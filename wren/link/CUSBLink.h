#pragma once
// The link over the device's USB-serial bridge: frames go at once, without echo or retry.

#include "wren/link/CSerialLink.h"
#include "wren/ports/USBSerialPort.h"

class CUSBLink : public CSerialLink {
public:
    CUSBLink();
    ~CUSBLink() override;

    // Opens the bridge; its USBserialException passes as it is.
    void Open(unsigned long unused) override;
    void Open(RS232::RS232Port port, DWORD baudRate) override;
    void Close() override;
    void Write(const BYTE* bytes, DWORD count) override;
    void Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) override;
    void ReadUntil(BYTE* buffer, DWORD& count, const DWORD& timeout, const BYTE& terminator, DWORD capacity) override;
    DWORD DetectSpeed() override;
    // A speed the bridge refuses passes as USBserialException.
    void SetSpeed(DWORD baudRate) override;
    void SendFrame(DWORD timeout, const BYTE* command, DWORD size) override;
    void FlushRXBuffer() override;
    void FlushTXBuffer() override;
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) override;
    DWORD LineSpeed() override;

    USBSerialPort& GetPort() { return m_port; }

    // The longest text a frame can carry through the bridge's send buffer.
    static constexpr DWORD kMaxText = sizeof(SENDING_BUFFER::frame) - 2;

private:
    USBSerialPort m_port;
};
