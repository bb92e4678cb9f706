// The device screen's hidden technical options against the simulated device: locked until the
// word in any case, then open for the screen's life; the menu shown again or closed as each option
// says; the preparation before shipping in its order with the closing read-back; the advanced
// parameters written with the device's own on-line and ramp flags.

#include <QImage>

#include "common/dialogs/CDlgEdit.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::Texts;

constexpr int kPasswordBox = 6036;
constexpr int kQuietMode = 99;  // no cycle of its own: the simulator hears the handlers alone

// Matches only at the start of a sent text, so "@b" finds a command with or without arguments
// after it. A start at or past the end gives -1, which lets a caller search from the position
// after its last hit even when that hit was the final command.
long IndexOf(const Texts& sent, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

// Each helper only queues an answer for a dialog yet to open, and one answer is used per dialog.
// They must therefore be called before the command that opens the dialogs, in the order those
// appear: the word first, then the menu, then whatever the chosen option shows.
class Hidden : public screentest::ScreenTest {
protected:
    // The word is typed even when the button is IDCANCEL, so a test can show that a right word
    // does not count if the box is cancelled.
    void TypeWord(const CString& word, int button = IDOK) {
        driver.OnNextDialog([this, word, button](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, button);
        });
    }
    // When given, shown receives the option already selected as the menu opens, since it is read
    // before the click. The pointer is kept until the dialog runs, so its target must outlive the
    // command.
    void Choose(int option, int* shown = nullptr) {
        driver.OnNextDialog([this, option, shown](CDialog& d) {
            if (shown) *shown = dynamic_cast<CDlgHiddenOptions&>(d).m_Option;
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + option);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    void CloseMenu(int* shown = nullptr) {
        driver.OnNextDialog([this, shown](CDialog& d) {
            if (shown) *shown = dynamic_cast<CDlgHiddenOptions&>(d).m_Option;
            driver.ClickDlgItem(&d, IDCANCEL);
        });
    }
    // Ends the dialog with the result directly, without a button click, for dialogs whose fields
    // the test does not need to touch.
    void End(int result) {
        driver.OnNextDialog([result](CDialog& d) { d.EndDialog(result); });
    }
    // Counts over the whole life of the test and is not reset by ClearBoxes, so a test with
    // several rounds must compare with the count taken before each one.
    size_t MenusShown() const {
        size_t n = 0;
        for (UINT id : driver.DialogsShown()) n += id == CDlgHiddenOptions::kTemplate;
        return n;
    }
};

TEST_F(Hidden, LockedUntilTheWordInAnyCaseThenOpenForTheScreensLifeAndOption6ComesBackChosen) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    // Reading the sent commands also empties the list. What the screen sent while opening is
    // dropped here, and the closing check for exactly one command depends on it.
    s.Sent();
    // The second word is the right one short of its last letter, so a mere beginning must not
    // unlock; neither must an empty box.
    for (const char16_t* wrong : {u"quillet", u"marzipa", u""}) {
        TypeWord(wrong);
        s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    }
    TypeWord(u"marzipan", IDCANCEL);
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    // Four attempts have been made by now, the last with the right word but cancelled. None may
    // open the menu or show a message.
    EXPECT_EQ(MenusShown(), 0u);
    EXPECT_TRUE(driver.Boxes().empty());

    TypeWord(u"MarZIPan");
    int first = -1;
    // CloseMenu is not used here because the picture has to be taken while the menu is still open.
    driver.OnNextDialog([&](CDialog& d) {
        first = dynamic_cast<CDlgHiddenOptions&>(d).m_Option;
        shots::Save(driver.Grab(&d), "gannet_hidden_options_menu.png");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_TRUE(HasBox(u"CTernAutoDevice::OnHiddenOptions activée!"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(MenusShown(), 1u);

    // Unlocked: Cancel at the word still opens the menu; option 6 sends the delay 0 and the menu
    // comes back on it.
    TypeWord(u"", IDCANCEL);
    Choose(6);
    int again = -1;
    CloseMenu(&again);
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_EQ(again, 6);
    const Texts sent = s.Sent();
    // Position 0 together with a size of 1 means that option 6 sends this command and nothing
    // else, and that reopening the menu sends nothing.
    EXPECT_EQ(IndexOf(sent, "@j"), 0) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent.size(), 1u) << ::testing::PrintToString(sent);
}

TEST_F(Hidden, OnAnUnlockedScreenTheRightWordIsAnsweredAgainAndAnyOtherOpensTheMenuSilently) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"marzipan");
    CloseMenu();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    ASSERT_TRUE(HasBox(u"CTernAutoDevice::OnHiddenOptions activée!"));

    // A right word accepted with OK gets the activation message again, in either case of letters.
    // A wrong or empty word, or the right one cancelled, gets none, yet every row must open the
    // menu.
    const struct {
        const char16_t* word;
        int button;
        bool answered;
    } cases[] = {
        {u"MARZIPAN", IDOK, true}, {u"marzipan", IDOK, true},      {u"quillet", IDOK, false},
        {u"", IDOK, false},        {u"marzipan", IDCANCEL, false},
    };
    for (const auto& c : cases) {
        // Cleared in each round so that the count below covers this word alone; otherwise the
        // activation box from the first unlock would satisfy the silent rows' search.
        driver.ClearBoxes();
        const size_t menus = MenusShown();
        TypeWord(c.word, c.button);
        CloseMenu();
        s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
        EXPECT_EQ(HasBox(u"CTernAutoDevice::OnHiddenOptions activée!"), c.answered)
            << CString(c.word).ToUtf8() << " " << c.button;
        EXPECT_EQ(driver.Boxes().size(), c.answered ? 1u : 0u) << CString(c.word).ToUtf8();
        EXPECT_EQ(MenusShown(), menus + 1) << CString(c.word).ToUtf8() << " " << c.button;
    }
}

TEST_F(Hidden, ThePreparationBeforeShippingInItsOrderThenTheMessageAndTheReadBack) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    // The reference proposed later comes from this number: "AB12345678" with two trailing spaces
    // gives "R2345678", an R followed by the last seven digits, without the spaces. It must be set
    // before the command runs.
    s.view->GetData().SetSerialNumber(u"AB12345678  ");
    s.Sent();
    TypeWord(u"marzipan");
    Choose(0);
    driver.QueueBoxAnswer(IDOK);  // the unlock
    driver.QueueBoxAnswer(IDOK);  // the confirmation
    End(IDOK);                    // the clock as the device has it
    End(IDCANCEL);                // the serial number and counter: the preparation goes on
    CString inventory, reference;
    // The text is read before OK is clicked, so it is the value the dialog proposes, and accepting
    // it unchanged is what puts it into the "@R" command checked below.
    driver.OnNextDialog([&](CDialog& d) {
        inventory = dynamic_cast<CDlgEdit&>(d).m_text;
        driver.ClickDlgItem(&d, IDOK);
    });
    driver.OnNextDialog([&](CDialog& d) {
        reference = dynamic_cast<CDlgEdit&>(d).m_text;
        driver.ClickDlgItem(&d, IDOK);
    });
    int shown = -1;
    CloseMenu(&shown);
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);

    EXPECT_EQ(inventory, CString(u"0000000000"));
    EXPECT_EQ(reference, CString(u"R2345678"));
    EXPECT_EQ(shown, 0) << "the menu comes back";
    EXPECT_TRUE(HasBox(u"Confirmez-vous la préparation avant expédition ?"));
    EXPECT_TRUE(HasBox(u"The setup is finished"));
    const Texts sent = s.Sent();
    long at = 0;
    // The steps must appear in this order, but other commands may stand between them. The two
    // edited values appear inside their commands: ten zeros after "@R" and "R2345678" after "@S".
    for (const char* step : {"@#", "@oFF", "@b", "@a", "@+", "@R0000000000", "@SR2345678", "@d", "@c", "@i", "@%", "@&",
                             "@Q", "@O", "@r"}) {
        const long next = IndexOf(sent, step, at);
        EXPECT_GE(next, 0) << step << " " << ::testing::PrintToString(sent);
        // The search resumes after each hit: with "@#" at 0, "@oFF" is looked for from 1. A
        // missing step leaves the start where it was, so one failure does not make the following
        // steps fail too.
        if (next >= 0) at = next + 1;
    }
}

