/*
 * Builds '@' commands as text, sends them, and picks the fields out of the answer by fixed byte
 * positions. A typical method calls SendText, directly or through SendFormatted; the answer then
 * lies in m_receive with its length in m_bytesRead, and HexAt, RawAt and WordAt check that length
 * before they read. The next command reuses the same buffer, so fields must be taken before
 * another one is sent. Answer chooses how much to receive from the command letter in m_send.
 * GetChannelSample differs: it sends nothing and reads frames that arrive between StartStreaming
 * and StopStreaming.
 */
#include "modules/kit/link/CommonCommandSet.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Sync.h"

namespace modkit {

namespace {

// Gives -1 for anything but a hexadecimal digit, which lets HexAt tell a bad character from the
// digit 0.
int HexDigit(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// The Config is copied, but its spans and reboot word only point at the module's tables, so those
// must outlive this object.
CommonCommandSet::CommonCommandSet(const Config& config) : m_config(config) {}

// The first matching entry wins if a byte is listed twice.
DeviceType CommonCommandSet::ModelFromByte(BYTE byte) const {
    for (const ModelByte& m : m_config.models)
        if (m.byte == byte) return m.code;
    return DEVICE_TYPE_NONE;
}

void CommonCommandSet::SendFormatted(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    // The result is the length the full text needs, not what fitted, so 160 or more means it was
    // cut. At most 159 characters can be sent.
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A value wider than its field would make a longer text than any command has.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) ThrowProtocolException(PROTOCOL_ERROR_02, 0);
    SendText(text);
}

// `end` is one past the last byte needed: a word at byte 8 asks for 10.
void CommonCommandSet::RequireAnswer(DWORD end) {
    if (m_bytesRead < end) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
}

// Reads the digits from the highest down: "01F4" goes 0, 1, 31, 500. The length is checked before
// any digit is read, so bytes left from an earlier, longer answer are not taken for this one.
UINT CommonCommandSet::HexAt(DWORD at, int digits) {
    RequireAnswer(at + static_cast<DWORD>(digits));
    UINT value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexDigit(m_receive[at + i]);
        if (d < 0) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
        value = value * 16 + static_cast<UINT>(d);
    }
    return value;
}

BYTE CommonCommandSet::RawAt(DWORD at) {
    RequireAnswer(at + 1);
    return m_receive[at];
}

// The high byte comes first: 0x01, 0x2C gives 300.
WORD CommonCommandSet::WordAt(DWORD at) {
    RequireAnswer(at + 2);
    return static_cast<WORD>(m_receive[at] * 256 + m_receive[at + 1]);
}

// Byte 0 of the command is '@' and byte 1 its letter. The ten-second buffer is tested first
// because its answer has two possible lengths, which a table entry cannot express. A table length
// is reported only after the read succeeds, so a failed read leaves bytesRead alone.
void CommonCommandSet::Answer(DWORD timeout, DWORD& bytesRead, BYTE& checksum) {
    const BYTE letter = m_send[1];
    if (letter == kRealTimeBufferLetter) {
        Answer10secondRealTimeBuffer(timeout, bytesRead, checksum);
        return;
    }
    for (const AnswerLength& a : m_config.answerLengths) {
        if (a.letter != letter) continue;
        ReadFormatCommand(timeout, a.length, checksum);
        bytesRead = a.length;
        return;
    }
    NewProtocol::Answer(timeout, bytesRead, checksum);
}

// The first four bytes decide the form. An answer with another letter, or with '!' in byte 2, ends
// at byte 3; a full one goes on with 3004 bytes in one block, then its terminator at byte 3008,
// which makes 3009. The checksum follows the terminator in both forms and is not counted in
// bytesRead.
void CommonCommandSet::Answer10secondRealTimeBuffer(DWORD timeout, DWORD& bytesRead, BYTE& checksum) {
    if (!m_link) ThrowProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_NO_CONNECTION);
    const DWORD one = 1;
    try {
        bytesRead = 0;
        m_link->Read(&m_receive[0], timeout, one);
        bytesRead = 1;
        if (m_receive[0] != '@') ThrowProtocolException(PROTOCOL_FRAME_FORMAT, SERIAL_LINK_NO_ERROR);
        m_link->Read(&m_receive[1], timeout, one);
        m_link->Read(&m_receive[2], timeout, one);
        bytesRead = 3;
        const bool shortAnswer = m_receive[1] != kRealTimeBufferLetter || m_receive[2] == '!';
        m_link->Read(&m_receive[3], timeout, one);
        bytesRead = 4;
        if (!shortAnswer) {
            const DWORD rest = kRealTimeBufferAnswer - 5;  // bytes 4 to 3007
            // Within what the whole answer takes at the line's pace, not a time-out a byte.
            m_link->ReadBlock(&m_receive[4], rest, timeout, m_link->TransferTimeout(rest, timeout), &m_cancel);
            bytesRead += rest;
            m_link->Read(&m_receive[bytesRead], timeout, one);
            ++bytesRead;
        }
        if (m_receive[bytesRead - 1] != kTerminator)
            ThrowProtocolException(PROTOCOL_FRAME_FORMAT, SERIAL_LINK_NO_ERROR);
        m_link->Read(&checksum, timeout, one);
    } catch (CSerialLinkException* e) {
        // The protocol errors thrown in the try block land here too. They are passed on under
        // their own pointer type, so that handlers for ProtocolException* catch them; other link
        // errors go through ThrowLinkFailure.
        if (auto* p = dynamic_cast<ProtocolException*>(e)) throw p;
        ThrowLinkFailure(e);
    }
}

