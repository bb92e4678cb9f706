// The device screen's commands on what the device keeps for itself, against the simulated device:
// the inventory number, the link speed (and its return when the link settings file cannot be
// written) on an echoing COM port and behind a USB bridge, the patient information area (written
// within the area the device reports), the user configuration, and the erasure of its data.

#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CComboBox.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/dialogs/CTernUserConfigDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::Texts;
namespace L = devsim::gannet;
using namespace plover::patient;

// Plays the user on the device screen and compares three sides afterwards: the frames sent, the
// simulated device's state and the data the screen keeps. A test first queues its actions for the
// coming dialogs and its answer to the coming message, then gives the screen command that opens
// them; queued later, they would come too late. Sent() is also called for its side effect of
// dropping the frames logged so far, so that a later check sees those of the command under test.
bool Has(const Texts& sent, const std::string& prefix) {
    for (const std::string& t : sent)
        if (t.rfind(prefix, 0) == 0) return true;
    return false;
}

// The helpers do nothing at once: they queue an action for a dialog that a later command opens.
// Several queued actions go to successive dialogs in the order of queueing.
class DeviceConfig : public screentest::ScreenTest {
protected:
    // The text typed into an edit of the next dialog, then its OK.
    void TypeAndOk(int id, const CString& text, CString* shown = nullptr) {
        // The lambda runs after TypeAndOk has returned, so id and text are captured by value. The
        // string behind shown must live until the command is over.
        driver.OnNextDialog([this, id, text, shown](CDialog& d) {
            CWnd* edit = d.GetDlgItem(id);
            ASSERT_NE(edit, nullptr);
            edit->SetWindowText(u"");
            edit->SetFocus();
            // Typed rather than set as a whole, so that the edit's own refusal of characters and
            // its length limit take part. What remains is read before OK closes the dialog.
            driver.Type(edit, text);
            if (shown) *shown = edit->GetWindowTextString();
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    void Click(int id) {
        driver.OnNextDialog([this, id](CDialog& d) { driver.ClickDlgItem(&d, id); });
    }
};

TEST_F(DeviceConfig, InventoryNumberIsTypedWithoutTheRefusedCharactersAndStoredOnceWritten) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    CString shown;
    // Of these 18 characters the six signs # _ [ ] ~ & are refused, which leaves AB1234567890; the
    // limit of ten then cuts it to AB12345678.
    TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"AB#_[]~&1234567890", &shown);
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_INVENTORY_NUMBER);
    EXPECT_EQ(shown, u"AB12345678") << "six refused characters, ten at most";
    EXPECT_EQ(s.Device([](L::GannetDevice& g) { return g.inventory; }), "AB12345678");
    // The number is kept in two places, the data object and its current settings, and both must
    // follow the device.
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), u"AB12345678");
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetClientNumber(), u"AB12345678");

    // Cancel at the warning: nothing sent, nothing stored.
    s.Sent();
    TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"ZZ");
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_INVENTORY_NUMBER);
    // The successful write above sent an @R as well. The list was emptied after it, so an @R found
    // here would belong to the cancelled command.
    EXPECT_FALSE(Has(s.Sent(), "@R"));
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), u"AB12345678");
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(DeviceConfig, InventoryNumberWriteFailureIsReportedOnceAndStoresNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    const CString before = s.view->GetData().GetInventoryNumber();
    // Replaces the simulator's answer to R with an error, so the write fails at the device, after
    // the user has confirmed it.
    s.sim->Register('R', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
        return devsim::Reply::Error("02");
    });
    TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"NEW0000001");
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_INVENTORY_NUMBER);
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), before);
    // The failure is told in a single box and, unlike a cancel, ends the connection.
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(s.view->IsDisconnected());
}

// Picks `speed` in a speed list of the link dialog.
void Pick(CDialog& d, int id, const char16_t* speed) {
    // A control that is missing or not a combo box gives null here. A failed assertion leaves this
    // helper alone; the calling lambda goes on.
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    ASSERT_NE(combo, nullptr);
    // A speed that is not in the list is found at -1, and selecting -1 gives a negative result
    // too, so one check covers both.
    ASSERT_GE(combo->SetCurSel(combo->FindStringExact(-1, speed)), 0) << CString(speed).ToUtf8();
}

// Both speed lists are changed in each case, but just the one for the port's kind may count. With
// 19200 and 460800 picked on a plain COM port the link must end at 19200; with 9600 and 460800
// behind a USB bridge, at 460800.
struct SpeedCase {
    bool usb;
    unsigned start;
    const char16_t* rs232;
    const char16_t* usbSpeed;
    unsigned expected;
};

