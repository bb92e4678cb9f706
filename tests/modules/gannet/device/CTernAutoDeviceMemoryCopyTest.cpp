// The hidden options' memory copy against the simulated device: the chosen file read, the
// device's memory described, a message that says only that, nothing written to the device, the
// menu back afterwards; a file that cannot be read told by its own box, a link failure told once.

#include <fstream>

#include "plover/dialogs/CDlgHiddenOptions.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"

namespace {

using gannet::CTernAutoDevice;
using screentest::Screen;
namespace fs = std::filesystem;

constexpr int kPasswordBox = 6036;
constexpr int kMemoryCopy = 9;
constexpr int kQuietMode = 99;  // no cycle of its own: the simulator hears the handlers alone

// Owns a temporary file of 3000 bytes for the length of one test; that size is what the message
// about a successful read has to report.
class MemoryCopy : public screentest::ScreenTest {
protected:
    // The path is declared further down but is initialised before this body runs. The stream is a
    // temporary, so the file is written out and closed by the end of the statement.
    MemoryCopy() { std::ofstream(file, std::ios::binary) << std::string(3000, 'x'); }
    ~MemoryCopy() override { fs::remove(file); }

    // The word, then option 9 chosen; `again` is set when the menu comes back after it.
    void RunMemoryCopy(Screen& s, bool& again) {
        // Three dialogs are answered in turn: the word, the menu, and the menu once more. All must
        // be queued before the command, which returns only after the last is closed.
        driver.OnNextDialog([this](CDialog& d) {
            d.GetDlgItem(kPasswordBox)->SetWindowText(u"marzipan");
            driver.ClickDlgItem(&d, IDOK);
        });
        driver.OnNextDialog([this](CDialog& d) {
            driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + kMemoryCopy);
            driver.ClickDlgItem(&d, IDOK);
        });
        driver.OnNextDialog([this, &again](CDialog& d) {
            // True only if the returning menu has option 9 already selected; if no menu returns,
            // the caller's value stays as it was.
            again = dynamic_cast<CDlgHiddenOptions&>(d).m_Option == kMemoryCopy;
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    }

    // The process number keeps test processes running at the same time from sharing, or deleting,
    // each other's file.
    fs::path file = fs::temp_directory_path() / ("heron-memory-copy-" + std::to_string(::getpid()) + ".RAM");
};

TEST_F(MemoryCopy, TheChosenFileIsReadAndTheDeviceOnlyDescribesItsMemory) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    s.Sent();

    // The boxes are fragments to be found in the messages, in order. An unreadable file gets its
    // own box first and is then reported with 0 bytes, and the device is still asked with "@Y". No
    // answer stands for a cancelled file dialog, after which nothing is sent or shown.
    const struct {
        const char* what;
        std::optional<CString> answer;
        std::vector<std::string> sent;
        std::vector<const char16_t*> boxes;  // after the unlock box
    } cases[] = {
        {"a file of 3000 bytes",
         CString::FromUtf8(file.string()),
         {"@Y"},
         {u".RAM: 3000 bytes read.\nThe device's memory: 16384 words.\nNothing was written to the device."}},
        {"a file that is not there",
         CString::FromUtf8((file.string() + ".gone")),
         {"@Y"},
         {u".gone", u".gone: 0 bytes read.\nThe device's memory: 16384 words."}},
        {"the file dialog cancelled", std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ClearBoxes();
        driver.QueueFileAnswer(c.answer);
        // Reset for each case, so that a menu seen in an earlier case cannot pass for this one.
        bool again = false;
        RunMemoryCopy(s, again);
        EXPECT_TRUE(again) << "the menu comes back, on the same option";
        EXPECT_EQ(s.Sent(), c.sent);
        std::vector<CString> boxes;
        for (const auto& b : driver.Boxes())
            if (b.text.Find(u"activée") < 0) boxes.push_back(b.text);
        // Stops the test on a different count, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_GE(boxes[i].Find(c.boxes[i]), 0) << boxes[i].ToUtf8();
    }
    ASSERT_FALSE(driver.FileQuestions().empty());
    // The first question belongs to the first case; it shows the name, extension and filter
    // offered before any file has been chosen.
    const auto& question = driver.FileQuestions().front();
    EXPECT_TRUE(question.open);
    EXPECT_EQ(question.defaultExt, u"RAM");
    EXPECT_EQ(question.fileName, u"RAWdata.RAM");
    EXPECT_EQ(question.filter, u"RAM files (*.RAM)|*.RAM||");
    // The link failure test waits for this counter to rise after a disconnect; still zero here, it
    // shows that a missing file or a cancelled dialog does not disconnect the screen.
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TEST_F(MemoryCopy, ALinkFailureIsToldOnceAndTheScreenDisconnects) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    // Replaces the simulator's answer to "Y" with error 02, so that the failure comes from the
    // device's reply. The file itself is readable, which rules out the box for a bad file.
    s.sim->Register('Y', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
        return devsim::Reply::Error("02");
    });
    driver.QueueFileAnswer(CString::FromUtf8(file.string()));
    driver.OnNextDialog([this](CDialog& d) {
        d.GetDlgItem(kPasswordBox)->SetWindowText(u"marzipan");
        driver.ClickDlgItem(&d, IDOK);
    });
    // No third answer is queued, unlike in RunMemoryCopy, because the menu is not expected back
    // after a failure.
    driver.OnNextDialog([this](CDialog& d) {
        driver.ClickDlgItem(&d, CDlgHiddenOptions::IDC_FIRST_OPTION + kMemoryCopy);
        driver.ClickDlgItem(&d, IDOK);
    });
    s.Command(CTernAutoDevice::ID_HIDDEN_OPTIONS);
    std::vector<CString> boxes;
    for (const auto& b : driver.Boxes())
        if (b.text.Find(u"activée") < 0) boxes.push_back(b.text);
    // Exactly one message: neither a second report of the same failure nor the usual summary of
    // bytes and words.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"A value in the command is not correct");
    EXPECT_EQ(driver.DialogsShown().back(), CDlgHiddenOptions::kTemplate) << "no menu over a disconnected screen";
    EXPECT_TRUE(s.view->IsDisconnected());
    // Waited for with a limit, since the frame may be told of the disconnect only after the
    // command has returned.
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000));
}

}  // namespace