// Both flags go in one command as two digits each: 1 and 0 give "@H0100".
void CommonCommandSet::SetFirstBootAndBlueToothFlags(BYTE firstBoot, BYTE bluetooth) {
    SendFormatted("@H%02X%02X", static_cast<unsigned>(firstBoot), static_cast<unsigned>(bluetooth));
}

// "@K" answers with both flags, the first-boot one at byte 2 and the Bluetooth one at byte 4, the
// order in which they are set.
BYTE CommonCommandSet::GetFirstPowerOnFlag() {
    SendText("@K");
    return static_cast<BYTE>(HexAt(2, 2));
}

BYTE CommonCommandSet::GetBlueToothFlag() {
    SendText("@K");
    return static_cast<BYTE>(HexAt(4, 2));
}

void CommonCommandSet::SetInventoryNumber(const CString& number) {
    std::string text = "@R";
    for (int i = 0; i < kInventoryLength; ++i) {
        // Only the low byte of each character is sent. "AB12" goes out followed by six spaces.
        const char c = i < number.GetLength() ? static_cast<char>(number[i] & 0xFF) : ' ';
        // A zero byte would end the command text before its field.
        text += c == 0 ? ' ' : c;
    }
    SendText(text.c_str());
}

void CommonCommandSet::GetInventoryNumber(CString& number) {
    SendText("@Q");
    RequireAnswer(2 + kInventoryLength);
    // The field has no terminating zero, so its length is given. Padding spaces are not removed
    // here.
    number = CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(&m_receive[2]), kInventoryLength));
}

void CommonCommandSet::GetSessionSize(int& size) {
    SendText("@T");
    // This is a binary byte, not hexadecimal text, so the size lies between 0 and 255.
    size = RawAt(2);
}

void CommonCommandSet::GetCardType(int& type) {
    SendText("@T");
    type = RawAt(3);
}

void CommonCommandSet::SetComplianceStartDelay(const int& delay) {
    if (delay < 0 || delay > kMaxComplianceDelay) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    // The device is sent the delay counted down from 5: 0 goes out as "@j05", 2 as "@j03" and 5 as
    // "@j00".
    SendFormatted("@j%02X", static_cast<unsigned>(kMaxComplianceDelay - delay));
}

void CommonCommandSet::ReBootDevice() {
    SendFormatted("@D%s", m_config.rebootWord);
}

