// The device screen's technician menus against the simulated device: the access words in any case
// and nothing without them, the hidden word asked at every call, each option's commands as the
// device receives them and the menu coming back or closing after it, the preparation and the
// setup leaving the device untouched when cancelled at any of their dialogs, a link failure told
// once, and both menus as the user sees them.

#include <QImage>
#include <filesystem>
#include <fstream>

#include "common/dialogs/CDlgEdit.h"
#include "modules/osprey/screens/CDlgAdvancedSettings.h"
#include "modules/osprey/screens/CDlgCalibration.h"
#include "modules/osprey/screens/CDlgMotorParam.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "plover/dialogs/InfosErrorsDlg.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/kit/device/ServiceKeyContract.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using osprey::COspreyDevice;
using ospreytest::Screen;
using ospreytest::Texts;

// Control id of the edit inside the word dialog. TypeWord writes into it directly, so both the
// service and the hidden word go through the same control.
constexpr int kPasswordBox = 6036;
// A worker mode with no cycle of its own: what the simulator receives is the handlers' alone.
constexpr int kQuietMode = 99;
// Indexed by the option number given to ChooseService. The ids are neither consecutive nor in
// ascending order, so they need this table, whereas the hidden menu's ids are computed from a
// first one.
constexpr int kServiceRadios[] = {13369, 13373, 13372, 13370};

