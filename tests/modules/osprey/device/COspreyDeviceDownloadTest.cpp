// The Osprey memory download on the simulated Birch (two blocks) and Cedar (two blocks and a
// remainder): the image handed to the frame and parsed to the device's nights, Cancel, a broken
// block, a lost link mid block, an error stack the device refuses, the erase that waits for the
// frame's store and one the device refuses, and the export of what was downloaded.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/modules/kit/device/MorvaneDownloadSupport.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"

namespace {

using devsim::osprey::Layout;
using ospreytest::COspreyDevice;
using ospreytest::OspreyDevice;
using ospreytest::Screen;
using ospreytest::Texts;
using screenkit::morvane::BlockReads;
using screenkit::morvane::HoldNextAnswer;
using screenkit::morvane::SetAfterDownload;

// Each test opens a screen on a simulated device, starts the download with a command and waits
// with Until, because the worker reads the blocks while the test goes on. Two records show the
// outcome: the frame's posted list, which holds what was handed over, and the simulator's count of
// 'o' frames, the erase command. The frame here stores nothing by itself, so a test that wants the
// erase sends UM_DEVICE_DATA_STORED in its place.
class OspreyDownload : public ospreytest::ScreenTest {
protected:
    // Waits for both the end of the preparation and the progress bar. A fault or a held answer set
    // up before that point would meet one of the preparation's answers instead of a block's.
    bool Prepared(Screen& s) {
        return Until(
            [&] { return s.view->Download().IsPrepared() && s.view->GetDlgItem(COspreyDevice::ID_PROGRESS_BAR); });
    }
};

// The requests are compared as a whole list, so a block read twice, left out or out of order fails
// as well as a wrong one.
TEST_F(OspreyDownload, BothModelsAreHandedToTheFrameWithTheirNights) {
    struct Case {
        // Picks the simulated device: '#' goes with the Birch's memory size, '$' with the Cedar's.
        std::uint8_t model;
        unsigned units;
        Texts blocks;
    } cases[] = {
        {'#', Layout::kBirchWords, {"01000004000", "01040004000"}},
        {'$', Layout::kCedarWords, {"01000004000", "01040004000", "01080002000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Screen s(c.model);
        ASSERT_NE(s.view, nullptr);
        // Forgets the frames of the connection, so that the checks below see those of the
        // download.
        s.sim->ClearReceived();
        s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->GetDlgItem(COspreyDevice::ID_PROGRESS_BAR), nullptr) << "the controls are gone";
        EXPECT_EQ(BlockReads(s), c.blocks);
        ASSERT_EQ(s.frame->posted.size(), 1u);
        osprey::COspreyData& d = *s.frame->posted[0];
        CByteArray raw;
        d.GetRawData(raw);
        // 47 bytes of head, then two bytes for each unit of memory: a copy of 2000 units would
        // make 47 + 4000 = 4047 bytes.
        EXPECT_EQ(raw.GetSize(), static_cast<INT_PTR>(47 + 2 * c.units));
        ASSERT_EQ(d.GetSessionCount(), 3);
        // The nights come oldest first; starts[i] and minutes[i] describe the same one.
        const CMyOleDateTime starts[] = {CMyOleDateTime(2024, 3, 14, 22, 45, 0), CMyOleDateTime(2024, 3, 15, 23, 5, 0),
                                         CMyOleDateTime(2024, 3, 16, 22, 30, 0)};
        const unsigned minutes[] = {30, 45, 20};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.GetOspreySession(i)->GetDateTime(), starts[i]) << i;
            EXPECT_EQ(d.GetOspreySession(i)->Get1mnBlocNumber(), minutes[i]) << i;
        }
        EXPECT_EQ(d.GetInventoryNumber(), CString(u"INV0000001"));
        // The total is a count apart from the nights in the image: 64 here, with three sessions
        // parsed.
        EXPECT_EQ(d.GetTotalSessionsCount(), 64u);
        EXPECT_FALSE(d.GetSettings(0) == nullptr) << "the settings stack's records with a patient pressure";
        EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
        EXPECT_EQ(s.sim->FramesReceived('o'), 0) << "nothing erased without the setting";
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

// Both rounds use one screen, hence the same view and connection. Sessions added to those of the
// first round would make six instead of three.
TEST_F(OspreyDownload, ASecondDownloadAddsNothingTwice) {
    Screen s('#');
    ASSERT_NE(s.view, nullptr);
    for (int round = 1; round <= 2; ++round) {
        s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
        // Waits for the exact number of posts, so the second round can't pass on the data left by
        // the first.
        ASSERT_TRUE(Until([&] { return s.frame->posted.size() == static_cast<std::size_t>(round); }, 30000));
    }
    EXPECT_EQ(s.frame->posted[1]->GetSessionCount(), 3);
    EXPECT_EQ(s.frame->posted[1]->GetSettingsCount(), s.frame->posted[0]->GetSettingsCount());
}

TEST_F(OspreyDownload, CancelPostsAndErasesNothing) {
    // Turns the erase after a download on. Without it no 'o' frame would be sent in any case, and
    // the count of 0 below would prove nothing.
    SetAfterDownload(u"1");
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Prepared(s));
    // Keeps the device's next answer back for a while, so that the cancel arrives with a read
    // still under way.
    HoldNextAnswer(s, 1500);
    s.Command(COspreyDevice::ID_END_DOWNLOAD);
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }, 20000));
    // Delivers the messages still waiting: a late post to the frame would show in the list checked
    // next.
    driver.Pump();
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_EQ(s.sim->FramesReceived('o'), 0);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    // The Cedar takes three block reads when left alone. How many were sent before the cancel
    // depends on timing, so the test asks only for fewer than three.
    EXPECT_LT(BlockReads(s).size(), 3u) << "no block after the one under way";
    // The worker may return to its polling mode a little after the download is reported as ended,
    // hence the wait.
    ASSERT_TRUE(Until([&] { return s.view->Worker().GetMode() == COspreyDevice::MODE_CONFIGURATION; }));
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(OspreyDownload, ALostLinkMidBlockPostsAndErasesNothing) {
    SetAfterDownload(u"1");
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Prepared(s));
    HoldNextAnswer(s, 3000);
    // The request has reached the device while its answer is held: unplugging now cuts the link
    // inside a block, not between two.
    ASSERT_TRUE(Until([&] { return !BlockReads(s).empty(); }));
    s.sim->Unplug();
    // Needs both signs, the idle screen and the message box, since either may come first.
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning() && !driver.Boxes().empty(); }, 30000));
    driver.Pump();
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_EQ(s.sim->FramesReceived('o'), 0);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
}

