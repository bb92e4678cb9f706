/*
 * Exercises the serial port calls over pseudo-terminals, so that no device is needed: the port
 * opens the slave path of a PtyPair, while the test uses the master end to send bytes, read back
 * the line speed or hang up. The name test opens nothing and checks how COM names become device
 * paths. The port tests open a handle, act on it and read GetCommLastError straight after a call
 * that should fail. The handle is closed before its PtyPair goes out of scope.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/CString.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/SerialPortNames.h"
#include "tests/platform/serial/PtyPair.h"

namespace {

using Clock = std::chrono::steady_clock;

// Widens the path one char to one char16_t, which holds only for ASCII, as a path like /dev/pts/5
// is. The caller owns the handle and must close it.
HCOMM OpenPty(const PtyPair& pty) {
    const std::u16string path(pty.slave.begin(), pty.slave.end());
    return OpenCommPort(path.c_str());
}

TEST(SerialPortNames, ComNumbersMapToDevicesAndPathsStayAsTheyAre) {
    // The device table and the environment outlive a test, so the table is cleared first and both
    // settings made here are taken back at the end.
    platform::ClearSerialDevices();
    platform::SetSerialDevice(4, "/dev/ttyUSB3");
    ::setenv("HERON_COM7", "/dev/pts/77", 1);
    struct Case {
        const char16_t* name;
        const char* device;
    } cases[] = {
        {u"COM4", "/dev/ttyUSB3"},         // set by the program
        {u"\\\\.\\COM4", "/dev/ttyUSB3"},  // the system's device name
        {u"com4", "/dev/ttyUSB3"},
        {u"COM7", "/dev/pts/77"},  // from the environment
        {u"COM3", "/dev/ttyS2"},   // the default rule
        {u"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
        {u"COM0", ""},  // no such port
        {u"COM", ""},
        {u"COMX", ""},
        {u"LPT1", ""},
    };
    // COM names count from 1 and ttyS devices from 0, so the default rule takes one off: COM3
    // gives /dev/ttyS2. A name without a device gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(platform::SerialDeviceForName(c.name), c.device) << CString(c.name);
    // An empty path removes the entry, and number 4 falls back to the default rule: 4 - 1 = 3.
    platform::SetSerialDevice(4, "");
    EXPECT_EQ(platform::SerialDeviceForNumber(4), "/dev/ttyS3");
    ::unsetenv("HERON_COM7");
}

TEST(CommPort, OpenFailuresTellAMissingPortFromOneInUse) {
    EXPECT_EQ(OpenCommPort(u"/dev/heron-no-such-port"), INVALID_COMM_HANDLE);
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenCommPort(u"COM0"), INVALID_COMM_HANDLE);
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_FILE_NOT_FOUND);

    PtyPair pty;
    HCOMM first = OpenPty(pty);
    ASSERT_NE(first, INVALID_COMM_HANDLE);
    EXPECT_EQ(OpenPty(pty), INVALID_COMM_HANDLE);  // exclusive, even for the same user or root
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_ACCESS_DENIED);
    // Closing gives up the exclusive claim, so the same path must open again.
    CloseCommPort(first);
    HCOMM again = OpenPty(pty);
    EXPECT_NE(again, INVALID_COMM_HANDLE);
    CloseCommPort(again);
}

TEST(CommPort, LineSettingsReachTheLineAndFlowControlIsRefused) {
    PtyPair pty;
    HCOMM port = OpenPty(pty);
    ASSERT_NE(port, INVALID_COMM_HANDLE);
    DCB dcb;
    // The block is filled from the port first, so the fields the test does not touch keep values
    // the port accepts.
    ASSERT_TRUE(GetCommState(port, dcb));
    dcb.BaudRate = 115200;
    ASSERT_TRUE(SetCommState(port, dcb));
    // On Linux the settings read on a pty's master are those of its slave, so this is the speed
    // the port really set.
    EXPECT_EQ(pty.Speed(), B115200);

    // Each refused block starts from the accepted one with a single field spoilt, so the failure
    // can only come from that field.
    DCB refused = dcb;
    refused.BaudRate = 12345;
    EXPECT_FALSE(SetCommState(port, refused));
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_INVALID_PARAMETER);
    refused = dcb;
    refused.fOutxCtsFlow = true;
    EXPECT_FALSE(SetCommState(port, refused));
    EXPECT_EQ(pty.Speed(), B115200);  // a refused block changes nothing
    CloseCommPort(port);
}

TEST(CommPort, ReadsEndAsTheirTimeOutsSay) {
    PtyPair pty;
    HCOMM port = OpenPty(pty);
    ASSERT_NE(port, INVALID_COMM_HANDLE);
    BYTE buffer[8] = {};
    // 99 is more than any read here can give, so the zero below proves that the call wrote the
    // count.
    DWORD read = 99;

    // Interval MAXDWORD with no totals: what is there, at once.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, immediate));
    auto start = Clock::now();
    ASSERT_TRUE(ReadComm(port, buffer, 4, read));
    EXPECT_EQ(read, 0u);
    EXPECT_LT(ElapsedMs(start), 50);

    // A total time-out: the bytes that came in time, and no failure.
    COMMTIMEOUTS total{0, 0, 150, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, total));
    pty.Send("abc");
    start = Clock::now();
    ASSERT_TRUE(ReadComm(port, buffer, 4, read));
    EXPECT_EQ(read, 3u);
    // Three of the four bytes come, so the read has to sit out its 150 ms. The bound of 140 leaves
    // a little room for timer rounding.
    EXPECT_GE(ElapsedMs(start), 140);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");

    // All the bytes asked for end the read before its time-out.
    pty.Send("wxyz");
    start = Clock::now();
    ASSERT_TRUE(ReadComm(port, buffer, 4, read));
    EXPECT_EQ(read, 4u);
    // The 150 ms limit is still set, so ending within 100 ms shows that the fourth byte ended the
    // read.
    EXPECT_LT(ElapsedMs(start), 100);
    CloseCommPort(port);
}

TEST(CommPort, AHungUpLineFailsAsNotConnected) {
    PtyPair pty;
    HCOMM port = OpenPty(pty);
    ASSERT_NE(port, INVALID_COMM_HANDLE);
    // The limit is far above the 500 ms allowed below, so a quick return can only come from the
    // hang-up.
    COMMTIMEOUTS total{0, 0, 1000, 0, 0};
    SetCommTimeouts(port, total);
    pty.CloseMaster();
    BYTE buffer[4];
    DWORD read = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(ReadComm(port, buffer, 4, read));
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_LT(ElapsedMs(start), 500);
    DWORD written = 0;
    EXPECT_FALSE(WriteComm(port, buffer, 1, written));
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_DEVICE_NOT_CONNECTED);
    CloseCommPort(port);
}

TEST(CommPort, PurgeDropsWaitingInputAndClosedHandlesAreRefused) {
    PtyPair pty;
    HCOMM port = OpenPty(pty);
    ASSERT_NE(port, INVALID_COMM_HANDLE);
    pty.Send("stale");
    // Gives the bytes time to pass from the master to the slave's input queue before they are
    // counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    COMSTAT stat;
    ASSERT_TRUE(ClearCommError(port, nullptr, &stat));
    EXPECT_EQ(stat.cbInQue, 5u);
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR));
    ASSERT_TRUE(ClearCommError(port, nullptr, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    CloseCommPort(port);

    EXPECT_FALSE(PurgeComm(INVALID_COMM_HANDLE, PURGE_RXCLEAR));
    EXPECT_EQ(GetCommLastError(), COMM_ERROR_INVALID_HANDLE);
}

}  // namespace
