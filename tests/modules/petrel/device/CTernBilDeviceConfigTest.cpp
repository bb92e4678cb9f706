// The bilevel device screen's commands on what the device keeps for itself, against the
// simulated device: the inventory number with its warning before and after an edit without a
// label, the link speed on both port kinds and its return when it cannot be saved, the patient
// names written into the device's patient area, the user configuration written and read back,
// and the erasure's choices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "common/dialogs/MsgDlg.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/CComboBox.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/dialogs/CTernUserConfigDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::Texts;
using devsim::petrel::Layout;
using devsim::petrel::PetrelDevice;
using petrel::CTernBilDevice;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;

// Keeps the sent commands that begin with one of the prefixes, in the order they were sent, so the
// screen's other traffic does not disturb the comparisons.
Texts Starting(const Texts& sent, const std::vector<std::string>& prefixes) {
    Texts kept;
    for (const std::string& t : sent)
        for (const std::string& p : prefixes)
            if (t.rfind(p, 0) == 0) {
                kept.push_back(t);
                // A text that matches two prefixes is kept once.
                break;
            }
    return kept;
}

// Holds the test driver, the link settings file and the recorded warnings. A test's Screen is a
// local, so it is destroyed before these members and can rely on them to the end.
class BilevelUpkeep : public ::testing::Test {
protected:
    BilevelUpkeep() {
        heron::RegisterStringTable();
        // Points the profile at a temporary file whose name carries the process id, so that runs
        // side by side do not share it.
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelUpkeep() override {
        // The profile path is reset before the file is removed, so nothing later in the process
        // refers to the deleted file.
        SetProfileFile(CString());
        fs::remove(profile);
    }
    // The next warning answered with `button`; its first line is kept.
    void AnswerNextMessage(int button) {
        // The answer is queued before the command is sent, because SendMessage returns only after
        // the dialogs have closed. Queue the answers in the order the dialogs open.
        driver.OnNextDialog([this, button](CDialog& d) {
            ASSERT_NE(dynamic_cast<MsgDlg*>(&d), nullptr) << "a warning expected";
            CWnd* line = d.GetDlgItem(6028);
            // A dialog without that line still adds an empty entry, so the size of `warnings`
            // stays the number of warnings seen.
            warnings.push_back(line ? line->GetWindowTextString() : CString());
            driver.ClickDlgItem(&d, button);
        });
    }
    // The next dialog: `text` typed into its edit `id`, then OK.
    void TypeAndOk(int id, const CString& text, CString* shown = nullptr, CString* prompt = nullptr) {
        // `shown` and `prompt` are written later, while the dialog is open, so they must point to
        // variables that outlive the command.
        driver.OnNextDialog([this, id, text, shown, prompt](CDialog& d) {
            if (prompt) *prompt = dynamic_cast<CDlgEdit&>(d).m_prompt;
            CWnd* edit = d.GetDlgItem(id);
            ASSERT_NE(edit, nullptr);
            // The old text is cleared, then the new one is typed into the focused edit, so its
            // character filter and length limit apply. `shown` is read before OK, while the edit
            // still exists.
            edit->SetWindowText(u"");
            edit->SetFocus();
            driver.Type(edit, text);
            if (shown) *shown = edit->GetWindowTextString();
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Runs `f` on the simulated device inside sim->Update and returns its result by value. The
    // result is created first and then assigned, so the type `f` returns must be
    // default-constructible.
    template <class F>
    static auto Device(Screen& s, F&& f) {
        decltype(f(*s.device)) result{};
        s.sim->Update([&](devsim::DeviceState&) { result = f(*s.device); });
        return result;
    }

    platform::ui::TestDriver driver;
    std::vector<CString> warnings;
    // Matches the port and speed that ScreenOf uses by default, COM1 at 38400.
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-upkeep-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(BilevelUpkeep, InventoryNumberIsAskedForBeforeAndAfterAnUnlabelledEdit) {
    // '+' is 0x2B, the byte that the card header fixture marks as MapleST.
    Screen s('+');
    ASSERT_NE(s.view, nullptr);
    CString shown;
    // Starts non-empty, so an empty prompt afterwards proves that the edit opened and had no
    // label.
    CString prompt = u"unset";
    AnswerNextMessage(IDOK);
    // Of the 18 characters typed, "#_[]~&" are refused; "MS1234567890" is left and is cut at ten
    // to "MS12345678".
    TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"MS#_[]~&1234567890", &shown, &prompt);
    AnswerNextMessage(IDOK);
    // Sent hands over what has gathered since its last call, so this empties it of the traffic
    // from opening the screen.
    s.Sent();
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_INVENTORY_NUMBER, 0);
    EXPECT_EQ(warnings.size(), 2u) << "the warning before the edit and after it";
    EXPECT_TRUE(prompt.IsEmpty()) << prompt.ToUtf8();
    EXPECT_EQ(shown, u"MS12345678") << "six refused characters, ten at most";
    EXPECT_EQ(Starting(s.Sent(), {"@R"}), Texts{"@RMS12345678"});
    // The number must arrive in the device, in the view's data and in the client number of its
    // current settings, not just on the wire.
    EXPECT_EQ(Device(s, [](PetrelDevice& p) { return p.inventory; }), "MS12345678");
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), u"MS12345678");
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetClientNumber(), u"MS12345678");

