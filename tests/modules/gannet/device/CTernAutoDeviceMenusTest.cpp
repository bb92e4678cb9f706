// The hidden options the other tests leave, each run through the menu against the simulated
// device: the stacks, the download (started once, left alone while it runs), sampling, the motor
// parameters ending normally or with the lost device, a preparation declined or cancelled at its
// identity edits, and a link failure that ends the menu.

#include "common/dialogs/CDlgEdit.h"
#include "modules/gannet/screens/CDlgMotorParam.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "plover/dialogs/CTernInfosErrorsDlg.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::Texts;

constexpr int kPasswordBox = 6036;
constexpr int kQuietMode = 99;  // no cycle of its own: the simulator hears the handlers alone

// Only position 0 of an entry is tested, so a prefix stands for a command whatever its arguments:
// "@a" finds "@a1" but not "x@a". The result is the first match at or after `from`, or -1.
long IndexOf(const Texts& sent, const std::string& prefix, long from = 0) {
    for (long i = from; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

class Menus : public screentest::ScreenTest {
protected:
    // The word, then `option` chosen; the unlock box is answered by the default answer.
    void Open(int option) {
        // Handlers are used up one for each dialog, in the order they were queued, so the one for
        // the unlock must go in before the one for the menu that Choose adds.
        driver.OnNextDialog([this](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(u"Marzipan");
            driver.ClickDlgItem(&d, IDOK);
        });
        Choose(option);
    }
    void Choose(int option) {
        driver.OnNextDialog([this, option](CDialog& d) {
            // The options have consecutive ids, so option 4 is IDC_FIRST_OPTION + 4. The click
            // only selects it; IDOK carries it out.
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + option);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    void CloseMenu() {
        driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    }
    // Counts over the whole test and not since the last command, so a menu that came back once
    // gives 2. That is how the tests tell whether an option returned to the menu or closed it.
    size_t Shown(UINT id) const {
        size_t n = 0;
        for (UINT shown : driver.DialogsShown()) n += shown == id;
        return n;
    }
    // Sent hands over the commands logged since its last call; the call here throws away what the
    // connection itself sent, so that later checks see only the handlers' commands. The mode is
    // changed with the worker paused.
    void Quiet(Screen& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(kQuietMode);
        s.Sent();
    }
};

// One command leads through five dialogs: the unlock, the menu, the stacks, the menu again and the
// streaming question. A menu that came back after sampling would be a third showing.
TEST_F(Menus, TheStacksComeBackToTheMenuAndSamplingClosesIt) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    Open(1);
    bool stacks = false;
    driver.OnNextDialog([&](CDialog& d) {
        stacks = dynamic_cast<CTernInfosErrorsDlg*>(&d) != nullptr;
        d.EndDialog(IDOK);
    });
    Choose(4);
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });  // streaming unchecked
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_TRUE(stacks);
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 2u) << "closed after sampling";
    EXPECT_EQ(s.view->Worker().GetMode(), CTernAutoDevice::MODE_SAMPLING);
    // Stopped again so that the list of commands does not grow while it is being checked.
    ASSERT_TRUE(s.view->PauseWorkerThread());
    const Texts sent = s.Sent();
    const long e = IndexOf(sent, "@e");
    // The search for "@n" begins where "@e" was found, so an earlier one does not count, and the
    // && keeps it from starting at -1 when there is no "@e".
    EXPECT_TRUE(e >= 0 && IndexOf(sent, "@n", e) > e) << ::testing::PrintToString(sent);
    EXPECT_EQ(IndexOf(sent, "@:"), -1);
}

// The first visit ends with IDOK and brings the menu back, the second ends with kLostDevice and
// does not, which makes two showings of each dialog.
TEST_F(Menus, TheMotorDialogBringsTheMenuBackUnlessItLostTheDevice) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    Open(7);
    bool pausedInside = false;
    driver.OnNextDialog([&](CDialog& d) {
        // Taken while the dialog is open, because the worker's state after the command would not
        // tell.
        pausedInside = !s.view->Worker().IsRunning();
        d.EndDialog(IDOK);
    });
    Choose(7);
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(gannet::CDlgMotorParam::kLostDevice); });
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_TRUE(pausedInside) << "the dialog talks to the device itself";
    EXPECT_EQ(Shown(gannet::CDlgMotorParam::kTemplate), 2u);
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 2u) << "closed after the lost device";
    EXPECT_TRUE(s.view->IsDisconnected());
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 3000));
}

