// What every module's device view does alike, run for each configuration of the kit's device
// view: Gannet's screen and the skeleton twin's small Tern screen, each on the simulated device
// through the real link worker. A shared command that only works for Gannet fails for the twin.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/modules/skeleton/twin/TwinDevice.h"

TWIN_DEVICE_RUNTIME_CLASS()

namespace {

using devsim::gannet::GannetDevice;
using gannet::CTernAutoDevice;
using skeletontwin::CTwinDevice;
using Texts = std::vector<std::string>;

// A configuration's view, recording the commands it is given.
template <class View>
class Recorded : public View {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<UINT>(wParam));
        return View::OnCommand(wParam, lParam);
    }
    bool Got(UINT command) const { return std::find(commands.begin(), commands.end(), command) != commands.end(); }
    std::vector<UINT> commands;
};

class GannetView : public Recorded<CTernAutoDevice> {
    DECLARE_DYNCREATE(GannetView)

public:
    static constexpr BYTE kServed = ')';
    static constexpr BYTE kRefused = '*';  // a link identifier of another family
    static constexpr const char16_t* kName = u"CTernAutoDevice";
};
IMPLEMENT_DYNCREATE(GannetView, CTernAutoDevice)

class TwinView : public Recorded<CTwinDevice> {
    DECLARE_DYNCREATE(TwinView)

public:
    static constexpr BYTE kServed = ')';
    static constexpr BYTE kRefused = '(';  // the Birch is Gannet's, not the twin's
    static constexpr const char16_t* kName = u"CTwinDevice";
};
IMPLEMENT_DYNCREATE(TwinView, CTwinDevice)

using Configurations = ::testing::Types<GannetView, TwinView>;

int DeviceOnline(GannetDevice& g) {
    return g.configuration[10] & 0x01;
}

template <class View>
class DeviceViewContract : public screentest::ScreenTest {
protected:
    using Screen = screentest::ScreenOf<View>;
    explicit DeviceViewContract(const std::string& link = "Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n")
        : ScreenTest(link) {}
    ~DeviceViewContract() override { modkit::DeviceWorker::SetWaitLimit(modkit::DeviceWorker::kDefaultWaitLimit); }
    static void SetDeviceOnline(Screen& s, int on) {
        s.Device([on](GannetDevice& g) {
            g.configuration[10] = static_cast<std::uint8_t>((g.configuration[10] & ~1) | on);
            return 0;
        });
    }
    static int Count(Screen& s, const std::string& text) {
        const Texts t = s.sim->Received();
        return static_cast<int>(std::count(t.begin(), t.end(), text));
    }
};
TYPED_TEST_SUITE(DeviceViewContract, Configurations);

TYPED_TEST(DeviceViewContract, AModelOfAnotherModuleIsRefusedWithoutTouchingTheLink) {
    typename TestFixture::Screen s({}, false, 38400, 1, false, TypeParam::kRefused);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.handOver, -1);
    EXPECT_TRUE(s.handOverSent.empty()) << ::testing::PrintToString(s.handOverSent);
    EXPECT_FALSE(s.view->Worker().Exists());
    EXPECT_TRUE(s.worker.GetBusyState()) << "the link worker was not stopped";
    EXPECT_TRUE(this->driver.Boxes().empty());
    EXPECT_EQ(s.view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
    EXPECT_EQ(s.view->GetProtocolThread(), nullptr);
}

TYPED_TEST(DeviceViewContract, TheConnectionStubNamesTheModulesViewAndTheEmptyCommandsDoNothing) {
    typename TestFixture::Screen s({}, false, 38400, 1, false, TypeParam::kServed);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.handOver, 0);
    ASSERT_TRUE(this->Until([&] { return this->Count(s, "@!") >= 1; }));
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.Sent();
    ASSERT_TRUE(s.view->ResumeWorkerThread());
    for (UINT empty : {CTernAutoDevice::ID_EMPTY_1033, CTernAutoDevice::ID_EMPTY_10030}) s.Command(empty);
    EXPECT_TRUE(this->driver.Boxes().empty());
    s.Command(CTernAutoDevice::ID_DEVICE_CONNECTION);
    ASSERT_EQ(this->driver.Boxes().size(), 1u);
    EXPECT_EQ(this->driver.Boxes()[0].text,
              CString(TypeParam::kName) + u"::OnDeviceConnection : implementation à faire");
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