    // Declined at the first warning: no edit, nothing sent.
    warnings.clear();
    // Cancelling the first warning ends the command, so one answer is enough and the number stored
    // before stays.
    AnswerNextMessage(IDCANCEL);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_INVENTORY_NUMBER, 0);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Starting(s.Sent(), {"@R"}).empty());
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), u"MS12345678");
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(BilevelUpkeep, PatientNamesAreReadIntoTheDialogAndWrittenIntoThePatientArea) {
    // The device starts with names of its own, so the dialog can be seen to show what was read
    // from it.
    Screen s('*', [](PetrelDevice& p) { p.SetPatientNames(u"Dupont", u"Ann\u00e9e"); });
    ASSERT_NE(s.view, nullptr);
    using namespace plover::patient;
    const UINT ids[] = {IDC_PI_LAST_NAME, IDC_PI_FIRST_NAME, IDC_PI_SPE_DOCTOR, IDC_PI_GEN_DOCTOR};
    // The last name fills its thirty characters; an empty physician field stays zero.
    const std::u16string typed[] = {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ\u0141\u00e9\u00e8\u00e0", u"Jo", u"Dr \u5c71\u7530",
                                    u""};
    CString shown[2];
    driver.OnNextDialog([&](CDialog& d) {
        // The fields are read before they are overwritten with the new names.
        shown[0] = d.GetDlgItem(static_cast<int>(ids[0]))->GetWindowTextString();
        shown[1] = d.GetDlgItem(static_cast<int>(ids[1]))->GetWindowTextString();
        for (int i = 0; i < 4; ++i) d.GetDlgItem(static_cast<int>(ids[i]))->SetWindowText(CString(typed[i].c_str()));
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_PATIENT_INFORMATION, 0);
    EXPECT_EQ(shown[0], u"Dupont");
    EXPECT_EQ(shown[1], u"Ann\u00e9e");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].Find(u"You are about to change"), -1) << warnings[0].ToUtf8();

    const auto memory = Device(s, [](PetrelDevice& p) { return p.memory; });
    std::vector<std::uint16_t> expected;
    const unsigned widths[] = {30, 20, 30, 30};
    // Each character takes two memory words, high byte first, with one byte in each: U+5C71
    // becomes 0x005C, 0x0071. Short names are filled with zeros, so "Jo" takes 4 words of its 40
    // and the rest are 0.
    for (int f = 0; f < 4; ++f)
        for (unsigned i = 0; i < widths[f]; ++i) {
            const char16_t c = i < typed[f].size() ? typed[f][i] : u'\0';
            expected.push_back(static_cast<std::uint16_t>(c >> 8));
            expected.push_back(static_cast<std::uint16_t>(c & 0xFF));
        }
    // Whatever lies behind the four names, 110 characters or 220 words, must read as zero too,
    // because the whole area is compared.
    expected.resize(Layout::kPatientInfoSize, 0);
    EXPECT_EQ(std::vector<std::uint16_t>(memory.begin() + Layout::kPatientInfo,
                                         memory.begin() + Layout::kPatientInfo + Layout::kPatientInfoSize),
              expected);
}