TEST_F(DeviceConfig, LinkSpeedFollowsThePortKindsFieldAndIsSaved) {
    for (const SpeedCase& c :
         {SpeedCase{false, 38400, u"19200", u"460800", 19200}, SpeedCase{true, 115200, u"9600", u"460800", 460800}}) {
        SCOPED_TRACE(c.usb ? "usb" : "rs232");
        std::unique_ptr<linktest::SettingsFile> usbFile;
        // Written before the screen opens and kept until the end of this round, after the screen
        // is gone. Its 921600 differs from the 460800 picked later, so the save can be told from
        // the starting content.
        if (c.usb) usbFile = std::make_unique<linktest::SettingsFile>("Port type=2\r\nUSBSpeed=921600\r\n");
        Screen s({}, false, c.start, 1, c.usb);
        ASSERT_NE(s.view, nullptr);
        driver.OnNextDialog([&](CDialog& d) {
            Pick(d, CDlgRSLinkSetup::IDC_RS232_SPEED, c.rs232);
            Pick(d, CDlgRSLinkSetup::IDC_USB_SPEED, c.usbSpeed);
            driver.ClickDlgItem(&d, IDOK);
        });
        AnswerNextMessage(IDOK);
        s.Command(CTernAutoDevice::ID_SERIAL_PORT);
        // Device and PC must change together: with one side left at the old speed they could no
        // longer understand each other.
        EXPECT_EQ(s.sim->Speed(), c.expected);
        EXPECT_EQ(s.view->GetProtocol().GetSpeed(), c.expected);
        const std::string file = c.usb ? usbFile->Read() : settings.Read();
        EXPECT_NE(file.find(c.usb ? "USBSpeed=460800" : "BaudRate=19200"), std::string::npos) << file;
        // The worker still talks to the device at the new speed.
        s.Sent();
        EXPECT_TRUE(Until([&] { return s.sim->FramesReceived('!') > 0; }, 5000));
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

TEST_F(DeviceConfig, LinkSpeedGoesBackWhenTheLinkSettingsFileCannotBeWritten) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // Set once the screen is open, so opening has used the good file and the save is what fails:
    // the directory does not exist.
    common::linksettings::SetFilePath(u"/nonexistent-heron-dir/Wren.ini");
    driver.OnNextDialog([&](CDialog& d) {
        Pick(d, CDlgRSLinkSetup::IDC_RS232_SPEED, u"19200");
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    // Starts the count of E frames from nothing, so the two expected below are the change to 19200
    // and the return to 38400.
    s.sim->ClearReceived();
    s.Command(CTernAutoDevice::ID_SERIAL_PORT);
    EXPECT_EQ(s.sim->FramesReceived('E'), 2) << "there and back";
    EXPECT_EQ(s.sim->Speed(), 38400u);
    EXPECT_EQ(s.view->GetProtocol().GetSpeed(), 38400u);
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(DeviceConfig, LinkSpeedCancelledChangesNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // The first round picks a speed and cancels at the warning; the second cancels in the dialog
    // itself. Neither may send an E frame or touch the settings file.
    driver.OnNextDialog([&](CDialog& d) {
        Pick(d, CDlgRSLinkSetup::IDC_RS232_SPEED, u"19200");
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_SERIAL_PORT);
    Click(IDCANCEL);
    s.Command(CTernAutoDevice::ID_SERIAL_PORT);
    EXPECT_EQ(s.sim->FramesReceived('E'), 0);
    EXPECT_EQ(s.sim->Speed(), 38400u);
    EXPECT_NE(settings.Read().find("BaudRate=38400"), std::string::npos);
}

// The area's words: per character a word with its high byte, then one with its low byte.
std::vector<std::uint16_t> AreaWords(const std::u16string& text, unsigned chars) {
    // Zero-filled, so a short text leaves the rest of its field at 0, while a long one is cut at
    // chars. The letter U+0141 becomes the words 0x01 and 0x41, a plain G becomes 0x00 and 0x47.
    std::vector<std::uint16_t> w(2 * chars, 0);
    for (std::size_t i = 0; i < text.size() && i < chars; ++i) {
        w[2 * i] = static_cast<std::uint16_t>(text[i] >> 8);
        w[2 * i + 1] = static_cast<std::uint16_t>(text[i] & 0xFF);
    }
    return w;
}

// Lays the four fields back to back. At two words a character, widths of 30, 20, 30 and 30 put
// them at words 0, 60, 100 and 160 of the area, ending at 220. The texts must be at least four.
void PutArea(L::GannetDevice& g, const std::vector<std::u16string>& texts) {
    const unsigned widths[] = {30, 20, 30, 30};
    unsigned at = L::Layout::kPatientInfo;
    for (int f = 0; f < 4; ++f) {
        for (std::uint16_t w : AreaWords(texts[static_cast<std::size_t>(f)], widths[f])) g.memory[at++] = w;
    }
}

TEST_F(DeviceConfig, PatientInformationIsReadIntoTheDialogAndWrittenWithinTheArea) {
    Screen s([](L::GannetDevice& g) {
        PutArea(g, {u"Dupont", u"Ann\u00e9e", u"Dr Sp\u00e9cial", u"Dr Martin"});
        // Just past the four fields and at the area's end: the device's own words.
        g.memory[L::Layout::kPatientInfo + 220] = 0x1234;
        g.memory[L::Layout::kCompliance] = 0x0042;
    });
    ASSERT_NE(s.view, nullptr);
    CString shown[4];
    const UINT ids[] = {IDC_PI_LAST_NAME, IDC_PI_FIRST_NAME, IDC_PI_SPE_DOCTOR, IDC_PI_GEN_DOCTOR};
    // Chosen for the edges: two texts need the high byte, twenty letters fill the first name to
    // its last word, and a single G must leave nothing of the longer "Dr Martin" behind.
    const std::u16string typed[] = {u"\u0141ukasiewicz", u"ABCDEFGHIJKLMNOPQRST", u"Dr \u5c71\u7530", u"G"};
    driver.OnNextDialog([&](CDialog& d) {
        for (int i = 0; i < 4; ++i) {
            CWnd* e = d.GetDlgItem(static_cast<int>(ids[i]));
            ASSERT_NE(e, nullptr);
            shown[i] = e->GetWindowTextString();
            e->SetWindowText(CString(typed[i].c_str()));
        }
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_PATIENT_INFORMATION);
    EXPECT_EQ(shown[0], u"Dupont");
    EXPECT_EQ(shown[1], u"Ann\u00e9e");
    EXPECT_EQ(shown[2], u"Dr Sp\u00e9cial");
    EXPECT_EQ(shown[3], u"Dr Martin");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find(u"Warning"), -1);
    EXPECT_TRUE(HasBox(u"Operation Done!"));

    const auto memory = s.Device([](L::GannetDevice& g) { return g.memory; });
    std::vector<std::uint16_t> expected;
    const unsigned widths[] = {30, 20, 30, 30};
    for (int f = 0; f < 4; ++f) {
        const auto w = AreaWords(typed[f], widths[f]);
        expected.insert(expected.end(), w.begin(), w.end());
    }
    // The write covers the whole area: whatever lies past the 220 words of the fields must read as
    // zeros afterwards.
    expected.resize(L::Layout::kPatientInfoSize, 0);
    EXPECT_EQ(std::vector<std::uint16_t>(memory.begin() + L::Layout::kPatientInfo,
                                         memory.begin() + L::Layout::kPatientInfo + L::Layout::kPatientInfoSize),
              expected);
    EXPECT_EQ(memory[L::Layout::kPatientInfo + 120], 0) << "the specialist field starts at byte 200 (word 100)";
    EXPECT_EQ(memory[L::Layout::kCompliance], 0x0042) << "nothing written past the area the device reported";
}

TEST_F(DeviceConfig, PatientInformationAreaTooSmallIsRefusedBeforeTheDialog) {
    // The four fields take 220 words, so a reported size of 200 cannot hold them. The refusal must
    // come before the user types anything, and it keeps the connection.
    Screen s([](L::GannetDevice& g) { g.patientInfoSize = 200; });
    ASSERT_NE(s.view, nullptr);
    s.Sent();
    s.Command(CTernAutoDevice::ID_PATIENT_INFORMATION);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_TRUE(HasBox(u"too small"));
    EXPECT_FALSE(Has(s.Sent(), "@I"));
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(DeviceConfig, PatientInformationCancelledWritesNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Click(IDCANCEL);
    s.Command(CTernAutoDevice::ID_PATIENT_INFORMATION);
    driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_PATIENT_INFORMATION);
    EXPECT_EQ(s.sim->FramesReceived('I'), 0);
}

TEST_F(DeviceConfig, UserConfigurationIsShownWrittenAndReadBack) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    CString nextFilter;
    int unit = -1;
    driver.OnNextDialog([&](CDialog& d) {
        auto& dlg = dynamic_cast<CTernUserConfigDlg&>(d);
        // Read before the clicks below, so the unit and the date are the ones the dialog was
        // opened with.
        unit = dlg.m_Unit;
        if (CWnd* w = d.GetDlgItem(CTernUserConfigDlg::kNextDateIds[0])) nextFilter = w->GetWindowTextString();
        driver.ClickDlgItem(&d, CTernUserConfigDlg::IDC_HPA);
        driver.ClickDlgItem(&d, CTernUserConfigDlg::kRestartIds[0]);
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    s.Sent();
    s.Command(CTernAutoDevice::ID_USER_CONFIGURATION);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(nextFilter, u"9/1/2024") << "the date only, in the user's locale";
    Texts sent = s.Sent();
    // rfind with position 0 gives 0 for a text that starts with the prefix and something else
    // otherwise. A frame is therefore removed when it starts with neither @d nor @c, such as those
    // of the worker's polling.
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [](const std::string& t) { return t.rfind("@d", 0) && t.rfind("@c", 0); }),
               sent.end());
    ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent[0], "@d");
    EXPECT_EQ(sent[1].substr(0, 4), "@cFF") << "hPa";
    // The unit is the first byte after the command letter: FF for hPa. The device must hold the
    // same 0xFF in userSettings[0] at the end.
    EXPECT_EQ(sent[2], "@d");
    const auto* s2 = &s.view->GetData().CurrentSettings();
    EXPECT_EQ(s2->GetPressureUnit(), PRESSURE_UNIT_HPA);
    EXPECT_TRUE(s2->IsReminderFilter());
    EXPECT_FALSE(s2->IsReminderMask());
    EXPECT_FALSE(s2->IsReminderService());
    EXPECT_FALSE(s2->IsReminderMemoryCard());
    EXPECT_EQ(s.Device([](L::GannetDevice& g) { return int(g.userSettings[0]); }), 0xFF);
}

TEST_F(DeviceConfig, UserConfigurationCancelledWritesNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Click(IDCANCEL);
    s.Command(CTernAutoDevice::ID_USER_CONFIGURATION);
    driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_USER_CONFIGURATION);
    EXPECT_EQ(s.sim->FramesReceived('c'), 0);
}

// A radio of 0 means that the dialog's own preselection is kept and OK alone is pressed. The
// confirmation is a fragment to look for in the message, and the commands are listed in the order
// they must be sent.
struct EraseCase {
    int radio;
    const char* confirmation;
    Texts commands;
};

TEST_F(DeviceConfig, EachErasureSendsItsCommandsAfterItsConfirmationThenRereads) {
    using Dlg = CDeviceDataConfigurationDlg;
    for (const EraseCase& c :
         {EraseCase{0, "erase all sessions", {"@o01"}},
          EraseCase{Dlg::IDC_ERASE_SESSIONS_AND_GLOBAL, "global data", {"@o01", "@o02"}},
          EraseCase{Dlg::IDC_NEW_PATIENT_RECONFIGURE, "You are about to change", {"@SNEWPAT01"}}}) {
        SCOPED_TRACE(c.confirmation);
        // The list belongs to the fixture and outlives a round; without this the check for exactly
        // one message would also count those of earlier rounds.
        messages.clear();
        Screen s;
        ASSERT_NE(s.view, nullptr);
        driver.OnNextDialog([&](CDialog& d) {
            if (c.radio) driver.ClickDlgItem(&d, c.radio);
            driver.ClickDlgItem(&d, IDOK);
        });
        // The new patient's reference is asked for in a second dialog, so this is queued behind
        // the action for the first.
        if (c.radio == Dlg::IDC_NEW_PATIENT_RECONFIGURE) TypeAndOk(common::res::IDC_DLG_EDIT_TEXT, u"NEWPAT01");
        AnswerNextMessage(IDOK);
        // The worker is held while the list is emptied, so none of its frames arrives around that
        // moment. It must run again before the command is given.
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.Sent();
        ASSERT_TRUE(s.view->ResumeWorkerThread());
        s.Command(CTernAutoDevice::ID_ERASE_DATA);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].Find(CString::FromUtf8(c.confirmation)), -1) << messages[0].ToUtf8();
        Texts sent = s.Sent();
        Texts writes;
        for (const std::string& t : sent)
            if (t.rfind("@o", 0) == 0 || t.rfind("@S", 0) == 0) writes.push_back(t);
        EXPECT_EQ(writes, c.commands);
        // The rereads are searched from the last erasing command on, so an @g or @O sent earlier
        // does not count. If that command is missing, the search starts at the end and both checks
        // fail.
        const auto last = std::find(sent.begin(), sent.end(), c.commands.back());
        EXPECT_NE(std::find(last, sent.end(), "@g"), sent.end()) << "the configuration read again";
        EXPECT_NE(std::find(last, sent.end(), "@O"), sent.end()) << "and the advanced settings";
        if (c.radio == Dlg::IDC_NEW_PATIENT_RECONFIGURE) {
            EXPECT_EQ(s.view->GetData().CurrentSettings().GetPatientReference(), u"NEWPAT01");
        }
    }
}

TEST_F(DeviceConfig, ErasureCancelledAtTheConfirmationSendsNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // OK with the preselected choice leads to the confirmation, where the first round stops; the
    // second stops in the dialog.
    Click(IDOK);
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_ERASE_DATA);
    Click(IDCANCEL);
    s.Command(CTernAutoDevice::ID_ERASE_DATA);
    EXPECT_EQ(s.sim->FramesReceived('o'), 0);
    EXPECT_EQ(s.sim->FramesReceived('S'), 0);
}

}  // namespace
