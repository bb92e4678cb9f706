// The Bilevel memory download on the simulated Maple (two blocks) and MapleST (two blocks and a
// remainder): the image handed to the frame once and parsed to the device's nights and settings
// history, a second download in the same connection, Cancel, a broken block, a lost link mid
// block, the erase that waits for the frame's store, and the settings stack read at the size the
// device reports.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/kit/device/MorvaneDownloadSupport.h"
#include "tests/support/Shots.h"

namespace {

using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using bileveltest::Texts;
using devsim::bilevel::Layout;
using screenkit::morvane::BlockReads;
using screenkit::morvane::HoldNextAnswer;
using screenkit::morvane::SetAfterDownload;

class BilevelDownload : public bileveltest::ScreenTest {
protected:
    bool Prepared(Screen& s) {
        return Until(
            [&] { return s.view->Download().IsPrepared() && s.view->GetDlgItem(CBilevelDevice::ID_PROGRESS_BAR); });
    }
    bool Posted(Screen& s, std::size_t count = 1) {
        return Until([&] { return s.frame->posted.size() >= count; }, 30000);
    }
};

TEST_F(BilevelDownload, BothModelsAreHandedToTheFrameWithTheirNightsOnce) {
    struct Case {
        std::uint8_t model;
        unsigned units;
        Texts blocks;
    } cases[] = {
        {'%', Layout::kMapleWords, {"01000004000", "01040004000"}},
        {'&', Layout::kMapleSTWords, {"01000004000", "01040004000", "01080002000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Screen s(c.model);
        ASSERT_NE(s.view, nullptr);
        s.sim->ClearReceived();
        s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Posted(s));
        driver.Pump();
        EXPECT_FALSE(s.view->IsDownloadRunning());
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->GetDlgItem(CBilevelDevice::ID_PROGRESS_BAR), nullptr) << "the controls are gone";
        EXPECT_EQ(BlockReads(s), c.blocks) << "the remainder read once";
        ASSERT_EQ(s.frame->posted.size(), 1u);
        bilevel::CBilevelData& d = *s.frame->posted[0];
        CByteArray raw;
        d.GetRawData(raw);
        EXPECT_EQ(raw.GetSize(), static_cast<INT_PTR>(47 + 2 * c.units));
        ASSERT_EQ(d.GetSessionCount(), 3);
        const CMyOleDateTime starts[] = {CMyOleDateTime(2024, 4, 14, 22, 40, 0), CMyOleDateTime(2024, 4, 15, 23, 10, 0),
                                         CMyOleDateTime(2024, 4, 16, 22, 20, 0)};
        const unsigned minutes[] = {30, 45, 20};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.GetBilevelSession(i)->GetDateTime(), starts[i]) << i;
            EXPECT_EQ(d.GetBilevelSession(i)->Get1mnBlocNumber(), minutes[i]) << i;
        }
        EXPECT_EQ(d.GetTotalSessionsCount(), 52u);
        EXPECT_EQ(d.GetSettingsCount(), 1) << "the one entry the device's stack holds";
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
        EXPECT_EQ(s.sim->FramesReceived('o'), 0) << "nothing erased without the setting";
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(BilevelDownload, ASecondDownloadCarriesNothingOfTheFirst) {
    Screen s('%');
    ASSERT_NE(s.view, nullptr);
    for (std::size_t round = 1; round <= 2; ++round) {
        s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Posted(s, round));
        driver.Pump();
    }
    EXPECT_EQ(s.frame->posted[1]->GetSessionCount(), 3);
    EXPECT_EQ(s.frame->posted[1]->GetSettingsCount(), s.frame->posted[0]->GetSettingsCount());
}

// A download that does not complete, with the erase set: Cancel while a block is under way, an
// unplug mid block and a block that loses a byte each hand nothing over and erase nothing, and
// the main page is back.
TEST_F(BilevelDownload, AnIncompleteDownloadPostsAndErasesNothing) {
    using Interrupt = std::function<void(Screen&)>;
    const struct {
        const char* name;
        Interrupt interrupt;
        bool told;  // the failure is said
    } cases[] = {
        {"cancel",
         [this](Screen& s) {
             HoldNextAnswer(s, 1500);
             // The download screen: its label, the bar and Cancel under it.
             ASSERT_NE(s.view->GetDlgItem(CBilevelDevice::ID_END_DOWNLOAD), nullptr);
             const QImage screen = driver.Grab(s.frame);
             ASSERT_FALSE(screen.isNull());
             EXPECT_TRUE(shots::Save(screen, "bilevel-download.png"));
             s.Command(CBilevelDevice::ID_END_DOWNLOAD);
         },
         false},
        {"unplug",
         [this](Screen& s) {
             HoldNextAnswer(s, 3000);
             ASSERT_TRUE(Until([&] { return !BlockReads(s).empty(); }));
             s.sim->Unplug();
         },
         true},
        {"broken block",
         [](Screen& s) {
             devsim::Fault lost;
             lost.kind = devsim::Fault::Kind::DropByte;
             lost.index = 5000;
             s.sim->Inject(lost);
         },
         true},
    };
    SetAfterDownload(u"1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s('&');
        ASSERT_NE(s.view, nullptr);
        s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Prepared(s));
        c.interrupt(s);
        ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning() && driver.Boxes().empty() != c.told; }, 30000));
        driver.Pump();
        EXPECT_TRUE(s.frame->posted.empty());
        s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
        EXPECT_EQ(s.sim->FramesReceived('o'), 0);
        EXPECT_LT(BlockReads(s).size(), 3u) << "no block after the one under way";
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    }
}

TEST_F(BilevelDownload, TheSessionsAreErasedAsTheSettingSaysOnlyOnceTheFrameHasStoredThem) {
    const struct {
        const char16_t* setting;
        int erases;
    } cases[] = {{u"1", 1}, {u"2", 0}, {u"", 0}};
    for (const auto& c : cases) {
        SetAfterDownload(c.setting);
        Screen s('%');
        ASSERT_NE(s.view, nullptr);
        s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
        ASSERT_TRUE(Posted(s));
        driver.Pump();
        EXPECT_EQ(s.sim->FramesReceived('o'), 0) << "not before the store";
        s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
        EXPECT_EQ(s.sim->FramesReceived('o'), c.erases);
        if (c.erases == 1) {
            const Texts sent = s.sim->Received();
            EXPECT_NE(std::find(sent.begin(), sent.end(), "@o01"), sent.end());
        }
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(BilevelDownload, TheSettingsStackIsReadAtTheSizeAndCountTheDeviceReports) {
    // Three entries of 14 words, the newest at index 0: the records walk back 0, 2, 1, and no
    // record stands for an entry the device does not have.
    Screen s('%', [](BilevelDevice& b) {
        b.layout.settingsEntries = 3;
        b.layout.settingsEntrySize = 14;
        b.layout.settingsNewest = 0;
        for (unsigned e = 0; e < 3; ++e)
            for (unsigned k = 0; k < 14; ++k)
                b.memory[b.layout.settingsStack + 14 * e + k] = static_cast<std::uint16_t>(k == 0 ? 60 + e : 10);
    });
    ASSERT_NE(s.view, nullptr);
    s.Command(CBilevelDevice::ID_DOWNLOAD_COMPLIANCE);
    ASSERT_TRUE(Posted(s));
    driver.Pump();
    const int expected[] = {60, 62, 61};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.view->StackRecord(i).GetConsPressure(), expected[i]) << i;
    EXPECT_EQ(s.frame->posted[0]->GetSettingsCount(), 3);
}

}  // namespace
