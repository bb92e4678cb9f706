// The Morvane fixed-pressure device view as the program gets it: libfinch.so loaded by path, its
// view made from the class InitDll gives, in a frame of the test's own, handed the real link worker
// connected to the simulated Finch device over a pseudo-terminal. The test driver answers every box
// and dialog.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Module.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "tests/modules/kit/fixed/FixedViewFixture.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tests/wren/LinkTestSupport.h"
#include "tools/devsim/modules/finch/FinchDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using devsim::finch::FinchDevice;
using Texts = std::vector<std::string>;

enum : UINT {
    kToggleEcho = 1033,
    kConsole = 1034,
    kConnection = 1036,
    kDisconnection = 1055,
    kService = 1116,
    kHidden = 1117,
};
constexpr int kPage = 1031;

class FinchView : public fixed_test::FixedView<FinchDevice, devsim::finch::Install> {
protected:
    FinchView() : FixedView(HERON_FINCH_PLUGIN, "heron-finch-view-") {}
    void BeforeFirstUpdate() override {
        EXPECT_EQ(view->SendMessage(UM_SET_BASE_SETTING, 0, 0), 0) << "the settings are not the view's";
    }
    // Not paused: the view started it again after its command.
    bool Runs() const { return worker.GetBusyState(); }
};

TEST_F(FinchView, TakesTheLinkIdleTogglesTheEchoAndGivesItBack) {
    Open();
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(Runs());
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 2);
    CWnd* page = view->GetDlgItem(kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsWindowVisible());
    shots::Save(driver.Grab(frame), "finch_device_view.png");

    Command(kToggleEcho);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_ECHO);
    ASSERT_TRUE(driver.PumpUntil([&] { return sim.FramesReceived('Z') > 0; }, 10000)) << "the worker echoes";
    Command(kToggleEcho);
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_TRUE(Runs());

    // The stub of 1036 says so and changes nothing.
    Command(kConnection);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"CFinchDevice::OnDeviceConnection : implementation à faire"));
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);
    EXPECT_TRUE(Runs());
    EXPECT_EQ(frame->taskDevice, 0);

    // Given back, the view keeps nothing of the link: the service does not even ask its word.
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    Command(kService);
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_EQ(frame->taskDevice, 0);
}

TEST_F(FinchView, ADetectionFailureIsToldAndTheWorkerLeftStopped) {
    Open(false);
    // A worker whose link could not be built holds its failure's text.
    ProtocolRSThread lost;
    lost.SetType(ProtocolRSThread::THREAD_ECHO);
    view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(&lost), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(lost.GetType(), ProtocolRSThread::THREAD_ECHO) << "not set going";
    view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
}

TEST_F(FinchView, ServiceWritesSerialAndCounterBehindItsWord) {
    Open();
    // Wrong words open nothing and send nothing.
    for (const char16_t* wrong : {u"quilet", u"marzipan", u""}) {
        TypeWord(wrong);
        Service();
    }
    EXPECT_EQ(driver.DialogsShown().size(), 3u);
    EXPECT_EQ(Sent(), Texts{});

    // On line: told, and nothing read after the prescription.
    OnLine(true);
    TypeWord(u"QUILLET");
    Service();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{u"Device ON"});
    EXPECT_EQ(Sent(), Texts{"@!"});
    EXPECT_TRUE(Runs());
    OnLine(false);

    const struct {
        const char* what;
        const char16_t* typed;
        std::string written;
        const char16_t* counterLine;
    } cases[] = {
        // Four characters go out with sixteen blanks.
        {"short", u"F400", "F400" + std::string(16, ' '), u"F400                    CH: 00042h05"},
        // Longer than the device's twenty characters: cut, not sent as typed.
        {"long", u"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNOPQRST    CH: 00042h05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        TypeWord(u"Quillet");
        AnswerSerialDialog(c.typed, u"42", u"5");
        AnswerNextMessage(IDOK);
        Service();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CString(u"Warning. You are about to change device settings.|S/N: ") + c.counterLine +
                                   u"|Do you want to continue ?|");
        const Texts sent = Sent();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], "@*" + c.written);
        EXPECT_EQ(sent.back(), "@-002A05");
        const devsim::DeviceState after = sim.Snapshot();
        EXPECT_EQ(after.serialNumber, c.written);
        EXPECT_EQ(after.hours, 42);
        EXPECT_EQ(after.minutes, 5);
        EXPECT_TRUE(Runs());
    }
    EXPECT_TRUE(driver.Boxes().size() == 1u) << "nothing told but the device on line";

    // Read back: the dialog shows what was written. Declined at the confirmation: nothing written,
    // the worker running.
    TypeWord(u"quillet");
    AnswerSerialDialog(u"ZZZZ", u"1", u"1");
    AnswerNextMessage(IDCANCEL);
    Service();
    EXPECT_EQ(shownSerial.TrimRight(), CString(u"ABCDEFGHIJKLMNOPQRST"));
    for (const std::string& t : Sent()) EXPECT_TRUE(t.rfind("@*", 0) != 0 && t.rfind("@-", 0) != 0) << t;
    EXPECT_EQ(sim.Snapshot().serialNumber, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(Runs());
    EXPECT_EQ(frame->taskDevice, 0);
}