// The last two parameters are left untouched. The first two are stored only when both fields have
// been read.
void CommonCommandSet::GetDeviceTernPtr(int& a, int& b, int&, int&) {
    SendText("@y");
    const UINT first = HexAt(2, 4);
    const UINT second = HexAt(6, 6);
    a = static_cast<int>(first);
    b = static_cast<int>(second);
}

// The same ten digits that GetDeviceTernPtr reads as two numbers, taken as five bytes. They are
// appended to `out`, which is not cleared, once all five have proved valid.
void CommonCommandSet::GetRAMFlashDateBufferInfo(CByteArray& out) {
    SendText("@y");
    BYTE bytes[5];
    for (int i = 0; i < 5; ++i) bytes[i] = static_cast<BYTE>(HexAt(2 + 2 * i, 2));
    for (BYTE b : bytes) out.Add(b);
}

// The 54 digits at bytes 2 to 55 make 27 bytes. DataAddressPair reads single entries of this
// table: four digits of size, then six of address.
void CommonCommandSet::GetAllDataAddress(CByteArray& out) {
    SendText("@w");
    BYTE table[27];
    for (int i = 0; i < 27; ++i) table[i] = static_cast<BYTE>(HexAt(2 + 2 * i, 2));
    for (BYTE b : table) out.Add(b);
}

// Both fields are read into locals first, so a bad address does not leave the caller with a new
// size beside an old address.
void CommonCommandSet::DataAddressPair(DWORD sizeAt, DWORD addressAt, UINT& size, UINT& address) {
    SendText("@w");
    const UINT s = HexAt(sizeAt, 4);
    const UINT a = HexAt(addressAt, 6);
    size = s;
    address = a;
}

void CommonCommandSet::GetSizeAdrInfosPatient(UINT& size, UINT& address) {
    DataAddressPair(16, 20, size, address);
}

void CommonCommandSet::GetSizeAdrCurrentSession(UINT& size, UINT& address) {
    DataAddressPair(26, 30, size, address);
}

void CommonCommandSet::GetGlobalOBS(UINT& hours, UINT& minutes, UINT& sessions) {
    UINT size = 0;
    UINT address = 0;
    DataAddressPair(36, 40, size, address);
    CByteArray block;
    // The "@w" answer only says where the counters are; this second exchange fetches them from
    // bank 0.
    GetRAMdata(0, address, size, block);
    // Three words are read from the block, whatever size the device gave it.
    if (block.GetSize() < 6) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    hours = block[0] * 256u + block[1];
    const UINT m = block[2] * 256u + block[3];
    // Minutes above 59 are held at 59 and not carried into the hours: 75 gives 59.
    minutes = m > 59 ? 59 : m;
    sessions = block[4] * 256u + block[5];
}

void CommonCommandSet::GetConfigData(CMyOleDateTime& date, UINT& hours, UINT& minutes) {
    UINT size = 0;
    UINT address = 0;
    DataAddressPair(46, 50, size, address);
    CByteArray block;
    GetRAMdata(0, address, size, block);
    // Words 8 to 14 are read from the block.
    if (block.GetSize() < 30) ThrowProtocolException(PROTOCOL_ERROR_01, SERIAL_LINK_NO_ERROR);
    // Each date part sits in the low byte of its word, hence the odd offsets only: word 8 is bytes
    // 16 and 17.
    const int day = ConvertBCDbytetoHexa(block[17]);
    const int month = ConvertBCDbytetoHexa(block[19]);
    const int year = 2000 + ConvertBCDbytetoHexa(block[21]);
    const int hour = ConvertBCDbytetoHexa(block[23]);
    const int minute = ConvertBCDbytetoHexa(block[25]);
    date = CMyOleDateTime(year, month, day, hour, minute, 0);
    hours = block[26] * 256u + block[27];
    const UINT m = block[28] * 256u + block[29];
    minutes = m > 59 ? 59 : m;
}

