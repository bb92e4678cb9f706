// The link set-up dialog and "Wren.ini": the port scan over pseudo-terminals mapped as COM
// ports (one held open elsewhere), both modes driven as a user would, and the file as the
// dialog leaves it, line by line against hand-written fixtures; a file that cannot be written.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/base/LinkSettingsFile.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/SerialPortNames.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgRSLinkSetup;

// A pseudo-terminal whose far end the test holds, so that its near end opens as a serial port.
struct Pty {
    // The near end cannot be opened until grantpt and unlockpt have both succeeded, so its path is
    // stored only then and stays empty after a failure. O_NOCTTY keeps the terminal from becoming
    // the controlling one of the test process. ptsname may reuse its buffer on the next call, so
    // the name is copied into the string at once.
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    // The destructor closes the descriptor, so a copy would close the same number twice.
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    int master = -1;
    std::string slave;
};

// Cuts at CR LF pairs only; a lone LF stays inside its line. A closing CR LF adds no empty line at
// the end, and a last line without one is still kept, so "a\r\nb" and "a\r\nb\r\n" both give a and
// b.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 2;
    }
    return lines;
}

class LinkSetup : public DeviceDialogs {
protected:
    // The process number in the name keeps test programs running at the same time off each other's
    // file. Removing a leftover first means that a test starts with no file unless it calls Put.
    LinkSetup() : m_path(::testing::TempDir() + "heron-wren-dialog-" + std::to_string(getpid()) + ".ini") {
        std::remove(m_path.c_str());
        common::linksettings::SetFilePath(CString::FromUtf8(m_path));
        // COM3, COM7 and COM12 are pseudo-terminals; every other number leads nowhere.
        for (int n = 1; n <= 99; ++n)
            if (n != 3 && n != 7 && n != 12) platform::SetSerialDevice(n, "/nonexistent/heron-tty" + std::to_string(n));
        // These three ports are mapped through the environment, with the near-end paths of
        // terminals that were opened before this body runs.
        setenv("HERON_COM3", com3.slave.c_str(), 1);
        setenv("HERON_COM7", com7.slave.c_str(), 1);
        setenv("HERON_COM12", com12.slave.c_str(), 1);
    }
    // The port map, the environment and the settings path belong to the whole process, so they are
    // put back for the tests that follow. The terminals are members and close only after this body
    // has run.
    ~LinkSetup() override {
        platform::ClearSerialDevices();
        for (const char* var : {"HERON_COM3", "HERON_COM7", "HERON_COM12"}) unsetenv(var);
        common::linksettings::SetFilePath(CString());
        std::remove(m_path.c_str());
    }
    // Binary mode keeps the CR LF pairs as written. The stream is a temporary, so the text is
    // flushed and the file closed by the end of the statement, before a dialog reads it.
    void Put(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // Gives an empty string when the file does not exist.
    std::string File() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The comparison by lines comes first because its failure message is easier to read. The one
    // by bytes then catches what the split hides, such as a missing CR LF at the very end.
    void ExpectFile(const std::string& fixture, const char* when) {
        EXPECT_EQ(LinesOf(File()), LinesOf(fixture)) << when;
        EXPECT_EQ(File(), fixture) << when << ": byte for byte";
    }
    // COM7 is held open by another user of the port.
    void HoldCom7() { m_held = OpenCommPort(CString::FromUtf8(com7.slave)); }
    // Resetting the handle lets this be called again, or without a port held, with no effect.
    void ReleaseCom7() {
        if (m_held != INVALID_COMM_HANDLE) CloseCommPort(m_held);
        m_held = INVALID_COMM_HANDLE;
    }
    // Runs even after a failed ASSERT has left the test early, and before the members are
    // destroyed, so the port is closed while its terminal still exists.
    void TearDown() override { ReleaseCom7(); }

    Pty com3, com7, com12;
    std::string m_path;
    HCOMM m_held = INVALID_COMM_HANDLE;
};

// With no file to read, the dialog starts from its defaults: link type 1, the first port found for
// both port lists, and the speeds 1200, 921600 and 115200.
TEST_F(LinkSetup, FreshFileFullModeScansThePortsAndStoresTheRS232Link) {
    // An empty path means that no pseudo-terminal could be had; stopping here names that cause
    // instead of a puzzling port list later.
    ASSERT_FALSE(com3.slave.empty());
    // The port has to be held before the dialog opens, because the scan runs as part of opening.
    HoldCom7();
    ASSERT_NE(m_held, INVALID_COMM_HANDLE);
    Dlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 295, 172);
        // The order is by number, not by text, which would put COM12 before COM3. NOCOM is added
        // after the ports found.
        const std::vector<CString> ports{u"COM3", u"COM12", u"NOCOM"};
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_RS232_PORT)), ports) << "COM7 is busy elsewhere";
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_EXT_PORT)), ports);
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_RS232_SPEED)),
                  (std::vector<CString>{u"38400", u"19200", u"9600", u"4800", u"2400", u"1200"}));
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_USB_SPEED)),
                  (std::vector<CString>{u"921600", u"460800", u"230400", u"115200", u"57600", u"38400"}));
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_EXT_SPEED)), (std::vector<CString>{u"115200"}));
        // Each scanned port was closed again at once.
        const HCOMM again = OpenCommPort(CString::FromUtf8(com3.slave));
        EXPECT_NE(again, INVALID_COMM_HANDLE);
        if (again != INVALID_COMM_HANDLE) CloseCommPort(again);

        EXPECT_TRUE(d.IsDlgButtonChecked(Dlg::IDC_RADIO_RS232));
        // Only the lists of the chosen link are enabled, but the others show their selection too,
        // so switching the link finds them filled.
        const struct {
            int id;
            bool enabled;
            const char16_t* selected;
        } lists[] = {{Dlg::IDC_RS232_PORT, true, u"COM3"},
                     {Dlg::IDC_RS232_SPEED, true, u"1200"},
                     {Dlg::IDC_USB_SPEED, false, u"921600"},
                     {Dlg::IDC_EXT_SPEED, false, u"115200"},
                     {Dlg::IDC_EXT_PORT, false, u"COM3"}};
        for (const auto& l : lists) {
            EXPECT_EQ(Enabled(d, l.id), l.enabled) << l.id;
            EXPECT_EQ(Selected(Combo(d, l.id)), l.selected) << l.id;
        }
        EXPECT_TRUE(Enabled(d, Dlg::IDC_RADIO_USB)) << "full mode locks nothing";
        EXPECT_EQ(ItemText(d, Dlg::IDC_RS232_PORT_LABEL), u"Port");
        EXPECT_EQ(ItemText(d, Dlg::IDC_USB_SPEED_LABEL), u"Speed");
        driver.GrabToPng(&d, ShotPath("link-setup-dialog"));
        // The missing keys are written back as soon as the dialog opens.
        ExpectFile(
            "[Serial port]\r\n"
            "Port type=1\r\n"
            "RS232Port=COM3\r\n"
            "BTPort=COM3\r\n"
            "USBSpeed=921600\r\n"
            "BaudRate=1200\r\n"
            "BTBaudRate=115200\r\n",
            "opened");
        CComboBox& port = Combo(d, Dlg::IDC_RS232_PORT);
        port.SetFocus();
        // One step down from COM3 is COM12, since the busy COM7 is not in the list.
        driver.Key(&port, VK_DOWN);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_PortType, u"1");
    EXPECT_EQ(dlg.m_ActivePort, u"COM12");
    EXPECT_EQ(dlg.m_RS232Speed, u"1200");
    // OK only moves the choices into the members; writing them to the file is this separate call.
    ASSERT_TRUE(dlg.SaveInConfigurationFile());
    // RS232Port is replaced where it stood. ID was not among the defaults written at opening, so
    // it is new and goes to the end.
    ExpectFile(
        "[Serial port]\r\n"
        "Port type=1\r\n"
        "RS232Port=COM12\r\n"
        "BTPort=COM3\r\n"
        "USBSpeed=921600\r\n"
        "BaudRate=1200\r\n"
        "BTBaudRate=115200\r\n"
        "ID=COM12\r\n",
        "saved");
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(LinkSetup, ChoosingUsbStoresAnEmptyPortAndKeepsASpeedTheListLacks) {
    // The keys are in another order than the dialog's own, which shows later that saving replaces
    // values in place and does not rearrange the file.
    Put("[Serial port]\r\n"
        "Port type=1\r\n"
        "ID=COM3\r\n"
        "BaudRate=57600\r\n"
        "USBSpeed=921600\r\n"
        "BTBaudRate=115200\r\n"
        "BTPort=COM12\r\n"
        "RS232Port=COM3\r\n");
    Dlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_RS232_SPEED)), u"57600") << "the stored speed stays offered";
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_EXT_PORT)), u"COM12");
        // Passing through the external link checks that its two lists open up and the RS232 ones
        // close, before USB closes all four again.
        driver.ClickDlgItem(&d, Dlg::IDC_RADIO_EXT);
        EXPECT_TRUE(Enabled(d, Dlg::IDC_EXT_PORT));
        EXPECT_TRUE(Enabled(d, Dlg::IDC_EXT_SPEED));
        EXPECT_FALSE(Enabled(d, Dlg::IDC_RS232_PORT));
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_EXT_SPEED)), u"115200");
        driver.ClickDlgItem(&d, Dlg::IDC_RADIO_USB);
        for (int id : {Dlg::IDC_RS232_PORT, Dlg::IDC_RS232_SPEED, Dlg::IDC_EXT_SPEED, Dlg::IDC_EXT_PORT})
            EXPECT_FALSE(Enabled(d, id)) << id;
        CComboBox& usb = Combo(d, Dlg::IDC_USB_SPEED);
        EXPECT_TRUE(usb.IsWindowEnabled());
        usb.SetFocus();
        driver.Key(&usb, VK_DOWN);
        EXPECT_EQ(Selected(usb), u"460800");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_PortType, u"2");
    // The USB link has no COM port, so the active port is empty and the save writes ID with
    // nothing after it, replacing COM3.
    EXPECT_EQ(dlg.m_ActivePort, u"");
    EXPECT_EQ(dlg.m_USBSpeed, u"460800");
    ASSERT_TRUE(dlg.SaveInConfigurationFile());
    ExpectFile(
        "[Serial port]\r\n"
        "Port type=2\r\n"
        "ID=\r\n"
        "BaudRate=57600\r\n"
        "USBSpeed=460800\r\n"
        "BTBaudRate=115200\r\n"
        "BTPort=COM12\r\n"
        "RS232Port=COM3\r\n",
        "saved");
    // The link layer then takes the empty ID as missing and uses the first port.
    EXPECT_EQ(common::linksettings::PortIndexFromText(u""), -1);
}

