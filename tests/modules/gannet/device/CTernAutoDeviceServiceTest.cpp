// The device screen's service menu against the simulated device: the access word in any case and
// nothing sent without it, the warning, the menu shown again after each option, the stack reads,
// the voltages with the calibration dialog, the device setup in its order; and Gannet's layout of
// the programmed-settings stack.

#include <QImage>

#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/screens/CDlgCalibration.h"
#include "modules/kit/service/AccessWord.h"
#include "plover/dialogs/CBDDSAV.h"
#include "plover/dialogs/CDlgSNandCounterChange.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/modules/kit/device/ServiceKeyContract.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::Texts;

constexpr int kPasswordBox = 6036;
// A worker mode with no cycle of its own: what the simulator receives is the handlers' alone.
constexpr int kQuietMode = 99;
// Indexed by the menu option, and the ids are not in ascending order: option 1 clicks 13373 and
// option 3 clicks 13370. An entry must stay at the place of its CBDDSAV option value.
constexpr int kRadios[] = {13369, 13373, 13372, 13370};

// Gives the index of the first text from `from` on that begins with the prefix, or -1. rfind with
// position 0 can match at the start of a text only, so a prefix found further in does not count.
// The index is signed to allow the -1, and `from` must not be negative.
long IndexOf(const Texts& sent, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

// The helpers queue an answer and return at once; the answers are used later, while the menu
// command runs its modal dialogs. A test must therefore queue them before s.Command and in the
// order the screen opens the dialogs: the word, the warning, the choice, the option's own dialogs,
// then the menu again.
class Service : public screentest::ScreenTest {
protected:
    void TypeWord(const CString& word, int button = IDOK) {
        driver.OnNextDialog([this, word, button](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, button);
        });
    }
    void Choose(int option) {
        driver.OnNextDialog([this, option](CDialog& d) {
            driver.ClickDlgItem(&d, kRadios[option]);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Reads the option the menu opens with before cancelling it, so a test can see which choice
    // was kept. The pointer is written during the command, so its target must still exist then.
    void CloseMenu(int* shownOption = nullptr) {
        driver.OnNextDialog([this, shownOption](CDialog& d) {
            if (shownOption) *shownOption = dynamic_cast<CBDDSAV&>(d).m_Option;
            shots::Save(driver.Grab(&d), "gannet_service_menu.png");
            driver.ClickDlgItem(&d, IDCANCEL);
        });
    }
    void End(int result) {
        driver.OnNextDialog([result](CDialog& d) { d.EndDialog(result); });
    }
};

TEST_F(Service, TheAccessWordInAnyCaseOpensTheWarningAndAWrongOneOrCancelSendsNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    // Called for its side effect: it drops what opening the screen sent, so that the last check
    // sees the commands' traffic alone.
    s.Sent();
    for (const char16_t* wrong : {u"quillets", u"", u"marzipan"}) {
        TypeWord(wrong);
        s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
    }
    TypeWord(u"quillet", IDCANCEL);
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(driver.DialogsShown().size(), 4u);

    TypeWord(u"QuilLET");
    AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"You are about to change device settings."), 0) << messages[0].ToUtf8();
    // The four refused attempts gave one dialog each; the accepted word adds its own dialog and
    // the warning, 4 + 2 = 6. The menu would make it seven.
    EXPECT_EQ(driver.DialogsShown().size(), 6u) << "the menu is not shown after Cancel";
    EXPECT_TRUE(s.Sent().empty());
}

TEST_F(Service, AltSAsksTheWordWhereverOnTheScreenTheLastClickWent) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    servicekey::ExpectAltSAcrossTheScreen(driver, *s.view);
}