TYPED_TEST(DeviceViewContract, TheOnOffKeyTheSettingsKeyAndTheRefreshTalkToTheDeviceBetweenAPauseAndAResume) {
    typename TestFixture::Screen s({}, false, 38400, 1, false, TypeParam::kServed);
    ASSERT_NE(s.view, nullptr);
    TypeParam& view = *s.view;
    ASSERT_TRUE(this->Until([&] { return this->Count(s, "@!") >= 1; }));
    const int online = view.GetData().CurrentSettings().IsOnline();
    ASSERT_EQ(s.Device(DeviceOnline), online);
    // 10184: the on/off key turns the therapy on or off, and the polls that follow agree. (The
    // worker is paused first so that its polls cannot mingle with the command's frames; the
    // command's own pause then finds it paused, and its resume lets it go on.)
    ASSERT_TRUE(view.PauseWorkerThread());
    s.Sent();
    s.Command(CTernAutoDevice::ID_TOGGLE_ONLINE);
    const Texts sent = s.Sent();
    ASSERT_GE(sent.size(), 3u) << ::testing::PrintToString(sent);
    EXPECT_EQ(Texts(sent.begin(), sent.begin() + 2), (Texts{"@g", "@!"})) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent[2].substr(0, 2), "@#") << ::testing::PrintToString(sent);
    EXPECT_EQ(s.Device(DeviceOnline), !online);
    EXPECT_EQ(view.GetData().CurrentSettings().IsOnline(), !online);
    EXPECT_TRUE(view.Worker().IsRunning());
    // Polls have come back since, and what they posted was taken.
    const int polls = this->Count(s, "@!");
    ASSERT_TRUE(this->Until([&] { return this->Count(s, "@!") >= polls + 3; }));
    EXPECT_EQ(view.GetData().CurrentSettings().IsOnline(), !online) << "no poll of before the command overwrote it";
    // 10185: the settings key opens the settings only while the therapy is off.
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        this->SetDeviceOnline(s, on);
        view.commands.clear();
        s.Command(CTernAutoDevice::ID_SETTINGS_KEY);
        EXPECT_EQ(view.Got(CTernAutoDevice::ID_SETTINGS), on == 0);
    }
    // UM_REFRESH_CONFIGURATION, from the real-time page: the configuration read again.
    ASSERT_TRUE(view.PauseWorkerThread());
    s.Sent();
    EXPECT_EQ(view.SendMessage(UM_REFRESH_CONFIGURATION, 0, 0), 0);
    const Texts refresh = s.Sent();
    ASSERT_GE(refresh.size(), 2u);
    EXPECT_EQ(Texts(refresh.begin(), refresh.begin() + 2), (Texts{"@g", "@!"}));
    EXPECT_TRUE(view.Worker().IsRunning());
    EXPECT_EQ(s.frame->taskDevice, 0);
}