TEST_F(Hidden, APreparationCancelledAtTheClockErasedButSaysNoSetupAndStillReadsBack) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    s.Sent();
    TypeWord(u"marzipan");
    Choose(0);
    driver.QueueBoxAnswer(IDOK);
    driver.QueueBoxAnswer(IDOK);
    // Cancelling the clock stops the preparation, unlike cancelling the serial number dialog, so
    // no later dialog needs a queued answer except the menu that comes back.
    End(IDCANCEL);
    CloseMenu();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_FALSE(HasBox(u"The setup is finished"));
    const Texts sent = s.Sent();
    EXPECT_GE(IndexOf(sent, "@oFF"), 0);
    // In the full preparation both of these come after "@oFF"; their absence shows that the cancel
    // held back the remaining steps and not just the final message.
    EXPECT_EQ(IndexOf(sent, "@a"), -1);
    EXPECT_EQ(IndexOf(sent, "@R"), -1);
    EXPECT_GE(IndexOf(sent, "@Q", IndexOf(sent, "@b")), 0) << ::testing::PrintToString(sent);
}

TEST_F(Hidden, AdvancedParametersCancelComesBackOkWritesOnceAndCloses) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"marzipan");
    driver.QueueBoxAnswer(IDOK);
    Choose(3);
    End(IDCANCEL);
    Choose(3);
    End(IDOK);
    s.Sent();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    // One menu for each Choose. Cancel in the parameters brought the second; a third would mean
    // that OK had reopened it.
    EXPECT_EQ(MenusShown(), 2u) << "closed after OK";
    const Texts sent = s.Sent();
    const long write = IndexOf(sent, "@#");
    EXPECT_GE(write, 0) << ::testing::PrintToString(sent);
    // Searching from just after the first write also catches a write made by the cancelled round.
    EXPECT_EQ(IndexOf(sent, "@#", write + 1), -1) << "written once";
}

