#pragma once
// The link over a COM port. With echo (port type 1) the device sends back every byte it gets,
// and a frame goes byte by byte, each waiting for its echo; without echo (port type 3) a frame
// goes at once. A frame is tried three times, with a beep and a pause after each failed try.

#include <memory>

#include "wren/link/CSerialLink.h"
#include "wren/ports/RS232.h"

class CRS232Link : public CSerialLink {
public:
    explicit CRS232Link(bool echo);
    ~CRS232Link() override;

    void Open(unsigned long unused) override;
    void Open(RS232::RS232Port port, DWORD baudRate) override;
    void Close() override;
    void Write(const BYTE* bytes, DWORD count) override;
    void Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) override;
    void ReadUntil(BYTE* buffer, DWORD& count, const DWORD& timeout, const BYTE& terminator, DWORD capacity) override;
    DWORD DetectSpeed() override;
    void SetSpeed(DWORD baudRate) override;
    void SendFrame(DWORD timeout, const BYTE* command, DWORD size) override;
    void FlushRXBuffer() override;
    void FlushTXBuffer() override;
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) override;
    DWORD LineSpeed() override;

    bool HasEcho() const { return m_echo; }
    RS232& GetPort() { return m_port; }

    static constexpr DWORD kDetectTimeout = 500;  // ms per speed tried
    static constexpr DWORD kRetryPause = 250;     // ms after a failed try

private:
    void SendOnce(DWORD timeout, DWORD length);
    // Ends a frame that failed after `sent` of its bytes and drops what the device still says.
    void AbandonFrame(DWORD sent, DWORD timeout);

    RS232 m_port;
    bool m_echo;
    // The frame being sent and the echoes collected for it.
    std::unique_ptr<BYTE[]> m_frame;
    std::unique_ptr<BYTE[]> m_echoes;
    DWORD m_frameLength = 0;
    DWORD m_sent = 0;  // bytes of the frame that went out in the last try
};

// The audible signal of a failed try.
void LinkBeep();