// The port the device screen is connected through (ID) stays: the dialog's port lists hold
// only the stored RS232Port or BTPort, COM1 when they are missing.
TEST_F(LinkSetup, SpeedOnlyOpensNoPortAndChangesOnlyTheSpeed) {
    // COM7 plays the port already in use for the connection, the one that the stored ID names.
    HoldCom7();
    Put("[Serial port]\r\n"
        "Port type=1\r\n"
        "ID=COM7\r\n"
        "BaudRate=9600\r\n"
        "USBSpeed=921600\r\n"
        "BTBaudRate=115200\r\n");
    Dlg dlg;
    // Must come before DoModal, since the mode decides whether opening the dialog scans the ports
    // at all.
    dlg.ChangeSpeedOnly();
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(dlg.m_PortsFound.GetSize(), 0);
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_RS232_PORT)), (std::vector<CString>{u"COM1"}));
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_EXT_PORT)), (std::vector<CString>{u"COM1"}));
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_RS232_PORT)), u"COM1");
        // The stored link type is 1, so its button alone stays enabled and the user cannot move to
        // another link.
        EXPECT_FALSE(Enabled(d, Dlg::IDC_RADIO_USB));
        EXPECT_FALSE(Enabled(d, Dlg::IDC_RADIO_EXT));
        EXPECT_TRUE(Enabled(d, Dlg::IDC_RADIO_RS232));
        CComboBox& speed = Combo(d, Dlg::IDC_RS232_SPEED);
        EXPECT_EQ(Selected(speed), u"9600");
        speed.SetFocus();
        // Home selects the first entry, 38400, in place of the stored 9600.
        driver.Key(&speed, VK_HOME);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_RS232Speed, u"38400");
    EXPECT_EQ(dlg.m_USBSpeed, u"921600");
    ASSERT_TRUE(dlg.SaveInConfigurationFile());
    // ID keeps COM7 although the port list showed COM1. The two port keys were missing, so they
    // are added at the end as COM1, and of the values that were there only BaudRate differs.
    ExpectFile(
        "[Serial port]\r\n"
        "Port type=1\r\n"
        "ID=COM7\r\n"
        "BaudRate=38400\r\n"
        "USBSpeed=921600\r\n"
        "BTBaudRate=115200\r\n"
        "RS232Port=COM1\r\n"
        "BTPort=COM1\r\n",
        "saved");
}

