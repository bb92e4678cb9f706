// The frame's connection against the real link worker and a simulated device on a terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/Module.h"
#include "platform/serial/SerialPortNames.h"
#include "tests/heron/HeronTestSupport.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

namespace fs = std::filesystem;

devsim::DeviceSimulator::Options EchoingDevice() {
    devsim::DeviceSimulator::Options o;
    o.echo = true;
    o.speed = 38400;
    return o;
}

class FrameLink : public heron_test::HeronFixture {
protected:
    FrameLink() {
        std::ofstream(fs::path(data.Path()) / "Wren.ini", std::ios::binary)
            << "[Serial port]\r\nPort type=1\r\nID=COM1\r\nBaudRate=38400\r\n";
        platform::SetSerialDevice(1, sim.SlavePath());
        const fs::path folder = fs::path(data.Path()) / "modules";
        fs::create_directories(folder);
        fs::copy_file(HERON_DEVICE_PLUGIN, folder / "libgannet.so");
        CMainFrame::SetModuleFolder(CString::FromUtf8(folder.string()));
        EXPECT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    }
    ~FrameLink() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        CMainFrame::SetModuleFolder(CString());
        platform::ClearSerialDevices();
    }
    bool DetectionEnds() {
        return driver.PumpUntil([&] { return frame->GetLinkState() != CMainFrame::kLinkMade &&
                                             frame->GetLinkState() != CMainFrame::kLinkDetecting; },
                                30000);
    }
    bool AtHome() const {
        auto* view = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
        return view && view->GetCurrentPage() == PatientMgrView::kPageHome;
    }

    devsim::DeviceSimulator sim{EchoingDevice()};
    CMainFrame* frame = nullptr;
};

TEST_F(FrameLink, ADeviceThatAnswersGetsItsModuleAndTheButtonAgainEndsTheConnection) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_NE(frame->GetLinkWorker(), nullptr);
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTestDeviceView");
    EXPECT_TRUE(driver.Boxes().empty());
    // The module's view holds the frame's worker, paused and idle: it drives the link now.
    using Held = ProtocolRSThread* (*)();
    auto held = reinterpret_cast<Held>(GetProcAddress(frame->GetModuleHandle(), "HeronTestHeldWorker"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held(), frame->GetLinkWorker());
    EXPECT_EQ(frame->GetLinkWorker()->GetType(), ProtocolRSThread::THREAD_IDLE);
    // Ticks while connected leave the link to the view.
    driver.PumpFor(1200);
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);

    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 1);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, ASilentDeviceIsToldAndTheButtonWorksAgainAtOnce) {
    ASSERT_NE(frame, nullptr);
    sim.SetSilent(true);
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkFailed);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_NE(driver.Boxes().back().text.Find(u"No connection"), -1) << driver.Boxes().back().text.ToUtf8();
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    EXPECT_NE(frame->GetLinkWorker(), nullptr);
}

TEST_F(FrameLink, ALinkIdentifierOutsideTheTableLoadsNoModule) {
    ASSERT_NE(frame, nullptr);
    sim.Update([](devsim::DeviceState& s) { s.deviceType = 33; });
    const size_t dialogs = driver.DialogsShown().size();
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_TRUE(DetectionEnds());
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkFailed);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs + 1);  // text 2027 in the document's box
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, AWorkerThatNeverBeginsIsToldAndLeavesNoWorker) {
    ASSERT_NE(frame, nullptr);
    platform::SetSerialDevice(1, "/nonexistent/heron-tty");
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), -1);
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_FALSE(frame->IsTimerRunning());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_FALSE(driver.Boxes()[0].text.IsEmpty());
    driver.Pump();
    EXPECT_TRUE(AtHome());
}

TEST_F(FrameLink, ClosingWhileDetectingEndsTheWorkerAndCloses) {
    ASSERT_NE(frame, nullptr);
    sim.SetSilent(true);
    EXPECT_EQ(frame->SendMessage(UM_TASK_DEVICE), 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() == CMainFrame::kLinkDetecting; }, 5000));
    const int workers = ProtocolRSThread::m_nNbinstance;
    frame->SendMessage(WM_CLOSE);
    frame = nullptr;
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers - 1);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

}  // namespace
