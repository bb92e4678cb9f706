// The bilevel screen's feeds of the session display against the simulated device: the stored
// sessions walked with "<" and ">" (one of them across the ring's end, with the bilevel devices'
// 4-word records and the count at header byte 50), none recorded, the session in progress
// behind its question while the compliance recording has not started, and the session in
// progress shown from the device's records as they grow, across the ring's end too; a stored
// session whose checksum fails; and the export of what was browsed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using devsim::petrel::PetrelDevice;
using petrel::CDisplaySessionView;
using petrel::CTernBilDevice;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;

std::vector<BYTE> Words(const PetrelDevice& p, unsigned from, unsigned count) {
    std::vector<BYTE> bytes;
    PetrelDevice copy = p;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t w = copy.RingWord(from + i);
        bytes.push_back(static_cast<BYTE>(w >> 8));
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
    }
    return bytes;
}

// A stored session as the display gets it: the header and the records, without the markers.
std::vector<BYTE> Stored(const PetrelDevice& p, unsigned at, unsigned minutes) {
    std::vector<BYTE> bytes = Words(p, at + 1, 42);
    const std::vector<BYTE> records = Words(p, at + 44, 4 * minutes);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

// The session in progress of a device whose compliance recording has not started (status byte
// 14 of "@!", bit 1).
void RecordingNotStarted(PetrelDevice& p) {
    p.SetSessionInProgress(3);
    p.configuration[14] &= static_cast<std::uint8_t>(~0x02);
}

class BilevelSessions : public ::testing::Test {
protected:
    BilevelSessions() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([this](const platform::ui::TestDriver::Box&) { return answer; });
    }
    ~BilevelSessions() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 15000) { return driver.PumpUntil(done, ms); }
    static std::vector<BYTE> Buffer(Screen& s) {
        EXPECT_TRUE(s.view->PauseWorkerThread());
        CByteArray b;
        s.view->CopyStreamBuffer(b);
        EXPECT_TRUE(s.view->ResumeWorkerThread());
        return std::vector<BYTE>(b.GetData(), b.GetData() + b.GetSize());
    }
    void Command(Screen& s, UINT id) { s.view->SendMessage(WM_COMMAND, id, 0); }

    int answer = IDOK;
    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-sessions-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(BilevelSessions, StoredSessionsAreWalkedBackAndForthAcrossTheRingEnd) {
    unsigned at[3] = {};
    Screen s(43, [&](PetrelDevice& p) {
        p.EmptyRing(p.ringSize - 200);
        p.AddSession(14, 4, 24, 22, 40, 30, 150, 50);  // 2 + 42 + 120 words
        at[0] = p.newestSession;
        p.AddSession(15, 4, 24, 23, 10, 45, 160, 60);  // across the end
        at[1] = p.newestSession;
        p.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
        at[2] = p.newestSession;
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    ASSERT_NE(display, nullptr);
    auto loaded = [&] { return Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }); };
    auto enabled = [&](UINT id) { return display->GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    auto again = [&] {
        display->m_pSession.reset();
        display->m_bSessionLoaded = false;  // as the display's own buttons do after the view's step
    };
    std::vector<BYTE> stored[3];
    s.sim->Update([&](devsim::DeviceState&) {
        const unsigned minutes[] = {30, 45, 20};
        for (int i = 0; i < 3; ++i) stored[i] = Stored(*s.device, at[i], minutes[i]);
    });

    const CMyOleDateTime before = CMyOleDateTime::GetTickCount();
    Command(s, CTernBilDevice::ID_ALL_SESSIONS);
    const CMyOleDateTime after = CMyOleDateTime::GetTickCount();
    EXPECT_TRUE(display->IsWindowVisible());
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_STORED_SESSION);
    EXPECT_EQ(display->SessionSize(), 84);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(Buffer(s), stored[2]);
    EXPECT_EQ(display->m_pSession->GetState(), SESSION_VALID);
    EXPECT_EQ(display->m_pSession->Get1mnBlocNumber(), 20u);

    Command(s, CTernBilDevice::ID_PREVIOUS_SESSION);
    again();
    EXPECT_TRUE(enabled(CDisplaySessionView::kNextButton));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(Buffer(s), stored[1]) << "read in two parts and shown whole";
    EXPECT_EQ(display->m_pSession->GetState(), SESSION_VALID);
    EXPECT_EQ(display->m_pSession->Get1mnBlocNumber(), 45u);

    Command(s, CTernBilDevice::ID_NEXT_SESSION);
    again();
    EXPECT_FALSE(enabled(CDisplaySessionView::kNextButton)) << "the newest again";
    ASSERT_TRUE(loaded());
    EXPECT_EQ(Buffer(s), stored[2]);
    EXPECT_TRUE(driver.Boxes().empty());
    // Browsing dated the current settings, and the worker's polls since kept that date.
    const CMyOleDateTime dated = s.view->GetData().CurrentSettings().GetDate();
    EXPECT_TRUE(dated >= before && dated <= after) << dated.Format(u"%Y-%m-%d %H:%M:%S").ToUtf8();

    // Back: the main page polls again.
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_FALSE(display->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
}

TEST_F(BilevelSessions, NoSessionRecordedIsToldAndTheMainPageStays) {
    Screen s(42, [](PetrelDevice& p) { p.EmptyRing(0); });
    ASSERT_NE(s.view, nullptr);
    Command(s, CTernBilDevice::ID_ALL_SESSIONS);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"WARNING, no session recorded !"));
    EXPECT_FALSE(s.view->Pages().SessionView()->IsWindowVisible());
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

