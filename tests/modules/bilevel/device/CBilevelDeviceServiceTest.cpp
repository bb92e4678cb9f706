// The bilevel device screen's technician menus against the simulated Maple and MapleST: the access
// words as the module's settings, in any case, the hidden one shared with the debug view and
// cleared when the options end; each option's commands as the device receives them and the menu
// coming back or closing after it; the supply voltages under their own labels; the serial number
// and hour counter; the setup and the shipping preparation asking everything first; the console;
// the last settings buffer as its table; a link failure told once; both menus and the
// calibration dialog as the user sees them.

#include <algorithm>

#include "modules/bilevel/screens/CDlgAdvancedSettings.h"
#include "modules/bilevel/screens/CDlgCalibration.h"
#include "modules/bilevel/screens/CDlgMotorParam.h"
#include "modules/kit/service/AccessWord.h"
#include "platform/core/Profile.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "plover/dialogs/InfosErrorsDlg.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/kit/device/MorvaneDownloadSupport.h"
#include "tests/modules/kit/device/TechnicianMenusContract.h"

namespace {

using bilevel::CBilevelDevice;
using bileveltest::Screen;
using bileveltest::Texts;
using menukit::IndexOf;
using menukit::InOrder;
using menukit::NoneSent;

class Menus : public menukit::MenusTest<bileveltest::ScreenTest, Screen> {};

TEST_F(Menus, TheServiceWordInAnyCaseOpensTheMenuAndAnyOtherShowsNothing) {
    Screen s;
    ExpectServiceWordInAnyCase(s, "bilevel_service_menu.png");
}

TEST_F(Menus, TheAccessWordsAreTheModulesSettings) {
    CWinAppProfile().WriteProfileString(CBilevelDevice::kSettingsSection, CBilevelDevice::kServiceWordKey,
                                        modkit::service::AccessWord::StoredForm(u"Bellows", u"5a1t"));
    CWinAppProfile().WriteProfileString(CBilevelDevice::kSettingsSection, CBilevelDevice::kHiddenWordKey,
                                        modkit::service::AccessWord::StoredForm(u"Trumpet", u"5a1u"));
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    const struct {
        UINT command;
        const char16_t* word;
        bool opens;
    } cases[] = {{CBilevelDevice::ID_SAV_OPTIONS, u"quillet", false},
                 {CBilevelDevice::ID_SAV_OPTIONS, u"bELLOWS", true},
                 {CBilevelDevice::ID_HIDDEN_OPTIONS, u"marzipan", false},
                 {CBilevelDevice::ID_HIDDEN_OPTIONS, u"TRUMPET", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.word).ToUtf8());
        const size_t menus = Shown(CBDDSAV::kTemplate) + Shown(CDlgHiddenOptions::kTemplate);
        TypeWord(c.word);
        if (c.opens) {
            if (c.command == CBilevelDevice::ID_SAV_OPTIONS) AnswerNextMessage(IDOK);
            CloseMenu();
        }
        s.Command(c.command);
        EXPECT_EQ(Shown(CBDDSAV::kTemplate) + Shown(CDlgHiddenOptions::kTemplate), menus + (c.opens ? 1 : 0));
    }
    EXPECT_TRUE(s.Sent().empty());
}

// The hidden word typed at 1117 or at the debug view (1118) opens the options, then whatever is
// typed or cancelled at the next 1117, until the options end; the box answers the word alone.
TEST_F(Menus, TheHiddenOptionsUnlockIsSharedWithTheDebugViewAndEndsWithTheOptions) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    const CString unlocked(u"CBilevelDevice::OnHiddenOptions activée!");
    struct Step {
        UINT command;
        const char16_t* word;
        int button;
        bool menu;   // the options shown
        bool box;    // the unlock box shown
        bool after;  // unlocked afterwards
        const char* shot;
    } steps[] = {
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"marzipam", IDOK, false, false, false, nullptr},
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"MARZIPAN", IDCANCEL, false, false, false, nullptr},
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"MarZiPan", IDOK, true, true, false, "bilevel_hidden_menu.png"},
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"", IDCANCEL, false, false, false, nullptr},
        {CBilevelDevice::ID_DEBUG_VIEW, u"marzipan", IDOK, false, true, true, nullptr},
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"wrong", IDOK, true, false, false, nullptr},
        {CBilevelDevice::ID_HIDDEN_OPTIONS, u"", IDCANCEL, false, false, false, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(CString(step.word).ToUtf8());
        const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
        driver.ClearBoxes();
        TypeWord(step.word, step.button);
        if (step.menu) CloseMenu(step.shot);
        s.Command(step.command);
        EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + (step.menu ? 1 : 0));
        ASSERT_EQ(driver.Boxes().size(), step.box ? 1u : 0u);
        if (step.box) {
            EXPECT_EQ(driver.Boxes()[0].text, unlocked);
        }
        EXPECT_EQ(s.view->IsDebugUnlocked(), step.after);
    }
}

