/*
 * Checks the USB bridge calls from two sides. The search tests point the lookup at a made-up tree
 * of by-id links and sysfs nodes, or at folders that do not exist. The fixture tests name a pty's
 * slave as the one bridge, open it and play the device on the master end. The device list and the
 * search folders are settings outside any handle, so each test sets what it needs and they are
 * emptied afterwards. Bridges are counted with SI_GetNumDevices before an index is used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/serial/UsbXpress.h"
#include "tests/platform/serial/PtyPair.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fails with EXPECT because gtest's ASSERT macros need a function returning void. The zeroed
// buffer keeps the returned text terminated even if the call writes nothing.
std::string ProductString(DWORD index, DWORD kind) {
    char text[SI_MAX_DEVICE_STRLEN] = {};
    EXPECT_EQ(SI_GetProductString(index, text, kind), SI_SUCCESS);
    return text;
}

// A stream cannot create folders, so they are made first. The newline is what sysfs puts after its
// values; the lookup has to strip it, as the tests expect plain "ea60".
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << '\n';
}

// A system's worth of by-id links and sysfs nodes, made in a temporary folder.
struct FakeSystem {
    // The process id keeps test runs going on at the same time apart. The constructor then clears
    // what an earlier run with the same id may have left.
    fs::path root = fs::temp_directory_path() / ("heron-usb-" + std::to_string(::getpid()));

    FakeSystem() { fs::remove_all(root); }
    ~FakeSystem() {
        fs::remove_all(root);
        // Keeps later tests from searching the tree just deleted.
        platform::SetUsbBridgeSearch({});
    }

    // A bridge whose terminal node is `tty`, with its USB identity two folders up.
    void AddBridge(const std::string& byId, const std::string& tty, const std::string& vendor,
                   const std::string& product, const std::string& serial) {
        fs::create_directories(root / "by-id");
        fs::create_directories(root / "dev");
        std::ofstream(root / "dev" / tty).put('\n');
        // A relative link target counts from the folder holding the link, so from by-id it is
        // ../dev/ttyUSB0.
        fs::create_symlink(fs::path("..") / "dev" / tty, root / "by-id" / byId);
        const fs::path usb = root / "sys" / "devices" / "usb1" / ("1-" + tty);
        WriteFile(usb / "idVendor", vendor);
        WriteFile(usb / "idProduct", product);
        WriteFile(usb / "serial", serial);
        WriteFile(usb / "product", "bridge " + tty);
        const fs::path node = usb / "1-1:1.0" / tty;
        fs::create_directories(node);
        fs::create_directories(root / "sys" / "class" / "tty" / tty);
        // The link has to be resolved before going up: two folders above the real node is the one
        // with idVendor, while two above the text of this path is class/tty, which has none.
        fs::create_directory_symlink(node, root / "sys" / "class" / "tty" / tty / "device");
    }
};

TEST(UsbXpress, BridgesAreFoundByIdWithTheirUsbIdentity) {
    FakeSystem system;
    // Added in the reverse of name order, so finding A at index 0 cannot come from the order of
    // creation.
    system.AddBridge("usb-B-if00-port0", "ttyUSB1", "10c4", "8357", "B0001");
    system.AddBridge("usb-A-if00-port0", "ttyUSB0", "10c4", "ea60", "A0001");
    platform::SetUsbBridgeDevices({});
    platform::SetUsbBridgeSearch({(system.root / "by-id").string(), (system.root / "sys").string()});

    DWORD count = 0;
    ASSERT_EQ(SI_GetNumDevices(&count), SI_SUCCESS);
    ASSERT_EQ(count, 2u);
    // In the order of their names, whatever the directory listing's order.
    EXPECT_EQ(ProductString(0, SI_RETURN_PID), "ea60");
    EXPECT_EQ(ProductString(1, SI_RETURN_PID), "8357");
    EXPECT_EQ(ProductString(1, SI_RETURN_VID), "10c4");
    EXPECT_EQ(ProductString(1, SI_RETURN_SERIAL_NUMBER), "B0001");
    EXPECT_EQ(ProductString(1, SI_RETURN_DESCRIPTION), "bridge ttyUSB1");
    EXPECT_EQ(ProductString(1, SI_RETURN_LINK_NAME), (system.root / "by-id" / "usb-B-if00-port0").string());

    char text[SI_MAX_DEVICE_STRLEN];
    // Two bridges have the indexes 0 and 1, so 2 is the first past the end. The next call has a
    // good index and fails for its kind alone.
    EXPECT_EQ(SI_GetProductString(2, text, SI_RETURN_PID), SI_DEVICE_NOT_FOUND);
    EXPECT_EQ(SI_GetProductString(0, text, 9), SI_INVALID_PARAMETER);
    SI_HANDLE handle = nullptr;
    EXPECT_EQ(SI_Open(0xFFFFFFFF, &handle), SI_DEVICE_NOT_FOUND);  // the index of no match
}

TEST(UsbXpress, NoSearchFolderMeansNoBridge) {
    platform::SetUsbBridgeDevices({});
    platform::SetUsbBridgeSearch({"/nonexistent/by-id", "/nonexistent/sys"});
    DWORD count = 99;
    ASSERT_EQ(SI_GetNumDevices(&count), SI_SUCCESS);
    // A missing folder counts as no bridges, not as an error.
    EXPECT_EQ(count, 0u);
    platform::SetUsbBridgeSearch({});
}

class UsbXpressOnPty : public ::testing::Test {
protected:
    // When an ASSERT fails here gtest skips the test body but still runs TearDown, which is why
    // that checks the handle before closing it.
    void SetUp() override {
        platform::SetUsbBridgeDevices({{pty.slave, "10c4", "8357", "", ""}});
        DWORD count = 0;
        ASSERT_EQ(SI_GetNumDevices(&count), SI_SUCCESS);
        ASSERT_EQ(count, 1u);
        ASSERT_EQ(SI_Open(0, &handle), SI_SUCCESS);
        // Takes no handle: 128 ms for reads and for writes, the limit the read test measures.
        ASSERT_EQ(SI_SetTimeouts(128, 128), SI_SUCCESS);
    }
    void TearDown() override {
        if (handle) SI_Close(handle);
        platform::SetUsbBridgeDevices({});
    }
    PtyPair pty;
    SI_HANDLE handle = nullptr;
};

TEST_F(UsbXpressOnPty, LineSettingsReachTheLine) {
    EXPECT_EQ(SI_SetBaudRate(handle, 921600), SI_SUCCESS);
    EXPECT_EQ(pty.Speed(), B921600);
    EXPECT_EQ(SI_SetLineControl(handle, 0x0800), SI_SUCCESS);
    // Line control and speed live in the same terminal settings, so changing one must leave the
    // other as it was.
    EXPECT_EQ(pty.Speed(), B921600);
    EXPECT_EQ(SI_SetBaudRate(handle, 12345), SI_INVALID_BAUDRATE);
    EXPECT_EQ(SI_SetLineControl(handle, 0x0900), SI_INVALID_PARAMETER);  // 9 data bits
    BYTE latch = 0;
    EXPECT_EQ(SI_ReadLatch(handle, &latch), SI_FUNCTION_NOT_SUPPORTED);
}

TEST_F(UsbXpressOnPty, ReadsWaitTheDriverTimeOutAndCountTheQueue) {
    BYTE buffer[8] = {};
    DWORD read = 99;
    auto start = Clock::now();
    EXPECT_EQ(SI_Read(handle, buffer, 4, &read), SI_SUCCESS);  // success with what came
    EXPECT_EQ(read, 0u);
    EXPECT_GE(ElapsedMs(start), 120);

    pty.Send("@Z\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DWORD queued = 0;
    DWORD status = 99;
    ASSERT_EQ(SI_CheckRXQueue(handle, &queued, &status), SI_SUCCESS);
    EXPECT_EQ(queued, 3u);
    EXPECT_EQ(status, SI_RX_READY);
    ASSERT_EQ(SI_Read(handle, buffer, 3, &read), SI_SUCCESS);
    EXPECT_EQ(read, 3u);

    DWORD written = 0;
    // A carriage return and a byte above 0x7F: both must cross the line unchanged, with no newline
    // translation and no cut to seven bits.
    const BYTE frame[] = {'@', 'Z', 13, 0x9A};
    ASSERT_EQ(SI_Write(handle, frame, 4, &written), SI_SUCCESS);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(pty.Receive(4), std::string("@Z\r\x9A"));

    pty.Send("xx");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(SI_FlushBuffers(handle, 1, 1), SI_SUCCESS);
    ASSERT_EQ(SI_CheckRXQueue(handle, &queued, &status), SI_SUCCESS);
    EXPECT_EQ(queued, 0u);
}

TEST_F(UsbXpressOnPty, AnUnpluggedBridgeFailsItsCalls) {
    // Closing the master hangs up the slave, much as pulling the plug does. The handle is still
    // open, and TearDown closes it.
    pty.CloseMaster();
    DWORD queued = 0;
    DWORD status = 0;
    EXPECT_EQ(SI_CheckRXQueue(handle, &queued, &status), SI_DEVICE_IO_FAILED);
    BYTE buffer[4];
    DWORD read = 0;
    EXPECT_EQ(SI_Read(handle, buffer, 4, &read), SI_DEVICE_IO_FAILED);
    DWORD written = 0;
    EXPECT_EQ(SI_Write(handle, buffer, 1, &written), SI_WRITE_ERROR);
}

TEST_F(UsbXpressOnPty, ABridgeOpensOnceAtATime) {
    SI_HANDLE second = nullptr;
    // SetUp already holds bridge 0, so this second open meets its exclusive claim.
    EXPECT_EQ(SI_Open(0, &second), SI_SYSTEM_ERROR_CODE);
    EXPECT_EQ(SI_Close(nullptr), SI_INVALID_HANDLE);
}

}  // namespace
