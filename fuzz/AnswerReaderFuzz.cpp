// The device answer reader fed with arbitrary line bytes: each input picks a shared command or one
// of the two auto-CPAP command sets, Tern and Morvane (their answer lengths, the ten-second buffer
// receiver, their decoders),
// whether the answer checksum is checked (off lets the input reach the answer parsers), and the
// bytes the line delivers. No input may crash, hang or overrun a buffer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "wren/link/CSerialLink.h"
#include "wren/protocol/NewProtocol.h"

namespace {

// A link whose device says exactly the input's bytes, then nothing (a time-out).
class ScriptedLink : public CSerialLink {
public:
    ScriptedLink(const std::uint8_t* data, std::size_t size) : CSerialLink(PORT_RS232), m_data(data), m_size(size) {}

    void Open(unsigned long) override {}
    void Open(RS232::RS232Port, DWORD) override {}
    void Close() override {}
    void Write(const BYTE*, DWORD) override {}
    void Read(BYTE* buffer, const DWORD&, const DWORD& count) override {
        const std::size_t n = std::min<std::size_t>(count, m_size - m_pos);
        std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        if (n > 0) m_last = buffer[n - 1];
        if (n < count) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
    }
    void ReadUntil(BYTE* buffer, DWORD& count, const DWORD&, const BYTE& terminator, DWORD capacity) override {
        count = 0;
        for (;;) {
            if (count >= capacity || m_pos >= m_size) throw new CSerialLinkException(SERIAL_LINK_TIMEOUT);
            buffer[count] = m_data[m_pos++];
            m_last = buffer[count];
            if (buffer[count++] == terminator) return;
        }
    }
    // Draining the line after a broken answer would wait out its quiet time on every input:
    // a script that has said everything is a line that is gone.
    DWORD ReadSome(BYTE* buffer, DWORD capacity, DWORD) override {
        if (capacity == 0) return 0;
        if (m_pos >= m_size) throw new CSerialLinkException(SERIAL_LINK_NO_CONNECTION);
        buffer[0] = m_data[m_pos++];
        m_last = buffer[0];
        return 1;
    }
    DWORD DetectSpeed() override { return 38400; }
    void SetSpeed(DWORD) override {}
    void SendFrame(DWORD, const BYTE* command, DWORD size) override { TextLength(command, size); }
    void FlushRXBuffer() override {}
    void FlushTXBuffer() override {}