// The three missing keys are added when the dialog opens, so Cancel does not take them back. The
// click on the RS232 button is dropped: the type stays 3, and no ID is written.
TEST_F(LinkSetup, CancelWritesOnlyTheMissingDefaults) {
    Put("[Serial port]\r\nPort type=3\r\nBTPort=COM12\r\nBTBaudRate=115200\r\n");
    Dlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(Dlg::IDC_RADIO_EXT));
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_EXT_PORT)), u"COM12");
        driver.ClickDlgItem(&d, Dlg::IDC_RADIO_RS232);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ExpectFile(
        "[Serial port]\r\n"
        "Port type=3\r\n"
        "BTPort=COM12\r\n"
        "BTBaudRate=115200\r\n"
        "RS232Port=COM3\r\n"
        "USBSpeed=921600\r\n"
        "BaudRate=1200\r\n",
        "cancelled");
}

TEST_F(LinkSetup, PortsMatchWholeNamesAndAnUnknownTypeIsKept) {
    // Each odd value tests one rule: type 7 has no button, COM1 is only the beginning of COM12,
    // com12 differs in letter case, and 960 is the beginning of 9600.
    const std::string stored =
        "[Serial port]\r\n"
        "Port type=7\r\n"
        "ID=COM5\r\n"
        "RS232Port=COM1\r\n"
        "BTPort=com12\r\n"
        "USBSpeed=921600\r\n"
        "BaudRate=960\r\n"
        "BTBaudRate=115200\r\n";
    Put(stored);
    Dlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        // COM1 is absent: COM12 (which begins with it) is not taken for it.
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_RS232_PORT)), u"NOCOM");
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_EXT_PORT)), u"COM12") << "letter case aside";
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_RS232_SPEED)), u"960") << "not 9600";
        for (int id : {Dlg::IDC_RADIO_RS232, Dlg::IDC_RADIO_EXT, Dlg::IDC_RADIO_USB})
            EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
        for (int id :
             {Dlg::IDC_RS232_PORT, Dlg::IDC_RS232_SPEED, Dlg::IDC_USB_SPEED, Dlg::IDC_EXT_SPEED, Dlg::IDC_EXT_PORT})
            EXPECT_TRUE(Enabled(d, id)) << id;
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // With no button checked the type is empty, and the save then leaves both the stored type 7
    // and ID alone. The port lists are still saved as shown, so COM1 becomes NOCOM and com12 takes
    // the spelling of the list.
    EXPECT_EQ(dlg.m_PortType, u"");
    ASSERT_TRUE(dlg.SaveInConfigurationFile());
    ExpectFile(
        "[Serial port]\r\n"
        "Port type=7\r\n"
        "ID=COM5\r\n"
        "RS232Port=NOCOM\r\n"
        "BTPort=COM12\r\n"
        "USBSpeed=921600\r\n"
        "BaudRate=960\r\n"
        "BTBaudRate=115200\r\n",
        "saved with no link type chosen");
}

