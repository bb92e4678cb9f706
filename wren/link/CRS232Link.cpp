#include "wren/link/CRS232Link.h"

#include <unistd.h>

#include <cstring>

#include "platform/core/Sync.h"

namespace {

constexpr DWORD kEchoSpeeds[] = {38400, 19200, 9600, 4800, 2400, 1200};
constexpr DWORD kNoEchoSpeeds[] = {115200, 57600, 38400, 19200, 9600, 4800};
constexpr BYTE kEchoFrame[4] = {'@', 'Z', 13, 0x9A};

[[noreturn]] void Rethrow(RS232Exception* e) {
    const RS232Error code = e->GetError();
    e->Delete();
    throw new CSerialLinkException(static_cast<int>(code));
}

}  // namespace

void LinkBeep() {
    // The terminal's bell when there is one to hear it; a program without one stays silent.
    if (::isatty(STDERR_FILENO) == 1) {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bell, 1);
    }
}

CRS232Link::CRS232Link(bool echo)
    : CSerialLink(PORT_RS232), m_echo(echo), m_frame(new BYTE[kBufferSize + 2]), m_echoes(new BYTE[kBufferSize + 2]) {}

CRS232Link::~CRS232Link() {
    Close();
}

void CRS232Link::Open(unsigned long) {}

void CRS232Link::Open(RS232::RS232Port port, DWORD baudRate) {
    try {
        m_port.Open(port, baudRate, 0, 8, 0);
    } catch (RS232Exception* e) {
        Close();
        Rethrow(e);
    }
}

void CRS232Link::Close() {
    m_port.Close();
}

void CRS232Link::Write(const BYTE* bytes, DWORD count) {
    try {
        m_port.Write(bytes, count);
    } catch (RS232Exception* e) {
        Rethrow(e);
    }
}

void CRS232Link::Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) {
    try {
        m_port.Read(buffer, timeout, count);
    } catch (RS232Exception* e) {
        Rethrow(e);
    }
}

void CRS232Link::ReadUntil(BYTE* buffer, DWORD& count, const DWORD& timeout, const BYTE& terminator, DWORD capacity) {
    try {
        m_port.Read(buffer, count, timeout, terminator, capacity);
    } catch (RS232Exception* e) {
        Rethrow(e);
    }
}

void CRS232Link::SetSpeed(DWORD baudRate) {
    try {
        m_port.Set(baudRate);
    } catch (RS232Exception* e) {
        Rethrow(e);
    }
}

void CRS232Link::FlushRXBuffer() {
    m_port.FlushRXBuffer();
}
void CRS232Link::FlushTXBuffer() {
    m_port.FlushTXBuffer();
}

DWORD CRS232Link::DetectSpeed() {
    if (m_echo) {
        for (DWORD speed : kEchoSpeeds) {
            try {
                m_port.FlushTXBuffer();
                m_port.FlushRXBuffer();
                m_port.Set(speed);
                const BYTE probe = 'Z';
                m_port.Write(&probe, 1);
                BYTE answer = 0;
                m_port.Read(&answer, kDetectTimeout, 1);
                if (answer == 'Z') return m_port.GetBaudRate();
            } catch (RS232Exception* e) {
                e->Delete();
                LinkBeep();
                Sleep(kRetryPause);
            }
        }
    } else {
        for (DWORD speed : kNoEchoSpeeds) {
            try {
                m_port.FlushTXBuffer();
                m_port.FlushRXBuffer();
                m_port.Set(speed);
                m_port.Write(kEchoFrame, sizeof kEchoFrame);
                BYTE answer[4] = {};
                m_port.Read(answer, kDetectTimeout, sizeof answer);
                if (answer[1] == 'Z') return m_port.GetBaudRate();
            } catch (RS232Exception* e) {
                e->Delete();
                LinkBeep();
                Sleep(kRetryPause);
            }
        }
    }
    return 0;
}

void CRS232Link::SendOnce(DWORD timeout, DWORD length) {
    std::memset(m_echoes.get(), 0, length);
    m_port.FlushTXBuffer();
    m_port.FlushRXBuffer();
    m_port.Dtr(1);
    if (!m_echo) {
        m_port.FlushRXBuffer();
        m_port.Write(m_frame.get(), length);
        return;
    }
    for (DWORD i = 0; i < length; ++i) {
        m_port.FlushRXBuffer();
        m_port.Write(m_frame.get() + i, 1);
        m_port.Read(m_echoes.get() + i, timeout, 1);
        if (m_echoes[i] != m_frame[i]) m_port.ThrowRS232Exception(RS232_ECHO_MISMATCH);
    }
}

void CRS232Link::SendFrame(DWORD timeout, const BYTE* command, DWORD size) {
    // The frame is built here rather than in the caller's buffer, which need not have room.
    const DWORD n = TextLength(command, size < kBufferSize ? size : kBufferSize);
    std::memcpy(m_frame.get(), command, n);
    m_frame[n] = 13;
    m_frame[n + 1] = FrameChecksum(command, n);
    const DWORD length = n + 2;
    for (int attempt = 1;; ++attempt) {
        try {
            SendOnce(timeout, length);
            return;
        } catch (RS232Exception* e) {
            LinkBeep();
            Sleep(kRetryPause);
            if (attempt + 1 > m_retryCount) Rethrow(e);
            e->Delete();
        }
    }
}
