// The device screen's settings form and settings write, and the real-time wait on its synchro
// port, against the simulated device: the write keeps the device's on-line flag whatever the form
// shows, and the synchro port is a second pseudo-terminal on which the outside recording system's
// start byte ends the wait. (The clock and the port's opening and closing are the kit's contract
// tests'.)

#include <QImage>

#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using devsim::gannet::GannetDevice;
using gannet::CTernAutoDevice;
using screentest::Screen;
using screentest::SynchroLine;

int DeviceOnline(Screen& s) {
    return s.Device([](GannetDevice& g) { return g.configuration[10] & 0x01; });
}
void SetDeviceOnline(Screen& s, int on) {
    s.Device([on](GannetDevice& g) {
        g.configuration[10] = static_cast<std::uint8_t>((g.configuration[10] & ~1) | on);
        return 0;
    });
}

class Settings : public screentest::ScreenTest {};

TEST_F(Settings, TheFormWritesTheSettingsAndKeepsTheDevicesOnlineFlag) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    SetDeviceOnline(s, 0);
    s.Command(CTernAutoDevice::ID_SETTINGS);
    gannet::CPAPSettingsView* form = s.view->GetSettingsForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDlgCtrlID(), 10000);
    EXPECT_EQ(form->GetWindowTextString(), CString(u"WindowsSettings"));
    EXPECT_TRUE(form->IsWindowVisible());
    EXPECT_TRUE(form->m_bOnline) << "inside the device screen";
    EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
    EXPECT_TRUE(s.view->Worker().IsRunning());
    s.Command(CTernAutoDevice::ID_SETTINGS);
    EXPECT_EQ(s.view->GetSettingsForm(), form) << "one form";
    driver.PumpFor(200);
    const QImage image = driver.Grab(s.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(shots::Save(image, "gannet-device-settings.png"));

    // The therapy starts on the device while the form is open: the write keeps it running.
    SetDeviceOnline(s, 1);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.Sent();
    AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_SAVE_SETTINGS);
    const screentest::Texts sent = s.Sent();
    int configuration = 0, user = 0;
    for (const std::string& t : sent) {
        configuration += t.rfind("@#", 0) == 0;
        user += t.rfind("@c", 0) == 0;
    }
    EXPECT_EQ(configuration, 1) << ::testing::PrintToString(sent);
    EXPECT_EQ(user, 1);
    EXPECT_EQ(DeviceOnline(s), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"Successful | Operation Done!"), 0) << messages[0].ToUtf8();
    EXPECT_EQ(s.view->GetSettingsForm(), nullptr);
    EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
    // Leaving afterwards asks nothing.
    const std::size_t dialogs = driver.DialogsShown().size();
    EXPECT_EQ(s.view->SendMessage(UM_GO_BACK, 0, 0), 2);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs);

    // Without a form (the real-time page's own settings): the configuration and the advanced
    // settings only, and the device's flag again.
    SetDeviceOnline(s, 0);
    s.view->GetData().CurrentSettings().SetOnline(1);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.Sent();
    s.Command(CTernAutoDevice::ID_SAVE_SETTINGS);
    const screentest::Texts bare = s.Sent();
    EXPECT_EQ(DeviceOnline(s), 0);
    for (const std::string& t : bare) EXPECT_NE(t.substr(0, 2), "@c");
    EXPECT_EQ(driver.DialogsShown().size(), dialogs);
    EXPECT_TRUE(s.view->Worker().IsRunning());
    EXPECT_TRUE(driver.Boxes().empty());
}

class Synchro : public screentest::ScreenTest {
protected:
    // The device on COM2: COM1 is the recording system's.
    Synchro() : ScreenTest("Port type=1\r\nID=COM2\r\nBaudRate=38400\r\n") {}
};

TEST_F(Synchro, TheStartByteEndsTheRealTimePagesWait) {
    Screen s({}, false, 38400, 2);
    ASSERT_NE(s.view, nullptr);
    SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);

    // While the real-time page waits: other bytes leave the wait on, 'S' ends it.
    s.Command(CTernAutoDevice::ID_SYNCHRO_PORT);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(CTernAutoDevice::MODE_REAL_TIME);
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    const int resets = s.sim->FramesReceived('q');
    line.Send('x');
    driver.PumpFor(400);
    EXPECT_TRUE(s.view->IsSynchroPortOpen());
    line.Send('S');
    EXPECT_TRUE(Until([&] { return !s.view->IsSynchroPortOpen(); }, 5000));
    EXPECT_EQ(s.sim->FramesReceived('q'), resets + 1) << "the ten-second buffers count from the start";
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

}  // namespace