// One command runs the whole exchange: the menu opens again after each option until it is
// cancelled, so three menu answers are queued for two options. The locals that the lambdas hold by
// reference are filled before s.Command returns.
TEST_F(Service, TheStacksAndTheVoltagesEachBetweenAPauseAndTheMenuComesBackOnTheLastChoice) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    s.Sent();
    TypeWord(u"QUILLET");
    AnswerNextMessage(IDOK);
    Choose(CBDDSAV::kStacks);
    bool stacksShown = false;
    driver.OnNextDialog([&](CDialog& d) {
        stacksShown = dynamic_cast<CTernInfosErrorsDlg*>(&d) != nullptr;
        d.EndDialog(IDOK);
    });
    Choose(CBDDSAV::kCalibrations);
    std::array<CString, 6> voltages;
    bool pausedInside = false;
    driver.OnNextDialog([&](CDialog& d) {
        auto& c = dynamic_cast<gannet::CDlgCalibration&>(d);
        voltages = c.m_Voltage;
        pausedInside = !s.view->Worker().IsRunning();
        d.EndDialog(IDOK);
    });
    int shown = -1;
    CloseMenu(&shown);
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);

    EXPECT_TRUE(stacksShown);
    EXPECT_EQ(shown, CBDDSAV::kCalibrations);
    EXPECT_TRUE(pausedInside);
    EXPECT_EQ(voltages[0], CString(u"Vref  :\t2.50V")) << voltages[0].ToUtf8();
    EXPECT_EQ(voltages[5], CString(u"VBUS  :\t24.00V")) << voltages[5].ToUtf8();
    const Texts sent = s.Sent();
    const long e = IndexOf(sent, "@e");
    const long n = IndexOf(sent, "@n");
    const long b = IndexOf(sent, "@B");
    EXPECT_TRUE(e >= 0 && n > e && b > n) << ::testing::PrintToString(sent);
}

TEST_F(Service, TheDeviceSetupErasesSetsTheClockTheBlankInventoryAndTheProposedReference) {
    Screen s([](devsim::gannet::GannetDevice&) {});
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    // Two blanks pad the number to 12 characters and must not reach the proposal: the last seven
    // characters of AB12345678 are kept after an R, giving R2345678.
    s.view->GetData().SetSerialNumber(u"AB12345678  ");
    s.Sent();
    TypeWord(u"quillet");
    AnswerNextMessage(IDOK);
    Choose(CBDDSAV::kDeviceSetup);
    AnswerNextMessage(IDOK);
    End(IDOK);  // the clock as the device has it
    CString proposed;
    driver.OnNextDialog([&](CDialog& d) {
        proposed = dynamic_cast<CDlgEdit&>(d).m_text;
        driver.ClickDlgItem(&d, IDOK);
    });
    CloseMenu();
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);

    EXPECT_EQ(proposed, CString(u"R2345678"));
    EXPECT_TRUE(HasBox(u"The setup is finished"));
    const Texts sent = s.Sent();
    // `at` moves just past each hit, so the steps have to come in this order, while other frames
    // may stand between them: after a hit at 5 the next search starts at 6. A missing step leaves
    // `at` where it was, and the steps after it are still checked.
    long at = 0;
    for (const char* step :
         {"@#", "@oFF", "@b", "@a", "@R0000000000", "@SR2345678", "@d", "@c", "@i", "@&", "@Q", "@!", "@O", "@r"}) {
        const long next = IndexOf(sent, step, at);
        EXPECT_GE(next, 0) << step << " " << ::testing::PrintToString(sent);
        if (next >= 0) at = next + 1;
    }
}

TEST_F(Service, TheDeviceSetupCancelledAtEachStepStopsThereWithoutTheSetupMessage) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    struct Case {
        int step;  // 0 the warning, 1 the clock, 2 the reference
        const char* notSent;
    };
    // Each case names a frame that must not follow the cancelled step: no "@o" after the warning,
    // no "@R" after the clock, no "@S" after the reference. The cases share one screen, so the
    // frames and boxes of the case before are dropped first.
    for (const Case& c : {Case{0, "@o"}, Case{1, "@R"}, Case{2, "@S"}}) {
        s.Sent();
        driver.ClearBoxes();
        TypeWord(u"quillet");
        AnswerNextMessage(IDOK);
        Choose(CBDDSAV::kDeviceSetup);
        AnswerNextMessage(c.step == 0 ? IDCANCEL : IDOK);
        // Only dialogs that will open may have an answer queued, as one too many would be taken by
        // the menu. Step 1 cancels the clock; step 2 accepts the clock and cancels the reference.
        if (c.step >= 1) End(c.step == 1 ? IDCANCEL : IDOK);
        if (c.step >= 2) End(IDCANCEL);
        CloseMenu();
        s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
        EXPECT_EQ(IndexOf(s.Sent(), c.notSent), -1) << c.step;
        EXPECT_FALSE(HasBox(u"The setup is finished")) << c.step;
    }
}

