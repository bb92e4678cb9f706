#pragma once
// The devices' built-in USB-to-serial bridge, driven through the bridge driver: found by its
// identity text, opened, set to a speed, sent command frames, read by exact count or up to a
// terminator, and probed for the speed at which the device answers. Failures are thrown as new
// USBserialException objects (the catcher deletes them); the device stays open after any.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/serial/UsbXpress.h"
#include "wren/ports/USBserialException.h"

// A command frame on its way to the bridge; SendCommand adds the carriage return and checksum,
// so a text must leave two bytes free.
struct SENDING_BUFFER {
    DWORD count = 0;
    BYTE frame[132] = {};
};

class USBSerialPort {
public:
    // The identity text of the devices' bridge (its USB product).
    static constexpr const char* kBridgeIdentity = "8357";
    static constexpr DWORD kDriverTimeout = 128;  // ms, read and write
    static constexpr WORD kLineControl = 0x0800;  // 8 data bits, no parity, one stop bit

    USBSerialPort() = default;
    // One owner per open bridge: a copy would close it under the other.
    USBSerialPort(const USBSerialPort&) = delete;
    USBSerialPort& operator=(const USBSerialPort&) = delete;
    virtual ~USBSerialPort();

    void OpenPort();
    void ClosePort();
    bool IsOpen() const { return m_handle != nullptr; }

    void Read(BYTE* buffer, const DWORD& count, long timeout);
    // Up to and including `terminator` into a buffer of `capacity` bytes; a reply that ends
    // neither within `timeout` ms nor within the buffer fails with the read time-out.
    void Read(BYTE* buffer, DWORD& count, long timeout, BYTE terminator, DWORD capacity);
    // One driver read of up to `count` bytes; the status is kept, nothing is thrown.
    void Read2(BYTE* buffer, DWORD count, DWORD& read, long ignored);
    // Waits up to `timeout` ms for input, then takes what the bridge has queued, up to
    // `capacity` bytes; 0 when nothing came.
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout);
    void Write(const BYTE* buffer, DWORD count);

    // Only the bridge speeds 38400, 57600, 115200, 230400, 460800 and 921600.
    void SetPCBaudRate(DWORD baudRate);
    DWORD GetBaudRate() const { return m_baudRate; }
    int GetLastStatus() const { return m_status; }
    int GetDeviceIndex() const { return m_deviceIndex; }

    void FlushTX_RXBuffer();
    void FlushTXBuffer();
    void FlushRXBuffer();

    void WaitRXBytes(long timeout, DWORD count);
    void SendCommand(SENDING_BUFFER& buffer);
    // Tries the bridge speeds from the fastest down with an echo frame; true when one was
    // answered with an echo, the bridge then staying at that speed (else at the slowest).
    bool DetectSpeed();
    void SendEcho();
    static BYTE Checksum(const BYTE* bytes, DWORD count);

    void ReadIOLatch(BYTE& latch);
    void WriteIOLatch(BYTE mask, BYTE value);
    void ReadCommand() {}

    [[noreturn]] void ThrowUSBException(int status);
    [[noreturn]] void ThrowUSBException(int status, const CString& debug);

private:
    void Check(SI_STATUS status);

    SI_HANDLE m_handle = nullptr;
    int m_status = SI_SUCCESS;
    int m_deviceIndex = -1;
    DWORD m_baudRate = 38400;
};