void CommonCommandSet::GetSettingsStackData(int& address, int& entryCount, int& entrySize, int& newest) {
    SendText("@x");
    const UINT a = HexAt(2, 6);
    const UINT count = HexAt(8, 2);
    const UINT size = HexAt(10, 2);
    const UINT last = HexAt(12, 2);
    address = static_cast<int>(a);
    entryCount = static_cast<int>(count);
    entrySize = static_cast<int>(size);
    newest = static_cast<int>(last);
}

// Appends as six bytes the twelve digits that GetSettingsStackData splits into 6, 2, 2 and 2.
void CommonCommandSet::GetSettingsStackInfoBuffer(CByteArray& out) {
    SendText("@x");
    BYTE bytes[6];
    for (int i = 0; i < 6; ++i) bytes[i] = static_cast<BYTE>(HexAt(2 + 2 * i, 2));
    for (BYTE b : bytes) out.Add(b);
}

void CommonCommandSet::GetFlowBufferInfo(CByteArray& out) {
    SendText("@J");
    // Kept as text for the download image; checked here so that what it holds is three numbers.
    for (int i = 0; i < 3; ++i) HexAt(2 + 6 * i, 6);
    for (DWORD i = 2; i < 20; ++i) out.Add(m_receive[i]);
}

void CommonCommandSet::GetSRAMSizeAdr(UINT& size, UINT& a2, UINT& a3, UINT& a4, UINT& a5) {
    SendText("@Y");
    // The size comes in units of 1024 bytes: "200" is 512 units, or 524288 bytes.
    const UINT s = HexAt(2, 3) * 1024;
    const UINT v2 = HexAt(5, 6);
    const UINT v3 = HexAt(11, 6);
    const UINT v4 = HexAt(17, 6);
    const UINT v5 = HexAt(23, 6);
    size = s;
    a2 = v2;
    a3 = v3;
    a4 = v4;
    a5 = v5;
}

// Addresses count words, not bytes, so each chunk moves on by the words already sent. A size of 30
// gives 15 words: 12 at `address`, then 3 at `address` + 12. An odd last byte is not sent, and a
// size below 2 sends nothing.
void CommonCommandSet::WriteDataInDeviceMemory(BYTE memory, UINT address, UINT size, BYTE* data) {
    const UINT words = size / 2;
    if (words > 0 && data == nullptr) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    for (UINT first = 0; first < words; first += kWordsPerWrite) {
        const UINT count = words - first < kWordsPerWrite ? words - first : kWordsPerWrite;
        // A full chunk takes 11 characters of header and 48 of data, 59 in all; raising
        // kWordsPerWrite means checking this size again.
        char text[80];
        int n = std::snprintf(text, sizeof text, "@I%01X%02X%06X", static_cast<unsigned>(memory & 0xF), count,
                              (address + first) & 0xFFFFFF);
        for (UINT w = first; w < first + count; ++w)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%02X%02X",
                               static_cast<unsigned>(data[2 * w]), static_cast<unsigned>(data[2 * w + 1]));
        SendText(text);
    }
}

void CommonCommandSet::Reset10secondRealTimeBufferCounter() {
    SendText("@q");
}

// Each full answer replaces the one before it. A busy answer uses up one of the three requests,
// and the length is checked before `out` is emptied.
void CommonCommandSet::Get10secondRealTimeBuffer(CByteArray& out) {
    for (int request = 0; request < kRealTimeBufferRequests; ++request) {
        SendText("@p");
        if (m_receive[1] != kRealTimeBufferLetter || m_receive[2] == '!') continue;
        RequireAnswer(kRealTimeBufferAnswer - 1);
        out.RemoveAll();
        // Takes the second byte of each two-byte word: bytes 5, 7 and so on to 3007, which makes
        // 1502 values.
        for (DWORD i = 5; i < kRealTimeBufferAnswer - 1; i += 2) out.Add(m_receive[i]);
    }
}

void CommonCommandSet::StartStreaming() {
    SendText("@:");
}