TEST_F(BilevelSessions, TheSessionInProgressWaitsForItsRecordingOrTheUsersChoice) {
    // Recording not started: the question; No shows nothing, and the next press only says to wait.
    {
        Screen s(43, RecordingNotStarted);
        ASSERT_NE(s.view, nullptr);
        ASSERT_FALSE(s.view->GetData().CurrentSettings().IsComplianceActivated());
        answer = IDNO;
        Command(s, CTernBilDevice::ID_CURRENT_SESSION);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_GE(driver.Boxes()[0].text.Find(u"reduce the waiting time"), 0) << driver.Boxes()[0].text.ToUtf8();
        EXPECT_FALSE(s.view->Pages().SessionView()->IsWindowVisible());
        s.view->Pages().SessionView()->m_SessionNumber =
            static_cast<int>(s.view->GetData().CurrentSettings().GetSessionCount());
        s.view->GetData().CurrentSettings().SetOnline(1);
        driver.ClearBoxes();
        Command(s, CTernBilDevice::ID_CURRENT_SESSION);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_GE(driver.Boxes()[0].text.Find(u"Please Wait"), 0) << driver.Boxes()[0].text.ToUtf8();
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    }
    // Yes: the wait and the ramp go, and the display follows the session in progress.
    {
        driver.ClearBoxes();
        Screen s(43, RecordingNotStarted);
        ASSERT_NE(s.view, nullptr);
        answer = IDYES;
        s.Sent();
        Command(s, CTernBilDevice::ID_CURRENT_SESSION);
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(s.sim->FramesReceived('j'), 1) << "the compliance start delay removed";
        EXPECT_GE(s.sim->FramesReceived('#'), 1) << "the configuration written, ramp off";
        CDisplaySessionView* display = s.view->Pages().SessionView();
        EXPECT_TRUE(display->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CURRENT_SESSION);
        EXPECT_NE(display->CurrentSessionSize(), 0u);
        ASSERT_TRUE(Until([&] { return display->m_pSession != nullptr; }));
        EXPECT_GE(display->m_Title.Find(u"Compliance ON"), 0);
    }
    // Recording: shown at once, nothing asked.
    {
        driver.ClearBoxes();
        Screen s(42, [](PetrelDevice& p) { p.SetSessionInProgress(3); });
        ASSERT_NE(s.view, nullptr);
        ASSERT_TRUE(s.view->GetData().CurrentSettings().IsComplianceActivated());
        Command(s, CTernBilDevice::ID_CURRENT_SESSION);
        EXPECT_TRUE(driver.Boxes().empty());
        EXPECT_TRUE(s.view->Pages().SessionView()->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CURRENT_SESSION);
        EXPECT_EQ(s.sim->FramesReceived('j'), 0);
    }
}

