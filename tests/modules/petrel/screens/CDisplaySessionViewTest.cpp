// The bilevel session display inside a bare parent window, fed as the device screen's worker
// feeds it: the stored sessions browsed down to the first (added to the data object until then,
// the buttons at the ends, an unverified session), the session in progress with its running sums
// and the device's settings when it is offline, the I/E ratio texts, and pictures of both models.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/screens/CDisplaySessionView.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/kit/screens/SessionDisplayHost.h"
#include "tests/modules/petrel/data/SessionFixtures.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using petrel::CDisplaySessionView;
using petrel_test::Bytes;
using petrel_test::Join;
using View = modkit::SessionDisplayFrame;

using CountingView = kit_test::PaintCounting<CDisplaySessionView>;

// A stored night of `minutes` one-minute blocks from the fixture's header, its checksum the
// device's unless `goodChecksum` is false, on `day` of March 2024; the blocks vary so that the
// curves have a shape, and every 90th marks a settings change.
Bytes Night(int minutes, bool bilevel = true, bool goodChecksum = true, int day = 14) {
    Bytes header = petrel_test::kHeader;
    header[0x01] = static_cast<BYTE>((day / 10) << 4 | day % 10);
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    // The fixture's field values add up to 0x2759 with 0 h 03, 3 blocks and the bilevel flag.
    unsigned sum = 0x2759 - 3 - 3 - 0x08 - 0x14 + header[0x01];
    header[0x0B] = static_cast<BYTE>(hours);
    header[0x0D] = static_cast<BYTE>(rest);
    header[0x32] = static_cast<BYTE>(minutes >> 8);
    header[0x33] = static_cast<BYTE>(minutes & 0xFF);
    header[0x41] = bilevel ? 0x08 : 0x00;
    sum += static_cast<unsigned>(hours + rest + minutes + header[0x41]);
    Bytes blocks;
    for (int i = 0; i < minutes; ++i) {
        const BYTE b[8] = {static_cast<BYTE>(10 + i % 13),
                           static_cast<BYTE>(20 + (i * 7) % 60),
                           static_cast<BYTE>(15 + (i * 3) % 90),
                           static_cast<BYTE>(i % 17 == 0 ? 0x11 : 0),
                           static_cast<BYTE>(i % 90 == 45 ? 0x80 : 0),
                           0,
                           0,
                           static_cast<BYTE>(40 + (i * 5) % 160)};
        for (BYTE v : b) {
            blocks.push_back(v);
            sum += v;
        }
    }
    header[0x53] = static_cast<BYTE>(sum + (goodChecksum ? 0 : 1));
    return Join({header, blocks});
}

class BilevelSessionDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        data.CurrentSettings().SetSessionCount(5);
        data.CurrentSettings().SetDeviceType(SOMNIVALE_MAPLEST);
        ASSERT_TRUE(kit_test::HostSessionDisplay(parent, view, CRect(0, 0, 935, 680)));
        view.m_pData = &data;
        feed.buffer = &buffer;
        view.AttachFeed(&feed);
        driver.Pump();
    }
    void Browse(int number) {
        view.m_SessionNumber = number;
        feed.parserSize = 84;
        feed.currentSessionSize = 0;
    }
    void Deliver(const Bytes& bytes) {
        buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.GetData());
        view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
        driver.Pump();
    }
    bool Enabled(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    void EnableBoth() {
        view.GetDlgItem(10041)->EnableWindow(TRUE);
        view.GetDlgItem(10042)->EnableWindow(TRUE);
    }

    platform::ui::TestDriver driver;
    CWnd parent;
    petrel::CTernBilData data;
    CByteArray buffer;
    modkit::FixedSessionFeed feed;
    CountingView view;
};

TEST_F(BilevelSessionDisplay, BrowsingDownAddsEachSessionUntilTheFirstAndStopsAtTheEnds) {
    view.SetCurrentSessionMode(false);
    std::vector<CString> titles;
    for (int number = 4; number >= 1; --number) {
        Browse(number);
        EnableBoth();
        Deliver(Night(30 + number, true, true, 10 + number));
        titles.push_back(view.m_Title);
        EXPECT_EQ(Enabled(10042), number != 4) << "the newest stored session is the count - 1: " << number;
        EXPECT_EQ(Enabled(10041), number != 1) << number;
    }
    EXPECT_EQ(titles.front(), CString(u"Session4"));
    EXPECT_EQ(titles.back(), CString(u"Session1"));
    EXPECT_EQ(data.GetSessionCount(), 4);
    // After session 1, a session shown again is not added.
    Browse(2);
    Deliver(Night(50, true, true, 20));
    EXPECT_EQ(data.GetSessionCount(), 4);

    // A session whose checksum does not match: shown, "Invalid data" for its date, no way back.
    view.SetCurrentSessionMode(false);
    Browse(3);
    EnableBoth();
    Deliver(Night(40, true, false));
    ASSERT_NE(view.m_pSession, nullptr);
    EXPECT_NE(view.m_pSession->GetState(), SESSION_VALID);
    EXPECT_FALSE(Enabled(10041));
    EXPECT_TRUE(Enabled(10042));
}

