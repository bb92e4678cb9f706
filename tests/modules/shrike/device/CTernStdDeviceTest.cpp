// The fixed-pressure device view as the program gets it: the plug-in loaded by path, its view
// created from the class InitDll gives, in a frame of the test's own, handed the real link worker
// connected to the simulated device over a pseudo-terminal. The test driver answers every box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Module.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "tests/modules/kit/device/ServiceKeyContract.h"
#include "tests/modules/kit/fixed/FixedViewFixture.h"
#include "tests/support/PauseMeter.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/shrike/ShrikeDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using devsim::shrike::ShrikeDevice;
using Texts = std::vector<std::string>;
using InitEntry = int (*)(CRuntimeClass**);

constexpr UINT ID_EMPTY_1033 = 1033;
constexpr UINT ID_DEVICE_DISCONNECTION = 1055;
constexpr UINT ID_SAV_OPTIONS = 1116;
constexpr UINT ID_HIDDEN_OPTIONS = 1117;

class ShrikeView : public fixed_test::FixedView<ShrikeDevice, devsim::shrike::Install> {
protected:
    ShrikeView() : FixedView(HERON_SHRIKE_PLUGIN, "heron-shrike-view-") {}
    void BeforeFirstUpdate() override {
        view->SendMessage(UM_SET_BASE_SETTING, 0, 0);
        view->SendMessage(UM_SET_MEMORY_CARD, 0, 0);
    }
    bool WorkerRuns() const { return worker.GetRunState(); }
};

TEST_F(ShrikeView, EntriesGiveTheModulesThreeClasses) {
    module = LoadLibrary(CString(HERON_SHRIKE_PLUGIN));
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {
        {"InitDll", "CTernStdDevice"}, {"InitDllSettings", "CStdSettingView"}, {"InitDllAnalysis", "CTernStdAnalysis"}};
    for (const auto& c : cases) {
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, c.entry));
        ASSERT_NE(init, nullptr) << c.entry;
        CRuntimeClass* cls = nullptr;
        EXPECT_EQ(init(&cls), 0);
        ASSERT_NE(cls, nullptr) << c.entry;
        EXPECT_STREQ(cls->m_lpszClassName, c.name);
    }
    EXPECT_NE(GetProcAddress(module, "SetDLLLanguage"), nullptr);
}

TEST_F(ShrikeView, TakesTheLinkTogglesEchoAndGivesItBack) {
    Open();
    ASSERT_FALSE(HasBox(u""));
    EXPECT_TRUE(WorkerRuns());
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 2);
    shots::Save(driver.Grab(frame), "shrike_device_view.png");

    Command(ID_EMPTY_1033);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_ECHO);
    EXPECT_TRUE(WorkerRuns());
    ASSERT_TRUE(driver.PumpUntil([&] { return sim.FramesReceived('Z') > 0; }, 10000)) << "the worker echoes";
    Command(ID_EMPTY_1033);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    // Given back, the view keeps nothing of the link: the service does not even ask its word.
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    Command(ID_SAV_OPTIONS);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_EQ(frame->taskDevice, 0);
}

TEST_F(ShrikeView, AWorkerWithoutALinkIsToldAndNotStarted) {
    Open(false);
    // A worker whose link could not be built: lending it leaves its failure's text.
    ProtocolRSThread lost;
    lost.SetType(ProtocolRSThread::THREAD_ECHO);
    view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&lost), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_GE(driver.Boxes()[0].text.Find(u"No connection"), 0) << driver.Boxes()[0].text.ToUtf8();
    EXPECT_EQ(lost.GetType(), ProtocolRSThread::THREAD_ECHO) << "left as it was, not set going";
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
}

TEST_F(ShrikeView, SerialAndCounterBehindTheServiceWord) {
    Open();
    // A wrong word, and the other menu's word, open nothing and send nothing.
    for (const char16_t* wrong : {u"quilet", u"marzipan"}) {
        TypeWord(wrong);
        Service();
    }
    EXPECT_EQ(driver.DialogsShown().size(), 2u);
    EXPECT_EQ(Sent(), Texts{});

    // On line: told, nothing written.
    sim.Update([&](devsim::DeviceState&) { device->prescription[6] |= 0x01; });
    TypeWord(u"QuilLet");
    Service();
    EXPECT_TRUE(HasBox(u"Device ON"));
    EXPECT_EQ(Sent(), Texts{"@!"});
    EXPECT_TRUE(WorkerRuns());

    sim.Update([&](devsim::DeviceState&) { device->prescription[6] &= 0xFE; });
    TypeWord(u"quillet");
    int shownHours = -1;
    driver.OnNextDialog([&](CDialog& d) {
        shownHours = std::stoi(d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->GetWindowTextString().ToUtf8());
        shots::Save(driver.Grab(&d), "shrike_serial_dialog.png");
        d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->SetWindowText(u"AB123456");
        d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->SetWindowText(u"1234");
        d.GetDlgItem(plover::dialogs::IDC_SN_MINUTES)->SetWindowText(u"07");
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    Service();
    EXPECT_EQ(shownHours, 300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"S/N: AB123456                CH: 01234h07"), 0) << messages[0].ToUtf8();
    const Texts sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "@*AB123456" + std::string(12, ' '));
    EXPECT_EQ(sent.back(), "@-04D207");
    const devsim::DeviceState after = sim.Snapshot();
    EXPECT_EQ(after.serialNumber, "AB123456" + std::string(12, ' '));
    EXPECT_EQ(after.hours, 1234);
    EXPECT_EQ(after.minutes, 7);
    EXPECT_TRUE(WorkerRuns());

    // Declined at the warning: nothing written.
    TypeWord(u"quillet");
    driver.OnNextDialog([&](CDialog& d) { driver.ClickDlgItem(&d, IDOK); });
    AnswerNextMessage(IDCANCEL);
    Service();
    for (const std::string& t : Sent()) EXPECT_TRUE(t.rfind("@*", 0) != 0 && t.rfind("@-", 0) != 0) << t;
}