void CommonCommandSet::GetChannelSample(CByteArray& out) {
    for (int attempt = 1;; ++attempt) {
        try {
            if (!m_link || m_cancel) ThrowProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_NO_CONNECTION);
            try {
                // Drops bytes that piled up since the last call, so that the sample is a recent
                // one.
                m_link->FlushRXBuffer();
            } catch (CSerialLinkException* e) {
                if (auto* p = dynamic_cast<ProtocolException*>(e)) throw p;
                ThrowLinkFailure(e);
            }
            BYTE checksum = 0;
            const DWORD length = m_config.channelFrameLength;
            ReadFormatCommand(m_config.channelFrameTimeout, length, checksum);
            // No command was sent, so the count that RequireAnswer checks is set by hand, without
            // the carriage return. With the default length of 25 it is 24, exactly what 2 + 22
            // sample bytes need.
            m_bytesRead = length - 1;
            if (Checksum(m_receive.data(), static_cast<long>(length - 1)) != checksum)
                ThrowProtocolException(PROTOCOL_ANSWER_CHECKSUM, SERIAL_LINK_NO_ERROR);
            if (m_receive[1] != ':') ErrorProtocol();
            RequireAnswer(2 + m_config.channelSampleSize);
            // Bytes are added only after the checks above, so a failed attempt leaves nothing
            // behind for the next to duplicate.
            for (DWORD i = 2; i < 2 + m_config.channelSampleSize; ++i) out.Add(m_receive[i]);
            return;
        } catch (ProtocolException* e) {
            if (attempt >= kChannelAttempts) throw;
            // A swallowed exception must be deleted here; on the last attempt it is rethrown and
            // belongs to the caller.
            e->Delete();
        }
    }
}

void CommonCommandSet::StopStreaming() {
    Echo(kStopStreamingTimeout);
}

void CommonCommandSet::GetDeviceVariable(DEVICE_VAR& variables) {
    SendText("@?");
    DEVICE_VAR read;
    read.Pressure = RawAt(2);
    read.Voltage = RawAt(3);
    read.MotorSpeed = WordAt(4);
    // The current comes as its peak value; a reading past the field's range stays at its top.
    const double current = WordAt(6) * kMotorCurrentFactor;
    // Converting a double beyond the 16-bit range is undefined, hence the test first. A raw 100
    // gives 141, the fraction being dropped; raw values from 46341 up give 65535.
    read.MotorCurrent = current >= 65535.0 ? 65535 : static_cast<uint16_t>(current);
    read.LinearFlow = WordAt(8);
    read.MotorTemperature = RawAt(10);
    // The cast restores the sign: 0xFFF6 becomes -10.
    read.ADCPressure = static_cast<int16_t>(WordAt(11));
    read.MaskPressure = static_cast<int16_t>(WordAt(13));
    variables = read;
}

void CommonCommandSet::GetDeviceDebugInfo(DEBUG_VAR& state) {
    SendText("@k");
    RequireAnswer(21);
    DEBUG_VAR read;
    read.StateFlags = RawAt(2);
    read.Byte1 = RawAt(3);
    read.Byte2 = RawAt(4);
    read.Byte3 = RawAt(5);
    read.Byte4 = RawAt(6);
    read.Word1 = WordAt(7);
    read.Word2 = WordAt(9);
    read.Word3 = WordAt(11);
    read.Word4 = WordAt(13);
    read.Word5 = WordAt(15);
    read.Byte5 = RawAt(17);
    read.Byte6 = RawAt(18);
    read.Byte7 = RawAt(19);
    read.Byte8 = RawAt(20);
    state = read;
}

void CommonCommandSet::GetInfoErrorStack(CByteArray& out) {
    SendText("@n");
    // Ten records of six bytes. The check comes before the loop, so a short answer adds nothing to
    // `out`.
    RequireAnswer(2 + kInfoErrorStackSize);
    for (int i = 0; i < kInfoErrorStackSize; ++i) {
        const BYTE b = m_receive[2 + i];
        // Each record: its number as it is, then a date in packed decimal.
        out.Add(i % 6 == 0 ? b : ConvertBCDbytetoHexa(b));
    }
}