// The session in progress as the device records it: its header and running sums apart, its
// minute blocks in the ring 44 words behind the next-session pointer, read again while they grow.
// Block b of the simulator: rate 10 + b % 17, spontaneous 20 + b % 50, leak 5 + b % 40, volume
// 30 + b % 60, a settings change in every 25th minute.
TEST_F(BilevelSessions, TheSessionInProgressIsShownFromTheDevicesBlocksAsTheyGrow) {
    const struct {
        const char* where;
        unsigned fromRingEnd;  // where the session in progress starts; 0: at the ring's start
    } cases[] = {{"inside the ring", 0}, {"blocks across the ring's end", 100}, {"blocks past the ring's end", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Screen s(43, [&](PetrelDevice& p) {
            // One stored night of 30 minutes (164 words) before it.
            p.EmptyRing(p.ringSize - c.fromRingEnd - 164);
            p.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
            p.SetSessionInProgress(75);
        });
        ASSERT_NE(s.view, nullptr);
        ASSERT_TRUE(s.view->GetData().CurrentSettings().IsComplianceActivated());
        CDisplaySessionView* display = s.view->Pages().SessionView();
        Command(s, CTernBilDevice::ID_CURRENT_SESSION);
        EXPECT_TRUE(driver.Boxes().empty());
        const auto minutes = [&](UINT n) {
            return Until([&] { return display->m_pSession && display->m_pSession->Get1mnBlocNumber() == n; });
        };
        ASSERT_TRUE(minutes(75));
        const petrel::CTernBilSession& session = *display->m_pSession;
        ASSERT_EQ(session.GetChannel(petrel::CTernBilSession::CHANNEL_RESP_RATE).size(), 75u);
        for (unsigned b : {0u, 1u, 16u, 17u, 44u, 74u}) {
            EXPECT_EQ(session.GetChannel(petrel::CTernBilSession::CHANNEL_RESP_RATE)[b], 10 + b % 17) << b;
            EXPECT_EQ(session.GetChannel(petrel::CTernBilSession::CHANNEL_CYCLE_SPON)[b], 20 + b % 50) << b;
            EXPECT_EQ(session.GetChannel(petrel::CTernBilSession::CHANNEL_LEAK)[b], 5 + b % 40) << b;
            EXPECT_EQ(session.GetChannel(petrel::CTernBilSession::CHANNEL_VOLUME)[b], 30 + b % 60) << b;
        }
        EXPECT_EQ(session.GetDatesChangeSettingsCount(), 3);
        // The means come from the running sums; a session in progress has no checksum to fail.
        EXPECT_EQ(session.GetPressionmoyenneSeance(), 100);
        EXPECT_EQ(session.GetFrequenceMoyenneSeance(), 14);
        EXPECT_EQ(session.GetISurERatioMoyenSeance(), 40);
        EXPECT_EQ(session.GetPourcentCycleSponSnc(), 75);
        EXPECT_EQ(session.GetFuitemoyenneSeance(), 16);
        EXPECT_EQ(session.GetState(), SESSION_NOT_CHECKED);
        EXPECT_EQ(session.GetDurationHour(), 1);
        EXPECT_EQ(session.GetDurationMin(), 15);

        // Five minutes later the display shows them too.
        s.sim->Update([&](devsim::DeviceState&) { s.device->SetSessionInProgress(80); });
        ASSERT_TRUE(minutes(80));
        EXPECT_EQ(display->m_pSession->GetChannel(petrel::CTernBilSession::CHANNEL_RESP_RATE)[79], 10 + 79 % 17);
        EXPECT_EQ(display->m_pSession->GetDurationMin(), 20);
        EXPECT_TRUE(driver.Boxes().empty());
        if (c.fromRingEnd == 0) {
            ASSERT_TRUE(Until([&] { return !display->m_bUpdateGuard; }));
            const QImage image = driver.Grab(s.frame);
            ASSERT_FALSE(image.isNull());
            EXPECT_TRUE(shots::Save(image, "petrel-device-session-in-progress.png"));
        }
    }
}

// The display's export button: the sessions browsed so far, as the screen's data holds them, in
// a text table under the patient reference, one line each with its own settings.
TEST_F(BilevelSessions, TheExportWritesTheBrowsedSessionsAsATextTable) {
    Screen s(43, [](PetrelDevice& p) {
        p.EmptyRing(0);
        p.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
        p.AddSession(15, 4, 24, 23, 10, 45, 160, 60);
        p.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    auto loaded = [&] { return Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }); };
    Command(s, CTernBilDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(loaded());
    driver.ClickDlgItem(display, CDisplaySessionView::kPreviousButton);
    ASSERT_TRUE(Until([&] { return display->m_SessionNumber == 1 && display->m_bSessionLoaded; }));
    ASSERT_TRUE(Until([&] { return s.view->GetData().GetSessionCount() == 2; }));

    const fs::path file = fs::temp_directory_path() / ("heron-petrel-export-" + std::to_string(::getpid()) + ".txt");
    fs::remove(file);
    driver.QueueFileAnswer(CString::FromUtf8(file.string()));
    driver.ClickDlgItem(display, CDisplaySessionView::kExportButton);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    const CString reference = s.view->GetData().CurrentSettings().GetPatientReference();
    ASSERT_FALSE(reference.IsEmpty());
    EXPECT_EQ(driver.FileQuestions()[0].fileName, reference + u".txt");
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text, CString(u"Operation Done!"));

    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    std::vector<std::u16string> lines;
    for (std::size_t at = 0, end; (end = text.find(u"\r\n", at)) != std::u16string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    // The header, the two sessions shown (the older bilevel night, then the CPAP night), the end.
    ASSERT_EQ(lines.size(), 4u) << CString(text.c_str()).ToUtf8();
    EXPECT_EQ(lines[0].rfind(u"Session;State;Date;", 0), 0u);
    const struct {
        const char16_t* start;
        const char16_t* settings;
    } rows[] = {{u"1;OK;", u";Bilevel;-;-;6.0;16.0;"}, {u"2;OK;", u";CPAP;9.0;9.0;-;-;-;-;-;-;-;"}};
    for (int i = 0; i < 2; ++i) {
        const std::u16string& line = lines[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(line.rfind(rows[i].start, 0), 0u) << CString(line.c_str()).ToUtf8();
        EXPECT_NE(line.find(rows[i].settings), std::u16string::npos) << CString(line.c_str()).ToUtf8();
    }
    EXPECT_TRUE(lines[3].empty());
}

// A stored session whose checksum does not match (one block byte changed after it was written):
// shown with "Invalid data" for its date, kept among the data's invalid sessions, and "<" stops
// there.
TEST_F(BilevelSessions, ASessionWithABadChecksumIsShownAsInvalidAndStopsTheWalkBack) {
    Screen s(42, [](PetrelDevice& p) {
        p.EmptyRing(0);
        p.AddSession(14, 4, 24, 22, 40, 30, 150, 50);
        p.AddSession(15, 4, 24, 23, 10, 45, 160, 60);
        const unsigned spoilt = p.newestSession;
        p.AddSession(16, 4, 24, 22, 20, 20, 90, 0);
        p.RingWord(spoilt + 44 + 7) ^= 0x0100;  // a block byte of the middle night
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* display = s.view->Pages().SessionView();
    const auto enabled = [&](UINT id) { return display->GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    Command(s, CTernBilDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(Until([&] { return display->m_bSessionLoaded && display->m_pSession != nullptr; }));
    EXPECT_EQ(display->m_pSession->GetState(), SESSION_VALID);
    EXPECT_TRUE(enabled(CDisplaySessionView::kPreviousButton));

    driver.ClickDlgItem(display, CDisplaySessionView::kPreviousButton);
    ASSERT_TRUE(Until([&] {
        return display->m_SessionNumber == 1 && display->m_bSessionLoaded && display->m_pSession &&
               display->m_pSession->Get1mnBlocNumber() == 45;
    }));
    EXPECT_EQ(display->m_pSession->GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_FALSE(enabled(CDisplaySessionView::kPreviousButton));
    EXPECT_EQ(s.view->GetData().GetNotOKSessionCount(), 1);
    ASSERT_TRUE(Until([&] { return !display->m_bUpdateGuard; }));
    const QImage image = driver.Grab(s.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shots::Save(image, "petrel-device-session-bad-checksum.png"));
}

}  // namespace