// A program started in a process group of its own, and ended with all it started (flock(1) runs
// its command as a child, which would outlive flock and keep the test's output open).
class ProcessGroup {
public:
    // Group number 0 makes the new process the leader of a group whose number equals its own
    // process number, which the destructor relies on. The attribute has no effect without the
    // flag. posix_spawnp returns an error number on failure, so any result but 0 is recorded as
    // -1.
    explicit ProcessGroup(char** argv) {
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        if (posix_spawnp(&m_pid, argv[0], nullptr, &attr, argv, environ) != 0) m_pid = -1;
        posix_spawnattr_destroy(&attr);
    }
    ~ProcessGroup() {
        // Without a started program there must be no kill: negating -1 would address process 1,
        // and 0 would mean the test's own group.
        if (m_pid <= 0) return;
        // The negative number sends the signal to the whole group, so the sleep started by flock
        // ends too.
        kill(-m_pid, SIGKILL);
        int status = 0;
        // Collects the ended leader, which would otherwise remain as a zombie until the test
        // program exits.
        waitpid(m_pid, &status, 0);
    }
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// Another program holding COM7 (here flock(1), which locks the device node as the port's users
// of this system do) keeps it out of the list; the scan leaves it held.
TEST_F(LinkSetup, APortHeldByAnotherProgramIsLeftOut) {
    // The spawn call takes pointers to non-const char, so the words are arrays and the path is a
    // string of its own, not literals.
    char flock[] = "flock";
    char sleep[] = "sleep";
    // The sleep only has to outlast the checks; the holder's destructor ends it early when the
    // test returns.
    char seconds[] = "30";
    std::string path = com7.slave;
    char* argv[] = {flock, path.data(), sleep, seconds, nullptr};
    const ProcessGroup holder(argv);
    if (!holder.Started()) GTEST_SKIP() << "no flock(1) here";
    // Tries for the lock without waiting: failure means that someone else has it. If the try
    // succeeds, closing the descriptor gives the lock up again, so the probe does not itself keep
    // the port busy. The leading :: is needed because the local array flock hides the function.
    const auto held = [&] {
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) close(fd);
        return locked;
    };
    // The spawn returns before flock has taken its lock, so scanning at once could still find COM7
    // free.
    EXPECT_TRUE(driver.PumpUntil(held, 5000));
    Dlg dlg;
    // The scan is called directly, with no dialog. The ports found hold real ports only; NOCOM
    // belongs to the lists that the dialog shows.
    dlg.RetrieveCommPorts();
    std::vector<CString> found;
    for (int i = 0; i < dlg.m_PortsFound.GetSize(); ++i) found.push_back(dlg.m_PortsFound[i]);
    EXPECT_EQ(found, (std::vector<CString>{u"COM3", u"COM12"}));
    // No file is stored, so both links fall back to the first port found.
    EXPECT_EQ(dlg.m_RS232Port, u"COM3");
    EXPECT_EQ(dlg.m_ExtPort, u"COM3");
    EXPECT_TRUE(held()) << "still held by the other program";
}