// A block answer that loses a byte: the worker parks and says so, the screen is idle again with
// nothing posted or erased, and the next download on the same connection is taken whole.
TEST_F(OspreyDownload, ABrokenBlockPostsAndErasesNothingAndTheNextDownloadIsWhole) {
    SetAfterDownload(u"1");
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Prepared(s));
    devsim::Fault lost;
    lost.kind = devsim::Fault::Kind::DropByte;
    lost.index = 5000;
    // Injected after the preparation, so that the byte is lost from a block's answer.
    s.sim->Inject(lost);
    ASSERT_TRUE(Until([&] { return s.view->Worker().IsParkedAfterFailure() && !driver.Boxes().empty(); }));
    EXPECT_FALSE(s.view->IsDownloadRunning());
    EXPECT_EQ(s.view->GetDlgItem(COspreyDevice::ID_END_DOWNLOAD), nullptr);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    driver.Pump();
    EXPECT_TRUE(s.frame->posted.empty());
    // A store message with nothing handed over must not start an erase, even with the setting on.
    s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
    EXPECT_EQ(s.sim->FramesReceived('o'), 0);

    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
    CByteArray raw;
    s.frame->posted[0]->GetRawData(raw);
    // The exact size shows that no bytes of the broken attempt were kept in front of the new copy
    // and that none are missing.
    EXPECT_EQ(raw.GetSize(), static_cast<INT_PTR>(47 + 2 * Layout::kCedarWords));
    EXPECT_EQ(s.frame->posted[0]->GetSessionCount(), 3);
}

TEST_F(OspreyDownload, TheSessionsAreErasedOnlyOnceTheFrameHasStoredThem) {
    SetAfterDownload(u"1");
    Screen s('#');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
    // Gives an erase wrongly tied to the post itself the chance to run before the count is read.
    driver.Pump();
    EXPECT_EQ(s.sim->FramesReceived('o'), 0) << "not before the store";
    // SendMessage returns once the view has handled the message, so the erase can be checked at
    // once, without Until.
    s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
    EXPECT_EQ(s.sim->FramesReceived('o'), 1);
    EXPECT_EQ(s.Device([](OspreyDevice& o) { return o.sessionCount; }), 0);
    // The first message used up the pending erase; a repeated one finds nothing left to do.
    s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
    EXPECT_EQ(s.sim->FramesReceived('o'), 1) << "once";
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
}