TEST_F(Menus, ADeclinedPreparationSendsNothingAndALinkFailureEndsTheMenuOnce) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    Open(0);
    int box = 0;
    answer = [&](const platform::ui::TestDriver::Box& b) {
        ++box;
        // The unlock, then the preparation's question declined.
        return b.text.Find(u"préparation") >= 0 ? IDCANCEL : IDOK;
    };
    devsim::Fault broken;
    broken.kind = devsim::Fault::Kind::BadChecksum;
    driver.OnNextDialog([&](CDialog& d) {
        // The menu again after the declined preparation: the next answer is spoilt.
        EXPECT_TRUE(s.Sent().empty());
        // Injected only here, after the check that nothing was sent, so that the fault meets the
        // command of option 6 and no earlier exchange.
        s.sim->Inject(broken);
        driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + 6);
        driver.ClickDlgItem(&d, IDOK);
    });
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    s.sim->ClearFaults();
    EXPECT_EQ(box, 3) << "the unlock, the question and the failure";
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 2u);
    EXPECT_TRUE(s.view->IsDisconnected());
}

TEST_F(Menus, APreparationCancelledAtTheInventoryOrTheReferenceStopsThereAndStillReadsBack) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    struct Case {
        bool atReference;
        std::vector<std::string> sent, notSent;
    };
    // Cancelling at the inventory number leaves no "@R" at all. Confirming it sends "@R" with ten
    // zeros, and the cancel at the reference then holds back "@S" and "@c".
    const Case cases[] = {
        {false, {"@oFF", "@a"}, {"@R", "@S", "@c"}},
        {true, {"@oFF", "@a", "@R0000000000"}, {"@S", "@c"}},
    };
    for (const Case& c : cases) {
        driver.ClearBoxes();
        Open(0);
        driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });      // the clock
        driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });  // serial number: goes on
        driver.OnNextDialog([this, &c](CDialog& d) {                     // the inventory number
            driver.ClickDlgItem(&d, c.atReference ? IDOK : IDCANCEL);
        });
        // Queued only when the preparation gets this far. Otherwise the returning menu would take
        // this handler, and the one from CloseMenu would be left over for the unlock of the next
        // case.
        if (c.atReference) driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
        CloseMenu();
        s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
        const Texts sent = s.Sent();
        for (const std::string& step : c.sent)
            EXPECT_GE(IndexOf(sent, step), 0) << c.atReference << step << ::testing::PrintToString(sent);
        for (const std::string& step : c.notSent) EXPECT_EQ(IndexOf(sent, step), -1) << c.atReference << step;
        // The read-back after whatever was written.
        EXPECT_GE(IndexOf(sent, "@Q", IndexOf(sent, "@a")), 0) << c.atReference;
        bool finished = false;
        for (const auto& b : driver.Boxes()) finished |= b.text == CString(u"The setup is finished");
        EXPECT_FALSE(finished) << c.atReference;
    }
}

TEST_F(Menus, TheDownloadStartsOnceAndIsLeftAloneWhileItRuns) {
    Screen s({}, true);
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    Open(2);
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_TRUE(s.view->IsDownloadRunning());
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 1u) << "closed";
    // Choose without Open: the unlock is not asked for a second time on the same screen, so the
    // first dialog is already the menu.
    Choose(2);
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    EXPECT_TRUE(s.view->IsDownloadRunning()) << "not ended by a second choice";
    EXPECT_EQ(Shown(CDlgHiddenOptions::kTemplate), 2u);
    s.Command(CTernAutoDevice::ID_END_DOWNLOAD);
    EXPECT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }, 15000));
}

}  // namespace