TEST_F(Menus, EachHiddenOptionSendsItsCommandsAndTheMenuComesBackOrCloses) {
    ExpectHiddenOptions({
        {1, IDOK, {"@e", "@n"}, true, InfosErrorsDlg::kTemplate},
        // No wait at all: "@j" takes five less the delay.
        {6, 0, {"@j05"}, true, 0},
        {8, 0, {"@x", "@U"}, true, 0},
        {3, IDCANCEL, {"@!", "@O", "@r"}, true, bilevel::CDlgAdvancedSettings::kTemplate, {"@P", "@s", "@#"}},
        {3,
         IDOK,
         {"@!", "@O", "@r", "@!", "@O", "@r", "@P", "@s", "@#"},
         false,
         bilevel::CDlgAdvancedSettings::kTemplate},
        {7, IDCANCEL, {}, true, 0, {"@P", "@s", "@#"}},
        {4, IDCANCEL, {}, false, CDlgSetStreamingMode::kTemplate},
    });
}

// Option 2 starts the memory download and ends the options; while a download runs it leaves it
// alone (the download command would end it).
TEST_F(Menus, TheDumpOptionStartsTheDownloadUnlessOneRuns) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        Screen s;
        ASSERT_NE(s.view, nullptr);
        if (running) {
            s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
            ASSERT_TRUE(Until([&] { return s.view->Download().IsPrepared(); }));
            screenkit::morvane::HoldNextAnswer(s, 1500);
            ASSERT_TRUE(s.view->IsDownloadRunning());
        }
        const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
        OpenHidden(2);
        s.Command(CBilevelDevice::ID_HIDDEN_OPTIONS);
        EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + 1) << "the options end";
        ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
        driver.Pump();
        EXPECT_EQ(s.frame->posted.size(), 1u) << "one download, run to its end";
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_FALSE(s.view->IsDebugUnlocked());
    }
}

// On OK the dialog's settings are written, but the device's own on-line and ramp flags are kept:
// the dialog does not switch the therapy.
TEST_F(Menus, TheAdvancedParametersKeepTheDevicesOnLineAndRampFlags) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    bool online = false, ramp = false;
    OpenHidden(3);
    driver.OnNextDialog([&](CDialog& d) {
        auto& dialog = dynamic_cast<bilevel::CDlgAdvancedSettings&>(d);
        online = dialog.m_Settings.IsOnline();
        ramp = dialog.m_Settings.IsRampActivated();
        dialog.m_Settings.SetOnline(!online);
        dialog.m_Settings.SetRampActivated(!ramp);
        d.EndDialog(IDOK);
    });
    s.Command(CBilevelDevice::ID_HIDDEN_OPTIONS);
    const auto& current = s.view->GetData().CurrentSettings();
    EXPECT_EQ(current.IsOnline(), online);
    EXPECT_EQ(current.IsRampActivated(), ramp);
    EXPECT_TRUE(InOrder(s.Sent(), {"@P", "@s", "@#"}));
}