    BYTE LastByte() const { return m_last; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    BYTE m_last = 0;
};

// With the check off, the checksum of any answer is the byte that came for it.
template <class Base>
class Fuzzing : public Base {
public:
    BYTE Checksum(const BYTE* bytes, long count) override {
        if (!checkSums && link) return link->LastByte();
        return Base::Checksum(bytes, count);
    }
    bool checkSums = true;
    ScriptedLink* link = nullptr;
};
using FuzzProtocol = Fuzzing<NewProtocol>;
using FuzzGannet = Fuzzing<gannet::CTernAutoProtocol>;
using FuzzOsprey = Fuzzing<osprey::COspreyProtocol>;

constexpr int kSharedCommands = 18;
constexpr int kGannetCommands = 30;
constexpr int kOspreyCommands = 14;

// The auto-CPAP commands that read an answer, those that wait (calibration, pressure, samples)
// left out.
void RunGannet(FuzzGannet& p, int command) {
    static gannet::CTernAutoData* data = new gannet::CTernAutoData;
    CByteArray bytes;
    CString text;
    CMyOleDateTime date;
    UINT a = 0, b = 0, c = 0, d = 0, e = 0;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0;
    gannet::_PARAM_MOTEUR motor;
    gannet::DEVICE_VAR variables;
    gannet::CTernAutoSample sample;
    data->SetDeviceType(command & 1 ? SOMNIVALE_CEDAR : DEVICE_TYPE_NONE);
    switch (command) {
        case 0:
        case 1:
            p.GetDeviceCurrentConfiguration(*data);
            break;
        case 2:
            p.GetDefaultParameters(*data);
            break;
        case 3:
            p.GetDeviceUserSettings(*data);
            break;
        case 4:
            p.ReadAdvancedSettings(*data);
            break;
        case 5:
            p.GetFirstPowerOnFlag();
            p.GetBlueToothFlag();
            break;
        case 6:
            p.GetInventoryNumber(text);
            break;
        case 7:
            p.GetSessionSize(i1);
            p.GetCardType(i2);
            break;
        case 8:
            p.GetDeviceTernPtr(i1, i2, i3, i4);
            p.GetRAMFlashDateBufferInfo(bytes);
            break;
        case 9:
            p.GetAllDataAddress(bytes);
            break;
        case 10:
            p.GetSizeAdrInfosPatient(a, b);
            p.GetSizeAdrCurrentSession(a, b);
            break;
        case 11:
            p.GetGlobalOBS(a, b, c);
            break;
        case 12:
            p.GetConfigData(date, a, b);
            break;
        case 13:
            p.GetSettingsStackData(i1, i2, i3, i4);
            p.GetSettingsStackInfoBuffer(bytes);
            break;
        case 14:
            p.GetFlowBufferInfo(bytes);
            break;
        case 15:
            p.GetSRAMSizeAdr(a, b, c, d, e);
            break;
        case 16:
        case 17:
            p.Get10secondRealTimeBuffer(bytes);
            break;
        case 18:
            p.GetChannelSample(bytes);
            break;
        case 19:
            p.GetSample(sample);
            break;
        case 20:
            p.GetInfoErrorStack(bytes);
            break;
        case 21:
            p.ReadDeviceVoltageReference(i1, i2, i3, i4, i5, i6);
            break;
        case 22:
            p.GetPressureSensorType_GainAndOffset(i1, i2, i3);
            break;
        case 23:
            p.GetFlowSensorType_GainAndOffset(i1, i2, i3);
            break;
        case 24:
            p.GetMotorParam(motor);
            break;
        case 25:
            p.GetDeviceVariable(variables);
            break;
        case 26:
            p.GetConfigReglageProgrammee(a, b, c, d);
            break;
        case 27:
            p.SetDeviceOnline(1);
            break;
        case 28:
            p.SetConfigReglage(3, *data);
            break;
        default:
            p.StopStreaming();
            break;
    }
}

// The Morvane auto-CPAP commands that read an answer, those that wait left out.
void RunOsprey(FuzzOsprey& p, int command) {
    static osprey::COspreyData* data = new osprey::COspreyData;
    CByteArray bytes;
    CMyOleDateTime date;
    UINT a = 0, b = 0, c = 0, d = 0;
    osprey::COspreySample sample;
    data->SetDeviceType(command & 1 ? MORVANE_CEDAR : DEVICE_TYPE_NONE);
    switch (command) {
        case 0:
        case 1:
            p.GetDeviceCurrentConfiguration(*data);
            break;
        case 2:
            p.GetDefaultParameters(*data);
            break;
        case 3:
            p.GetDeviceUserSettings(*data);
            break;
        case 4:
            p.ReadAdvancedSettings(*data);
            break;
        case 5:
            p.GetSRAMSizeAdr(a, b, c, d);
            break;
        case 6:
            p.GetRAMdata(0, 0x100000, 16, bytes);
            break;
        case 7:
            p.Get10secondRealTimeBuffer(bytes);
            break;
        case 8:
            p.GetChannelSample(bytes);
            break;
        case 9:
            p.GetSample(sample);
            break;
        case 10:
            p.GetGlobalOBS(a, b, c);
            break;
        case 11:
            p.GetConfigData(date, a, b);
            break;
        case 12:
            p.SetDeviceOnline(1);
            break;
        default:
            p.SetConfigReglage(3, *data);
            break;
    }
}

void Run(FuzzProtocol& p, std::uint8_t command) {
    CByteArray bytes;
    COleDateTime date;
    int hours = 0;
    int minutes = 0;
    UINT a = 0;
    UINT b = 0;
    UINT c = 0;
    switch (command % 18) {
        case 0:
            p.Echo(1000);
            break;
        case 1:
            p.FindDevice();
            break;
        case 2:
            p.GetSerialNumber();
            break;
        case 3:
            p.GetPatientReference();
            break;
        case 4:
            p.GetHourMeter(hours, minutes);
            break;
        case 5:
            p.GetADCSamples(bytes);
            break;
        case 6:
            p.GetHumidifierErrorStack(bytes);
            break;
        case 7:
            p.GetEmbeddedSoftwareVersion();
            break;
        case 8:
            p.GetDeviceDateTime(date);
            break;
        case 9:
            p.GetFlowBufferSizeAdress(a, b, c);
            break;
        case 10:
            p.GetADCRealCurve(bytes);
            break;
        case 11:
            p.GetRAMdata(0, 0x001000, 16, bytes);
            break;
        case 12:
            p.GetRAMdata(0, 0, NewProtocol::kMaxRamLength, bytes);
            break;
        case 13:
            p.GetRAMdata(3, 0xFFFFFF, 0x7000, bytes);
            break;
        case 14:
            p.GetRAMdata(0, 0, 0xFFFF, bytes);
            break;
        case 15:
            p.SetDeviceDateTime(COleDateTime(2024, 3, 3, 14, 5, 9));
            break;
        case 16:
            p.GetFlowBuffer(bytes);
            break;
        default:
            p.RecomputeSensorsOffsets();
            break;
    }
    p.GetDataReceived(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static FuzzProtocol* shared = new FuzzProtocol;  // 128 KiB of buffers each, made once
    static FuzzGannet* gannet = new FuzzGannet;
    static FuzzOsprey* osprey = new FuzzOsprey;
    // The Morvane commands follow the others, so that an input keeps the command it had.
    const int command = data[0] % (kSharedCommands + kGannetCommands + kOspreyCommands);
    const int ospreyFrom = kSharedCommands + kGannetCommands;
    ScriptedLink link(data + 2, size - 2);
    NewProtocol& protocol = command < kSharedCommands ? static_cast<NewProtocol&>(*shared)
                            : command < ospreyFrom    ? static_cast<NewProtocol&>(*gannet)
                                                      : *osprey;
    shared->link = gannet->link = osprey->link = &link;
    shared->checkSums = gannet->checkSums = osprey->checkSums = (data[1] & 1) == 0;
    protocol.SetSerialLink(&link);
    try {
        if (command < kSharedCommands)
            Run(*shared, static_cast<std::uint8_t>(command));
        else if (command < ospreyFrom)
            RunGannet(*gannet, command - kSharedCommands);
        else
            RunOsprey(*osprey, command - ospreyFrom);
    } catch (CException* e) {
        e->Delete();
    }
    protocol.SetSerialLink(nullptr);
    shared->link = gannet->link = osprey->link = nullptr;
    return 0;
}
