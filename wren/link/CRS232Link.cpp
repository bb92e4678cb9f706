/*
 * Sends and receives over a COM port and turns the port's RS232Exception into CSerialLinkException
 * wherever it is caught for the caller; the two flush calls let it pass. SendFrame builds a frame
 * in m_frame and SendOnce puts it on the line. When a try fails, AbandonFrame clears up between
 * device and line before the next one. m_sent and m_frameLength tell it how far the failed try
 * got, so they must be set before the bytes go out.
 */
#include "wren/link/CRS232Link.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Sync.h"

namespace {

// Both lists run from fast to slow, and DetectSpeed stops at the first speed that answers.
constexpr DWORD kEchoSpeeds[] = {38400, 19200, 9600, 4800, 2400, 1200};
constexpr DWORD kNoEchoSpeeds[] = {115200, 57600, 38400, 19200, 9600, 4800};
// A complete frame: the last byte is the sum of the text, 0x40 + 0x5A = 0x9A.
constexpr BYTE kEchoFrame[4] = {'@', 'Z', 13, 0x9A};

// Exceptions travel as pointers and the catcher deletes them, so the code is read out before
// Delete. Its number passes over unchanged, which ties the numbering of the two error enumerations
// together.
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
        // A bell that cannot be written is ignored; the variable only takes up the result.
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bell, 1);
    }
}

// The two extra bytes hold the carriage return and checksum behind a text of the full kBufferSize.
CRS232Link::CRS232Link(bool echo)
    : CSerialLink(PORT_RS232), m_echo(echo), m_frame(new BYTE[kBufferSize + 2]), m_echoes(new BYTE[kBufferSize + 2]) {}

CRS232Link::~CRS232Link() {
    Close();
}

// Does nothing, since a COM port needs the number and speed that the other overload takes.
void CRS232Link::Open(unsigned long) {}

void CRS232Link::Open(RS232::RS232Port port, DWORD baudRate) {
    try {
        m_port.Open(port, baudRate, 0, 8, 0);
    } catch (RS232Exception* e) {
        // The port's Open can fail after it has got its handle, for instance when the line
        // settings are refused. Close gives that handle back, and returns at once if there is
        // none.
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

// Leaves the port at the speed that answered, or at the last one tried when it returns 0. Silence
// makes Read throw, which costs the time-out and the pause: six speeds at 500 + 250 ms take about
// 4.5 s. A wrong answer throws nothing and moves straight on to the next speed.
DWORD CRS232Link::DetectSpeed() {
    if (m_echo) {
        for (DWORD speed : kEchoSpeeds) {
            try {
                // Clears out what an earlier speed left behind, so that it is not taken for this
                // speed's answer.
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
                // All four bytes must arrive or Read throws, but only the second is compared.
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
        // Without echo there is no telling how far the device got, so the whole frame counts as
        // sent and AbandonFrame only drains the line.
        m_sent = length;
        m_port.Write(m_frame.get(), length);
        return;
    }
    m_sent = 0;
    for (DWORD i = 0; i < length; ++i) {
        // Drops stray input, so that the next byte read is the echo of this one.
        m_port.FlushRXBuffer();
        // Counted before the write, because a byte whose write or echo fails may still have
        // reached the device.
        m_sent = i + 1;
        m_port.Write(m_frame.get() + i, 1);
        m_port.Read(m_echoes.get() + i, timeout, 1);
        if (m_echoes[i] != m_frame[i]) m_port.ThrowRS232Exception(RS232_ECHO_MISMATCH);
    }
}

void CRS232Link::AbandonFrame(DWORD sent, DWORD timeout) {
    // The device holds the start of a frame and would take the next frame's bytes as the rest
    // of it. A carriage return and a checksum that cannot match what was sent end it: the
    // device refuses it with an error answer, which goes with whatever else is still coming.
    try {
        if (sent < m_frameLength) {
            BYTE end[2] = {13, 0};
            // The sum covers text only; the limit keeps the carriage return out of it. If '@'
            // alone went out, the sum is 0x40 and its complement 0xBF, and a byte never equals its
            // complement.
            const BYTE sum = FrameChecksum(m_frame.get(), std::min(sent, m_frameLength - 2));
            end[1] = static_cast<BYTE>(~sum);
            const DWORD from = sent >= m_frameLength - 2 ? 1 : 0;
            if (sent < m_frameLength - 1) m_port.Write(end + from, 2 - from);
        }
        // The refusal follows at once, at the line's pace.
        Drain(50 + TransferTimeout(10, 0), timeout);
    } catch (CSerialLinkException* e) {
        // Failures here are dropped, as SendFrame still holds the error that matters. Two types
        // can arrive: Drain reads through ReadSome, which converts, while Write and the flush
        // throw the port's own.
        e->Delete();
    } catch (RS232Exception* e) {
        e->Delete();
    }
}

void CRS232Link::SendFrame(DWORD timeout, const BYTE* command, DWORD size) {
    // The frame is built here rather than in the caller's buffer, which need not have room.
    const DWORD n = TextLength(command, size < kBufferSize ? size : kBufferSize);
    std::memcpy(m_frame.get(), command, n);
    m_frame[n] = 13;
    // The sum leaves out the carriage return.
    m_frame[n + 1] = FrameChecksum(command, n);
    const DWORD length = n + 2;
    m_frameLength = length;
    for (int attempt = 1;; ++attempt) {
        try {
            SendOnce(timeout, length);
            return;
        } catch (RS232Exception* e) {
            // Must come before the next try, and throws neither link nor port errors, so e remains
            // the error to report.
            AbandonFrame(m_sent, timeout);
            LinkBeep();
            Sleep(kRetryPause);
            // With a count of 3, tries 1 and 2 delete the error and loop, and the third passes it
            // on. The frame goes out once even if the count is 0.
            if (attempt + 1 > m_retryCount) Rethrow(e);
            e->Delete();
        }
    }
}

DWORD CRS232Link::ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) {
    try {
        // Takes all that is ready in one call, where the base class would read a single byte.
        return m_port.ReadSome(buffer, capacity, timeout);
    } catch (RS232Exception* e) {
        Rethrow(e);
    }
}

DWORD CRS232Link::LineSpeed() {
    return m_port.GetBaudRate();
}