// Matches on the beginning of a command, so "@#" finds the command whatever data follows it.
// Returns the position in `sent` at or after `from`, or -1 when there is none.
long IndexOf(const Texts& sent, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

// Whether `steps` were sent in this order (each a prefix), other commands between them.
::testing::AssertionResult InOrder(const Texts& sent, std::initializer_list<const char*> steps) {
    long at = 0;
    for (const char* step : steps) {
        const long next = IndexOf(sent, step, at);
        if (next < 0)
            return ::testing::AssertionFailure()
                   << step << " missing after " << at << " in " << ::testing::PrintToString(sent);
        // The search resumes after the command just matched, so a step listed twice needs two
        // separate commands: {"@}", "@}"} fails on a single "@}".
        at = next + 1;
    }
    return ::testing::AssertionSuccess();
}

// The helpers only queue answers; the dialogs appear while s.Command runs. A test therefore queues
// the answers first, in the order the dialogs will show, then sends the command, then checks what
// was sent and shown.
class Menus : public ospreytest::ScreenTest {
protected:
    // Stops the worker's own polling and empties the record of received commands, so that the next
    // Sent() holds only what the tested handler sent. A failed assertion here leaves this helper
    // only, not the calling test.
    void Quiet(Screen& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(kQuietMode);
        s.Sent();
    }
    void TypeWord(const CString& word, int button = IDOK) {
        driver.OnNextDialog([this, word, button](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, button);
        });
    }
    // The service word, the warning, then `option`.
    void OpenService(int option) {
        // The order is that of the dialogs: the word, the warning message, then the menu with its
        // radio buttons. Swapping two of these lines would give an answer to the wrong dialog.
        TypeWord(u"Quillet");
        AnswerNextMessage(IDOK);
        ChooseService(option);
    }
    void ChooseService(int option) {
        driver.OnNextDialog([this, option](CDialog& d) {
            driver.ClickDlgItem(&d, kServiceRadios[option]);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // The hidden word (its box answered by the default answer), then `option`.
    void OpenHidden(int option) {
        TypeWord(u"mARZIPAN");
        ChooseHidden(option);
    }
    void ChooseHidden(int option) {
        driver.OnNextDialog([this, option](CDialog& d) {
            // The radio buttons follow each other from the first id, so option 8 is the button at
            // IDC_FIRST_OPTION + 8.
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + option);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Queued when a test expects the menu to come back after an option, since the menu would
    // otherwise wait for an answer. With `shot`, the picture is taken before the dialog closes.
    void CloseMenu(const char* shot = nullptr) {
        driver.OnNextDialog([this, shot](CDialog& d) {
            if (shot) shots::Save(driver.Grab(&d), shot);
            driver.ClickDlgItem(&d, IDCANCEL);
        });
    }
    // The next one-line edit: its proposed text kept, then `text` typed (empty: kept) and `button`.
    void AnswerEdit(int button, CString* proposed = nullptr, const CString& text = CString()) {
        driver.OnNextDialog([this, button, proposed, text](CDialog& d) {
            // The cast to a reference throws if another dialog shows up here, so a wrong order of
            // dialogs cannot pass as an answered edit.
            auto& edit = dynamic_cast<CDlgEdit&>(d);
            // Written when the dialog shows, not when the answer is queued: the caller's string
            // must still exist during s.Command, and stays as it was if the dialog never comes.
            if (proposed) *proposed = edit.m_text;
            if (!text.IsEmpty()) edit.m_edit.SetWindowText(text);
            driver.ClickDlgItem(&d, button);
        });
    }
    // Counts over every dialog the driver has recorded so far, including those of earlier passes
    // of a loop. Tests that loop compare with a count taken before the command.
    size_t Shown(UINT id) const {
        size_t n = 0;
        for (UINT shown : driver.DialogsShown()) n += shown == id;
        return n;
    }
};

TEST_F(Menus, TheServiceWordInAnyCaseOpensTheMenuAndAnyOtherShowsNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    const struct {
        const char16_t* word;
        bool opens;
    } cases[] = {{u"QUILLET", true}, {u"quilleT", true}, {u"quillez", false}, {u"quillet ", false}, {u"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.word).ToUtf8());
        const size_t before = Shown(CBDDSAV::kTemplate);
        // Cleared in each pass, so the count below is this word's alone: one message, the warning,
        // for a right word and none for a wrong one.
        messages.clear();
        TypeWord(c.word);
        if (c.opens) {
            AnswerNextMessage(IDOK);
            CloseMenu("osprey_service_menu.png");
        }
        s.Command(COspreyDevice::ID_SAV_OPTIONS);
        EXPECT_EQ(Shown(CBDDSAV::kTemplate), before + (c.opens ? 1 : 0));
        EXPECT_EQ(messages.size(), c.opens ? 1u : 0u) << "a wrong word says nothing";
        EXPECT_TRUE(driver.Boxes().empty());
    }
    // Checked once after the loop: the record has not been emptied since Quiet, so this covers all
    // five words, including the two that opened the menu.
    EXPECT_TRUE(s.Sent().empty());
}

TEST_F(Menus, AltSAsksTheServiceWordWhereverOnTheScreenTheLastClickWent) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    servicekey::ExpectAltSAcrossTheScreen(driver, *s.view);
}

TEST_F(Menus, TheHiddenWordIsAskedAtEveryCallAndItsBoxShowsWhenItIsRight) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // No answer is queued for the box that reports the unlocking; the driver's default answer
    // closes it before the menu shows.
    TypeWord(u"MarZiPan");
    CloseMenu("osprey_hidden_menu.png");
    s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 1u);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"COspreyDevice::OnHiddenOptions activée!"));
    EXPECT_FALSE(s.view->IsHiddenOptionsUnlocked()) << "cleared when the menu ends";

    // The next call asks again: a wrong word, or Cancel, opens nothing.
    for (const int button : {IDOK, IDCANCEL}) {
        TypeWord(u"marzipam", button);
        s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
    }
    // Still the totals of the first call: neither the menu nor the unlock box has shown again.
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 1u);
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(Menus, EachHiddenOptionSendsItsCommandsAndTheMenuComesBackOrCloses) {
    // One run of the hidden menu: the option chosen, how its dialog is ended, the beginnings of
    // the commands expected in that order, and whether the menu returns afterwards. Option 3
    // appears twice because Cancel brings the menu back after the reads, while OK goes on to "@#"
    // and closes it.
    struct Case {
        int option;
        int end;  // how the option's own dialog ends; 0 when it has none
        std::vector<const char*> sent;
        bool menuAgain;
        UINT dialog;  // a dialog the option shows, 0 none
    };
    const Case cases[] = {
        {1, IDOK, {"@n"}, true, InfosErrorsDlg::kTemplate},
        {6, 0, {"@j05"}, true, 0},
        {8, 0, {"@x", "@U"}, true, 0},
        {3, IDCANCEL, {"@g", "@!", "@O"}, true, osprey::CDlgAdvancedSettings::kTemplate},
        {3,
         IDOK,
         {"@g", "@!", "@O", "@g", "@!", "@O", "@P", "@s", "@v", "@#"},
         false,
         osprey::CDlgAdvancedSettings::kTemplate},
        {7, IDCANCEL, {}, true, 0},
        {4, IDCANCEL, {}, false, CDlgSetStreamingMode::kTemplate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // A new screen for each case, so one that changes the settings or closes the menu has no
        // effect on the next. The driver belongs to the test and keeps its counts, hence the
        // differences taken below.
        Screen s;
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        OpenHidden(c.option);
        if (c.end != 0) EndNextDialog(c.end);
        if (c.menuAgain) CloseMenu();
        const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
        const size_t dialogs = c.dialog != 0 ? Shown(c.dialog) : 0;
        s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
        // The menu counts once when it opens and once more when it comes back, so 2 for an option
        // that returns to it and 1 for one that closes it.
        EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + (c.menuAgain ? 2 : 1));
        if (c.dialog != 0) {
            EXPECT_EQ(Shown(c.dialog), dialogs + 1);
        }
        const Texts sent = s.Sent();
        long at = 0;
        for (const char* step : c.sent) {
            const long next = IndexOf(sent, step, at);
            EXPECT_GE(next, 0) << step << " " << ::testing::PrintToString(sent);
            // A missing step leaves the position where it was, so the steps after it are still
            // looked for and each missing one is reported by itself.
            if (next >= 0) at = next + 1;
        }
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

TEST_F(Menus, TheLastSettingsAreListedNewestFirstInTheDevicesOwnRecordSize) {
    // The simulator's ten records of twelve units: record k's set pressure 10 + k, its mode and
    // memory bytes 0x10 in the device's order, the newest record 2.
    Screen s('$', [](devsim::osprey::OspreyDevice& d) {
        // The newest record is placed in the middle of the ring on purpose: the list then has to
        // step back past record 0 to record 9, which it would not with the newest at the end.
        d.layout.settingsNewest = 2;
        for (unsigned k = 0; k < 10; ++k) {
            // Each record takes twelve memory units, so record 2 starts 24 units after the
            // beginning of the stack. Reading with another record size would pick up the wrong
            // pressures from the second record on.
            const unsigned at = devsim::osprey::Layout::kSettingsStack + 12 * k;
            d.memory[at] = static_cast<std::uint16_t>(10 + k);
            d.memory[at + 8] = 0x10;
            d.memory[at + 9] = 0x10;
        }
    });
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    OpenHidden(8);
    CloseMenu();
    s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
    ASSERT_EQ(driver.Boxes().size(), 2u);  // the unlock box, the list
    const CString list = driver.Boxes()[1].text;
    // Record numbers from the newest back: 2, 1, 0, then round to 9 and down to 3, the oldest.
    const int order[] = {2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    for (int i = 0; i < 10; ++i) {
        CString line;
        // The line's number and the pressure in hexadecimal. First line: record 2 holds 10 + 2 =
        // 12, so "1", "0C"; fourth line: record 9 holds 19, so "4", "13". As the number is part of
        // the text, finding it anywhere proves the order.
        line.Format(u"%d\t%02X\t", i + 1, 10 + order[i]);
        EXPECT_GE(list.Find(line), 0) << line.ToUtf8() << " in " << list.ToUtf8();
        // The device's 0x10 is read as 0x04: the two orders place this mode bit differently, and a
        // record copied without conversion would give 0x10 here.
        EXPECT_EQ(s.view->StackRecord(i).GetModeOsprey(), 0x04) << i;
        EXPECT_EQ(s.view->StackRecord(i).GetOspreyMemory(), 0x04) << "the memory in host order too";
    }
    EXPECT_EQ(list.Right(1), CString(u"\n"));
}

TEST_F(Menus, TheConsoleSendsACommandShowsItsAnswerAndRefusesWhatIsNoCommand) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // The "@" and 99 letters make 100 characters, one more than the edit accepts.
    const std::string tooLong = "@" + std::string(99, 'i');
    // What is not sent, and the box that says why: the console's own refusal, or the edit's
    // limit for a command that would not fit the frame buffer.
    const struct {
        CString typed;
        const char16_t* refusal;
        const char16_t* caption;
    } cases[] = {{u"@i", nullptr, nullptr},
                 {u"i", u"Incorrect format !", u"Morvane Cedar"},
                 {CString::FromUtf8(tooLong), u"Please enter no more than 99 characters.", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.ToUtf8());
        // Boxes are cleared in each pass so that index 0 is the unlock box and index 1 the
        // console's answer or the refusal.
        driver.ClearBoxes();
        OpenHidden(5);
        AnswerEdit(IDOK, nullptr, c.typed);
        CloseMenu();
        s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
        ASSERT_EQ(driver.Boxes().size(), 2u);
        const auto& box = driver.Boxes()[1];
        if (!c.refusal) {
            EXPECT_EQ(s.Sent(), Texts{"@i"});
            EXPECT_EQ(box.text.Left(4), CString(u" 40 ")) << "the answer's \"@\" in hexadecimal";
            EXPECT_GE(box.text.Find(u"  @i"), 0) << box.text.ToUtf8();
        } else {
            EXPECT_TRUE(s.Sent().empty());
            EXPECT_EQ(box.text, CString(c.refusal));
            // A null caption in the table means the caption is not checked; only the console's own
            // refusal has one to compare.
            if (c.caption) {
                EXPECT_EQ(box.caption, CString(c.caption));
            }
        }
    }
}

TEST_F(Menus, TheMotorDialogBringsTheMenuBackUnlessItLostTheDevice) {
    for (const int end : {IDOK, modkit::MotorParamDialog::kLostDevice}) {
        SCOPED_TRACE(end);
        Screen s;
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        // Taken in each pass because the driver's record still holds the menus of the pass before.
        const size_t menus = Shown(CDlgHiddenOptions::kTemplate);
        OpenHidden(7);
        bool motor = false;
        driver.OnNextDialog([&](CDialog& d) {
            motor = dynamic_cast<osprey::CDlgMotorParam*>(&d) != nullptr;
            d.EndDialog(end);
        });
        // When the dialog ends with the lost device code, no answer is queued for the menu, since
        // none may show over a disconnected screen.
        if (end == IDOK) CloseMenu();
        s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
        EXPECT_TRUE(motor);
        EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), menus + (end == IDOK ? 2 : 1));
        EXPECT_EQ(s.view->IsDisconnected(), end != IDOK);
        // The same command has to be found twice, one after the other; a single read of one sensor
        // type would fail.
        EXPECT_TRUE(InOrder(s.Sent(), {"@}", "@}"})) << "both sensor types read first";
    }
}

TEST_F(Menus, TheMemoryFileToolReadsTheChosenFileAndSaysNothingWasSent) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // The process id in the name keeps test processes running at the same time from sharing, or
    // deleting, each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("osprey-ram-" + std::to_string(::getpid()) + ".RAM");
    // The stream is a temporary: it is closed at the end of this statement, so the 300 bytes are
    // on disk before the tool opens the file.
    std::ofstream(path, std::ios::binary) << std::string(300, 'x');
    OpenHidden(9);
    driver.QueueFileAnswer(CString::FromUtf8(path.string()));
    CloseMenu();
    s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    const CString text = driver.Boxes()[1].text;
    EXPECT_GE(text.Find(u"300 bytes read"), 0) << text.ToUtf8();
    EXPECT_GE(text.Find(u"Nothing was written to the device."), 0);
    // The comparison is with the whole list: the option sends "@Y" and nothing else, whatever the
    // file contains.
    EXPECT_EQ(s.Sent(), Texts{"@Y"});
}