TEST_F(Service, TheSerialNumberEmptyWritesTwentyBlanksAndACounterOutOfRangeKeepsTheHourMeter) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    struct Case {
        const char16_t* serial;
        UINT counter;
        std::string serialSent;
        bool hourMeterSent;
    };
    // The two values are judged apart: 70000 is refused and no "@-" is sent, yet the serial number
    // of the same dialog is still written.
    for (const Case& c : {Case{u"", 70000, "@*" + std::string(20, ' '), false}, Case{u"SN42", 1234, "@*SN42", true}}) {
        s.Sent();
        TypeWord(u"quillet");
        AnswerNextMessage(IDOK);
        Choose(CBDDSAV::kSerialAndCounter);
        driver.OnNextDialog([c](CDialog& d) {
            auto& dialog = dynamic_cast<CDlgSNandCounterChange&>(d);
            dialog.m_SerialNumber = c.serial;
            dialog.m_HourCounter = c.counter;
            d.EndDialog(IDOK);
        });
        AnswerNextMessage(IDOK);
        CloseMenu();
        s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
        const Texts sent = s.Sent();
        const long serial = IndexOf(sent, "@*");
        ASSERT_GE(serial, 0) << ::testing::PrintToString(sent);
        // Only the start is compared, over the length of the expected text: 2 + 20 = 22 characters
        // for the blanks, 6 for @*SN42. What follows is left open.
        EXPECT_EQ(sent[static_cast<std::size_t>(serial)].substr(0, c.serialSent.size()), c.serialSent);
        EXPECT_EQ(IndexOf(sent, "@-") >= 0, c.hourMeterSent) << ::testing::PrintToString(sent);
    }
}

TEST_F(Service, TheSerialNumberCancelledAtItsDialogOrItsWarningWritesNothing) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    // First the dialog itself is cancelled, then it is accepted and the warning after it refused.
    // The message count shows how far it got: one is the menu's warning, two include the serial
    // number's own.
    for (const bool atWarning : {false, true}) {
        s.Sent();
        messages.clear();
        TypeWord(u"quillet");
        AnswerNextMessage(IDOK);
        Choose(CBDDSAV::kSerialAndCounter);
        End(atWarning ? IDOK : IDCANCEL);
        if (atWarning) AnswerNextMessage(IDCANCEL);
        int shown = -1;
        CloseMenu(&shown);
        s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
        const Texts sent = s.Sent();
        EXPECT_EQ(IndexOf(sent, "@*"), -1) << atWarning << ::testing::PrintToString(sent);
        EXPECT_EQ(IndexOf(sent, "@-"), -1) << atWarning;
        EXPECT_EQ(messages.size(), atWarning ? 2u : 1u);
        EXPECT_EQ(shown, CBDDSAV::kSerialAndCounter) << "the menu comes back on the last choice";
    }
}

