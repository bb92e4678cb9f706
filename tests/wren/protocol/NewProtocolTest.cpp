/*
 * Drives the command layer against a device simulator, over an echoing COM port or a USB bridge.
 * The tests write the settings, register the simulated device, and then let Build or FindDevice
 * make the link from them. Faults injected before a command spoil its answer, and the test
 * compares the protocol error, the link error and the message number that result. Close comes
 * before the device is unregistered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/wren/LinkTestSupport.h"
#include "wren/protocol/NewProtocol.h"

namespace {

using devsim::DeviceSimulator;
using devsim::Fault;
using linktest::CatchProtocol;
using linktest::Clock;
using linktest::ElapsedMs;
using linktest::Failure;
using linktest::SettingsFile;

// Builds a fault from the fields a case needs. The text carries an error code or the garbage to
// send, and the size is used for a flood.
Fault Make(Fault::Kind kind, std::size_t index = 0, const std::string& text = {}, std::size_t size = 0) {
    Fault f;
    f.kind = kind;
    f.index = index;
    f.text = text;
    f.size = size;
    return f;
}

// A device on an echoing COM port at 38400, the settings asking for that speed.
class Rs232Protocol : public ::testing::Test {
protected:
    void SetUp() override {
        // The port must lead to the simulator before Build opens it. The settings file is a member
        // declared ahead of the protocol, so it is already in place.
        linktest::OnCom(1, sim);
        protocol.Build();
        ASSERT_NE(protocol.GetSerialLink(), nullptr);
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    DeviceSimulator sim{linktest::Device(true, 38400)};
    NewProtocol protocol;
};

TEST_F(Rs232Protocol, FindsTheDeviceAtTheConfiguredSpeed) {
    // The result is the third byte of the answer "@g(", since '(' is 0x28.
    EXPECT_EQ(protocol.FindDevice(), 0x28);
    EXPECT_EQ(protocol.GetSpeed(), 38400u);
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_RS232);
    EXPECT_EQ(protocol.GetMsgStrID(), 0u);
    CByteArray answer;
    protocol.GetDataReceived(answer);
    ASSERT_EQ(answer.GetSize(), 3);  // "@g(" without its carriage return
    EXPECT_EQ(answer[2], 0x28);
}

TEST(NewProtocolSpeed, AnRs232DeviceAtAnotherSpeedIsSwitchedToTheConfiguredOne) {
    SettingsFile settings("Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n");
    DeviceSimulator sim(linktest::Device(true, 38400));
    linktest::OnCom(1, sim);
    NewProtocol protocol;
    // No Build comes first: this call makes the link, finds the device at 38400 and moves both
    // sides to 9600 with one speed command.
    EXPECT_EQ(protocol.FindDevice(), 0x28);
    EXPECT_EQ(sim.Speed(), 9600u);
    EXPECT_EQ(protocol.GetSpeed(), 9600u);
    EXPECT_EQ(sim.FramesReceived('E'), 1);
    protocol.Close();
    platform::ClearSerialDevices();
}

TEST(NewProtocolSpeed, AUsbDeviceIsSwitchedToTheUsbSpeed) {
    SettingsFile settings("Port type=2\r\nUSBSpeed=921600\r\n");
    DeviceSimulator sim(linktest::Device(false, 115200));
    linktest::AsBridge(sim);
    NewProtocol protocol;
    protocol.Build();  // detects at 115200, then "@E6" at 115200 and the bridge follows
    EXPECT_EQ(sim.Speed(), 921600u);
    EXPECT_EQ(protocol.GetSpeed(), 921600u);
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_USB);
    // Build has already switched the speed, so this call sends no second speed command and the
    // count below stays at 1.
    EXPECT_EQ(protocol.FindDevice(), 0x28);
    EXPECT_EQ(sim.FramesReceived('E'), 1);
    protocol.Close();
    platform::SetUsbBridgeDevices({});
}

TEST(NewProtocolBuild, APortTextThatGivesNoPortFailsAsAMissingPort) {
    SettingsFile settings("Port type=1\r\nID=COM0\r\nBaudRate=9600\r\n");
    NewProtocol protocol;
    const Failure f = CatchProtocol([&] { protocol.Build(); });
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_PORT_DOES_NOT_EXIST);
    EXPECT_EQ(protocol.GetMsgStrID(), 2361u);
    EXPECT_NE(protocol.GetSerialLink(), nullptr);  // kept, closed, until Close
    protocol.Close();
    EXPECT_EQ(protocol.GetSerialLink(), nullptr);
}

TEST(NewProtocolBuild, NoUsbBridgeFailsAsNoDevice) {
    SettingsFile settings("Port type=2\r\n");
    platform::SetUsbBridgeDevices({{"/dev/heron-no-bridge", "10c4", "ea60", "", ""}});
    NewProtocol protocol;
    const Failure f = CatchProtocol([&] { protocol.Build(); });
    EXPECT_EQ(f.link, SERIAL_LINK_NO_DEVICE);
    EXPECT_EQ(protocol.GetMsgStrID(), 2421u);
    // No link object is left after this failure, unlike that of a missing COM port.
    EXPECT_EQ(protocol.GetSerialLink(), nullptr);
    platform::SetUsbBridgeDevices({});
}

TEST_F(Rs232Protocol, ErrorAnswersBecomeTheirProtocolErrors) {
    struct Case {
        const char* code;
        int error;
        UINT message;
    } cases[] = {
        {"00", 104, 2306}, {"01", 105, 2307}, {"02", 106, 2308}, {"03", 107, 2309}, {"04", 108, 2310},
        {"51", 112, 2315}, {"5D", 131, 2327}, {"5a", 125, 2324}, {"5F", 133, 2329}, {"A2", 120, 2330},
        {"b2", 120, 2330}, {"B3", 120, 2330}, {"B4", 110, 2312}, {"A1", 110, 2312}, {"99", 110, 2312},
    };
    // The codes are hexadecimal digits in either case, so "b2" gives the same error as "A2". One
    // without its own entry, such as "99", becomes 110 with message 2312. The link error stays 0
    // because the answer itself arrived whole.
    for (const Case& c : cases) {
        sim.Inject(Make(Fault::Kind::ErrorAnswer, 0, c.code));
        const Failure f = CatchProtocol([&] { protocol.GetEmbeddedSoftwareVersion(); });
        EXPECT_EQ(f.error, c.error) << c.code;
        EXPECT_EQ(f.link, 0) << c.code;
        EXPECT_EQ(protocol.GetMsgStrID(), c.message) << c.code;
    }
}

TEST_F(Rs232Protocol, AWrongChecksumIsRefusedEvenWhenTheLetterMatches) {
    // The letter of the answer is still the right one, so only comparing the checksum can reveal
    // the damage.
    sim.Inject(Make(Fault::Kind::BadChecksum));
    const Failure f = CatchProtocol([&] { protocol.GetEmbeddedSoftwareVersion(); });
    EXPECT_EQ(f.error, PROTOCOL_ANSWER_CHECKSUM);
    EXPECT_EQ(protocol.GetMsgStrID(), 2305u);
}

TEST_F(Rs232Protocol, AnErrorAnswerToAFixedLengthCommandEndsInATimeOutWithItsMessage) {
    sim.Inject(Make(Fault::Kind::ErrorAnswer, 0, "02"));
    // The error answer is shorter than the 23 bytes awaited, so the read times out. What came is
    // still searched for an error code, and "02" gives 2308, the same message as in the table of
    // error answers.
    const Failure f = CatchProtocol([&] { protocol.GetSerialNumber(); });  // 23 bytes awaited
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_TIMEOUT);
    EXPECT_EQ(protocol.GetMsgStrID(), 2308u);
}

TEST_F(Rs232Protocol, ALinkSystemErrorKeepsTheMessageBefore) {
    sim.Inject(Make(Fault::Kind::ErrorAnswer, 0, "03"));
    // Sets the message number to 2309, so that the checks below have an earlier message to find.
    CatchProtocol([&] { protocol.GetEmbeddedSoftwareVersion(); });
    ASSERT_EQ(protocol.GetMsgStrID(), 2309u);
    protocol.Echo(500);  // a good answer leaves the message alone
    EXPECT_EQ(
        CatchProtocol([&] { protocol.ThrowProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_SYSTEM_ERROR); }).link,
        SERIAL_LINK_SYSTEM_ERROR);
    EXPECT_EQ(protocol.GetMsgStrID(), 2309u);
}

TEST_F(Rs232Protocol, ARamAnswerMustStartWithItsAt) {
    sim.Update([](devsim::DeviceState& s) { s.banks[0] = std::vector<std::uint8_t>(64, 0x5A); });
    // The stray byte takes the first place, where '@' is expected. The failure carries both the
    // format error and a link time-out, and no data is handed out.
    sim.Inject(Make(Fault::Kind::Garbage, 0, "X"));
    CByteArray data;
    const Failure f = CatchProtocol([&] { protocol.GetRAMdata(0, 0, 16, data); });
    EXPECT_EQ(f.error, PROTOCOL_FRAME_FORMAT);
    EXPECT_EQ(f.link, SERIAL_LINK_TIMEOUT);
    EXPECT_EQ(data.GetSize(), 0);
}

TEST_F(Rs232Protocol, BadAnswersFailCleanlyAndTheNextCommandWorks) {
    struct Case {
        const char* what;
        Fault fault;
        int error;
        int link;
    } cases[] = {
        {"never ends", Make(Fault::Kind::NoTerminator), PROTOCOL_LINK_ERROR, SERIAL_LINK_TIMEOUT},
        {"longer than the buffer", Make(Fault::Kind::Flood, 0, {}, 66000), PROTOCOL_LINK_ERROR, SERIAL_LINK_TIMEOUT},
        {"garbage before it", Make(Fault::Kind::Garbage, 0, "xyz"), PROTOCOL_ANSWER_CHECKSUM, 0},
        {"a byte lost", Make(Fault::Kind::DropByte, 4), PROTOCOL_ANSWER_CHECKSUM, 0},
        {"a byte corrupted", Make(Fault::Kind::CorruptByte, 5), PROTOCOL_ANSWER_CHECKSUM, 0},
        {"no answer", Make(Fault::Kind::Silent), PROTOCOL_LINK_ERROR, SERIAL_LINK_TIMEOUT},
    };
    // An answer that never ends properly runs into the time-out, while one that ends but is
    // damaged fails on its checksum. The same command is then repeated without a fault: bytes left
    // over from the bad answer would spoil this second one, so it shows that the line was cleared.
    for (const Case& c : cases) {
        sim.Inject(c.fault);
        const Failure f = CatchProtocol([&] { protocol.GetEmbeddedSoftwareVersion(); });
        EXPECT_TRUE(f.thrown) << c.what;
        EXPECT_EQ(f.error, c.error) << c.what;
        EXPECT_EQ(f.link, c.link) << c.what;
        EXPECT_EQ(protocol.GetEmbeddedSoftwareVersion(), CString(u"SIM 1.00.00 ")) << c.what;
    }
}

TEST_F(Rs232Protocol, ADeviceUnpluggedMidAnswerIsALostConnection) {
    // The answer pauses for 1,500 ms at one byte, and the device is unplugged 300 ms into the
    // test, while the read is waiting. The bound of 1,200 ms is shorter than the pause, so the
    // failure cannot come from the delayed byte.
    sim.Inject([] {
        Fault slow = Make(Fault::Kind::DelayByte, 4);
        slow.delayMs = 1500;
        return slow;
    }());
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sim.Unplug();
    });
    const auto start = Clock::now();
    const Failure f = CatchProtocol([&] { protocol.GetEmbeddedSoftwareVersion(); });
    // The thread uses the simulator and must be joined before it goes out of scope, or the program
    // would be terminated.
    unplug.join();
    EXPECT_LT(ElapsedMs(start), 1200);  // at once, not at the time-out
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_NO_CONNECTION);
    EXPECT_EQ(protocol.GetMsgStrID(), 2363u);
    // The lost connection is not forgotten: the next command fails too.
    EXPECT_TRUE(CatchProtocol([&] { protocol.Echo(200); }).thrown);
}

TEST(NewProtocolFrames, CommandsWithoutALinkFailInsteadOfCrashing) {
    // Neither Build nor FindDevice is called, so the command finds no link and has to report a
    // lost connection.
    NewProtocol protocol;
    const Failure f = CatchProtocol([&] { protocol.Echo(100); });
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_NO_CONNECTION);
}

TEST(NewProtocolFrames, ChecksumIsTheLowByteOfTheSum) {
    NewProtocol protocol;
    const BYTE bytes[] = {'@', 'Z', 0xFF, 0x02};
    EXPECT_EQ(protocol.Checksum(bytes, 2), 0x9A);
    // The sum is 0x19B, of which the low byte 0x9B remains. The byte 0xFF counts as 255, not as
    // -1.
    EXPECT_EQ(protocol.Checksum(bytes, 4), static_cast<BYTE>(0x40 + 0x5A + 0xFF + 0x02));
    // With no bytes to add, the checksum is 0.
    EXPECT_EQ(protocol.Checksum(bytes, 0), 0);
}

}  // namespace
