// The bilevel device screen's memory download against the simulated device, both models: the
// memory read in blocks and a remainder, parsed to the device's nights and posted to the main
// window; the device's sessions erased only once the main window has stored the data; a cancel
// and an unplug post nothing and erase nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/Profile.h"
#include "tests/modules/petrel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilDevice;
using Screen = bileveltest::ScreenOf<CTernBilDevice>;

// Two blocks of 0x4000 words and a remainder of 0x2400 behind the simulator's three nights.
void BlocksAndARemainder(devsim::petrel::PetrelDevice& p) {
    p.Resize(0xA400);
}

class BilevelDownload : public ::testing::Test {
protected:
    BilevelDownload() {
        heron::RegisterStringTable();
        SetProfileFile(CString::FromUtf8(profile.string()));
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
    }
    ~BilevelDownload() override {
        SetProfileFile(CString());
        fs::remove(profile);
    }
    bool Until(const std::function<bool()>& done, DWORD ms = 15000) { return driver.PumpUntil(done, ms); }
    bool Downloaded(Screen& s) {
        return Until([&] { return !s.frame->posted.empty() && !s.view->IsDownloadRunning(); });
    }
    static int DeviceSessions(Screen& s) {
        int n = 0;
        s.sim->Update([&](devsim::DeviceState&) { n = s.device->sessionCount; });
        return n;
    }
    // Every block's answer is held back a while, so that what the test does after the first
    // block's read comes while a block is under way however slow the machine; the preparation's
    // short answers are not touched.
    static void HoldBlockAnswers(Screen& s) {
        devsim::Fault hold;
        hold.kind = devsim::Fault::Kind::DelayByte;
        hold.index = 4096;
        hold.delayMs = 1500;
        hold.count = -1;
        s.sim->Inject(hold);
    }
    // The first block's read has gone out.
    static bool FirstBlockAsked(Screen& s) {
        for (const std::string& t : s.sim->Received())
            if (t.rfind("@U0000000", 0) == 0) return true;
        return false;
    }

    platform::ui::TestDriver driver;
    linktest::SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    fs::path profile = fs::temp_directory_path() / ("heron-petrel-download-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(BilevelDownload, BothModelsHandTheDevicesNightsToTheMainWindowAndEraseOnlyOnceStored) {
    const struct {
        BYTE linkId;
        DeviceType code;
    } models[] = {{42, SOMNIVALE_MAPLE}, {43, SOMNIVALE_MAPLEST}};
    CWinAppProfile().WriteProfileString(u"General", u"ActionAfterDeviceDownload", u"1");
    for (const auto& m : models) {
        SCOPED_TRACE(m.code);
        Screen s(m.linkId, BlocksAndARemainder);
        ASSERT_NE(s.view, nullptr);
        s.Sent();
        s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DOWNLOAD_COMPLIANCE, 0);
        EXPECT_TRUE(s.view->IsDownloadRunning());
        EXPECT_FALSE(s.view->GetDlgItem(10544) == nullptr);
        EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
        ASSERT_TRUE(Downloaded(s)) << ::testing::PrintToString(s.sim->Received());

        // The small reads first, then the two blocks and the remainder in address order.
        bileveltest::Texts blocks;
        for (const std::string& t : s.sim->Received())
            if (t.size() == 13 && t.rfind("@U0", 0) == 0 && t.substr(9) != "0001") blocks.push_back(t.substr(2));
        ASSERT_GE(blocks.size(), 3u);
        EXPECT_EQ(bileveltest::Texts(blocks.end() - 3, blocks.end()),
                  (bileveltest::Texts{"00000004000", "00040004000", "00080002400"}));

        ASSERT_EQ(s.frame->posted.size(), 1u);
        petrel::CTernBilData& data = *s.frame->posted[0];
        EXPECT_EQ(data.GetDeviceType(), m.code);
        const CMyOleDateTime starts[] = {CMyOleDateTime(2024, 4, 14, 22, 40, 0), CMyOleDateTime(2024, 4, 15, 23, 10, 0),
                                         CMyOleDateTime(2024, 4, 16, 22, 20, 0)};
        const unsigned minutes[] = {30, 45, 20};
        ASSERT_EQ(data.GetSessionCount(), 3);
        EXPECT_EQ(data.GetNotOKSessionCount(), 0);
        for (int i = 0; i < 3; ++i) {
            auto* night = dynamic_cast<petrel::CTernBilSession*>(data.GetSession(i));
            ASSERT_NE(night, nullptr);
            EXPECT_EQ(night->GetDateTime(), starts[i]) << i;
            EXPECT_EQ(night->Get1mnBlocNumber(), minutes[i]) << i;
        }
        EXPECT_EQ(data.GetInventoryNumber(), CString(u"INV0000001")) << "the device's, once";
        CByteArray raw;
        data.GetRawData(raw);
        EXPECT_EQ(raw.GetSize(), 76 + 2 * 0xA400);
        EXPECT_EQ(data.GetDownloadDateTime().GetStatus(), COleDateTime::valid);

        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
        EXPECT_EQ(s.view->GetDlgItem(10040), nullptr);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
        EXPECT_TRUE(driver.Boxes().empty());
        // Nothing goes before the main window has stored the data; then once.
        driver.PumpFor(200);
        EXPECT_EQ(s.sim->FramesReceived('o'), 0);
        EXPECT_EQ(DeviceSessions(s), 3);
        s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
        EXPECT_EQ(s.sim->FramesReceived('o'), 1);
        EXPECT_EQ(DeviceSessions(s), 0);
        s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
        EXPECT_EQ(s.sim->FramesReceived('o'), 1);
        EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);
    }
}