// The device's ten entries newest first from entry 2, round its end; each value the second byte
// of its word, "%02X" under the box's header.
TEST_F(Menus, TheLastSettingsBufferIsListedNewestFirstUnderItsHeader) {
    Screen s('%', [](bileveltest::BilevelDevice& d) {
        d.layout.settingsNewest = 2;
        for (unsigned k = 0; k < 10; ++k)
            for (unsigned w = 0; w < 13; ++w)
                d.memory[d.layout.settingsStack + 13 * k + w] = static_cast<std::uint16_t>(0x10 * k + w);
    });
    const CString list = LastSettingsText(s);
    const CString header(
        u"#\tPcons\tPatPr\tComftPr\tRamp\tMaxRamp\t\tEnableF\tH Pr\tLw Pr\tFreq\tratio IE\tSI\tSE\trise time\n");
    ASSERT_EQ(list.Left(header.GetLength()), header);
    EXPECT_GE(list.Find(u"\n1\t20\t21\t22\t23\t24\t\t25\t26\t27\t28\t29\t2A\t2B\t2C\n"), 0) << list.ToUtf8();
    const int entries[] = {2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    for (int record = 0; record < 10; ++record) {
        CString head;
        head.Format(u"\n%d\t%02X\t", record + 1, 0x10 * entries[record]);
        EXPECT_GE(list.Find(head), 0) << record;
    }
    EXPECT_EQ(list.Right(1), CString(u"\n"));
}

TEST_F(Menus, TheConsoleSendsACommandShowsItsAnswerAndRefusesWhatIsNoCommand) {
    Screen s;
    ExpectConsole(s, u"Morvane Maple");
}

TEST_F(Menus, TheMotorDialogGetsTheSensorTypesAndBringsTheMenuBackUnlessItLostTheDevice) {
    ExpectMotorDialog<bilevel::CDlgMotorParam>();
}

TEST_F(Menus, TheRamCopyReadsTheChosenFileAndSaysNothingWasSent) {
    Screen s;
    ExpectMemoryFileRead(s);
}

TEST_F(Menus, TheCalibrationShowsEachVoltageUnderItsOwnLabel) {
    Screen s;
    ExpectVoltagesUnderTheirLabels<bilevel::CDlgCalibration>(s, "bilevel_service_calibration.png");
}

// Service option 2: the dialog shows the data's serial number and the device's hours; an empty
// serial number goes as 20 blanks to the device and the data, the counter only within 0-65535;
// a Cancel at the dialog or the warning writes nothing.
TEST_F(Menus, TheSerialNumberAndCounterAreWrittenAsTheDeviceKeepsThem) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    const CString blanks(u"                    ");
    const struct {
        int dialog, warning;
        const char16_t* serial;
        UINT hours;
        const char* serialSent;  // nullptr: nothing written
        bool counterSent;
    } cases[] = {
        {IDCANCEL, 0, u"NEW", 10, nullptr, false},
        {IDOK, IDCANCEL, u"NEW", 10, nullptr, false},
        {IDOK, IDOK, u"", 1500, "@*                    ", true},
        {IDOK, IDOK, u"BL-0042", 70000, "@*BL-0042", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.serial).ToUtf8());
        const CString before = s.view->GetData().GetSerialNumber();
        const int hours = s.sim->Snapshot().hours;
        CString shownSerial;
        UINT shownHours = 0;
        OpenService(CBDDSAV::kSerialAndCounter);
        AnswerSerial(c.dialog, c.serial, c.hours, &shownSerial, &shownHours);
        if (c.warning != 0) AnswerNextMessage(c.warning);
        CloseMenu();
        s.Command(CBilevelDevice::ID_SAV_OPTIONS);
        EXPECT_EQ(shownSerial, before);
        EXPECT_EQ(shownHours, static_cast<UINT>(hours));
        const Texts sent = s.Sent();
        EXPECT_TRUE(InOrder(sent, {"@+"}));
        if (!c.serialSent) {
            EXPECT_TRUE(NoneSent(sent, {"@*", "@-"}));
            EXPECT_EQ(s.view->GetData().GetSerialNumber(), before);
            continue;
        }
        EXPECT_TRUE(InOrder(sent, {c.serialSent}));
        EXPECT_EQ(IndexOf(sent, "@-") >= 0, c.counterSent);
        EXPECT_EQ(s.view->GetData().GetSerialNumber(), *c.serial ? CString(c.serial) : blanks);
    }
    EXPECT_FALSE(s.view->IsDisconnected());
}

// The setup proposes "R" and the last seven of the serial number without its trailing blanks,
// erases and writes only once everything is answered, reads the identity back in the device's
// order and names the connected model.
TEST_F(Menus, TheSetupAsksEverythingFirstAndACancelAtAnyDialogLeavesTheDeviceUntouched) {
    Screen s('&');
    ExpectSetupAsksFirst(
        s, u"AB12345678  ", u"R2345678",
        {"@b", "@#", "@oFF", "@a", "@R0000000000", "@SR2345678", "@d", "@c", "@i", "@%", "@&", "@Q", "@!", "@O", "@r"},
        u"Morvane MapleST");
}

// The preparation's reference keeps the serial number's trailing blanks, as the device stores it.
TEST_F(Menus, AShippingPreparationAsksEverythingFirstAndKeepsTheSerialNumbersBlanks) {
    Screen s;
    ExpectShippingAsksFirst(s, u"SN00112233  ", u"R12233  ",
                            {"@b", "@#", "@oFF", "@a", "@*SN00112233", "@-", "@R0000000000", "@SR12233", "@d", "@c",
                             "@i", "@%", "@&", "@Q", "@!", "@O", "@r"});
}

TEST_F(Menus, ALinkFailureInAHiddenOptionIsToldOnceAndNoMenuShowsOverTheDisconnectedScreen) {
    Screen s;
    ExpectFailureToldOnce(s, 8, 'x');
}

// The service options the menu leaves to their own dialogs catch the link failure too: told
// once, the screen disconnected, the menu not shown again.
TEST_F(Menus, ALinkFailureInAServiceOptionIsToldOnceAndEndsTheMenu) {
    const struct {
        int option;
        char letter;
    } cases[] = {{CBDDSAV::kCalibrations, 'B'}, {CBDDSAV::kSerialAndCounter, '+'}, {CBDDSAV::kStacks, 'n'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Screen s;
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        s.sim->Register(c.letter, [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
            return devsim::Reply{};
        });
        driver.ClearBoxes();
        const size_t menus = Shown(CBDDSAV::kTemplate);
        const size_t stacks = Shown(InfosErrorsDlg::kTemplate);
        OpenService(c.option);
        s.Command(CBilevelDevice::ID_SAV_OPTIONS);
        EXPECT_EQ(Shown(CBDDSAV::kTemplate), menus + 1);
        EXPECT_EQ(Shown(InfosErrorsDlg::kTemplate), stacks) << "nothing shown over the disconnected screen";
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Timeout error."));
        EXPECT_TRUE(s.view->IsDisconnected());
    }
}

}  // namespace