TEST_F(FinchView, HiddenWordOpensTheConsole) {
    Open();
    TypeWord(u"marzipa");
    Command(kHidden);
    EXPECT_EQ(driver.DialogsShown().size(), 1u) << "the word only";

    // From the page, the word in mixed case; on line the blower holds 10.0 cmH2O.
    OnLine(true);
    TypeWord(u"MarZiPan");
    TypeCommand(u"@F");
    view->GetDlgItem(kPage)->SendMessage(WM_COMMAND, kHidden, 0);
    EXPECT_EQ(Sent(), Texts{"@F"});
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // "@F", pressure 100, speed 50, temperature 31, voltage and current 100, three spare bytes: the
    // bytes in hexadecimal, then as characters ("%x" below 0x20).
    EXPECT_EQ(driver.Boxes()[0].text, CString(u" 40 46 64 32 1F 64 64 00 00 00  @Fd21fdd000"))
        << driver.Boxes()[0].text.ToUtf8();
    EXPECT_TRUE(Runs());
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    const struct {
        const char* what;
        CString typed;
        std::size_t boxes;  // told by the entry itself
    } ignored[] = {
        {"not a command", u"F", 0},
        // The command buffer holds 99 characters and the zero byte: 100 are refused by the entry,
        // not cut; it stays open until cancelled.
        {"too long", CString(u"@") + CString(std::u16string(99, u'F').c_str()), 1},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        const std::size_t before = driver.Boxes().size();
        TypeWord(u"marzipan");
        const CString typed = c.typed;
        const bool cancel = c.boxes != 0;
        driver.OnNextDialog([this, typed, cancel](CDialog& d) {
            d.GetDlgItem(kEditBox)->SetWindowText(typed);
            driver.ClickDlgItem(&d, IDOK);
            if (cancel) driver.ClickDlgItem(&d, IDCANCEL);
        });
        Command(kHidden);
        EXPECT_EQ(Sent(), Texts{});
        EXPECT_EQ(driver.Boxes().size(), before + c.boxes);
        EXPECT_TRUE(Runs());
    }
    EXPECT_EQ(frame->taskDevice, 0);

    // A failure in the console is told; the worker stays stopped and the connection stays.
    sim.Unplug();
    const std::size_t before = driver.Boxes().size();
    TypeWord(u"marzipan");
    TypeCommand(u"@F");
    Command(kHidden);
    ASSERT_EQ(driver.Boxes().size(), before + 1);
    EXPECT_FALSE(driver.Boxes().back().text.IsEmpty());
    EXPECT_FALSE(Runs());
    EXPECT_EQ(frame->taskDevice, 0);
}

TEST_F(FinchView, AnUnplugInTheServiceIsToldOnceAndDisconnects) {
    Open();
    sim.Unplug();
    TypeWord(u"quillet");
    Service();
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->taskDevice == 1; }, 10000));
    EXPECT_EQ(worker.GetType(), ProtocolRSThread::THREAD_IDLE);

    Command(kDisconnection);
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->taskDevice == 2; }, 10000));
}

}  // namespace