TEST_F(BilevelDownload, ACancelPostsNothingAndTheNextDownloadIsWhole) {
    CWinAppProfile().WriteProfileString(u"General", u"ActionAfterDeviceDownload", u"1");
    Screen s(43, BlocksAndARemainder);
    ASSERT_NE(s.view, nullptr);
    s.Sent();
    HoldBlockAnswers(s);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DOWNLOAD_COMPLIANCE, 0);
    ASSERT_TRUE(Until([&] { return FirstBlockAsked(s); }));
    const QImage image = driver.Grab(s.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shots::Save(image, "petrel-device-download.png"));
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_END_DOWNLOAD, 0);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_END_DOWNLOAD, 0);
    ASSERT_TRUE(Until([&] { return !s.view->IsDownloadRunning(); }, 20000));
    driver.PumpFor(300);
    EXPECT_TRUE(s.frame->posted.empty());
    EXPECT_EQ(s.view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0), 0);
    EXPECT_EQ(s.sim->FramesReceived('o'), 0);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_EQ(s.view->StreamBuffer().GetSize(), 0);
    EXPECT_EQ(s.view->Worker().GetMode(), CTernBilDevice::MODE_CONFIGURATION);

    s.sim->ClearFaults();
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DOWNLOAD_COMPLIANCE, 0);
    ASSERT_TRUE(Downloaded(s));
    EXPECT_EQ(s.frame->posted[0]->GetSessionCount(), 3);
}

TEST_F(BilevelDownload, AnUnplugMidDownloadTellsTheLinksMessageAndPostsNothing) {
    Screen s(42, BlocksAndARemainder);
    ASSERT_NE(s.view, nullptr);
    HoldBlockAnswers(s);
    s.view->SendMessage(WM_COMMAND, CTernBilDevice::ID_DOWNLOAD_COMPLIANCE, 0);
    ASSERT_TRUE(Until([&] { return FirstBlockAsked(s); }));
    s.sim->Unplug();
    ASSERT_TRUE(Until([&] { return s.frame->taskDevice == 1; }, 20000));
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_FALSE(s.view->IsDownloadRunning());
    EXPECT_EQ(s.view->GetDlgItem(10544), nullptr);
    // Back afterwards: nothing more happens.
    s.view->SendMessage(UM_GO_BACK, 0, 0);
    driver.PumpFor(300);
    EXPECT_TRUE(s.frame->posted.empty());
}

}  // namespace
