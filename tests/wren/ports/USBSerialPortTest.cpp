/*
 * Checks the USB bridge port at three levels: how driver statuses become messages and link errors,
 * how frames are sent and read, and how the device's speed is found. Framing and reading run on a
 * pseudo-terminal registered as a bridge, detection on a device simulator. The registration must
 * come before OpenPort, which looks the bridge up, and it is emptied after each test that makes
 * one.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "tests/platform/serial/PtyPair.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/ports/USBSerialPort.h"

namespace {

using linktest::Clock;

// The status of the USBserialException `f` throws (by its message and link error), or none.
struct UsbFailure {
    // Stays false when nothing was thrown, and the two numbers are then 0.
    bool thrown = false;
    int message = 0;
    int link = 0;
};

// Runs the call and copies the numbers out of the exception before deleting it, so that the tests
// can compare plain values.
template <class F>
UsbFailure CatchUsb(F&& f) {
    try {
        f();
    } catch (USBserialException* e) {
        const UsbFailure failure{true, e->GetMessageID(), e->GetLinkError()};
        e->Delete();
        return failure;
    }
    return {};
}

// An open port on a bridge with the product id that OpenPort looks for.
class BridgeOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetUsbBridgeDevices({{pty.slave, "10c4", "8357", "", ""}});
        port.OpenPort();
    }
    void TearDown() override { platform::SetUsbBridgeDevices({}); }
    PtyPair pty;
    USBSerialPort port;
};

TEST(USBserialException, StatusesGiveMessageAndLinkError) {
    struct Case {
        int status;
        int message;
        int link;
    } cases[] = {
        {1, 2403, 264},   {6, 2408, 264},   {12, 2414, 264},  {13, 2415, 258},  {14, 2416, 259},
        {255, 2402, 263}, {258, 2415, 258}, {259, 2416, 259}, {260, 2418, 260}, {261, 2419, 261},
        {262, 2420, 262}, {263, 2421, 263}, {0, 2417, 256},   {77, 2417, 256},
    };
    // Driver statuses 1, 6 and 12 give 2402 plus the status, all with link error 264. The
    // time-outs 13 and 14 give the same pairs as 258 and 259. Statuses without an entry, 0 and 77
    // here, fall back to 2417 and 256.
    for (const Case& c : cases) {
        const USBserialException e(c.status, CString(u"text"));
        EXPECT_EQ(e.GetMessageID(), c.message) << c.status;
        EXPECT_EQ(e.GetLinkError(), c.link) << c.status;
    }
    const USBserialException plain;
    EXPECT_EQ(plain.GetMessageID(), 0);
    EXPECT_EQ(plain.GetLinkError(), SERIAL_LINK_USB_ERROR);
    static_assert(!std::is_copy_constructible_v<USBSerialPort>);
}

TEST(USBSerialPort, OpeningWithoutTheDevicesBridgeFindsNoDevice) {
    PtyPair pty;
    platform::SetUsbBridgeDevices({{pty.slave, "10c4", "ea60", "", ""}});  // another product
    USBSerialPort port;
    const UsbFailure f = CatchUsb([&] { port.OpenPort(); });
    EXPECT_TRUE(f.thrown);
    EXPECT_EQ(f.message, 2402);
    EXPECT_EQ(f.link, SERIAL_LINK_NO_DEVICE);
    EXPECT_EQ(port.GetDeviceIndex(), -1);
    platform::SetUsbBridgeDevices({});
}

TEST(USBSerialPort, OnlyBridgeSpeedsAreAcceptedBeforeTheDriverIsAsked) {
    USBSerialPort closed;  // no driver behind it: the refusal must come first
    const UsbFailure f = CatchUsb([&] { closed.SetPCBaudRate(9600); });
    EXPECT_EQ(f.message, 2408);
    EXPECT_EQ(closed.GetLastStatus(), SI_INVALID_PARAMETER);
    EXPECT_EQ(closed.GetBaudRate(), 38400u);
}

TEST_F(BridgeOnPty, FramesCarryTheirCarriageReturnAndChecksum) {
    SENDING_BUFFER frame;
    frame.frame[0] = '@';
    frame.frame[1] = 'Z';
    frame.count = 2;
    // The carriage return and the checksum are added to the caller's own buffer, so its count
    // grows from 2 to 4.
    port.SendCommand(frame);
    EXPECT_EQ(pty.Receive(4), std::string("@Z\r\x9A"));
    EXPECT_EQ(frame.count, 4u);

    SENDING_BUFFER full;
    full.count = 131;  // leaves no room for the two bytes added
    EXPECT_EQ(CatchUsb([&] { port.SendCommand(full); }).message, 2409);
}

TEST_F(BridgeOnPty, ExactReadTimeOutDrainsWhatCameIntoTheBuffer) {
    pty.Send("@02\r\x72");
    BYTE buffer[64] = {};
    const auto start = Clock::now();
    // Only 5 of the 23 bytes come. The read waits out its 200 ms, then hands over what arrived and
    // still throws.
    const UsbFailure f = CatchUsb([&] { port.Read(buffer, 23, 200); });
    EXPECT_GE(linktest::ElapsedMs(start), 190);
    EXPECT_EQ(f.message, 2415);
    EXPECT_EQ(f.link, SERIAL_LINK_READ_TIMEOUT);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "@02\r\x72");
    EXPECT_EQ(port.GetLastStatus(), USB_STATUS_READ_TIMEOUT);
}

TEST_F(BridgeOnPty, TerminatorReadStartsCleanAndEndsAtTheTerminator) {
    BYTE buffer[32] = {};
    // Leaves a time-out as the last status; the read below must not take it for its own result.
    EXPECT_TRUE(CatchUsb([&] { port.Read(buffer, 4, 50); }).thrown);  // an earlier failure
    pty.Send("@i1.0\r");
    DWORD count = 0;
    port.Read(buffer, count, 1000, 13, sizeof buffer);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "@i1.0\r");

    pty.Send(std::string(40, 'x'));
    // 40 bytes without a carriage return fill the 32-byte buffer, and that is reported with the
    // message of a time-out.
    EXPECT_EQ(CatchUsb([&] { port.Read(buffer, count, 1000, 13, sizeof buffer); }).message, 2415);
    EXPECT_EQ(count, sizeof buffer);
}

TEST(USBSerialPortDetection, FindsTheDeviceSpeedFromTheFastestDown) {
    devsim::DeviceSimulator sim(linktest::Device(false, 115200));
    linktest::AsBridge(sim);
    USBSerialPort port;
    port.OpenPort();
    const auto start = Clock::now();
    EXPECT_TRUE(port.DetectSpeed());
    // 921600, 460800 and 230400 were tried first, half a second each.
    EXPECT_GE(linktest::ElapsedMs(start), 1400);
    EXPECT_EQ(port.GetBaudRate(), 115200u);
    // The simulator counts one echo command: those sent at the three wrong speeds do not reach it
    // as frames.
    EXPECT_EQ(sim.FramesReceived('Z'), 1);
    platform::SetUsbBridgeDevices({});
}

TEST(USBSerialPortDetection, NoisyOrSilentLinesAreNoDevice) {
    devsim::DeviceSimulator sim(linktest::Device(false, 38400));
    linktest::AsBridge(sim);
    // Four bytes that are no echo answer must not pass for one.
    sim.Register('Z', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
        return devsim::Reply::Answer("xy");
    });
    USBSerialPort port;
    port.OpenPort();
    // The device does run at one of the speeds tried, so it is the content of the answer that gets
    // refused, not its absence.
    EXPECT_FALSE(port.DetectSpeed());
    EXPECT_EQ(port.GetBaudRate(), 38400u);  // left at the last speed tried
    platform::SetUsbBridgeDevices({});
}

}  // namespace