TEST_F(BilevelUpkeep, UserConfigurationIsWrittenAndReadBack) {
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, CTernUserConfigDlg::IDC_HPA);
        driver.ClickDlgItem(&d, CTernUserConfigDlg::kRestartIds[1]);
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    s.Sent();
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_USER_CONFIGURATION, 0);
    // Three commands are expected: a read for the dialog, the write, and a second read that brings
    // back what the device kept.
    const Texts sent = Starting(s.Sent(), {"@d", "@c"});
    ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent[0], "@d");
    // Compares the first four characters only; the rest of the command carries the other
    // configuration values.
    EXPECT_EQ(sent[1].substr(0, 4), "@cFF") << "hPa";
    EXPECT_EQ(sent[2], "@d");
    const auto& settings = s.view->GetData().CurrentSettings();
    EXPECT_EQ(settings.GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_TRUE(settings.IsReminderMask());
    EXPECT_FALSE(settings.IsReminderFilter());
}

// Picks `speed` in a speed list of the link dialog.
void Pick(CDialog& d, int id, const char16_t* speed) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    ASSERT_NE(combo, nullptr);
    // FindStringExact gives -1 for a speed not in the list and SetCurSel then fails as well, so
    // this one check covers both.
    ASSERT_GE(combo->SetCurSel(combo->FindStringExact(-1, speed)), 0) << CString(speed).ToUtf8();
}