TYPED_TEST(DeviceViewContract, TheClockOfADeviceOnLineIsOnlyShown) {
    typename TestFixture::Screen s({}, false, 38400, 1, false, TypeParam::kServed);
    ASSERT_NE(s.view, nullptr);
    this->SetDeviceOnline(s, 1);
    this->AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_SET_DATE_HOUR);
    ASSERT_EQ(this->messages.size(), 1u);
    EXPECT_GE(this->messages[0].Find(u"Warning | Date - Time"), 0) << this->messages[0].ToUtf8();
    EXPECT_EQ(s.sim->FramesReceived('a'), 0);
    for (UINT d : this->driver.DialogsShown()) EXPECT_NE(d, SetHourDlg::kTemplate);

    // Off line: the dialog, the warning, then the clock is written.
    this->SetDeviceOnline(s, 0);
    this->messages.clear();
    this->driver.OnNextDialog([this](CDialog& d) { this->driver.ClickDlgItem(&d, IDOK); });
    this->AnswerNextMessage(IDOK);
    s.Command(CTernAutoDevice::ID_SET_DATE_HOUR);
    ASSERT_EQ(this->messages.size(), 1u);
    EXPECT_GE(this->messages[0].Find(u"Warning. You are about to change device settings."), 0)
        << this->messages[0].ToUtf8();
    EXPECT_EQ(s.sim->FramesReceived('a'), 1);
    // Declined at the warning: nothing is written.
    this->driver.OnNextDialog([this](CDialog& d) { this->driver.ClickDlgItem(&d, IDOK); });
    this->AnswerNextMessage(IDCANCEL);
    s.Command(CTernAutoDevice::ID_SET_DATE_HOUR);
    EXPECT_EQ(s.sim->FramesReceived('a'), 1);
    EXPECT_TRUE(s.view->Worker().IsRunning());
    EXPECT_TRUE(this->driver.Boxes().empty());
}

TYPED_TEST(DeviceViewContract, DestructionSavesTheDisplayChannelMaskForTheNextView) {
    const CWinAppProfile app;
    app.WriteProfileString(u"Display channel", u"display", u"21");
    {
        typename TestFixture::Screen s({}, false, 38400, 1, false, TypeParam::kServed);
        ASSERT_NE(s.view, nullptr);
        EXPECT_EQ(s.view->Pages().GetDisplayChannelMask(), 21);
        app.WriteProfileString(u"Display channel", u"display", u"0");
    }
    EXPECT_EQ(app.GetProfileInt(u"Display channel", u"display", -1), 21);
}

// The device on COM2: COM1 is the outside recording system's.
template <class View>
class SynchroContract : public DeviceViewContract<View> {
protected:
    SynchroContract() : DeviceViewContract<View>("Port type=1\r\nID=COM2\r\nBaudRate=38400\r\n") {}
    void SynchroId(const char16_t* id) {
        WritePrivateProfileString(u"Synchro port", u"ID", id,
                                  CString::FromUtf8("/tmp/heron-wren-" + std::to_string(::getpid()) + ".ini"));
    }
};
TYPED_TEST_SUITE(SynchroContract, Configurations);

TYPED_TEST(SynchroContract, TheLineOpensAndClosesAndTheMissingKeyIsWrittenBack) {
    typename TestFixture::Screen s({}, false, 38400, 2, false, TypeParam::kServed);
    ASSERT_NE(s.view, nullptr);
    screentest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    platform::SetSerialDevice(1, line.slave);

    // No [Synchro port] ID: COM1, and the key is written back.
    s.Command(CTernAutoDevice::ID_SYNCHRO_PORT);
    EXPECT_NE(this->settings.Read().find("[Synchro port]\r\nID=0"), std::string::npos) << this->settings.Read();
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    s.Command(CTernAutoDevice::ID_SYNCHRO_PORT);
    EXPECT_FALSE(s.view->IsSynchroPortOpen()) << "the second command closes it";
    // 10031 closes it too.
    s.Command(CTernAutoDevice::ID_SYNCHRO_PORT);
    ASSERT_TRUE(s.view->IsSynchroPortOpen());
    s.Command(CTernAutoDevice::ID_CLOSE_SYNCHRO_PORT);
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(this->driver.Boxes().empty());

    // A port that is not there.
    this->SynchroId(u"7");
    s.Command(CTernAutoDevice::ID_SYNCHRO_PORT);
    ASSERT_EQ(this->driver.Boxes().size(), 1u);
    EXPECT_EQ(this->driver.Boxes()[0].text, LoadText(2361)) << "the string table's, in the user's language";
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

}  // namespace
