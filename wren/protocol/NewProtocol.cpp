#include "wren/protocol/NewProtocol.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/CException.h"
#include "platform/core/Log.h"
#include "platform/core/Profile.h"
#include "wren/link/CRS232Link.h"
#include "wren/link/CUSBLink.h"
#include "wren/protocol/HexField.h"
#include "wren/protocol/LinkSettings.h"

namespace {

constexpr UINT kBoxOk = 0x00;  // an OK button alone

char Upper(BYTE c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A settings value of at most `chars` characters; empty when missing or empty.
CString ReadValue(const char16_t* key, DWORD chars, const CString& file) {
    char16_t buffer[16] = {};
    GetPrivateProfileString(wren::settings::kSection, key, u"", buffer, chars + 1, file);
    return CString(buffer);
}

// A missing value is written back with its default, which is then used.
CString ReadOrDefault(const char16_t* key, DWORD chars, const char16_t* defaultText, const CString& file) {
    CString value = ReadValue(key, chars, file);
    if (value.IsEmpty()) {
        WritePrivateProfileString(wren::settings::kSection, key, defaultText, file);
        value = defaultText;
    }
    return value;
}

}  // namespace

NewProtocol::NewProtocol() {
    InitMembers();
}

NewProtocol::NewProtocol(RS232::RS232Port port, DWORD speed) {
    InitMembers();
    Build(port, speed, true);
}

NewProtocol::NewProtocol(CSerialLink::SerialPortType, DWORD) {
    InitMembers();
    platform::Log(platform::LogLevel::Debug) << "frame protocol: made for a port type, nothing built";
}

NewProtocol::~NewProtocol() {
    if (m_ownsLink && m_link) {
        try {
            m_link->Close();
        } catch (CException* e) {
            e->Delete();
        }
        delete m_link;
    }
}

void NewProtocol::InitMembers() {
    m_terminator = kTerminator;
    m_bytesRead = 0;
    m_receive.fill(0);
    m_send.fill(0);
    m_speed = 0;
    m_com = -1;
    m_usbSpeed = 0;
    m_externalSpeed = 0;
    m_externalPort = -1;
    m_echo = true;
    m_msgStrID = 0;
    m_link = nullptr;
    m_portType = CSerialLink::PORT_RS232;
    m_ownsLink = false;
}

int NewProtocol::GetSettingsFromCfgFile() {
    namespace s = wren::settings;
    const CString file = s::FilePath();
    m_com = s::PortIndexFromText(ReadOrDefault(s::kPort, s::kPortChars, s::kDefaultPort, file));
    m_speed = s::SpeedFromText(ReadOrDefault(s::kBaudRate, s::kSpeedChars, s::kDefaultBaudRate, file));
    m_usbSpeed = s::SpeedFromText(ReadOrDefault(s::kUsbSpeed, s::kSpeedChars, s::kDefaultUsbSpeed, file));
    m_externalSpeed =
        s::SpeedFromText(ReadOrDefault(s::kExternalBaudRate, s::kSpeedChars, s::kDefaultExternalBaudRate, file));
    m_externalPort =
        s::PortIndexFromText(ReadOrDefault(s::kExternalPort, s::kPortChars, s::kDefaultExternalPort, file));

    int type = GetPrivateProfileInt(s::kSection, s::kPortType, -1, file);
    if (type < 0) {
        // The type used is the type stored: writing another one would change the link at the
        // next connection without anyone having chosen it.
        type = s::kDefaultPortType;
        if (!WritePrivateProfileString(s::kSection, s::kPortType, s::kDefaultPortTypeText, file)) {
            const DWORD error = GetLastError();
            CString text;
            text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                        platform::SystemErrorText(error).GetString());
            ShowCaptionedBox(text, u"Error", kBoxOk);
        }
    }
    m_portType = static_cast<CSerialLink::SerialPortType>(type);
    m_echo = m_portType != CSerialLink::PORT_EXTERNAL;
    return 0;
}