TEST_F(Hidden, TheConsoleRefusesWhatIsNoCommandAndShowsTheAnswerInHexAndCharacters) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"marzipan");
    driver.QueueBoxAnswer(IDOK);
    // One hundred characters in all. It starts with "@" like a proper command, so it can only be
    // refused for its length, while "?x" is refused for its first character.
    const std::string tooLong = "@" + std::string(99, 'i');
    for (const std::string& typed : {std::string("?x"), tooLong, std::string("@i")}) {
        // The menu returns after a refusal as well as after an answer, so each text needs its own
        // choice of option 5, and one CloseMenu ends the series.
        Choose(5);
        driver.OnNextDialog([typed](CDialog& d) {
            dynamic_cast<CDlgEdit&>(d).m_text = CString::FromUtf8(typed);
            d.EndDialog(IDOK);
        });
    }
    CloseMenu();
    s.Sent();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    const Texts sent = s.Sent();
    EXPECT_EQ(sent, Texts{"@i"});
    int refused = 0;
    for (const auto& b : driver.Boxes()) refused += b.text == CString(u"Incorrect format !");
    EXPECT_EQ(refused, 2);
    const auto& last = driver.Boxes().back();
    // The valid command was typed last, so the last box is its answer. It begins with the command
    // itself in hex, "@" being 40 and "i" 69, and the same characters follow further on.
    EXPECT_EQ(last.text.Left(7), CString(u" 40 69 ")) << last.text.ToUtf8();
    EXPECT_GE(last.text.Find(u"  @i"), 0) << last.text.ToUtf8();
}

TEST_F(Hidden, TheLastSettingsBufferShowsTenLinesNewestFirst) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"marzipan");
    driver.QueueBoxAnswer(IDOK);
    Choose(8);
    CloseMenu();
    s.Sent();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    const Texts sent = s.Sent();
    EXPECT_EQ(IndexOf(sent, "@x"), 0) << ::testing::PrintToString(sent);
    // Exact positions 0 and 1 fix both the order of the two commands and that nothing is sent
    // before or between them.
    EXPECT_EQ(IndexOf(sent, "@U"), 1) << ::testing::PrintToString(sent);
    ASSERT_FALSE(driver.Boxes().empty());
    const CString box = driver.Boxes().back().text;
    EXPECT_EQ(box.Left(2), CString(u"1\t")) << box.ToUtf8();
    // The tenth line is found by its number after a line break, the first by the number that opens
    // the text.
    EXPECT_GE(box.Find(u"\n10\t"), 0) << box.ToUtf8();
}

TEST_F(Hidden, RealTimeResetsTheCounterAndSamplingStartsTheStreamOnlyWhenAsked) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    s.Sent();
    s.Command(CTernAutoDevice::ID_REAL_TIME_ACQ);
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_REAL_TIME);
    EXPECT_TRUE(s.view->Pages().RealTimePage()->IsWindowVisible());
    // Paused again before the sent commands are read, since the mode is now a working one and no
    // longer the quiet one.
    ASSERT_TRUE(s.view->PauseWorkerThread());
    EXPECT_GE(IndexOf(s.Sent(), "@q"), 0);
    for (const int box : {0, 1}) {
        // Back to the quiet mode in each round, so that the sampling mode seen in the second is
        // set by its own command and not left from the first.
        s.view->Worker().SetMode(kQuietMode);
        s.Sent();
        driver.OnNextDialog([box](CDialog& d) {
            dynamic_cast<CDlgSetStreamingMode&>(d).m_Streaming = box;
            d.EndDialog(IDOK);
        });
        s.Command(CTernAutoDevice::ID_SAMPLING);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_SAMPLING) << box;
        ASSERT_TRUE(s.view->PauseWorkerThread());
        // Checked in both directions: box 0 must not send the start of the stream, box 1 must.
        EXPECT_EQ(IndexOf(s.Sent(), "@:") >= 0, box == 1) << box;
        EXPECT_EQ(s.view->Pages().IsSamplingStreaming(), box == 1);
    }
}

}  // namespace
