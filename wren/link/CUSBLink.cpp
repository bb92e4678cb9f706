/*
 * Hands each link operation to the USB port object and turns its USBserialException into
 * CSerialLinkException around reads, writes and frames. A frame goes down as bare text with its
 * length in a SENDING_BUFFER; unlike the COM port link, no carriage return or checksum is added
 * here. Open and SetSpeed do no conversion, so their callers must be ready for the port's own
 * exception type.
 */
#include "wren/link/CUSBLink.h"

#include <cstring>

namespace {

// The code is copied first, because the exception object is gone after Delete.
[[noreturn]] void Rethrow(USBserialException* e) {
    const SerialLinkError code = e->GetLinkError();
    e->Delete();
    throw new CSerialLinkException(code);
}

}  // namespace

CUSBLink::CUSBLink() : CSerialLink(PORT_USB) {}

CUSBLink::~CUSBLink() {
    m_port.ClosePort();
}

void CUSBLink::Open(unsigned long) {
    m_port.OpenPort();
}

// Port and speed mean nothing to the bridge, so this overload opens nothing.
void CUSBLink::Open(RS232::RS232Port, DWORD) {}

void CUSBLink::Close() {
    m_port.ClosePort();
}

void CUSBLink::Write(const BYTE* bytes, DWORD count) {
    try {
        m_port.Write(bytes, count);
    } catch (USBserialException* e) {
        Rethrow(e);
    }
}

void CUSBLink::Read(BYTE* buffer, const DWORD& timeout, const DWORD& count) {
    try {
        // The port takes count before timeout, the reverse of this method. Both are integers, so a
        // swap would compile.
        m_port.Read(buffer, count, static_cast<long>(timeout));
    } catch (USBserialException* e) {
        Rethrow(e);
    }
}

void CUSBLink::ReadUntil(BYTE* buffer, DWORD& count, const DWORD& timeout, const BYTE& terminator, DWORD capacity) {
    try {
        m_port.Read(buffer, count, static_cast<long>(timeout), terminator, capacity);
    } catch (USBserialException* e) {
        Rethrow(e);
    }
}

DWORD CUSBLink::DetectSpeed() {
    try {
        return m_port.DetectSpeed() ? m_port.GetBaudRate() : 0;
    } catch (USBserialException* e) {
        // An error during the search counts as no answer, and the caller sees 0 in both cases.
        e->Delete();
        return 0;
    }
}

void CUSBLink::SetSpeed(DWORD baudRate) {
    m_port.SetPCBaudRate(baudRate);
}

void CUSBLink::SendFrame(DWORD, const BYTE* command, DWORD size) {
    try {
        // Empties both directions first, so that an old answer is not read as the answer to this
        // frame.
        m_port.FlushTX_RXBuffer();
        SENDING_BUFFER frame;
        // A refusal for length is thrown as CSerialLinkException, which the handler below does not
        // catch, so it reaches the caller as it is.
        frame.count = TextLength(command, size);
        // The bridge's send buffer holds 130 bytes of text; a longer one is refused, not cut.
        if (frame.count > kMaxText) throw new CSerialLinkException(SERIAL_LINK_USB_ERROR);
        // The length has been checked by now, so at least two bytes of the frame array stay free
        // behind the text.
        std::memcpy(frame.frame, command, frame.count);
        m_port.SendCommand(frame);
    } catch (USBserialException* e) {
        Rethrow(e);
    }
}

void CUSBLink::FlushRXBuffer() {
    m_port.FlushRXBuffer();
}
void CUSBLink::FlushTXBuffer() {
    m_port.FlushTXBuffer();
}

DWORD CUSBLink::ReadSome(BYTE* buffer, DWORD capacity, DWORD timeout) {
    try {
        return m_port.ReadSome(buffer, capacity, timeout);
    } catch (USBserialException* e) {
        Rethrow(e);
    }
}

DWORD CUSBLink::LineSpeed() {
    return m_port.GetBaudRate();
}