TEST_F(LinkSetup, NoPortThatOpensLeavesOnlyNocom) {
    HoldCom7();
    // A device set this way takes precedence over the environment variable of the same port. With
    // COM7 held as well, no port is left that opens.
    for (int n : {3, 12}) platform::SetSerialDevice(n, "/nonexistent/heron-tty");
    Dlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(Entries(Combo(d, Dlg::IDC_RS232_PORT)), (std::vector<CString>{u"NOCOM"}));
        EXPECT_EQ(Selected(Combo(d, Dlg::IDC_RS232_PORT)), u"NOCOM");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // NOCOM is passed on as if it were a port name and is stored under ID, unlike the USB link,
    // which leaves the active port empty.
    EXPECT_EQ(dlg.m_ActivePort, u"NOCOM");
    ASSERT_TRUE(dlg.SaveInConfigurationFile());
    EXPECT_NE(File().find("ID=NOCOM\r\n"), std::string::npos);
    EXPECT_EQ(common::linksettings::PortIndexFromText(u"NOCOM"), -1) << "read by the link as no port";
}

// Writes fail from `bytes` of file size on, while it lives.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit is set; a write past
    // the limit then fails with EFBIG instead. Only the soft limit is lowered, which lets the
    // destructor raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Goes in reverse order: the limit is lifted first, so the signal's old handling does not
    // return while writes could still exceed it. Both settings cover the whole process, which is
    // why the guard should live in a small scope.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(LinkSetup, AFileThatCannotBeWrittenGivesTheBoxFalseAndTheFileAsItWas) {
    HoldCom7();
    const std::string stored =
        "[Serial port]\r\n"
        "Port type=1\r\n"
        "ID=COM3\r\n"
        "RS232Port=COM3\r\n"
        "BTPort=COM3\r\n"
        "USBSpeed=921600\r\n"
        "BaudRate=1200\r\n"
        "BTBaudRate=115200\r\n";
    // The first write (USBSpeed) fails, or a later one (RS232Port grows the file) after the
    // first has gone through: either way nothing of the new set stays.
    const struct {
        const char* what;
        // With 10 bytes even the first write is too long. With the stored size, USBSpeed still
        // fits, as 921600 and 460800 are equally long, but COM3 to COM12 adds one byte and fails.
        rlim_t limit;
    } cases[] = {{"first write", 10}, {"later write", stored.size()}};
    for (const auto& c : cases) {
        Put(stored);
        Dlg dlg;
        driver.OnNextDialog([&](CDialog& d) {
            CComboBox& usb = Combo(d, Dlg::IDC_USB_SPEED);
            // The stored type is 1, which leaves the USB list disabled. It is enabled by hand so
            // that the save has a changed USB speed to write before the port.
            usb.EnableWindow(TRUE);
            usb.SetFocus();
            driver.Key(&usb, VK_DOWN);
            CComboBox& port = Combo(d, Dlg::IDC_RS232_PORT);
            port.SetFocus();
            driver.Key(&port, VK_DOWN);
            driver.ClickDlgItem(&d, IDOK);
        });
        // The limit is not in force yet, so the dialog opens and closes normally and only the save
        // can fail.
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_EQ(dlg.m_RS232Port, u"COM12");
        driver.ClearBoxes();
        bool saved = true;
        {
            // The inner block ends the limit right after the save, before the file is read back
            // and results are reported.
            FileSizeLimit limit(c.limit);
            saved = dlg.SaveInConfigurationFile();
        }
        EXPECT_FALSE(saved) << c.what;
        // In the second case the new USBSpeed had already been written, so an equal file proves
        // that it was put back.
        ExpectFile(stored, c.what);
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(driver.Boxes()[0].caption, u"Error");
        EXPECT_EQ(driver.Boxes()[0].text, u"Serial link setup failed with error 27:\n Wren.ini File too large")
            << c.what;
        // The low four bits of the type hold the set of buttons; the mask leaves out the icon and
        // other flags.
        EXPECT_EQ(driver.Boxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
    }
}