void CommonCommandSet::EraseCommand(BYTE code) {
    SendFormatted("@o%02X", static_cast<unsigned>(code));
}

void CommonCommandSet::ReadDeviceVoltageReference(int& refVoltage, int& supply3V3, int& supply5V, int& extBattery,
                                                  int& ref1V5, int& busVoltage) {
    SendText("@B");
    int v[6];
    // The six words fill bytes 5 to 16. Bytes 2 and 3 of the same answer are the sensor types that
    // ReadSensors takes.
    for (int i = 0; i < 6; ++i) v[i] = WordAt(5 + 2 * static_cast<DWORD>(i));
    refVoltage = v[0];
    supply3V3 = v[1];
    supply5V = v[2];
    extBattery = v[3];
    ref1V5 = v[4];
    busVoltage = v[5];
}

void CommonCommandSet::ReadSensors(DWORD typeAt, int& type, PARAM_MOTEUR& motor) {
    SendText("@B");
    // The type must be taken before GetMotorParam, whose own command overwrites the answer.
    type = RawAt(typeAt);
    GetMotorParam(motor);
}

void CommonCommandSet::GetPressureSensorType_GainAndOffset(int& type, int& gain, int& offset) {
    PARAM_MOTEUR motor;
    ReadSensors(2, type, motor);
    gain = motor.words[PARAM_MOTEUR::kPressureSensorGainWord];
    offset = motor.words[PARAM_MOTEUR::kPressureSensorOffsetWord];
}

void CommonCommandSet::GetFlowSensorType_GainAndOffset(int& type, int& gain, int& offset) {
    PARAM_MOTEUR motor;
    ReadSensors(3, type, motor);
    // The flow gain is a single byte from the block's tail, while the pressure gain is a word.
    gain = motor.lastBytes[PARAM_MOTEUR::kFlowSensorGainLastByte];
    offset = motor.words[PARAM_MOTEUR::kFlowSensorOffsetWord];
}

// The block arrives in binary: bytes, words, last bytes. SetMotorParam sends the same order as
// hexadecimal text, so a change of layout must be made in both.
void CommonCommandSet::GetMotorParam(PARAM_MOTEUR& motor) {
    SendText("@}");
    RequireAnswer(2 + PARAM_MOTEUR::kWireSize);
    PARAM_MOTEUR read;
    DWORD at = 2;
    for (BYTE& b : read.bytes) b = m_receive[at++];
    for (WORD& w : read.words) {
        w = WordAt(at);
        at += 2;
    }
    for (BYTE& b : read.lastBytes) b = m_receive[at++];
    motor = read;
}

void CommonCommandSet::SetMotorParam(PARAM_MOTEUR& motor) {
    std::string text = "@{";
    char field[8];
    for (BYTE b : motor.bytes) {
        std::snprintf(field, sizeof field, "%02X", static_cast<unsigned>(b));
        text += field;
    }
    for (WORD w : motor.words) {
        std::snprintf(field, sizeof field, "%04X", static_cast<unsigned>(w));
        text += field;
    }
    for (BYTE b : motor.lastBytes) {
        std::snprintf(field, sizeof field, "%02X", static_cast<unsigned>(b));
        text += field;
    }
    SendText(text.c_str());
}

void CommonCommandSet::AutoCalibration() {
    SendText("@A");
    // Blocks the calling thread for the whole wait.
    Sleep(kCalibrationWait);
}

// The answer's fourteen digits are split 4, 6, 2 and 2, and nothing is stored until all four
// fields are valid.
void CommonCommandSet::GetConfigReglageProgrammee(UINT& entrySize, UINT& address, UINT& entryCount, UINT& fourth) {
    SendText("@/");
    const UINT size = HexAt(2, 4);
    const UINT a = HexAt(6, 6);
    const UINT count = HexAt(12, 2);
    const UINT f = HexAt(14, 2);
    entrySize = size;
    address = a;
    entryCount = count;
    fourth = f;
}

}  // namespace modkit