int NewProtocol::Build() {
    GetSettingsFromCfgFile();
    try {
        if (m_portType == CSerialLink::PORT_RS232)
            Build(m_com, m_speed, true);
        else if (m_portType == CSerialLink::PORT_EXTERNAL)
            Build(m_externalPort, m_externalSpeed, true);
        else
            BuildUSBLink(38400);
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
    return 0;
}

int NewProtocol::Build(RS232::RS232Port port, DWORD speed, bool) {
    if (m_link) return 0;
    m_com = port;
    if (!m_echo) speed = m_externalSpeed;
    auto* link = new CRS232Link(m_echo);
    link->SetPortType(m_portType);
    m_link = link;
    m_ownsLink = true;
    try {
        // The link stays ours even when its port would not open; Close deletes it.
        link->Open(port, speed);
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
    m_portType = link->GetPortType();
    m_terminator = kTerminator;
    m_speed = speed;
    return 0;
}

int NewProtocol::BuildUSBLink(DWORD) {
    if (m_link) return 0;
    auto* link = new CUSBLink;
    m_link = link;
    m_ownsLink = true;
    try {
        link->Open(0ul);
        m_portType = link->GetPortType();
        m_terminator = kTerminator;
        const DWORD detected = link->DetectSpeed();
        // Nothing answered: no device to switch; the detection of the find job will say so.
        if (detected != 0 && detected != m_usbSpeed) SetLinkSpeed(m_usbSpeed);
        if (detected == 0) ReturnToLinkSpeed();
    } catch (USBserialException* e) {
        delete m_link;
        m_link = nullptr;
        m_ownsLink = false;
        const SerialLinkError code = e->GetLinkError();
        e->Delete();
        ThrowProtocolException(PROTOCOL_LINK_ERROR, code);
    }
    m_speed = m_usbSpeed;
    return 0;
}

void NewProtocol::Close() {
    if (!m_link) return;
    try {
        m_link->Close();
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
    if (m_ownsLink) delete m_link;
    m_link = nullptr;
    m_ownsLink = false;
}

void NewProtocol::CopyPortParam(const NewProtocol* other) {
    m_speed = other->m_speed;
    m_com = other->m_com;
    m_usbSpeed = other->m_usbSpeed;
    m_externalPort = other->m_externalPort;
    m_externalSpeed = other->m_externalSpeed;
    m_echo = other->m_echo;
    m_terminator = other->m_terminator;
    m_bytesRead = other->m_bytesRead;
    m_msgStrID = other->m_msgStrID;
    m_portType = other->m_portType;
    m_receive.fill(0);
    m_send.fill(0);
}

void NewProtocol::SetSerialLink(CSerialLink* link) {
    if (m_ownsLink && m_link && m_link != link) {
        try {
            m_link->Close();
        } catch (CException* e) {
            e->Delete();
        }
        delete m_link;
    }
    m_link = link;
    m_ownsLink = false;
}

void NewProtocol::ThrowLinkFailure(CSerialLinkException* e) {
    const SerialLinkError code = e->GetLinkError();
    e->Delete();
    ThrowProtocolException(PROTOCOL_LINK_ERROR, code);
}

void NewProtocol::SendCommand(const BYTE* bytes, DWORD length) {
    // The text needs its zero byte after it inside the buffer.
    if (length >= kBufferSize) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    std::memcpy(m_send.data(), bytes, length);
    m_send[length] = 0;
    try {
        SendToDevice(kCommandTimeout);
    } catch (ProtocolException* e) {
        ThrowProtocolException(e);
    }
}

void NewProtocol::SendText(const char* text) {
    SendCommand(reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text)));
}

void NewProtocol::SendToDevice(DWORD timeout) {
    std::memset(m_receive.data(), 0, kBufferSize - 1);
    // Without a link there is nobody to talk to; the caller hears of it as a lost connection.
    if (!m_link || m_cancel) ThrowProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_NO_CONNECTION);
    try {
        m_link->SendFrame(timeout, m_send.data(), kBufferSize - 1);
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
    try {
        BYTE checksum = 0;
        m_bytesRead = 0;
        Answer(timeout, m_bytesRead, checksum);
        m_bytesRead -= 1;  // the carriage return no longer counts
        if (Checksum(m_receive.data(), static_cast<long>(m_bytesRead)) != checksum)
            ThrowProtocolException(PROTOCOL_ANSWER_CHECKSUM, SERIAL_LINK_NO_ERROR);
        m_lineTalking = false;
        if (m_receive[0] != m_send[0] || m_receive[1] != m_send[1]) ErrorProtocol();
    } catch (ProtocolException* e) {
        // What is left of a broken or late answer must not be read as the next command's.
        if (IsReadFailure(*e)) Resynchronise(timeout);
        ThrowProtocolException(e);
    }
}

bool NewProtocol::IsReadFailure(const ProtocolException& e) {
    switch (e.GetProtocolError()) {
        case PROTOCOL_FRAME_FORMAT:
        case PROTOCOL_ANSWER_CHECKSUM:
        case PROTOCOL_UNKNOWN_ANSWER:
            return true;
        case PROTOCOL_LINK_ERROR:
            return e.GetLinkError() == SERIAL_LINK_TIMEOUT || e.GetLinkError() == SERIAL_LINK_READ_TIMEOUT ||
                   e.GetLinkError() == SERIAL_LINK_BYTES_MISSING || e.GetLinkError() == SERIAL_LINK_ANSWER_MISMATCH;
        default:
            return false;
    }
}

void NewProtocol::Resynchronise(DWORD timeout) {
    if (!m_link) return;
    try {
        // A device that answers late does so within about the time-out; half of it without a
        // byte tells that nothing more is coming. The drain has a short bound of its own, not the
        // time a whole answer would take: a device that keeps talking past it fails the next
        // command, which tells the user, instead of holding the line for minutes.
        const DWORD quiet = std::min<DWORD>(std::max<DWORD>(timeout / 2, 20), 1000);
        m_lineTalking = !m_link->Drain(quiet, 2 * quiet);
    } catch (CSerialLinkException* e) {
        // The failure being reported is the one that counts.
        e->Delete();
    }
}

bool NewProtocol::DrainLine(DWORD quiet, DWORD limit) {
    if (!m_link) return true;
    try {
        m_lineTalking = !m_link->Drain(quiet, limit);
    } catch (CSerialLinkException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    }
    return !m_lineTalking;
}

void NewProtocol::ReturnToLinkSpeed() {
    // The detection leaves the line at the last speed it tried; the device, once it answers
    // again, does so at the speed it was last set to.
    const DWORD speed = m_portType == CSerialLink::PORT_USB ? m_usbSpeed : m_speed;
    if (!m_link || speed == 0) return;
    try {
        m_link->SetSpeed(speed);
    } catch (CSerialLinkException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    }
}

void NewProtocol::CancelTransfer(bool cancel) {
    m_cancel = cancel;
}

void NewProtocol::Answer(DWORD timeout, DWORD& bytesRead, BYTE& checksum) {
    const BYTE letter = m_send[1];
    if (letter == 'U') {
        try {
            const DWORD one = 1;
            m_link->Read(&m_receive[0], timeout, one);
            bytesRead = 1;
            if (m_receive[0] != '@') ThrowProtocolException(PROTOCOL_FRAME_FORMAT, SERIAL_LINK_TIMEOUT);
            m_link->Read(&m_receive[1], timeout, one);
            bytesRead = 2;
            if (m_receive[1] == 'U') {
                const UINT length = HexField(&m_send[9], 4);
                // Bank 0 sends two bytes a unit, the other banks one.
                const UINT data = (m_send[2] == '0') ? 2 * length : length;
                if (data + 3 > kBufferSize) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
                // The per-byte time-out alone would let a device that drips its bytes hold the
                // link for hours: the whole answer must come within what its length takes.
                m_received = 0;
                m_link->ReadBlock(&m_receive[bytesRead], data, timeout, m_link->TransferTimeout(data, timeout),
                                  &m_cancel, &m_received);
                bytesRead += data;
            } else {
                m_link->Read(&m_receive[bytesRead], timeout, one);
                ++bytesRead;
            }
            m_link->Read(&m_receive[bytesRead], timeout, one);
            ++bytesRead;
            if (m_receive[bytesRead - 1] != kTerminator)
                ThrowProtocolException(PROTOCOL_FRAME_FORMAT, SERIAL_LINK_TIMEOUT);
            m_link->Read(&checksum, timeout, one);
        } catch (ProtocolException*) {
            throw;
        } catch (CSerialLinkException* e) {
            ThrowLinkFailure(e);
        }
        return;
    }

    DWORD fixed = 0;
    switch (letter) {
        case '%':
            fixed = 11;
            break;
        case '&':
            fixed = 23;
            break;
        case '+':
            fixed = 6;
            break;
        case 'F':
            fixed = 11;
            break;
        case 'Z':
            fixed = 3;
            break;
        case 'e':
            fixed = 33;
            break;
        case 'g':
            fixed = 4;
            break;
        default:
            break;
    }
    try {
        if (fixed != 0) {
            ReadFormatCommand(timeout, fixed, checksum);
            bytesRead = fixed;
        } else {
            const BYTE terminator = kTerminator;
            // Room is left for the checksum byte's place, so that no answer overruns the buffer.
            m_link->ReadUntil(m_receive.data(), bytesRead, timeout, terminator, kBufferSize - 1);
            const DWORD one = 1;
            m_link->Read(&checksum, timeout, one);
        }
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
}

void NewProtocol::ReadFormatCommand(DWORD timeout, DWORD length, BYTE& checksum) {
    try {
        if (length == 0 || length > kBufferSize) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
        m_link->Read(m_receive.data(), timeout, length);
        if (m_receive[length - 1] != kTerminator) ThrowProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_TIMEOUT);
        const DWORD one = 1;
        m_link->Read(&checksum, timeout, one);
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
}

BYTE NewProtocol::Checksum(const BYTE* bytes, long count) {
    BYTE sum = 0;
    for (long i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

int NewProtocol::ErrorAnswerCode() const {
    if (m_receive[0] != '@') return 0;
    const char a = Upper(m_receive[1]);
    const char b = Upper(m_receive[2]);
    const int low = HexDigit(b);
    if (low < 0) return 0;
    if (a == '0' && low <= 4) return PROTOCOL_ERROR_00 + low;
    if (a == '5' && low >= 1) {
        static constexpr int codes[16] = {0, 112, 117, 116, 118, 119, 121, 122, 123, 124, 125, 126, 127, 131, 128, 133};
        return codes[low];
    }
    if ((a == 'A' && low >= 2) || (a == 'B' && low <= 3)) return PROTOCOL_INTERNAL_ERROR;
    return 0;
}

void NewProtocol::ErrorProtocol() {
    const int code = ErrorAnswerCode();
    ThrowProtocolException(code != 0 ? code : PROTOCOL_UNKNOWN_ANSWER, SERIAL_LINK_NO_ERROR);
}

void NewProtocol::GetDataReceived(CByteArray& out) const {
    for (DWORD i = 0; i < m_bytesRead && i < kBufferSize; ++i) out.Add(m_receive[i]);
}

void NewProtocol::ThrowProtocolException(int error, int link) {
    auto* e = new ProtocolException(error, link);
    GetMessageErrorID(error, link);
    throw e;
}

void NewProtocol::ThrowProtocolException(ProtocolException* e) {
    GetMessageErrorID(e->GetProtocolError(), e->GetLinkError());
    throw e;
}

UINT NewProtocol::GetMessageErrorID(int error, int link) {
    // An error answer in the receive buffer names the failure better than the code that ended
    // the read. Only an answer whose letter is not the command's is one: "@b01;..." is the
    // clock's answer, not the internal error "@B0".
    const int answer = ErrorAnswerCode();
    if (answer != 0 && m_receive[1] != m_send[1]) error = answer;
    m_msgStrID = ProtocolException::MessageIdFor(error, link, m_msgStrID);
    return m_msgStrID;
}