TEST_F(OspreyDownload, AFailedPreparationNeverShowsTheDownloadScreen) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    // With the worker running, one of its polling requests could take the injected error before
    // the preparation does.
    ASSERT_TRUE(s.view->PauseWorkerThread());
    devsim::Fault f;
    f.kind = devsim::Fault::Kind::ErrorAnswer;
    f.text = "03";
    s.sim->Inject(f);  // the preparation's first answer: the download resumes the worker
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning() && !driver.Boxes().empty(); }));
    EXPECT_EQ(s.view->GetDlgItem(COspreyDevice::ID_PROGRESS_BAR), nullptr);
    EXPECT_EQ(s.view->GetDlgItem(COspreyDevice::ID_END_DOWNLOAD), nullptr);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_TRUE(BlockReads(s).empty());
}

TEST_F(OspreyDownload, AFailedErrorStackReadIsToldAfterTheDownloadAndTheDeviceStaysConnected) {
    Screen s('#');
    ASSERT_NE(s.view, nullptr);
    // Keeps the simulator's own handler, so that the replacement can pass later requests on to it.
    const devsim::Handler stack = s.sim->HandlerFor('e');
    std::atomic<bool> refused{false};
    s.sim->Register('e', [&](devsim::DeviceSimulator& sim, devsim::DeviceState& state, const devsim::Command& c) {
        // exchange returns the old value: false on the first 'e' request, which is refused and
        // sets the flag, then true, so that later ones get the normal answer.
        if (refused.exchange(true)) return stack(sim, state, c);
        return devsim::Reply::Error("03");
    });
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty() && !driver.Boxes().empty(); }, 30000));
    // Shows that the stack was asked for at all; otherwise the box could have come from something
    // else.
    EXPECT_TRUE(refused);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, LoadText(s.view->GetProtocol().GetMsgStrID()));
    ASSERT_EQ(s.frame->posted.size(), 1u) << "the download is kept without its stacks";
    EXPECT_EQ(s.frame->posted[0]->GetSessionCount(), 3);
    EXPECT_EQ(BlockReads(s).size(), 2u);
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION) << "still connected, polling";
}

TEST_F(OspreyDownload, AnEraseTheDeviceRefusesIsToldAndTheScreenPollsAgain) {
    SetAfterDownload(u"1");
    Screen s('#');
    ASSERT_NE(s.view, nullptr);
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
    driver.Pump();
    // No box so far, so the single one counted below belongs to the erase.
    ASSERT_TRUE(driver.Boxes().empty());
    ASSERT_TRUE(s.view->PauseWorkerThread());
    devsim::Fault f;
    f.kind = devsim::Fault::Kind::ErrorAnswer;
    f.text = "03";
    s.sim->Inject(f);  // the erase's answer: the erase resumes the worker itself
    s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
    // The erase was sent once and not tried again after the refusal.
    EXPECT_EQ(s.sim->FramesReceived('o'), 1);
    ASSERT_EQ(driver.Boxes().size(), 1u) << "the device kept its sessions: the user hears it";
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(s.frame->posted.size(), 1u) << "the data stays handed over";
    EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
}

TEST_F(OspreyDownload, TheExportAfterADownloadListsTheDownloadedSessions) {
    namespace fs = std::filesystem;
    // The process number keeps test runs side by side from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("heron-osprey-export-" + std::to_string(::getpid()) + ".txt");
    // The export's lines: the UTF-16 line ends of the file written.
    auto exportedLines = [&](Screen& s) {
        // The answer has to be queued first: the command asks for the file name while it runs.
        driver.QueueFileAnswer(CString::FromUtf8(file.string()));
        s.Command(COspreyDevice::ID_EXPORT_SESSIONS);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int lines = 0;
        // A line end in UTF-16LE is the four bytes 0D 00 0A 00. The length is given because a
        // string built from the literal alone would stop at its first zero byte and hold just the
        // 0D.
        for (std::size_t at = bytes.find(std::string("\r\0\n\0", 4)); at != std::string::npos;
             at = bytes.find(std::string("\r\0\n\0", 4), at + 4))
            ++lines;
        return lines;
    };
    Screen s('#');
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(exportedLines(s), 2) << "the titles and the end: nothing read yet";
    s.Command(COspreyDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Until([&] { return !s.frame->posted.empty(); }, 30000));
    // Five lines, not seven: the second export replaces the file of the first instead of adding to
    // it.
    EXPECT_EQ(exportedLines(s), 2 + 3) << "a line for each of the device's three sessions";
    fs::remove(file);
}

}  // namespace
