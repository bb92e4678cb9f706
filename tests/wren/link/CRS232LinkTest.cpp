#include <gtest/gtest.h>

#include "tests/platform/serial/PtyPair.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/link/CRS232Link.h"

namespace {

using devsim::DeviceSimulator;
using devsim::Fault;
using linktest::CatchLink;
using linktest::Clock;
using linktest::ElapsedMs;

const BYTE kEcho[] = {'@', 'Z', 0};

TEST(CRS232Link, FramesAreTextCarriageReturnAndSumEvenWhenTheSumIsZero) {
    PtyPair pty;
    platform::SetSerialDevice(1, pty.slave);
    CRS232Link link(false);  // no echo: the frame goes at once
    link.Open(0, 9600);
    // '@' (0x40) + 'C' (0x43) + 'A' (0x41) + '<' (0x3C) = 0x100: a checksum byte of 0.
    BYTE command[8] = {'@', 'C', 'A', '<', 0, 'x', 'x', 'x'};
    link.SendFrame(2000, command, sizeof command);
    EXPECT_EQ(pty.Receive(6), std::string("@CA<\r\0", 6));
    EXPECT_EQ(command[4], 0);  // the caller's buffer stays as it was
    EXPECT_EQ(command[5], 'x');
    platform::ClearSerialDevices();
}

TEST(CRS232Link, OpeningAPortThatIsNotThereFailsAndLeavesItClosed) {
    platform::SetSerialDevice(9, "/dev/heron-no-such-port");
    CRS232Link link(true);
    EXPECT_EQ(CatchLink([&] { link.Open(8, 9600); }), SERIAL_LINK_PORT_DOES_NOT_EXIST);
    EXPECT_EQ(link.GetPort().GetCommHandle(), INVALID_COMM_HANDLE);
    EXPECT_EQ(link.GetPortType(), CSerialLink::PORT_RS232);
    platform::ClearSerialDevices();
}

class EchoLink : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        link.Open(0, 38400);
    }
    void TearDown() override { platform::ClearSerialDevices(); }
    DeviceSimulator sim{linktest::Device(true, 38400)};
    CRS232Link link{true};
};

TEST_F(EchoLink, EveryByteWaitsForItsEcho) {
    link.SendFrame(500, kEcho, sizeof kEcho);
    BYTE answer[4] = {};
    link.Read(answer, 500, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 4), "@Z\r\x9A");
    EXPECT_EQ(sim.EchoesSent(), 4);
}

TEST_F(EchoLink, ASilentDeviceCostsThreeFullTriesThenATimeOut) {
    sim.SetSilent(true);
    const auto start = Clock::now();
    EXPECT_EQ(CatchLink([&] { link.SendFrame(200, kEcho, sizeof kEcho); }), SERIAL_LINK_TIMEOUT);
    // Three tries, each waiting the full time-out for the first echo, then a 250 ms pause.
    EXPECT_GE(ElapsedMs(start), 3 * (200 + 250) - 20);
    EXPECT_LT(ElapsedMs(start), 3 * (200 + 250) + 1000);
}

TEST_F(EchoLink, AWrongEchoFailsEachTryAtOnce) {
    Fault wrong;
    wrong.kind = Fault::Kind::CorruptEcho;
    wrong.count = -1;
    sim.Inject(wrong);
    const auto start = Clock::now();
    EXPECT_EQ(CatchLink([&] { link.SendFrame(2000, kEcho, sizeof kEcho); }), SERIAL_LINK_ECHO_MISMATCH);
    EXPECT_LT(ElapsedMs(start), 3 * 250 + 500);  // no try waited for its time-out
    // Each try stopped at its first byte, then ended the frame so that the device refused it.
    EXPECT_EQ(sim.FramesReceived(), 3);
}

TEST_F(EchoLink, ADeviceThatWakesUpIsReachedByTheNextTry) {
    sim.SetSilent(true);
    // The first try gives up after 200 ms and pauses until 450 ms; the device is back at 300.
    std::thread wake([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sim.SetSilent(false);
    });
    link.SendFrame(200, kEcho, sizeof kEcho);
    wake.join();
    BYTE answer[4] = {};
    link.Read(answer, 500, 4);
    EXPECT_EQ(answer[1], 'Z');
    EXPECT_EQ(sim.FramesReceived('Z'), 1);
}

TEST(CRS232LinkDetection, EchoingPortsAreProbedFromTheFastestDown) {
    DeviceSimulator sim(linktest::Device(true, 9600));
    linktest::OnCom(1, sim);
    CRS232Link link(true);
    link.Open(0, 1200);
    const auto start = Clock::now();
    EXPECT_EQ(link.DetectSpeed(), 9600u);
    // 38400 and 19200 first: 500 ms each and the 250 ms pause after each failed try.
    EXPECT_GE(ElapsedMs(start), 2 * 750 - 20);
    EXPECT_EQ(link.GetPort().GetBaudRate(), 9600u);
    platform::ClearSerialDevices();
}

TEST(CRS232LinkDetection, PortsWithoutEchoAreProbedWithTheEchoFrame) {
    DeviceSimulator sim(linktest::Device(false, 115200));
    linktest::OnCom(1, sim);
    CRS232Link link(false);
    link.Open(0, 9600);
    EXPECT_EQ(link.DetectSpeed(), 115200u);
    EXPECT_EQ(sim.FramesReceived('Z'), 1);
    platform::ClearSerialDevices();
}

TEST(CRS232LinkDetection, NoAnswerAtAnySpeedIsZero) {
    DeviceSimulator sim(linktest::Device(true, 9600));
    sim.SetSilent(true);
    linktest::OnCom(1, sim);
    CRS232Link link(true);
    link.Open(0, 9600);
    EXPECT_EQ(link.DetectSpeed(), 0u);
    EXPECT_EQ(link.GetPort().GetBaudRate(), 1200u);  // the last speed tried
    platform::ClearSerialDevices();
}

}  // namespace
