// The commands every device understands, against the simulated device.

#include <gtest/gtest.h>

#include <vector>

#include "tests/wren/LinkTestSupport.h"
#include "wren/protocol/NewProtocol.h"

namespace {

using devsim::Command;
using devsim::DeviceSimulator;
using devsim::DeviceState;
using devsim::Reply;
using linktest::CatchProtocol;
using linktest::Failure;
using linktest::SettingsFile;

// Takes the length from the array, so zero bytes inside the data are kept.
std::string Text(const CByteArray& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

// Runs the protocol against a simulated device on COM1. The device is put on the port before
// Build, and Close comes before the port is taken away. Tests compare what the protocol sent, what
// it returned and what the device then holds.
class SharedCommands : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        protocol.Build();
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // Records the parameters of every command of `letter` before the device answers it.
    void Record(char letter) {
        // The handler in place is copied before the wrapper takes over its letter; the wrapper
        // then passes the command on, so the device still acts on it. Several recorded letters
        // share one list, in order of arrival.
        devsim::Handler inner = sim.HandlerFor(letter);
        sim.Register(letter, [this, inner](DeviceSimulator& d, DeviceState& s, const Command& c) {
            sent.push_back(c.parameters);
            return inner(d, s, c);
        });
    }

    SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    DeviceSimulator sim{linktest::Device(true, 38400)};
    NewProtocol protocol;
    std::vector<std::string> sent;
};

TEST_F(SharedCommands, EchoAndHourMeter) {
    protocol.Echo(500);
    int hours = -1;
    int minutes = -1;
    protocol.GetHourMeter(hours, minutes);  // bytes 0x01 0x2C 0x1E
    // The hours come high byte first: 0x012C is 300, and 0x1E is 30 minutes. As a time span, 300
    // hours are 12 days and 12 hours.
    EXPECT_EQ(hours, 300);
    EXPECT_EQ(minutes, 30);
    COleDateTimeSpan span;
    protocol.GetHourMeter(span);
    EXPECT_EQ(span.GetDays(), 12);
    EXPECT_EQ(span.GetHours(), 12);
    EXPECT_EQ(span.GetMinutes(), 30);

    Record('-');
    protocol.SetHourMeter(1234, 56);
    protocol.SetHourMeter(COleDateTimeSpan(2, 3, 4, 0));  // 51 hours and 4 minutes
    // Four hexadecimal digits of hours, then two of minutes: 1234 is 04D2 and 56 is 38; 51 is 0033
    // and 4 is 04.
    EXPECT_EQ(sent, (std::vector<std::string>{"04D238", "003304"}));
    EXPECT_EQ(sim.Snapshot().hours, 51);
    EXPECT_EQ(sim.Snapshot().minutes, 4);
}

TEST_F(SharedCommands, IdentityTextsAreCutAndPaddedToTheirFields) {
    EXPECT_EQ(protocol.GetSerialNumber(), CString(u"SN0000000000000001  "));
    EXPECT_EQ(protocol.GetPatientReference(), CString(u"REF00001"));
    EXPECT_EQ(protocol.GetEmbeddedSoftwareVersion(), CString(u"SIM 1.00.00 "));

    Record('*');
    Record('S');
    // The serial number's field is 20 characters and the patient reference's is 8. The 25 letters
    // lose their last five, while "ABC" gains 17 spaces. The setters return the text as fitted,
    // not as passed in.
    EXPECT_EQ(protocol.SetSerialNumber(u"ABCDEFGHIJKLMNOPQRSTUVWXY"), CString(u"ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(protocol.SetSerialNumber(u"ABC"), CString(u"ABC                 "));
    EXPECT_EQ(protocol.SetPatientReference(u"PATIENT-0042"), CString(u"PATIENT-"));
    EXPECT_EQ(protocol.SetPatientReference(u"P1"), CString(u"P1      "));
    EXPECT_EQ(sent, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST", "ABC                 ", "PATIENT-", "P1      "}));
    EXPECT_EQ(protocol.GetSerialNumber(), CString(u"ABC                 "));
    // Eight-bit characters go out as their low byte and come back as the same character.
    EXPECT_EQ(protocol.SetPatientReference(u"Zoë"), CString(u"Zoë     "));
    // One byte a character: ë is U+00EB and is stored as 0xEB, not as the two bytes of UTF-8, so
    // five spaces fill the field of eight.
    EXPECT_EQ(sim.Snapshot().patientReference, "Zo\xEB     ");
}

TEST_F(SharedCommands, TheClockIsReadAndSetFieldByField) {
    COleDateTime date;
    // The fields are weekday, day, month, two-digit year, hour, minute and second.
    protocol.GetDeviceDateTime(date);  // "07;03;03;24;14;05;09"
    EXPECT_EQ(date.GetYear(), 2024);
    EXPECT_EQ(date.GetMonth(), 3);
    EXPECT_EQ(date.GetDay(), 3);
    EXPECT_EQ(date.GetHour(), 14);
    EXPECT_EQ(date.GetMinute(), 5);
    EXPECT_EQ(date.GetSecond(), 9);

    Record('a');
    protocol.SetDeviceDateTime(COleDateTime(2024, 3, 3, 14, 5, 9));    // a Sunday
    protocol.SetDeviceDateTime(COleDateTime(2025, 12, 29, 0, 0, 59));  // a Monday
    // The weekday runs from 01 for Monday to 07 for Sunday, unlike COleDateTime's own numbering,
    // where Sunday is 1.
    EXPECT_EQ(sent, (std::vector<std::string>{"07;03;03;24;14;05;09", "01;29;12;25;00;00;59"}));
}

TEST_F(SharedCommands, ClockValuesOutOfRangeAreRefusedAndLeaveTheDateAlone) {
    const char* clocks[] = {
        "01;03;03;24;24;05;09",  // hour 24
        "07;03;03;24;14;60;09",  // minute 60
        "07;03;03;24;14;05;60",  // second 60
        "07;03;13;24;14;05;09",  // month 13
        "07;00;03;24;14;05;09",  // day 0
        "07;31;04;24;14;05;09",  // 31 April
        "07;xx;03;24;14;05;09",
    };
    for (const char* clock : clocks) {
        sim.Update([clock](DeviceState& s) { s.clock = clock; });
        // A valid date unlike any of the clocks, so that even a single field written before the
        // refusal would show.
        COleDateTime date(2001, 2, 3, 4, 5, 6);
        const Failure f = CatchProtocol([&] { protocol.GetDeviceDateTime(date); });
        EXPECT_EQ(f.error, PROTOCOL_BAD_DATE) << clock;
        // The clock's answer is no error answer, whatever its first characters look like.
        EXPECT_EQ(protocol.GetMsgStrID(), 2311u) << clock;
        EXPECT_EQ(date, COleDateTime(2001, 2, 3, 4, 5, 6)) << clock;
    }
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(CatchProtocol([&] { protocol.SetDeviceDateTime(invalid); }).error, PROTOCOL_BAD_DATE);
    EXPECT_EQ(sim.FramesReceived('a'), 0);  // nothing was sent
}

TEST_F(SharedCommands, MemoryBlocksComeAsHexadecimalTextFromBankZero) {
    sim.Update([](DeviceState& s) {
        s.banks[0] = std::vector<std::uint8_t>(0x2000, 0);
        for (int i = 0; i < 16; ++i) s.banks[0][0x1000 + i] = static_cast<std::uint8_t>(0xA0 + i);
        s.banks[1] = {0x00, 0x0D, 0xFF, 0x40};
    });
    Record('U');
    CByteArray data;
    data.Add('#');  // results are appended
    protocol.GetRAMdata(0, 0x001000, 16, data);
    // One digit of bank, six of address, four of count: 0, 001000 and 0010, which is 16 bytes.
    EXPECT_EQ(sent.back(), "00010000010");
    EXPECT_EQ(Text(data), "#A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");

    // The other banks give one byte a unit.
    CByteArray raw;
    protocol.GetRAMdata(1, 0, 4, raw);
    // The length is given because the first byte is zero and would end a plain C string at once.
    // The 0x0D in the data also shows that a carriage return there does not end the answer.
    EXPECT_EQ(Text(raw), std::string("\x00\x0D\xFF\x40", 4));
}

TEST_F(SharedCommands, MemoryReadsOfTheWrongSizeAreRefused) {
    CByteArray data;
    // Bank zero sends two characters a byte, so 32768 bytes would make 65536 characters before any
    // framing.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetRAMdata(0, 0, 32768, data); }).error, PROTOCOL_ERROR_01);
    EXPECT_EQ(sim.FramesReceived('U'), 0);  // refused before sending: the answer would not fit
    EXPECT_EQ(protocol.GetMsgStrID(), 2307u);

    // An answer of another length than asked for is read by the length asked: no carriage
    // return where it belongs.
    sim.Register('U', [](DeviceSimulator&, DeviceState&, const Command&) { return Reply::Answer("@U0A0B"); });
    // Three bytes are asked for and four characters follow "@U", so the "B" stands where the
    // carriage return should. Nothing of the refused answer reaches the array.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetRAMdata(1, 0, 3, data); }).error, PROTOCOL_FRAME_FORMAT);
    EXPECT_EQ(data.GetSize(), 0);
}

TEST_F(SharedCommands, TheFlowBufferIsReadInBlocks) {
    sim.Update([](DeviceState& s) {
        s.flowAddress = 0x010000;
        s.flowSize = 60000;
        s.flowThird = 0x123456;
        s.banks[0] = std::vector<std::uint8_t>(0x010000 + 60000);
        for (std::size_t i = 0; i < 60000; ++i) s.banks[0][0x010000 + i] = static_cast<std::uint8_t>(i * 7);
    });
    UINT address = 0;
    UINT size = 0;
    UINT third = 0;
    protocol.GetFlowBufferSizeAdress(address, size, third);
    EXPECT_EQ(address, 0x010000u);
    EXPECT_EQ(size, 60000u);
    EXPECT_EQ(third, 0x123456u);

    Record('U');
    CByteArray flow;
    protocol.GetFlowBuffer(flow);
    // Blocks of 0x7000 bytes, 28672 each: two full ones make 57344 and the last takes the
    // remaining 2656, which is 0x0A60. Each address moves on by the bytes read, not by the
    // characters received.
    EXPECT_EQ(sent, (std::vector<std::string>{"00100007000", "00170007000", "001E0000A60"}));
    ASSERT_EQ(flow.GetSize(), 120000);
    static constexpr char digits[] = "0123456789ABCDEF";
    // Byte i of the buffer is at characters 2i and 2i+1, high digit first. Byte 997 is 6979 modulo
    // 256, or 0x43, so characters 1994 and 1995 are "4" and "3". The stride samples all three
    // blocks without checking every byte.
    for (std::size_t i = 0; i < 60000; i += 997) {
        const std::uint8_t b = static_cast<std::uint8_t>(i * 7);
        EXPECT_EQ(flow[static_cast<INT_PTR>(2 * i)], digits[b >> 4]) << i;
        EXPECT_EQ(flow[static_cast<INT_PTR>(2 * i + 1)], digits[b & 0xF]) << i;
    }
}

TEST_F(SharedCommands, HumidifierErrorsAndSensors) {
    sim.Update([](DeviceState& s) {
        s.humidifierStack.assign(30, 0x11);
        const std::uint8_t first[] = {0x12, 0x25, 0x1A, 0x0A, 0x99, 0x00};
        std::copy(std::begin(first), std::end(first), s.humidifierStack.begin());
        s.adcSamples = {1, 2, 3, 4, 5, 6, 7, 8};
        s.adcRealCurve = "0X34567890123456YZW";  // answer positions 3, 18, 19, 20: X, Y, Z, W
    });
    CByteArray stack;
    protocol.GetHumidifierErrorStack(stack);
    ASSERT_EQ(stack.GetSize(), 30);
    // The first byte of a record as it came, the other five read as BCD.
    const BYTE expected[] = {0x12, 25, 1, 0, 99, 0, 0x11, 11};
    // Entries 6 and 7 belong to the second record and show that the pattern starts again there:
    // the same 0x11 stays 17 as a first byte and becomes 11 as a second.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(stack[i], expected[i]) << i;

    CByteArray samples;
    samples.Add(99);  // emptied first
    protocol.GetADCSamples(samples);
    EXPECT_EQ(Text(samples), std::string("\x01\x02\x03\x04\x05\x06\x07\x08"));

    CByteArray curve;
    curve.Add(99);
    protocol.GetADCRealCurve(curve);
    EXPECT_EQ(Text(curve), "XYZW");

    // A curve answer too short to hold its readings is refused, not read as zeros.
    sim.Update([](DeviceState& s) { s.adcRealCurve = "0X34"; });
    EXPECT_EQ(CatchProtocol([&] { protocol.GetADCRealCurve(curve); }).error, PROTOCOL_ERROR_01);
    // The readings of the earlier call are still there: a refused answer must not empty the array,
    // although a good one replaces its contents.
    EXPECT_EQ(Text(curve), "XYZW");

    protocol.RecomputeSensorsOffsets();
    EXPECT_EQ(sim.Snapshot().sensorOffsetRecomputations, 1);
}

TEST_F(SharedCommands, SpeedCodesOfAnRs232Link) {
    Record('E');
    sim.Register('E', [this](DeviceSimulator&, DeviceState&, const Command& c) {
        sent.push_back(c.parameters);
        return Reply::Answer("@E");  // answered without switching, so that the link stays up
    });
    // 14400 has no code of its own here and gets 1, the code of 1200. The other rates count up
    // from there to 7 for 57600.
    for (DWORD baud : {14400u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u}) protocol.ChangeDeviceSpeed(baud);
    EXPECT_EQ(sent, (std::vector<std::string>{"1", "1", "2", "3", "4", "5", "6", "7"}));
}

// Stands outside the fixture because it needs other settings and a USB bridge in place of COM1, so
// it closes the link and removes the bridge itself.
TEST(SharedCommandsUsb, SpeedCodesOfTheUsbLink) {
    SettingsFile settings("Port type=2\r\nUSBSpeed=38400\r\n");
    DeviceSimulator sim(linktest::Device(false, 38400));
    linktest::AsBridge(sim);
    std::vector<std::string> sent;
    sim.Register('E', [&sent](DeviceSimulator&, DeviceState&, const Command& c) {
        sent.push_back(c.parameters);
        return Reply::Answer("@E");
    });
    NewProtocol protocol;
    protocol.Build();
    // The USB codes are a separate table: 38400 is 1 here but 6 on RS232. 9600 is not in it and
    // falls back to 1.
    for (DWORD baud : {38400u, 57600u, 115200u, 230400u, 460800u, 921600u, 9600u}) protocol.ChangeDeviceSpeed(baud);
    EXPECT_EQ(sent, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "1"}));
    protocol.Close();
    platform::SetUsbBridgeDevices({});
}

TEST(SharedCommandsBcd, BytesReadAsDecimalDigits) {
    // The two hexadecimal digits are read like decimal text that stops at the first letter: 0x1A
    // gives 1, not 10, and 0xA5 gives 0.
    const std::pair<BYTE, BYTE> cases[] = {{0x25, 25}, {0x1A, 1}, {0x0A, 0}, {0x99, 99}, {0x00, 0}, {0xA5, 0}};
    for (const auto& [in, out] : cases) EXPECT_EQ(NewProtocol::ConvertBCDbytetoHexa(in), out) << int(in);
}

}  // namespace
