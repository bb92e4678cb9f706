/*
 * Checks that the USB link frames a command text, refuses one that is too long, and turns port
 * failures into link failures. The fixture registers a pseudo-terminal as the bridge before it
 * opens the link, so what the link writes can be read back from the other side.
 */
#include <gtest/gtest.h>

#include "tests/platform/serial/PtyPair.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/link/CUSBLink.h"

namespace {

using linktest::CatchLink;

class UsbLink : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetUsbBridgeDevices({{pty.slave, "10c4", "8357", "", ""}});
        link.Open(0ul);
    }
    void TearDown() override { platform::SetUsbBridgeDevices({}); }
    PtyPair pty;
    CUSBLink link;
};

TEST_F(UsbLink, FramesGoAtOnceWithoutEcho) {
    // The text ends at the zero, so 'x' is not sent. The checksum leaves the carriage return out:
    // 0x40 + 0x67 = 0xA7.
    const BYTE command[] = {'@', 'g', 0, 'x'};
    link.SendFrame(0, command, sizeof command);
    EXPECT_EQ(pty.Receive(4), std::string("@g\r\xA7"));
    EXPECT_EQ(link.GetPortType(), CSerialLink::PORT_USB);
}

TEST_F(UsbLink, TextsLongerThanTheBridgeBufferAreRefusedNotCut) {
    std::vector<BYTE> command(CUSBLink::kMaxText + 1, 'A');
    command[0] = '@';
    command.push_back(0);
    EXPECT_EQ(CatchLink([&] { link.SendFrame(0, command.data(), static_cast<DWORD>(command.size())); }),
              SERIAL_LINK_USB_ERROR);
    EXPECT_EQ(pty.Receive(1, 100), "");
    command[CUSBLink::kMaxText] = 0;  // 130 bytes of text still fit
    link.SendFrame(0, command.data(), static_cast<DWORD>(command.size()));
    // 130 bytes of text, the carriage return and the checksum make 132.
    EXPECT_EQ(pty.Receive(132).size(), 132u);
}

TEST_F(UsbLink, ReadFailuresBecomeLinkFailuresAndSpeedRefusalsPassAsTheyAre) {
    BYTE buffer[8];
    EXPECT_EQ(CatchLink([&] { link.Read(buffer, 100, 4); }), SERIAL_LINK_READ_TIMEOUT);
    try {
        link.SetSpeed(9600);
        ADD_FAILURE() << "9600 is no bridge speed";
    } catch (USBserialException* e) {
        EXPECT_EQ(e->GetMessageID(), 2408);
        e->Delete();
    }
}

TEST_F(UsbLink, NoAnswerAtAnySpeedIsNoSpeed) {
    EXPECT_EQ(link.DetectSpeed(), 0u);
    EXPECT_EQ(link.GetPort().GetBaudRate(), 38400u);
}

}  // namespace
