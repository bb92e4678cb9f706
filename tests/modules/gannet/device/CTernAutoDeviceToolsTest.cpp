// The raw console of the device screen against the simulated device: a calibration command given
// its three seconds before the answer is shown, and the boxes captioned with the connected
// model's name.

#include <chrono>

#include "common/dialogs/CDlgEdit.h"
#include "plover/dialogs/CDlgHiddenOptions.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::Texts;

// Drives the hidden options of the device screen by queueing answers for the dialogs it will open,
// then issuing the command and checking what was sent and which boxes appeared. The queued
// handlers are used up in order, so a test queues the word, the console choice, the typed text and
// the closing cancel before it calls Command. The worker thread is paused and put in a quiet mode
// first, which leaves the console's own traffic alone in the log.
constexpr int kPasswordBox = 6036;
constexpr int kQuietMode = 99;  // no cycle of its own: the simulator hears the handlers alone
constexpr int kConsole = 5;

class Tools : public screentest::ScreenTest {
protected:
    void TypeWord(const CString& word) {
        driver.OnNextDialog([this, word](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(word);
            driver.ClickDlgItem(&d, IDOK);
        });
    }
    // Queues two dialogs: the options list, where the console entry is picked, then the edit box,
    // whose text member is set directly before it ends with IDOK. The cast to a reference throws
    // if another kind of dialog comes up in that place.
    void Console(const char16_t* typed) {
        driver.OnNextDialog([this](CDialog& d) {
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + kConsole);
            driver.ClickDlgItem(&d, IDOK);
        });
        driver.OnNextDialog([typed](CDialog& d) {
            dynamic_cast<CDlgEdit&>(d).m_text = typed;
            d.EndDialog(IDOK);
        });
    }
    void CloseMenu() {
        driver.OnNextDialog([this](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); });
    }
};

TEST_F(Tools, ACalibrationCommandWaitsThreeSecondsBeforeItsAnswer) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    TypeWord(u"marzipan");
    Console(u"@A");
    CloseMenu();
    // Reading the log empties it, so sent[0] below is the console's command and not something left
    // from opening the screen.
    s.Sent();
    std::chrono::steady_clock::time_point answered;
    answer = [&](const platform::ui::TestDriver::Box&) {
        answered = std::chrono::steady_clock::now();
        return IDOK;
    };
    const auto start = std::chrono::steady_clock::now();
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    const Texts sent = s.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].substr(0, 2), "@A");
    ASSERT_FALSE(driver.Boxes().empty());
    // The answer is shown as hexadecimal bytes, a space before the first: its opening '@' is 0x40.
    EXPECT_EQ(driver.Boxes().back().text.Left(3), CString(u" 40")) << driver.Boxes().back().text.ToUtf8();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(answered - start).count(), 3000);
}

TEST_F(Tools, TheBoxesBearTheConnectedModelsName) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    s.Sent();
    struct Case {
        DeviceType model;
        const char16_t* caption;
    };
    for (const Case c : {Case{SOMNIVALE_BIRCH, u"Somnivale Birch"}, Case{SOMNIVALE_CEDAR, u"Somnivale Cedar"}}) {
        s.view->GetData().SetDeviceType(c.model);
        driver.ClearBoxes();
        TypeWord(u"MARZIPAN");
        Console(u"?x");
        CloseMenu();
        s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
        s.view->SetupFinishedMessage();
        ASSERT_GE(driver.Boxes().size(), 2u);
        // SetupFinishedMessage raises the last box, so the console's refusal is the one before it.
        const auto& refused = driver.Boxes()[driver.Boxes().size() - 2];
        EXPECT_EQ(refused.text, CString(u"Incorrect format !"));
        EXPECT_EQ(refused.caption, CString(c.caption));
        EXPECT_EQ(driver.Boxes().back().caption, CString(c.caption));
    }
    EXPECT_TRUE(s.Sent().empty());
}

}  // namespace