TEST_F(LinkSetup, AMissingPortTypeThatCannotBeWrittenIsReportedAndTypeOneUsed) {
    // Only the port type is missing, so opening the dialog has a single default to write, and one
    // failure means one box.
    const std::string stored =
        "[Serial port]\r\nID=COM3\r\nRS232Port=COM3\r\nBTPort=COM3\r\n"
        "USBSpeed=921600\r\nBaudRate=1200\r\nBTBaudRate=115200\r\n";
    Put(stored);
    Dlg dlg;
    bool rs232 = false;
    driver.OnNextDialog([&](CDialog& d) {
        rs232 = d.IsDlgButtonChecked(Dlg::IDC_RADIO_RS232) != 0;
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    {
        // Here the limit surrounds DoModal itself, because the missing default is written while
        // the dialog opens, not on a save.
        FileSizeLimit limit(10);
        dlg.DoModal();
    }
    // The failed write does not stop the dialog: it goes on with type 1 and its RS232 button is
    // checked.
    EXPECT_TRUE(rs232);
    ExpectFile(stored, "unwritable");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].caption, u"Error");
    EXPECT_EQ(driver.Boxes()[0].text, u"GetFrom ini file failed with error 27: File too large");
}

// Reading also repairs the file: a missing key is created as 0 and -2 is replaced by 0, while a
// valid 3 is returned and the file stays the same byte for byte.
TEST_F(LinkSetup, SynchroPortReadsZeroForMissingOrNegativeAndWritesItBack) {
    const struct {
        const char* stored;
        int port;
        const char* after;
    } cases[] = {
        {"", 0, "[Synchro port]\r\nID=0\r\n"},
        {"[Synchro port]\r\nID=-2\r\n", 0, "[Synchro port]\r\nID=0\r\n"},
        {"[Synchro port]\r\nID=3\r\n", 3, "[Synchro port]\r\nID=3\r\n"},
    };
    for (const auto& c : cases) {
        Put(c.stored);
        EXPECT_EQ(common::linksettings::ReadSynchroPort(), c.port) << c.stored;
        EXPECT_EQ(File(), c.after) << c.stored;
    }
}

}  // namespace
