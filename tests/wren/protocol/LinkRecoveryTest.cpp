// How the command layer gets out of a link that misbehaves: a device that drips a long answer,
// a transfer cancelled from another thread, a late answer, broken echoes, and the bridge after a
// detection that found nothing. Each case ends in a protocol failure within a bound, and the
// command after it gets its own answer.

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

Fault Make(Fault::Kind kind, int delayMs = 0, int count = 1) {
    Fault f;
    f.kind = kind;
    f.delayMs = delayMs;
    f.count = count;
    return f;
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        protocol.Build();
        ASSERT_NE(protocol.GetSerialLink(), nullptr);
        sim.Update([](devsim::DeviceState& s) {
            s.banks[0].assign(65536, 0x5A);
            s.banks[1].assign(256, 0xA5);
        });
    }
    void TearDown() override {
        protocol.Close();
        platform::ClearSerialDevices();
    }
    // The serial number: a command whose answer tells one exchange from the next.
    std::string Serial() { return protocol.GetSerialNumber().ToUtf8(); }

    SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    DeviceSimulator sim{linktest::Device(true, 38400)};
    NewProtocol protocol;
};

TEST_F(Recovery, AMemoryReadThatDripsEndsWithinWhatItsLengthTakes) {
    // 400 bytes take about 0.1 s of line at 38400 baud; one byte every 15 ms, each well within
    // the per-byte time-out, would have been taken in 6 s.
    sim.Inject(Make(Fault::Kind::Drip, 15));
    const auto start = Clock::now();
    CByteArray data;
    const Failure f = CatchProtocol([&] { protocol.GetRAMdata(0, 0, 200, data); });
    EXPECT_TRUE(f.thrown);
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_TIMEOUT);
    EXPECT_EQ(data.GetSize(), 0);
    // The failure waits for the rest of the drip to pass, then the line is clean.
    EXPECT_LT(ElapsedMs(start), 9000);
    EXPECT_FALSE(Serial().empty());
}

TEST_F(Recovery, ACancelEndsAMemoryReadInProgress) {
    sim.SetPacing(true);
    CByteArray data;
    Failure f;
    std::thread reader([&] { f = CatchProtocol([&] { protocol.GetRAMdata(0, 0, 28672, data); }); });
    // The read is under way once the device echoes its command's bytes.
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (sim.EchoesSent() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(sim.EchoesSent(), 0);
    const auto start = Clock::now();
    protocol.CancelTransfer(true);
    reader.join();
    // 57,344 bytes take 15 s of line at 38400 baud.
    EXPECT_LT(ElapsedMs(start), 3000);
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_NO_CONNECTION);
    EXPECT_EQ(data.GetSize(), 0);
    // Until it is cleared, the next transfer stops as soon as it starts.
    EXPECT_EQ(CatchProtocol([&] { protocol.GetRAMdata(1, 0, 16, data); }).link, SERIAL_LINK_NO_CONNECTION);
}

TEST_F(Recovery, ALinkFailureOfAMemoryReadIsAProtocolFailure) {
    sim.Inject(Make(Fault::Kind::Silent));
    CByteArray data;
    const Failure f = CatchProtocol([&] { protocol.GetRAMdata(1, 0, 16, data); });
    EXPECT_TRUE(f.thrown);
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_NE(protocol.GetMsgStrID(), 0u);
}

TEST(LateAnswer, ALateAnswerIsNotTakenForTheNextCommandsAnswer) {
    // Without echoes nothing else tells one exchange's bytes from the next's.
    SettingsFile settings("Port type=3\r\nBTPort=COM1\r\nBTBaudRate=115200\r\n");
    DeviceSimulator sim(linktest::Device(false, 115200));
    linktest::OnCom(1, sim);
    NewProtocol protocol;
    protocol.Build();
    sim.Update([](devsim::DeviceState& s) { s.serialNumber = "FIRST"; });
    Fault late;
    late.kind = Fault::Kind::DelayByte;
    late.index = 0;
    late.delayMs = 2300;  // the command waits 2,000 ms
    sim.Inject(late);
    EXPECT_TRUE(CatchProtocol([&] { protocol.GetSerialNumber(); }).thrown);
    sim.Update([](devsim::DeviceState& s) { s.serialNumber = "SECOND"; });
    EXPECT_EQ(protocol.GetSerialNumber().ToUtf8().substr(0, 6), "SECOND");
    protocol.Close();
    platform::ClearSerialDevices();
}

TEST_F(Recovery, AFrameAbortedByBrokenEchoesLeavesTheDeviceReadyForTheNext) {
    Fault echo;
    echo.kind = Fault::Kind::CorruptEcho;
    echo.index = 1;  // the first echo is right: the device holds the start of a frame
    echo.count = -1;
    sim.Inject(echo);
    const Failure f = CatchProtocol([&] { Serial(); });
    EXPECT_EQ(f.error, PROTOCOL_LINK_ERROR);
    EXPECT_EQ(f.link, SERIAL_LINK_ECHO_MISMATCH);
    sim.ClearFaults();
    sim.Update([](devsim::DeviceState& s) { s.serialNumber = "NEXT"; });
    EXPECT_EQ(Serial().substr(0, 4), "NEXT");
    sim.Update([](devsim::DeviceState& s) { s.serialNumber = "AFTER"; });
    EXPECT_EQ(Serial().substr(0, 5), "AFTER");
}

TEST(DetectionRecovery, TheBridgeReachesTheDeviceAfterADetectionThatFoundNothing) {
    SettingsFile settings("Port type=2\r\nUSBSpeed=115200\r\n");
    DeviceSimulator sim(linktest::Device(false, 115200));
    linktest::AsBridge(sim);
    NewProtocol protocol;
    sim.SetSilent(true);
    protocol.Build();  // every speed tried, none answered
    sim.SetSilent(false);
    protocol.Echo(500);
    EXPECT_FALSE(protocol.GetSerialNumber().IsEmpty());
    protocol.Close();
    platform::SetUsbBridgeDevices({});
}

TEST(DetectionRecovery, AnRs232LinkGoesBackToItsSpeedAfterADetectionThatFoundNothing) {
    SettingsFile settings("Port type=1\r\nID=COM1\r\nBaudRate=19200\r\n");
    DeviceSimulator sim(linktest::Device(true, 19200));
    linktest::OnCom(1, sim);
    NewProtocol protocol;
    protocol.Build();
    sim.SetSilent(true);
    EXPECT_EQ(protocol.FindDevice(), -1);
    sim.SetSilent(false);
    protocol.Echo(500);
    protocol.Close();
    platform::ClearSerialDevices();
}

}  // namespace