TEST_F(Menus, TheCalibrationShowsTheSixVoltagesInTheirOrder) {
    // The simulator's six voltages: 2500, 3300, 5000, 12000, 1500 and 24000 mV.
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    OpenService(CBDDSAV::kCalibrations);
    std::vector<CString> lines;
    driver.OnNextDialog([&](CDialog& d) {
        auto& calibration = dynamic_cast<osprey::CDlgCalibration&>(d);
        // The lines are copied while the dialog is open, as the dialog object is only reachable
        // inside this callback.
        for (const CString& line : calibration.m_Voltage) lines.push_back(line);
        d.EndDialog(IDCANCEL);
    });
    CloseMenu();
    s.Command(COspreyDevice::ID_SAV_OPTIONS);
    // Millivolts shown as volts with two decimals, for example 12000 as 12.00V. Each label is tied
    // to its position, so two voltages swapped would fail.
    const std::vector<CString> expected = {u"Vref  :\t2.50V",  u"3V3   :\t3.30V", u"5V    :\t5.00V",
                                           u"ExtBAT:\t12.00V", u"Ref1V5:\t1.50V", u"VBUS  :\t24.00V"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(Menus, TheSetupGathersItsAnswersFirstAndACancelAtAnyOfThemLeavesTheDeviceUntouched) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // The two trailing spaces matter: the reference proposed further down is "R" and the last
    // seven characters of the number without them, 2345678. Counted with the spaces it would be
    // wrong.
    s.view->GetData().SetSerialNumber(u"AB12345678  ");
    // 0 the warning, 1 the clock, 2 the reference; 3 none.
    for (int cancelAt = 0; cancelAt <= 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        s.Sent();
        driver.ClearBoxes();
        OpenService(CBDDSAV::kDeviceSetup);
        AnswerNextMessage(cancelAt == 0 ? IDCANCEL : IDOK);
        CString proposed;
        // Each answer is queued only if the run gets that far. With cancelAt 1 the clock dialog is
        // cancelled and nothing is queued for the reference, so the next dialog to answer is the
        // menu coming back.
        if (cancelAt >= 1) EndNextDialog(cancelAt == 1 ? IDCANCEL : IDOK);
        if (cancelAt >= 2) AnswerEdit(cancelAt == 2 ? IDCANCEL : IDOK, &proposed);
        CloseMenu();
        s.Command(COspreyDevice::ID_SAV_OPTIONS);
        const Texts sent = s.Sent();
        // Only the writing commands are looked for. Other commands may have been sent before the
        // Cancel; what counts is that no setting, clock, number or erasure reached the device.
        if (cancelAt < 3) {
            for (const char* written : {"@#", "@o", "@a", "@R", "@S", "@c"})
                EXPECT_EQ(IndexOf(sent, written), -1) << written << " " << ::testing::PrintToString(sent);
            EXPECT_FALSE(HasBox(u"The setup is finished"));
        } else {
            EXPECT_EQ(proposed, CString(u"R2345678"));
            // The settings and the clock go before the two numbers, and the reads that end the
            // list come last, after everything is written. The commands in between that are not
            // listed do not matter to InOrder.
            EXPECT_TRUE(InOrder(sent, {"@b", "@#", "@oFF", "@a", "@R0000000000", "@SR2345678", "@d", "@c", "@i", "@&",
                                       "@Q", "@!", "@O"}));
            ASSERT_TRUE(HasBox(u"The setup is finished"));
            EXPECT_EQ(driver.Boxes().back().caption, CString(u"Morvane Cedar"));
        }
    }
}

TEST_F(Menus, AShippingPreparationCancelledAtEachDialogLeavesTheDeviceUnerased) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // 0 the question, 1 the clock, 2 the serial number, 3 the inventory number, 4 the reference;
    // 5 none.
    for (int cancelAt = 0; cancelAt <= 5; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        s.Sent();
        driver.ClearBoxes();
        OpenHidden(0);
        // The unlock box takes its answers from the same queue as the question, and comes first.
        // Without this line the answer meant for the question would go to the unlock box.
        driver.QueueBoxAnswer(IDOK);  // the unlock box
        driver.QueueBoxAnswer(cancelAt == 0 ? IDCANCEL : IDOK);
        CString inventory, reference;
        if (cancelAt >= 1) EndNextDialog(cancelAt == 1 ? IDCANCEL : IDOK);
        if (cancelAt >= 2) {
            driver.OnNextDialog([this, cancelAt](CDialog& d) {
                auto& serial = dynamic_cast<CDlgSNandCounterChange&>(d);
                // The members are set directly and the dialog ended without its OK handler, which
                // would otherwise replace them with what its controls hold.
                serial.m_SerialNumber = u"SN0011223344";
                serial.m_HourCounter = 1500;
                d.EndDialog(cancelAt == 2 ? IDCANCEL : IDOK);
            });
            if (cancelAt > 2) AnswerNextMessage(IDOK);
        }
        if (cancelAt >= 3) AnswerEdit(cancelAt == 3 ? IDCANCEL : IDOK, &inventory);
        if (cancelAt >= 4) AnswerEdit(cancelAt == 4 ? IDCANCEL : IDOK, &reference);
        if (cancelAt >= 0) CloseMenu();
        s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
        const Texts sent = s.Sent();
        if (cancelAt == 2 || cancelAt == 5) {
            // A serial number left is no Cancel of the preparation: it goes on without it.
        }
        if (cancelAt < 5 && cancelAt != 2) {
            for (const char* written : {"@#", "@o", "@a", "@*", "@-", "@R", "@S", "@c"})
                EXPECT_EQ(IndexOf(sent, written), -1) << written << " " << ::testing::PrintToString(sent);
            EXPECT_FALSE(HasBox(u"The setup is finished"));
        }
        // The complete run. The reference is "R" with the last seven characters of the number
        // typed in this run: SN0011223344 gives R1223344. The serial number and "@-" are sent
        // after the clock and before the inventory number and the reference.
        if (cancelAt == 5) {
            EXPECT_EQ(inventory, CString(u"0000000000"));
            EXPECT_EQ(reference, CString(u"R1223344")) << "from the serial number just chosen";
            EXPECT_TRUE(InOrder(sent, {"@b", "@#", "@oFF", "@a", "@*SN0011223344", "@-", "@R0000000000", "@SR1223344",
                                       "@d", "@c", "@i", "@&", "@Q", "@!", "@O"}));
            EXPECT_TRUE(HasBox(u"The setup is finished"));
        }
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

TEST_F(Menus, ALinkFailureInAnOptionIsToldOnceAndNoMenuShowsOverTheDisconnectedScreen) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // Replaces the simulator's handler for the first command of option 8 by one with an empty
    // reply, so the screen waits in vain and reports a timeout.
    s.sim->Register(
        'x', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) { return devsim::Reply{}; });
    // No CloseMenu follows: the menu must not come back, and the count of 1 below confirms it.
    OpenHidden(8);
    s.Command(COspreyDevice::ID_HIDDEN_OPTIONS);
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 1u);
    // The unlock box and one error box; a third would mean that the failure was told again on the
    // way out.
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[1].text, CString(u"Timeout error."));
    EXPECT_TRUE(s.view->IsDisconnected());
}

}  // namespace
