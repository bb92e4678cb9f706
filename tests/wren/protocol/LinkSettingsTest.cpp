/*
 * Checks how the link settings are read from the settings file: how port and speed texts become
 * numbers, which defaults replace missing or empty values, and what is written back. A settings
 * file is set up before the protocol object reads it, and its text is compared afterwards. The
 * last test makes the write fail and catches the message box that results.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "platform/core/CException.h"
#include "tests/wren/LinkTestSupport.h"
#include "wren/protocol/LinkSettings.h"
#include "wren/protocol/NewProtocol.h"

namespace {

using linktest::SettingsFile;

TEST(LinkSettings, PortAndSpeedTexts) {
    struct Port {
        const char16_t* text;
        int index;
    } ports[] = {
        {u"COM1", 0},  {u"COM3", 2},  {u"COM99", 98}, {u"com5", 4}, {u"COM254", 253}, {u"COM255", -1},
        {u"COM0", -1}, {u"COMx", -1}, {u"NOCOM", -1}, {u"COM", -1}, {u"", -1},        {u"COM7abc", 6},
    };
    // The index is the COM number less one, for 1 to 254. Case does not matter and text after the
    // digits is ignored, so "COM7abc" gives 6; -1 means no port.
    for (const Port& p : ports) EXPECT_EQ(wren::settings::PortIndexFromText(p.text), p.index) << CString(p.text);
    struct Speed {
        const char16_t* text;
        DWORD speed;
    } speeds[] = {{u"1200", 1200}, {u"921600", 921600}, {u"9600x", 9600}, {u"abc", 0}, {u"", 0}, {u"-5", 0}};
    // Digits count up to the first other character, so "9600x" is 9600. Without leading digits the
    // speed is 0, and a minus sign is no digit.
    for (const Speed& s : speeds) EXPECT_EQ(wren::settings::SpeedFromText(s.text), s.speed) << CString(s.text);
}

TEST(LinkSettings, MissingKeysAreWrittenBackWithTheDefaultsUsed) {
    SettingsFile file("", false);
    NewProtocol protocol;
    protocol.GetSettingsFromCfgFile();
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_RS232);
    EXPECT_EQ(protocol.GetCom(), 0);
    EXPECT_EQ(protocol.GetSpeed(), 1200u);
    EXPECT_EQ(protocol.GetUSBSpeed(), 921600u);
    EXPECT_EQ(protocol.GetExternalSpeed(), 115200u);
    EXPECT_EQ(protocol.GetExternalPort(), 0);
    EXPECT_TRUE(protocol.GetEcho());
    // Plain digits, and the port type that was used: the next reading builds the same link.
    const std::string expected =
        "[Serial port]\r\nID=COM1\r\nBaudRate=1200\r\nUSBSpeed=921600\r\nBTBaudRate=115200\r\nBTPort=COM1\r\n"
        "Port type=1\r\n";
    EXPECT_EQ(file.Read(), expected);
    // A second reading now finds the keys present, so it must give the same port type and leave
    // the text unchanged.
    NewProtocol next;
    next.GetSettingsFromCfgFile();
    EXPECT_EQ(next.GetPortType(), CSerialLink::PORT_RS232);
    EXPECT_EQ(file.Read(), expected);
}

TEST(LinkSettings, StoredValuesAreReadAndLeftAlone) {
    const std::string text =
        "Port type=3\r\nID=COM100\r\nBaudRate=38400\r\nUSBSpeed=115200\r\nBTBaudRate=57600\r\nBTPort=COM4\r\n";
    SettingsFile file(text);
    NewProtocol protocol;
    protocol.GetSettingsFromCfgFile();
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_EXTERNAL);
    EXPECT_FALSE(protocol.GetEcho());  // the external port does not echo
    EXPECT_EQ(protocol.GetCom(), 9);   // five characters are read: COM10
    EXPECT_EQ(protocol.GetSpeed(), 38400u);
    EXPECT_EQ(protocol.GetUSBSpeed(), 115200u);
    EXPECT_EQ(protocol.GetExternalSpeed(), 57600u);
    EXPECT_EQ(protocol.GetExternalPort(), 3);
    EXPECT_EQ(file.Read(), "[Serial port]\r\n" + text);
}

TEST(LinkSettings, EmptyValuesCountAsMissing) {
    // The keys are there with nothing after the equals sign, so they get defaults, and the default
    // speed is stored.
    SettingsFile file("Port type=\r\nID=\r\nBaudRate=\r\n");
    NewProtocol protocol;
    protocol.GetSettingsFromCfgFile();
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_RS232);
    EXPECT_EQ(protocol.GetCom(), 0);
    EXPECT_EQ(protocol.GetSpeed(), 1200u);
    EXPECT_NE(file.Read().find("BaudRate=1200\r\n"), std::string::npos);
}

struct Box {
    CString text, caption;
    UINT type;
};
// The box routine below captures nothing, so it leaves its calls here for the test to read.
std::vector<Box> g_boxes;

// The port type cannot be written back (the file may not grow): the user is told in a box, and
// the link goes on with type 1.
TEST(LinkSettings, AMissingPortTypeThatCannotBeWrittenIsToldInABox) {
    // Only the port type is missing, so there is one write to fail and one box to expect.
    SettingsFile file(
        "ID=COM3\r\nRS232Port=COM3\r\nBTPort=COM3\r\nUSBSpeed=921600\r\nBaudRate=1200\r\nBTBaudRate=115200\r\n");
    const CaptionedBoxRoutine previous =
        SetCaptionedBoxRoutine([](const CString& text, const CString& caption, UINT type) {
            g_boxes.push_back({text, caption, type});
            return 1;
        });
    g_boxes.clear();
    NewProtocol protocol;
    {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered, so the old value can be set again without special
        // rights.
        limit.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &limit);
        protocol.GetSettingsFromCfgFile();
        // The limit is lifted before the checks, since it holds for the whole process and would
        // also stop other files from growing.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    SetCaptionedBoxRoutine(previous);
    EXPECT_EQ(protocol.GetPortType(), CSerialLink::PORT_RS232);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, u"Error");
    // 27 is EFBIG on Linux, the error of a write past the limit.
    EXPECT_EQ(g_boxes[0].text, u"GetFrom ini file failed with error 27: File too large");
    EXPECT_EQ(g_boxes[0].type, 0u);
}

}  // namespace
