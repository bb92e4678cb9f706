/*
 * Drives the bridge through the SI_ driver calls. OpenPort must come first, because transfers,
 * speed changes and flushes use the handle it obtains. SendCommand completes a frame, empties both
 * queues and writes it; the answer is then fetched by waiting for a byte count or byte by byte up
 * to a terminator. m_status keeps the latest outcome, and ReadSome and the counted Read decide
 * from it what to do with a caught exception.
 */
#include "wren/ports/USBSerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

// This is both the set SetPCBaudRate accepts and the order in which DetectSpeed tries, so a change
// here alters both.
constexpr DWORD kSpeeds[] = {921600, 460800, 230400, 115200, 57600, 38400};
constexpr long kDetectTimeout = 500;
constexpr long kEchoTimeout = 1000;
// The same bytes SendCommand makes of "@Z": the checksum covers the text but not the carriage
// return, 0x40 + 0x5A = 0x9A.
constexpr BYTE kEchoFrame[4] = {'@', 'Z', 13, 0x9A};

// The steady clock keeps a change of the system time from stretching or cutting a wait.
bool Expired(Clock::time_point start, long timeout) {
    return Clock::now() - start > std::chrono::milliseconds(timeout);
}

}  // namespace

USBSerialPort::~USBSerialPort() {
    ClosePort();
}

void USBSerialPort::Check(SI_STATUS status) {
    m_status = status;
    if (status != SI_SUCCESS) ThrowUSBException(status);
}

void USBSerialPort::ThrowUSBException(int status) {
    throw new USBserialException(status, CString());
}

void USBSerialPort::ThrowUSBException(int status, const CString& debug) {
    throw new USBserialException(status, debug);
}

void USBSerialPort::OpenPort() {
    DWORD devices = 0;
    Check(SI_GetNumDevices(&devices));
    m_deviceIndex = -1;
    // The first device with the matching text is taken, and those after it are not asked.
    for (DWORD i = 0; i < devices; ++i) {
        char identity[SI_MAX_DEVICE_STRLEN] = {};
        Check(SI_GetProductString(i, identity, SI_RETURN_PID));
        if (std::strcmp(identity, kBridgeIdentity) == 0) {
            m_deviceIndex = static_cast<int>(i);
            break;
        }
    }
    // With no bridge found the index is still -1, which the driver refuses.
    Check(SI_Open(static_cast<DWORD>(m_deviceIndex), &m_handle));
    Check(SI_SetTimeouts(kDriverTimeout, kDriverTimeout));
    Check(SI_SetLineControl(m_handle, kLineControl));
}

void USBSerialPort::ClosePort() {
    if (m_handle == nullptr) return;
    SI_Close(m_handle);
    // The cleared handle makes a second close, such as the destructor's after an explicit one, do
    // nothing.
    m_handle = nullptr;
}