// The speed the port kind calls for is set on both ends and saved; when the link settings file
// cannot be written, both ends go back to the speed before; a cancel changes nothing.
TEST_F(BilevelUpkeep, LinkSpeedFollowsThePortKindAndGoesBackWhenItCannotBeSaved) {
    // `start` is the speed at which both ends begin and `expected` the one they must share
    // afterwards. `inFile` is null where saving fails and there is nothing to look for.
    const struct {
        const char* name;
        bool usb;
        unsigned start;
        bool saved;
        int answer;
        unsigned expected;
        const char* inFile;
    } cases[] = {
        {"serial port", false, 38400, true, IDOK, 19200, "BaudRate=19200"},
        {"USB bridge", true, 115200, true, IDOK, 460800, "USBSpeed=460800"},
        {"settings file not writable", false, 38400, false, IDOK, 38400, nullptr},
        {"warning cancelled", false, 38400, true, IDCANCEL, 38400, "BaudRate=38400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a link settings file of its own: the one before may have been moved away.
        linktest::SettingsFile file(c.usb ? "Port type=2\r\nUSBSpeed=921600\r\n"
                                          : "Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n");
        // In the USB case the file holds 921600, which is neither the start speed nor the one
        // picked, so finding 460800 there shows that it was written.
        Screen s('*', {}, 1, c.start, c.usb);
        ASSERT_NE(s.view, nullptr);
        // Redirected after the screen has opened with a good file, so that saving is what fails
        // and not connecting.
        if (!c.saved) common::linksettings::SetFilePath(u"/nonexistent-heron-dir/Wren.ini");
        // Both lists are changed in every case, so the port kind decides which is used: 19200 on
        // the serial port, 460800 on the USB bridge.
        driver.OnNextDialog([&](CDialog& d) {
            Pick(d, CDlgRSLinkSetup::IDC_RS232_SPEED, u"19200");
            Pick(d, CDlgRSLinkSetup::IDC_USB_SPEED, u"460800");
            driver.ClickDlgItem(&d, IDOK);
        });
        AnswerNextMessage(c.answer);
        s.sim->ClearReceived();
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_SERIAL_PORT, 0);
        EXPECT_EQ(s.sim->Speed(), c.expected);
        EXPECT_EQ(s.view->GetProtocol().GetSpeed(), c.expected);
        // 'E' frames carry the speed change. With a failed save there are two, to 19200 and back
        // to 38400; after a cancel there are none.
        const int speedCommands = s.sim->FramesReceived('E');
        if (!c.saved) {
            EXPECT_EQ(speedCommands, 2) << "there and back";
        }
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(speedCommands, 0);
        }
        if (c.inFile) {
            const std::string text = file.Read();
            EXPECT_NE(text.find(c.inFile), std::string::npos) << text;
        }
        // The worker still talks to the device at the speed it holds.
        s.sim->ClearReceived();
        // The count was just cleared, so a '!' frame within five seconds must be new traffic,
        // which gets through only if both ends agree on the speed.
        EXPECT_TRUE(driver.PumpUntil([&] { return s.sim->FramesReceived('!') > 0; }, 5000));
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

// One choice of the erase dialog: the button to click, a piece of the warning it raises, and the
// commands it sends, in order.
struct EraseCase {
    int radio;
    const char* warning;
    Texts commands;
};

TEST_F(BilevelUpkeep, EachErasureSendsItsCommandsAfterItsWarningThenRereads) {
    using Dlg = CDeviceDataConfigurationDlg;
    for (const EraseCase& c :
         {EraseCase{0, "erase all sessions", {"@o01"}},
          EraseCase{Dlg::IDC_ERASE_SESSIONS_AND_GLOBAL, "global data", {"@o01", "@o02"}},
          EraseCase{Dlg::IDC_NEW_PATIENT_RECONFIGURE, "You are about to change", {"@SNEWPAT01"}}}) {
        SCOPED_TRACE(c.warning);
        warnings.clear();
        Screen s('*');
        ASSERT_NE(s.view, nullptr);
        driver.OnNextDialog([&](CDialog& d) {
            // A radio of 0 clicks nothing and takes the choice the dialog opens with, which sends
            // "@o01" alone.
            if (c.radio) driver.ClickDlgItem(&d, c.radio);
            driver.ClickDlgItem(&d, IDOK);
        });
        // Queued between the choice and the warning, because the new reference is asked for before
        // the warning appears. The typed text ends up in the "@S" command.
        if (c.radio == Dlg::IDC_NEW_PATIENT_RECONFIGURE) TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"NEWPAT01");
        AnswerNextMessage(IDOK);
        s.Sent();
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_ERASE_DATA, 0);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].Find(CString::FromUtf8(c.warning)), -1) << warnings[0].ToUtf8();
        const Texts sent = s.Sent();
        EXPECT_EQ(Starting(sent, {"@o", "@S"}), c.commands);
        // The search for the rereads begins at the last erase command, so a read made earlier does
        // not count. If that command is missing, both searches fail.
        const auto last = std::find(sent.begin(), sent.end(), c.commands.back());
        EXPECT_NE(std::find(last, sent.end(), "@g"), sent.end()) << "the configuration read again";
        EXPECT_NE(std::find(last, sent.end(), "@O"), sent.end()) << "and the advanced settings";
    }

    // A new patient whose reference edit is cancelled: nothing sent.
    Screen s('*');
    ASSERT_NE(s.view, nullptr);
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, Dlg::IDC_NEW_PATIENT_RECONFIGURE);
        driver.ClickDlgItem(&d, IDOK);
    });
    // The second dialog is the reference edit; cancelling it must stop the command before either
    // "@S" or "@o" goes out.
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    s.Sent();
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_ERASE_DATA, 0);
    EXPECT_TRUE(Starting(s.Sent(), {"@o", "@S"}).empty());
}

}  // namespace