TEST_F(Service, ALinkFailureInAnOptionIsToldOnceAndEndsTheMenuDisconnected) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    s.Sent();
    devsim::Fault broken;
    broken.kind = devsim::Fault::Kind::BadChecksum;
    TypeWord(u"quillet");
    AnswerNextMessage(IDOK);
    Choose(CBDDSAV::kCalibrations);
    driver.ClearBoxes();
    // The fault goes in once the screen is open and its worker paused, so that the command's own
    // frames meet it. No closing answer is queued, since the menu must not open again.
    s.sim->Inject(broken);
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);
    s.sim->ClearFaults();

    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    size_t menus = 0, calibrations = 0;
    for (UINT id : driver.DialogsShown()) {
        // A comparison adds 0 or 1. One menu means the first opening alone; no calibration dialog
        // means that the failed read stopped the option before its dialog.
        menus += id == CBDDSAV::kTemplate;
        calibrations += id == gannet::CDlgCalibration::kTemplate;
    }
    EXPECT_EQ(menus, 1u);
    EXPECT_EQ(calibrations, 0u);
    EXPECT_TRUE(s.view->IsDisconnected());
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 3000)) << "the main window is told (posted)";
}

TEST_F(Service, ACalibrationThatLostTheDeviceEndsTheMenuDisconnectedWithNothingMoreSaid) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"quillet");
    AnswerNextMessage(IDOK);
    Choose(CBDDSAV::kCalibrations);
    // The dialog has told its own failure when it ends so.
    End(gannet::CDlgCalibration::kLostDevice);
    driver.ClearBoxes();
    s.Command(CTernAutoDevice::ID_SAV_OPTIONS);

    size_t menus = 0;
    for (UINT id : driver.DialogsShown()) menus += id == CBDDSAV::kTemplate;
    EXPECT_EQ(menus, 1u) << "no menu over a lost device";
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(s.view->IsDisconnected());
    EXPECT_FALSE(s.view->Worker().Exists());
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 3000)) << "the main window is told (posted)";
}

// The order round the ring and a short buffer are the kit's contract, run over this layout too.
TEST(SettingsStack, TheModeByteRemappedAndTheLastValueRead) {
    // Ten entries of 24 bytes. Entry 2 alone has 0x90 at offset 17, so finding its value in record
    // 0 shows that decoding starts at the index given as the last argument. 0x90 is 0x80 + 0x10
    // and must become 0x84, which is 0x80 + 0x04; 0x43 must become 0, so its bits 0x40, 0x02 and
    // 0x01 may not pass.
    CByteArray buffer;
    buffer.SetSize(10 * 24);
    for (int e = 0; e < 10; ++e) {
        buffer[e * 24 + 17] = e == 2 ? 0x90 : 0x43;
        buffer[e * 24 + 21] = 0x55;
    }
    gannet::CTernAutoSettings records[10];
    CTernAutoDevice::DecodeSettingsStack(records, 10, buffer, 2);
    EXPECT_EQ(records[0].GetModeOsprey(), 0x84);
    EXPECT_EQ(records[1].GetModeOsprey(), 0);
    EXPECT_EQ(records[3].GetPresMaxCmdPause(), 0x55);
}

TEST(AccessWordTest, TheSettingHoldsASaltedHashAndTheBuiltInWordAnswersWithoutIt) {
    const auto profile = std::filesystem::temp_directory_path() / ("heron-access-" + std::to_string(::getpid()));
    SetProfileFile(CString::FromUtf8(profile.string()));
    const modkit::service::AccessWord word(u"Gannet", u"ServiceAccessWord", u"quillet");
    EXPECT_TRUE(word.Matches(u"QUILLET"));
    EXPECT_FALSE(word.Matches(u"quille"));
    const CString stored = modkit::service::AccessWord::StoredForm(u"Hazel", u"0123abcd");
    EXPECT_EQ(stored.Find(u"hazel"), -1);
    EXPECT_NE(stored, modkit::service::AccessWord::StoredForm(u"Hazel", u"0123abce"));
    CWinAppProfile().WriteProfileString(u"Gannet", u"ServiceAccessWord", stored);
    // The object made before the setting was written accepts the stored word, so Matches looks the
    // setting up when called. Once there, the setting replaces the built-in word instead of adding
    // to it.
    EXPECT_TRUE(word.Matches(u"hAZEL"));
    EXPECT_FALSE(word.Matches(u"quillet"));
    // The profile is set back before the file is removed, so that later tests in this process do
    // not go on using it.
    SetProfileFile(CString());
    std::filesystem::remove(profile);
}

}  // namespace