// Polls until at least `count` bytes are queued and leaves them there for the caller to read. The
// count is tested before the clock, so bytes seen on the last look still win over the time-out. A
// count of 0 returns without asking the driver.
void USBSerialPort::WaitRXBytes(long timeout, DWORD count) {
    const auto start = Clock::now();
    m_status = SI_SUCCESS;
    DWORD queued = 0;
    DWORD queueStatus = SI_RX_EMPTY;
    while (queued < count) {
        m_status = SI_CheckRXQueue(m_handle, &queued, &queueStatus);
        if (m_status == SI_SUCCESS && queueStatus == SI_RX_OVERRUN) ThrowUSBException(SI_RX_QUEUE_NOT_READY);
        if (m_status != SI_SUCCESS) ThrowUSBException(m_status);
        if (queued >= count) break;
        if (Expired(start, timeout)) {
            m_status = USB_STATUS_READ_TIMEOUT;
            ThrowUSBException(m_status);
        }
        // A short pause between looks at the queue keeps the wait from spinning a core.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void USBSerialPort::Read(BYTE* buffer, const DWORD& count, long timeout) {
    try {
        // Nothing is taken until the whole count is queued, so after a time-out the partial answer
        // is still in the queue for the handler below. If 4 of 10 bytes came, those 4 go to the
        // caller's buffer and nothing is left to drop.
        WaitRXBytes(timeout, count);
        DWORD read = 0;
        m_status = SI_Read(m_handle, buffer, count, &read);
        if (m_status == SI_SUCCESS && read < count) m_status = USB_STATUS_ANSWER_MISMATCH;
        if (m_status != SI_SUCCESS) ThrowUSBException(m_status);
    } catch (USBserialException* e) {
        e->Delete();
        const int failed = m_status;
        // Drain what came, so that the next command starts clean: the bytes that fit the
        // caller's buffer go there (an error answer is looked for in it), the rest is dropped.
        DWORD queued = 0;
        DWORD queueStatus = 0;
        if (SI_CheckRXQueue(m_handle, &queued, &queueStatus) == SI_SUCCESS && queued > 0) {
            DWORD read = 0;
            const DWORD first = std::min(queued, count);
            SI_Read(m_handle, buffer, first, &read);
            BYTE scratch[256];
            // With 290 bytes left, the chunks are 256 and 34. A read that brings nothing must end
            // the loop, as `left` would never reach 0.
            for (DWORD left = queued - read; left > 0;) {
                DWORD got = 0;
                if (SI_Read(m_handle, scratch, std::min<DWORD>(left, sizeof scratch), &got) != SI_SUCCESS || got == 0)
                    break;
                left -= got;
            }
        }
        m_status = failed;
        ThrowUSBException(failed);
    }
}

void USBSerialPort::Read(BYTE* buffer, DWORD& count, long timeout, BYTE terminator, DWORD capacity) {
    // Each read starts afresh: an earlier failure must neither skip it nor leave a stale count.
    m_status = SI_SUCCESS;
    count = 0;
    const auto start = Clock::now();
    for (;;) {
        // Tested before the driver read, so that no byte is taken without a place to store it; a
        // capacity of 0 fails at once.
        if (count >= capacity) {
            m_status = USB_STATUS_READ_TIMEOUT;
            ThrowUSBException(m_status);
        }
        BYTE byte = 0;
        DWORD read = 0;
        // One byte per call keeps whatever follows the terminator, such as a checksum, in the
        // queue for the next read.
        m_status = SI_Read(m_handle, &byte, 1, &read);
        if (m_status != SI_SUCCESS) ThrowUSBException(m_status);
        if (read == 1) {
            buffer[count++] = byte;
            if (byte == terminator) return;
        }
        // The time runs from the start of the reply and not from its last byte, so a slow trickle
        // cannot extend it. A terminator that has just arrived has already returned above.
        if (Expired(start, timeout)) {
            m_status = USB_STATUS_READ_TIMEOUT;
            ThrowUSBException(m_status);
        }
    }
}

DWORD USBSerialPort::ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) {
    if (capacity == 0) return 0;
    try {
        WaitRXBytes(static_cast<long>(timeout), 1);
    } catch (USBserialException* e) {
        // Only the time-out means "nothing came". Other failures pass on as the same object, which
        // therefore must not be deleted here.
        if (m_status != USB_STATUS_READ_TIMEOUT) throw;
        e->Delete();
        m_status = SI_SUCCESS;
        return 0;
    }
    DWORD queued = 0;
    DWORD queueStatus = 0;
    // The wait ends at the first byte and does not report its count, so the queue is asked again;
    // more may have come by now.
    Check(SI_CheckRXQueue(m_handle, &queued, &queueStatus));
    DWORD read = 0;
    Check(SI_Read(m_handle, buffer, std::min(queued, capacity), &read));
    return read;
}

void USBSerialPort::Read2(BYTE* buffer, DWORD count, DWORD& read, long) {
    read = 0;
    m_status = SI_Read(m_handle, buffer, count, &read);
}

void USBSerialPort::Write(const BYTE* buffer, DWORD count) {
    DWORD written = 0;
    m_status = SI_Write(m_handle, buffer, count, &written);
    // A short write is a failed write, whatever the driver calls it.
    if (m_status == SI_SUCCESS && written < count) m_status = SI_WRITE_ERROR;
    if (m_status != SI_SUCCESS) ThrowUSBException(m_status);
}

void USBSerialPort::SetPCBaudRate(DWORD baudRate) {
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), baudRate) == std::end(kSpeeds)) {
        m_status = SI_INVALID_PARAMETER;
        ThrowUSBException(m_status);
    }
    Check(SI_SetBaudRate(m_handle, baudRate));
    // Set only after the driver accepted the speed, so a refused one leaves the previous value in
    // GetBaudRate.
    m_baudRate = baudRate;
}

void USBSerialPort::FlushTX_RXBuffer() {
    Check(SI_FlushBuffers(m_handle, 1, 1));
}
void USBSerialPort::FlushTXBuffer() {
    Check(SI_FlushBuffers(m_handle, 1, 0));
}
void USBSerialPort::FlushRXBuffer() {
    Check(SI_FlushBuffers(m_handle, 0, 1));
}