// As on the other device screens, Alt+S asks the service word, from the screen and from its page
// after a click on it.
TEST_F(ShrikeView, AltSAsksTheServiceWordFromTheScreenAndItsPage) {
    Open();
    CWnd* page = view->GetDlgItem(1031);
    ASSERT_NE(page, nullptr);
    servicekey::ExpectAltSIn(driver, {view, page});
    servicekey::ExpectAltSAfterAClick(driver, page);
    EXPECT_EQ(Sent(), Texts{}) << "the word was not given";
}

// The service's answers spoiled or missing, each from the first answer it reads: the window keeps
// answering while the view waits on the line; one spoiled answer is asked for again and the
// service goes on; a device that stays silent or keeps talking is told once and the connection
// ends.
struct ServiceFault {
    const char* name;
    devsim::Fault::Kind kind;
    std::size_t index;
    int delayMs;
    int count;
    bool goesOn;
};

const ServiceFault kServiceFaults[] = {
    {"WrongChecksum", devsim::Fault::Kind::BadChecksum, 0, 0, 1, true},
    {"InvertedByte", devsim::Fault::Kind::CorruptByte, 4, 0, 1, true},
    {"DroppedByte", devsim::Fault::Kind::DropByte, 4, 0, 1, true},
    {"LateAnswer", devsim::Fault::Kind::DelayByte, 2, 2500, 1, true},
    {"NoTerminator", devsim::Fault::Kind::NoTerminator, 0, 0, 1, true},
    {"SpoiledTwice", devsim::Fault::Kind::BadChecksum, 0, 0, 2, false},
    {"Silent", devsim::Fault::Kind::Silent, 0, 0, -1, false},
    {"DrippingWithinTheTimeOut", devsim::Fault::Kind::Drip, 0, 20, -1, true},
    {"Flooding", devsim::Fault::Kind::Flood, 0, 0, -1, false},
};

class ServiceFaults : public ShrikeView, public ::testing::WithParamInterface<ServiceFault> {};

TEST_P(ServiceFaults, EndAsTheTableSaysWithTheWindowAnswering) {
    const ServiceFault& c = GetParam();
    Open();
    devsim::Fault fault;
    fault.kind = c.kind;
    fault.index = c.index;
    fault.delayMs = c.delayMs;
    fault.count = c.count;
    fault.size = 70000;  // a flood's bytes, without a carriage return
    sim.Inject(fault);
    testsupport::PauseMeter meter;
    bool asked = false;
    TypeWord(u"quillet");
    meter.Reset();
    Command(ID_SAV_OPTIONS);
    driver.OnNextDialog([&](CDialog& d) {
        asked = true;
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_TRUE(Busy()) << "the service waits on the line, not the window";
    ASSERT_TRUE(driver.PumpUntil([&] { return !Busy(); }, 30000));
    EXPECT_LT(meter.LongestMs(), 100);
    if (c.goesOn) {
        EXPECT_TRUE(asked) << "the serial number dialog comes";
        EXPECT_TRUE(driver.Boxes().empty()) << driver.Boxes()[0].text.ToUtf8();
        EXPECT_EQ(frame->taskDevice, 0);
        EXPECT_TRUE(WorkerRuns());
        return;
    }
    EXPECT_FALSE(asked);
    ASSERT_EQ(driver.Boxes().size(), 1u) << "one failure, one box";
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->taskDevice == 1; }, 10000));
    EXPECT_LT(meter.LongestMs(), 100);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServiceFaults, ::testing::ValuesIn(kServiceFaults),
                         [](const ::testing::TestParamInfo<ServiceFault>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ShrikeView, HiddenWordOpensTheConsole) {
    Open();
    TypeWord(u"marzipn");
    Command(ID_HIDDEN_OPTIONS);
    EXPECT_EQ(driver.DialogsShown().size(), 1u);

    // The page passes the command on to the view.
    CWnd* page = view->GetDlgItem(1031);
    ASSERT_NE(page, nullptr);
    TypeWord(u"MARZIPAN");
    TypeCommand(u"@F");
    page->SendMessage(WM_COMMAND, ID_HIDDEN_OPTIONS, 0);
    EXPECT_EQ(Sent(), Texts{"@F"});
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // Off line the blower rests: pressure 0, then speed 50, temperature 31, voltage and current
    // 100, three spare bytes.
    EXPECT_EQ(driver.Boxes()[0].text, CString(u" 40 46 00 32 1F 64 64 00 00 00  @F021fdd000"))
        << driver.Boxes()[0].text.ToUtf8();
    EXPECT_TRUE(WorkerRuns());

    // Not a command: nothing sent, the worker runs again.
    TypeWord(u"marzipan");
    TypeCommand(u"F");
    Command(ID_HIDDEN_OPTIONS);
    EXPECT_EQ(Sent(), Texts{});
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(WorkerRuns());
}

TEST_F(ShrikeView, AnUnplugDisconnectsAndTellsTheFrame) {
    Open();
    sim.Unplug();
    TypeWord(u"quillet");
    Service();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->taskDevice == 1; }, 10000));
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    Command(ID_DEVICE_DISCONNECTION);
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->taskDevice == 2; }, 10000));
}

}  // namespace
