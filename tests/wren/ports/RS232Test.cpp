/*
 * Exercises the serial port class against pseudo-terminals that stand in for COM ports, then its
 * exception class alone. A device must be registered under a COM number before a port opens it,
 * and that table outlives a single port, so the tests clear it when they end. Ports are opened by
 * an index one below the COM number. Failures arrive as thrown pointers, which a helper turns into
 * plain codes that the tests can compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "platform/serial/SerialPortNames.h"
#include "tests/platform/serial/PtyPair.h"
#include "wren/ports/RS232.h"

namespace {

using Clock = std::chrono::steady_clock;

// The code of the RS232Exception `f` throws, or -1.
template <class F>
int CatchCode(F&& f) {
    try {
        f();
    } catch (RS232Exception* e) {
        // The code is read first because Delete ends the life of the exception.
        const int code = e->GetError();
        e->Delete();
        return code;
    }
    return -1;
}

// An open port at 9600 baud with 8 data bits, on a pseudo-terminal. The port is declared after the
// pair and so is destroyed before it.
class RS232OnPty : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetSerialDevice(4, pty.slave);  // port index 3 is COM4
        port.Open(3, 9600, 0, 8, 0);
    }
    void TearDown() override { platform::ClearSerialDevices(); }
    PtyPair pty;
    RS232 port;
};

TEST(RS232, OwnsItsPortAlone) {
    static_assert(!std::is_copy_constructible_v<RS232> && !std::is_copy_assignable_v<RS232>);
    static_assert(std::is_move_constructible_v<RS232>);
}

TEST(RS232, FailuresToOpenSayWhy) {
    platform::ClearSerialDevices();
    // The number is registered but its path leads to no device, so the failure comes from the
    // opening itself.
    platform::SetSerialDevice(5, "/dev/heron-no-such-port");
    RS232 missing;
    EXPECT_EQ(CatchCode([&] { missing.Open(4, 9600, 0, 8, 0); }), RS232_PORT_DOES_NOT_EXIST);
    EXPECT_EQ(CatchCode([&] { missing.Open(-1, 9600, 0, 8, 0); }), RS232_PORT_DOES_NOT_EXIST);  // "COM0"

    PtyPair pty;
    platform::SetSerialDevice(2, pty.slave);
    RS232 first;
    // This port stays open while the second one tries the same index, which is what makes the port
    // in use.
    first.Open(1, 9600, 0, 8, 0);
    RS232 second;
    EXPECT_EQ(CatchCode([&] { second.Open(1, 9600, 0, 8, 0); }), RS232_PORT_IN_USE);

    // A speed of 0 is refused before anything divides by it.
    RS232 zero;
    PtyPair other;
    platform::SetSerialDevice(3, other.slave);
    EXPECT_EQ(CatchCode([&] { zero.Open(2, 0, 0, 8, 0); }), RS232_SYSTEM_ERROR);
    platform::ClearSerialDevices();
}

TEST(RS232, WriteTimeOutFollowsTheSpeed) {
    struct Case {
        DWORD baud;
        DWORD perByte;
    } cases[] = {{1200, 64}, {9600, 8}, {19200, 4}, {38400, 2}, {115200, 2}};
    // The time per byte halves as the speed doubles, until it stays at 2 ms: 9600 gives 8, 19200
    // gives 4, and both 38400 and 115200 give 2. With the constant, 10 bytes at 9600 baud may take
    // 10 * 8 + 20 = 100 ms.
    for (const Case& c : cases) {
        PtyPair pty;
        platform::SetSerialDevice(1, pty.slave);
        RS232 port;
        port.Open(0, c.baud, 0, 8, 0);
        EXPECT_EQ(port.GetCommTimeouts().WriteTotalTimeoutMultiplier, c.perByte) << c.baud;
        EXPECT_EQ(port.GetCommTimeouts().WriteTotalTimeoutConstant, 20u) << c.baud;
        EXPECT_EQ(port.GetBaudRate(), c.baud);
        EXPECT_EQ(port.GetTXBufferSize(), 2048u);
        EXPECT_EQ(port.GetRXBufferSize(), 2048u);
    }
    platform::ClearSerialDevices();
}

TEST_F(RS232OnPty, ExactReadTimesOutWithTheBytesThatCame) {
    pty.Send("abc");
    BYTE buffer[8] = {};
    const auto start = Clock::now();
    // Four bytes are asked for and three come, so the read waits its full 200 ms. The bytes are
    // still delivered, and the zeroed buffer ends the text after them.
    EXPECT_EQ(CatchCode([&] { port.Read(buffer, 200, 4); }), RS232_TIMEOUT);
    EXPECT_GE(ElapsedMs(start), 190);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "abc");
    EXPECT_EQ(RS232Exception(RS232_TIMEOUT).GetMessageErrorID(), 2360u);
}

TEST_F(RS232OnPty, TerminatorReadEndsAtTheTerminatorAndNowhereElse) {
    BYTE buffer[16] = {};
    DWORD count = 0;
    pty.Send("@i12\r@");
    const auto start = Clock::now();
    port.Read(buffer, count, 1000, 13, sizeof buffer);
    EXPECT_LT(ElapsedMs(start), 200);
    EXPECT_EQ(count, 5u);  // the terminator counts
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "@i12\r");

    // No terminator within the buffer, or within the time.
    pty.Send("0123456789abcdefXYZ");
    // A full buffer without a terminator gives the same code as a time-out: 16 bytes are kept and
    // the rest stay unread.
    EXPECT_EQ(CatchCode([&] { port.Read(buffer, count, 1000, 13, sizeof buffer); }), RS232_TIMEOUT);
    EXPECT_EQ(count, sizeof buffer);
    // Drops those unread bytes, so that the next read meets only "@i".
    port.FlushRXBuffer();
    pty.Send("@i");
    EXPECT_EQ(CatchCode([&] { port.Read(buffer, count, 150, 13, sizeof buffer); }), RS232_TIMEOUT);
}

TEST_F(RS232OnPty, WritesReachTheLineAndSpeedChangesApply) {
    // Write sends the bytes as they are given, so the caller supplies the carriage return and the
    // checksum, 0x40 + 0x5A = 0x9A.
    const BYTE frame[] = {'@', 'Z', 13, 0x9A};
    port.Write(frame, sizeof frame);
    EXPECT_EQ(pty.Receive(4), std::string("@Z\r\x9A"));
    port.Set(38400);
    EXPECT_EQ(pty.Speed(), B38400);
    EXPECT_EQ(port.GetCommDCB().BaudRate, 38400u);
    EXPECT_EQ(port.GetWordLength(), 8);
}

TEST_F(RS232OnPty, DtrModeIsKeptAndDsrFlowControlForbidsIt) {
    // An argument of -1 asks for the mode without changing it.
    EXPECT_EQ(port.Dtr(-1), 1);  // raised by the opening
    EXPECT_EQ(port.Dtr(0), 0);
    EXPECT_EQ(port.Dtr(-1), 0);
    // 6 is binary 110, and its two low bits give 2.
    EXPECT_EQ(port.Dtr(6), 2);  // the two low bits
    DCB dcb = port.GetCommDCB();
    dcb.fOutxDsrFlow = true;
    port.SetCommDCB(dcb);
    // With DSR flow control on, the request is answered with 3 and the mode stays at 2, as the
    // next query shows.
    EXPECT_EQ(port.Dtr(1), 3);
    EXPECT_EQ(port.Dtr(-1), 2);
}

TEST_F(RS232OnPty, AnUnpluggedLineIsNoConnection) {
    pty.CloseMaster();
    BYTE buffer[4];
    EXPECT_EQ(CatchCode([&] { port.Read(buffer, 500, 4); }), RS232_NO_CONNECTION);
    EXPECT_EQ(RS232Exception(RS232_NO_CONNECTION).GetMessageErrorID(), 2363u);
}

TEST_F(RS232OnPty, CloseReleasesThePort) {
    port.Close();
    EXPECT_EQ(port.GetCommHandle(), INVALID_COMM_HANDLE);
    EXPECT_EQ(port.GetPort(), -1);
    port.Close();  // closing a closed port is fine
    RS232 again;
    // An opening that fails throws, so returning from here is the proof that the port was
    // released.
    again.Open(3, 9600, 0, 8, 0);
}

TEST(RS232Exception, CodesGiveTheirMessagesAndTheClassIsKnownByName) {
    struct Case {
        RS232Error code;
        UINT message;
    } cases[] = {{RS232_TIMEOUT, 2360},
                 {RS232_PORT_DOES_NOT_EXIST, 2361},
                 {RS232_PORT_IN_USE, 2362},
                 {RS232_ECHO_MISMATCH, 2560},
                 {RS232_NO_CONNECTION, 2363},
                 {RS232_NO_ERROR, 2560},
                 {static_cast<RS232Error>(9), 2560}};
    // Codes without a message of their own, among them the unknown 9, share 2560.
    for (const Case& c : cases) EXPECT_EQ(RS232Exception(c.code).GetMessageErrorID(), c.message) << c.code;

    const CRuntimeClass* cls = CRuntimeClass::FromName("RS232Exception");
    ASSERT_EQ(cls, RUNTIME_CLASS(RS232Exception));
    // This object was created and not thrown, so the smart pointer owns it and no Delete call is
    // needed.
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_EQ(static_cast<RS232Exception*>(made.get())->GetError(), RS232_NO_ERROR);
}

TEST(RS232Exception, SystemErrorsAreRefinedByTheLastPortError) {
    struct Case {
        DWORD system;
        RS232Error code;
        DWORD kept;
    } cases[] = {
        {COMM_ERROR_FILE_NOT_FOUND, RS232_PORT_DOES_NOT_EXIST, 0},
        {COMM_ERROR_ACCESS_DENIED, RS232_PORT_IN_USE, 0},
        {COMM_ERROR_INVALID_HANDLE, RS232_PORT_IN_USE, 0},
        {COMM_ERROR_DEVICE_NOT_CONNECTED, RS232_NO_CONNECTION, 0},
        {COMM_ERROR_GEN_FAILURE, RS232_SYSTEM_ERROR, COMM_ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        // The constructor looks at the last port error, so it has to be set just before. A system
        // error that maps to a more exact code drops its number; one that does not, such as the
        // general failure, keeps it.
        SetCommLastError(c.system);
        const RS232Exception e(RS232_SYSTEM_ERROR);
        EXPECT_EQ(e.GetError(), c.code) << c.system;
        EXPECT_EQ(e.GetSystemError(), c.kept) << c.system;
    }
    // Leaves an error behind on purpose, to show that a time-out does not pick it up.
    SetCommLastError(COMM_ERROR_GEN_FAILURE);
    EXPECT_EQ(RS232Exception(RS232_TIMEOUT).GetSystemError(), 0u);  // only system errors keep it
}

}  // namespace