void USBSerialPort::SendCommand(SENDING_BUFFER& buffer) {
    // The limit is 132 - 2 = 130 text bytes, which leaves room for the two bytes added below.
    if (buffer.count > sizeof buffer.frame - 2) {
        m_status = SI_INVALID_REQUEST_LENGTH;
        ThrowUSBException(m_status);
    }
    DWORD queued = 0;
    DWORD queueStatus = 0;
    m_status = SI_CheckRXQueue(m_handle, &queued, &queueStatus);
    if (queued > 0)
        platform::Log(platform::LogLevel::Warning)
            << "USB bridge: " << queued << " bytes still unread before a command";
    // The text length is kept because the checksum leaves out the carriage return. For "@Z" the
    // count goes from 2 to 4, with 13 in frame[2] and 0x9A in frame[3]. The caller's buffer is
    // changed, so sending it again needs the count and text set anew.
    const DWORD text = buffer.count;
    buffer.frame[buffer.count++] = 13;
    buffer.frame[buffer.count++] = Checksum(buffer.frame, text);
    // Flushing before the write drops leftovers that would otherwise be read as the start of this
    // command's answer.
    FlushTX_RXBuffer();
    Write(buffer.frame, buffer.count);
}

bool USBSerialPort::DetectSpeed() {
    for (DWORD speed : kSpeeds) {
        SetPCBaudRate(speed);
        FlushTX_RXBuffer();
        DWORD written = 0;
        m_status = SI_Write(m_handle, kEchoFrame, sizeof kEchoFrame, &written);
        // A write error ends the whole probe, while another failed status or a short write only
        // moves on to the next speed.
        if (m_status == SI_WRITE_ERROR) ThrowUSBException(m_status);
        if (m_status != SI_SUCCESS || written < sizeof kEchoFrame) continue;
        try {
            BYTE answer[4] = {};
            Read(answer, 4, kDetectTimeout);
            // Only an echo answer tells that the device understood this speed; noise at a
            // wrong speed must not pass for one.
            if (answer[0] == '@' && answer[1] == 'Z') {
                m_baudRate = speed;
                return true;
            }
        } catch (USBserialException* e) {
            // A failed read just rules out this speed. With a silent device the six waits of 500
            // ms take at least 3 seconds.
            e->Delete();
        }
    }
    return false;
}

void USBSerialPort::SendEcho() {
    SENDING_BUFFER command;
    command.frame[0] = '@';
    command.frame[1] = 'Z';
    command.count = 2;
    SendCommand(command);
    try {
        WaitRXBytes(kEchoTimeout, 4);
    } catch (USBserialException* e) {
        // A failed wait is not reported as such: the read below decides, and fewer than four bytes
        // become USB_STATUS_BYTES_MISSING.
        e->Delete();
    }
    BYTE answer[5] = {};
    DWORD read = 0;
    m_status = SI_Read(m_handle, answer, 4, &read);
    if (m_status != SI_SUCCESS || read < 4) {
        m_status = USB_STATUS_BYTES_MISSING;
        ThrowUSBException(m_status);
    }
    if (answer[0] == '@' && answer[1] == 'Z') {
        // The answer is laid out like the command, so the sum of its first two bytes is expected
        // in answer[3], after the carriage return's place.
        if (answer[3] != Checksum(answer, 2)) {
            m_status = USB_STATUS_BAD_CHECKSUM;
            ThrowUSBException(m_status);
        }
        return;
    }
    DWORD queued = 0;
    DWORD queueStatus = 0;
    SI_CheckRXQueue(m_handle, &queued, &queueStatus);
    m_status = USB_STATUS_ANSWER_MISMATCH;
    CString debug;
    debug.Format(u"\n%02X %02X %02X/%02X %02X %02X ", command.frame[0], command.frame[1], command.frame[2], answer[0],
                 answer[1], answer[2]);
    ThrowUSBException(m_status, debug);
}

// The sum wraps at 256: 0xF0 and 0x20 give 0x10. No bytes give 0.
BYTE USBSerialPort::Checksum(const BYTE* bytes, DWORD count) {
    BYTE sum = 0;
    for (DWORD i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

void USBSerialPort::ReadIOLatch(BYTE& latch) {
    Check(SI_ReadLatch(m_handle, &latch));
}

void USBSerialPort::WriteIOLatch(BYTE mask, BYTE value) {
    Check(SI_WriteLatch(m_handle, mask, value));
}
