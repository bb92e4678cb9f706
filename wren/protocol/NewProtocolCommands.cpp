// The commands every device family understands.

#include <cstdio>
#include <string>

#include "platform/core/Sync.h"
#include "wren/protocol/HexField.h"
#include "wren/protocol/NewProtocol.h"

namespace {

// Two characters read as a decimal number the way atoi reads them.
int TwoDigits(const BYTE* p) {
    // Leading spaces, then one sign, then digits up to the first other character: " 7" gives 7,
    // "4x" gives 4, "-5" gives -5 and two letters give 0. Nothing past p[1] is read.
    int i = 0;
    while (i < 2 && p[i] == ' ') ++i;
    bool negative = false;
    if (i < 2 && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    int value = 0;
    for (; i < 2 && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
    return negative ? -value : value;
}

// A device text: bytes read as the system's 8-bit characters.
CString DeviceText(const BYTE* bytes, DWORD count) {
    // The count sets the length, so the bytes need no terminating zero.
    return CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

// A text sent to the device: the low 8 bits of each character, cut and padded to `width`.
std::string FixedWidth(const CString& text, int width) {
    std::string out;
    // With width 8, "AB" goes out followed by six spaces, and a ten-character text loses its last
    // two.
    for (int i = 0; i < width; ++i) out += i < text.GetLength() ? static_cast<char>(text[i] & 0xFF) : ' ';
    return out;
}

}  // namespace

void NewProtocol::Echo(DWORD timeout) {
    // The frame is put into the send buffer by hand so that the caller's own timeout can go to
    // SendToDevice.
    m_send[0] = '@';
    m_send[1] = 'Z';
    m_send[2] = 0;
    try {
        SendToDevice(timeout);
    } catch (ProtocolException* e) {
        // Rethrows the same exception object once its message id is recorded, so its codes reach
        // the caller unchanged.
        ThrowProtocolException(e);
    }
}

int NewProtocol::FindDevice() {
    if (!m_link) Build();
    DWORD detected = 0;
    try {
        detected = m_link->DetectSpeed();
    } catch (CSerialLinkException* e) {
        ThrowLinkFailure(e);
    }
    if (detected == 0) {
        ReturnToLinkSpeed();
        // A device type is one byte, 0 to 255, so -1 cannot be mistaken for one.
        return -1;
    }
    try {
        // A device found at another speed than the configured one is moved to it: found at 19200
        // with m_speed 9600, it gets "@E4" and the port follows. Other port types skip this step.
        if (m_portType == CSerialLink::PORT_RS232 && detected != m_speed)
            SetLinkSpeed(m_speed);
        else if (m_portType == CSerialLink::PORT_USB && detected != m_usbSpeed)
            SetLinkSpeed(m_usbSpeed);
        m_send[0] = '@';
        m_send[1] = 'g';
        m_send[2] = 0;
        SendToDevice(kFindTimeout);
    } catch (ProtocolException* e) {
        ThrowProtocolException(e);
    }
    return m_receive[2];
}

void NewProtocol::ChangeDeviceSpeed(DWORD baudRate) {
    // The same digit means different rates by port type: '4' is 9600 on RS232 and 230400
    // otherwise. A rate missing from the table in use sends '1'.
    char code = '1';
    if (m_portType == CSerialLink::PORT_RS232) {
        switch (baudRate) {
            case 2400:
                code = '2';
                break;
            case 4800:
                code = '3';
                break;
            case 9600:
                code = '4';
                break;
            case 19200:
                code = '5';
                break;
            case 38400:
                code = '6';
                break;
            case 57600:
                code = '7';
                break;
            default:
                break;
        }
    } else {
        switch (baudRate) {
            case 57600:
                code = '2';
                break;
            case 115200:
                code = '3';
                break;
            case 230400:
                code = '4';
                break;
            case 460800:
                code = '5';
                break;
            case 921600:
                code = '6';
                break;
            default:
                break;
        }
    }
    const char command[] = {'@', 'E', code, 0};
    SendText(command);
    // The device switches once it has answered; we follow when it surely has.
    Sleep(kSpeedChangePause);
}

void NewProtocol::SetLinkSpeed(DWORD baudRate) {
    // The device must be told first, while both sides still share the old speed. If the command
    // fails, the exception leaves the port and m_speed as they were.
    ChangeDeviceSpeed(baudRate);
    try {
        m_link->SetSpeed(baudRate);
    } catch (CSerialLinkException* e) {
        // The link code is read before Delete, since the exception object must not be used
        // afterwards.
        const SerialLinkError code = e->GetLinkError();
        e->Delete();
        ThrowProtocolException(PROTOCOL_FRAME_FORMAT, code);
    }
    m_speed = baudRate;
}

void NewProtocol::GetFlowBufferSizeAdress(UINT& address, UINT& size, UINT& third) {
    SendText("@J");
    // Three six-character hexadecimal fields follow the '@' and the letter, starting at 2, 8 and
    // 14.
    address = HexField(&m_receive[2], 6);
    size = HexField(&m_receive[8], 6);
    third = HexField(&m_receive[14], 6);
}

void NewProtocol::GetRAMdata(BYTE bank, UINT address, UINT length, CByteArray& out) {
    // Wider fields would shift the length field the answer is read by, and a longer answer
    // would not fit the receive buffer.
    if (bank > 0xF || address > 0xFFFFFF || length > kMaxRamLength)
        ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    // Bank 0, address 0x1000 and 28672 units (0x7000) give "@U00010007000": one digit of bank, six
    // of address, four of length.
    char command[32];
    std::snprintf(command, sizeof command, "@U%01X%06X%04X", static_cast<unsigned>(bank), address, length);
    SendText(command);
    // 28672 units of bank 0 are 57344 data bytes, so m_bytesRead must be 57346 with the '@' and
    // the letter. The largest length, 32767, comes to 65536 and just fills the receive buffer.
    const DWORD expected = bank == 0 ? 2 * length : length;
    const DWORD received = m_bytesRead >= 2 ? m_bytesRead - 2 : 0;
    if (received != expected) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    // Data is appended only after the length check and earlier content stays, which lets
    // GetFlowBuffer join its blocks in one array.
    for (DWORD i = 0; i < received; ++i) out.Add(m_receive[2 + i]);
}

void NewProtocol::GetFlowBuffer(CByteArray& out) {
    UINT address = 0;
    UINT size = 0;
    UINT third = 0;
    GetFlowBufferSizeAdress(address, size, third);
    // Size and address count units, not bytes. A size of 70000 gives two full blocks at offsets 0
    // and 28672, then a rest of 12656 at 57344; a size of 0 reads nothing. If a block fails, the
    // blocks before it remain in the output.
    const UINT blocks = size / kRamBlock;
    for (UINT i = 0; i < blocks; ++i) GetRAMdata(0, address + i * kRamBlock, kRamBlock, out);
    const UINT rest = size - blocks * kRamBlock;
    if (rest > 0) GetRAMdata(0, address + blocks * kRamBlock, rest, out);
}

void NewProtocol::GetHourMeter(int& hours, int& minutes) {
    // Cleared first, so a failed command leaves zeros with the caller.
    hours = 0;
    minutes = 0;
    SendText("@+");
    // The hours come as two raw bytes, high byte first: 0x01 0x2C is 300.
    hours = m_receive[2] * 256 + m_receive[3];
    minutes = m_receive[4];
}

void NewProtocol::GetHourMeter(COleDateTimeSpan& span) {
    int hours = 0;
    int minutes = 0;
    GetHourMeter(hours, minutes);
    span = COleDateTimeSpan(0, hours, minutes, 0);
}

void NewProtocol::SetHourMeter(int hours, int minutes) {
    char command[32];
    // Unlike the answer to "@+", this is hexadecimal text: 300 hours and 5 minutes give
    // "@-012C05". The widths are minimums, so hours must stay within 0 to 65535 and minutes within
    // 0 to 255 to keep the field positions.
    std::snprintf(command, sizeof command, "@-%04X%02X", static_cast<unsigned>(hours), static_cast<unsigned>(minutes));
    SendText(command);
}

void NewProtocol::SetHourMeter(const COleDateTimeSpan& span) {
    // GetHours is only the part below a day, so the days are added back: 12 days and 12 hours make
    // 300. Seconds are dropped.
    SetHourMeter(static_cast<int>(span.GetDays() * 24 + span.GetHours()), static_cast<int>(span.GetMinutes()));
}

CString NewProtocol::GetSerialNumber() {
    SendText("@&");
    return DeviceText(&m_receive[2], 20);
}

CString NewProtocol::SetSerialNumber(const CString& number) {
    const std::string text = FixedWidth(number, 20);
    SendText(("@*" + text).c_str());
    // Returns the cut or padded text that was sent, not a value read back from the device.
    return DeviceText(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
}

CString NewProtocol::GetPatientReference() {
    SendText("@%");
    return DeviceText(&m_receive[2], 8);
}

CString NewProtocol::SetPatientReference(const CString& reference) {
    const std::string text = FixedWidth(reference, 8);
    SendText(("@S" + text).c_str());
    return DeviceText(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
}

CString NewProtocol::GetEmbeddedSoftwareVersion() {
    SendText("@i");
    // Twelve characters, or what a shorter answer holds.
    const DWORD available = m_bytesRead > 2 ? m_bytesRead - 2 : 0;
    return DeviceText(&m_receive[2], available < 12 ? available : 12);
}

void NewProtocol::GetDeviceDateTime(COleDateTime& date) {
    SendText("@b");
    // Each field is two characters and a separator, as in the text SetDeviceDateTime sends. The
    // weekday's place, index 2, is not read.
    const int day = TwoDigits(&m_receive[5]);
    const int month = TwoDigits(&m_receive[8]);
    const int year = 2000 + TwoDigits(&m_receive[11]);
    const int hour = TwoDigits(&m_receive[14]);
    const int minute = TwoDigits(&m_receive[17]);
    const int second = TwoDigits(&m_receive[20]);
    COleDateTime read;
    // SetDateTime also refuses days that pass the range checks, such as 31 February. The caller's
    // date is assigned only after all checks, so a bad answer leaves it untouched.
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || read.SetDateTime(year, month, day, hour, minute, second) != COleDateTime::valid)
        ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
    date = read;
}

void NewProtocol::SetDeviceDateTime(const COleDateTime& date) {
    // A date that is none has no day of the week to send.
    const int weekday = date.GetDayOfWeek();
    if (date.GetStatus() != COleDateTime::valid || weekday < 1)
        ThrowProtocolException(PROTOCOL_BAD_DATE, SERIAL_LINK_NO_ERROR);
    std::string yy = std::to_string(date.GetYear());
    // Only the last two digits are sent; GetDeviceDateTime adds 2000 to them when reading.
    if (yy.size() > 2) yy = yy.substr(yy.size() - 2);
    char command[64];
    // COleDateTime counts from Sunday as 1, the command from Monday as 1, so Sunday goes out as 07
    // and Monday as 01.
    std::snprintf(command, sizeof command, "@a%02d;%02d;%02d;%s;%02d;%02d;%02d", weekday == 1 ? 7 : weekday - 1,
                  date.GetDay(), date.GetMonth(), yy.c_str(), date.GetHour(), date.GetMinute(), date.GetSecond());
    SendText(command);
}

void NewProtocol::GetHumidifierErrorStack(CByteArray& out) {
    SendText("@e");
    for (int record = 0; record < 5; ++record) {
        // Five records of six bytes stand at indexes 2 to 31. The first byte of each is passed on
        // raw, the other five are converted from BCD, and all 30 are appended.
        const BYTE* r = &m_receive[2 + 6 * record];
        out.Add(r[0]);
        for (int k = 1; k < 6; ++k) out.Add(ConvertBCDbytetoHexa(r[k]));
    }
}

void NewProtocol::GetADCSamples(CByteArray& out) {
    SendText("@F");
    // Emptied only once the command has succeeded, so a failure leaves the caller's array as it
    // was.
    out.RemoveAll();
    for (int i = 2; i <= 9; ++i) out.Add(m_receive[i]);
}

void NewProtocol::GetADCRealCurve(CByteArray& out) {
    SendText("@k");
    // The readings stand at fixed places; a shorter answer has none there.
    if (m_bytesRead < 21) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    out.RemoveAll();
    // The last index, 20, is why at least 21 bytes are required above.
    for (int i : {3, 18, 19, 20}) out.Add(m_receive[i]);
}

void NewProtocol::RecomputeSensorsOffsets() {
    SendText("@A");
}

BYTE NewProtocol::ConvertBCDbytetoHexa(BYTE value) {
    char text[4];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    int decimal = 0;
    // Stops at the first letter: 0x3A gives 3 and 0xA5 gives 0. Two digits reach at most 99, so
    // the result fits a byte.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) decimal = decimal * 10 + (*p - '0');
    return static_cast<BYTE>(decimal);
}