TEST_F(BilevelSessionDisplay, TheSessionInProgressIsParsedWithItsRunningSumsAndRepaintedOncePerMinute) {
    const struct {
        const char* name;
        bool online;
        int shownRiseTime;
    } cases[] = {{"online: the session's own settings", true, 2}, {"offline: the device's settings", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.CurrentSettings().SetOnline(c.online);
        data.CurrentSettings().SetRiseTime(3);
        view.SetCurrentSessionMode(true);
        view.m_SessionNumber = 5;  // as the device screen hands it: the session count
        // 60 words on the device: the header, the sums and two words the parser does not read.
        feed.currentSessionSize = 60;
        const Bytes b = Join({petrel_test::kHeader, petrel_test::kRunningSums, {0, 0, 0, 0}, petrel_test::kBlocks3});
        const int before = view.paints;
        Deliver(b);
        ASSERT_NE(view.m_pSession, nullptr);
        EXPECT_EQ(view.m_Title, CString(u"Session5 - Compliance ON"));
        EXPECT_EQ(view.m_SessionNumber, 5);
        EXPECT_EQ(view.m_pSession->GetPressionmoyenneSeance(), 100) << "the running sums' mean, not the header's";
        EXPECT_EQ(view.m_pSession->Get1mnBlocNumber(), 3u);
        EXPECT_EQ(view.m_pSession->GetChannel(petrel::CTernBilSession::CHANNEL_RESP_RATE)[0], 12);
        EXPECT_EQ(view.m_pSession->GetSessionSettings().GetRiseTime(), c.shownRiseTime);
        EXPECT_GT(view.paints, before);
        const int once = view.paints;
        Deliver(b);
        EXPECT_EQ(view.paints, once) << "the same minute";
        EXPECT_FALSE(view.m_bUpdateGuard);
    }
    EXPECT_EQ(data.GetSessionCount(), 0) << "the session in progress is never added";

    // An empty buffer shows nothing new and leaves no guard behind.
    Deliver({});
    EXPECT_FALSE(view.m_bUpdateGuard);
}

TEST_F(BilevelSessionDisplay, TheIERatioTextFollowsTheInspiratoryShare) {
    const struct {
        int share;
        const char16_t* text;
    } cases[] = {{75, u"---"},   {74, u"1/0.5"}, {59, u"1/0.5"}, {58, u"1/1.0"}, {46, u"1/1.0"},
                 {45, u"1/1.5"}, {36, u"1/2.0"}, {30, u"1/2.5"}, {24, u"1/3.0"}, {23, u"1/3.5"},
                 {19, u"1/4.0"}, {18, u"---"},   {0, u"---"}};
    for (const auto& c : cases) EXPECT_EQ(CDisplaySessionView::RatioText(c.share), CString(c.text)) << c.share;
}

// A night of each model and a CPAP night, drawn: pictures to look at.
TEST_F(BilevelSessionDisplay, NightsOfBothModelsAreDrawn) {
    const struct {
        const char* name;
        DeviceType model;
        bool bilevel;
        int minutes;
    } cases[] = {{"maplest", SOMNIVALE_MAPLEST, true, 200},
                 {"maple", SOMNIVALE_MAPLE, true, 200},
                 {"maple-cpap", SOMNIVALE_MAPLE, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.CurrentSettings().SetDeviceType(c.model);
        view.SetCurrentSessionMode(false);
        Browse(3);
        Deliver(Night(c.minutes, c.bilevel));
        ASSERT_NE(view.m_pSession, nullptr);
        EXPECT_EQ(view.m_pSession->GetState(), SESSION_VALID);
        view.Invalidate();
        const QImage image = driver.Grab(&view);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(shots::Save(image, std::string("petrel-session-display-") + c.name + ".png"));
    }
}

TEST_F(BilevelSessionDisplay, PBehindTheServiceWordTogglesTheDisplayEventsSwitch) {
    const struct {
        const char16_t* word;
        int button;
        bool toggles;
    } cases[] = {
        {u"QUILLET", IDOK, true}, {u"marzipan", IDOK, false}, {u"quillet", IDCANCEL, false}, {u"quillet", IDOK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.word).ToUtf8() + " " + std::to_string(c.button));
        const bool before = View::DisplayEvents();
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& d) {
            d.GetDlgItem(6036)->SetWindowText(c.word);
            driver.ClickDlgItem(&d, c.button);
        });
        driver.KeyDown(&view, 'P');
        driver.Pump();
        EXPECT_EQ(View::DisplayEvents(), c.toggles ? !before : before);
        if (c.toggles) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].text,
                      CString(View::DisplayEvents() ? u"Display Event= 1" : u"Display Event= 0"));
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
        }
    }
}

}  // namespace
