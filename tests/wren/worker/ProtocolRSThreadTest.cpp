#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "tests/wren/LinkTestSupport.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using devsim::DeviceSimulator;
using devsim::Fault;
using linktest::Clock;
using linktest::ElapsedMs;
using linktest::SettingsFile;

bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A worker on an echoing COM port with a device at 38400, as the settings ask.
class LinkWorker : public ::testing::Test {
protected:
    void SetUp() override {
        linktest::OnCom(1, sim);
        worker = std::make_unique<ProtocolRSThread>();
        worker->CreateDeviceThread(CSerialLink::PORT_RS232);
        ASSERT_TRUE(worker->IsBegin());
    }
    void TearDown() override {
        if (worker) {
            worker->Stop();
            worker->SetType(ProtocolRSThread::THREAD_IDLE);
            EXPECT_TRUE(worker->Kill());
            worker.reset();
        }
        ProtocolRSThread::SetWaitLimit(ProtocolRSThread::kDefaultWaitLimit);
        platform::ClearSerialDevices();
    }
    // One detection, as the main program starts it.
    void Find() {
        worker->SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        if (!worker->GetRunState()) worker->RunThread();
        ASSERT_TRUE(WaitUntil([&] { return worker->GetType() == ProtocolRSThread::THREAD_IDLE; }, 15000));
    }
    // The device takes every frame and answers none, and the worker is seen to be on the line:
    // its turn has begun.
    void MuteAndWaitForTheWorker() {
        sim.Inject(Fault{Fault::Kind::Silent, 0, 0, {}, 0, -1});
        sim.Inject(Fault{Fault::Kind::NoEcho, 0, 0, {}, 0, -1});
        worker->SetType(ProtocolRSThread::THREAD_FIND_DEVICE);
        worker->RunThread();
        ASSERT_TRUE(WaitUntil([&] { return sim.FramesReceived() > 0 || sim.BytesIgnored() > 0; }, 15000));
    }

    SettingsFile settings{"Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n"};
    DeviceSimulator sim{linktest::Device(true, 38400)};
    std::unique_ptr<ProtocolRSThread> worker;
};

TEST(LinkWorkerBuild, AFailedBuildStartsNoWorkerAndCanBeTriedAgain) {
    const int before = ProtocolRSThread::m_nNbinstance;
    {
        SettingsFile settings("Port type=1\r\nID=COM0\r\nBaudRate=9600\r\n");
        ProtocolRSThread worker;
        EXPECT_EQ(ProtocolRSThread::m_nNbinstance, before + 1);
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        EXPECT_FALSE(worker.IsBegin());
        EXPECT_EQ(worker.m_uMsgStrID, 2361u);
        EXPECT_EQ(worker.GetProtocol(), nullptr);
        EXPECT_TRUE(worker.Kill());  // nothing to end

        DeviceSimulator sim(linktest::Device(true, 9600));
        linktest::OnCom(1, sim);
        SettingsFile fixed("Port type=1\r\nID=COM1\r\nBaudRate=9600\r\n");
        worker.CreateDeviceThread(CSerialLink::PORT_RS232);
        EXPECT_TRUE(worker.IsBegin());
        EXPECT_TRUE(worker.Kill());
        platform::ClearSerialDevices();
    }
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, before);
}

TEST(LinkWorkerBuild, ATakeOverWithoutALinkIsToldAndLendsNothing) {
    SettingsFile settings("Port type=1\r\nID=COM0\r\nBaudRate=9600\r\n");
    ProtocolRSThread worker;
    worker.CreateDeviceThread(CSerialLink::PORT_RS232);
    ASSERT_FALSE(worker.IsBegin());
    worker.m_uMsgStrID = 0;  // the main program has shown the build failure
    NewProtocol view;
    worker.SetThreadProtocol(&view);
    EXPECT_EQ(worker.m_uMsgStrID, ProtocolRSThread::kNoLinkMessage);
    EXPECT_EQ(view.GetSerialLink(), nullptr);
    worker.m_uMsgStrID = 0;
    worker.SetThreadProtocol(nullptr);  // a view letting go: nothing to tell
    EXPECT_EQ(worker.m_uMsgStrID, 0u);
}

TEST_F(LinkWorker, AFindJobReportsTheDeviceAndReturnsToIdle) {
    Find();
    EXPECT_EQ(worker->GetDeviceType(), 0x28);
    EXPECT_TRUE(worker->m_bDeviceFound);
    EXPECT_EQ(worker->m_uMsgStrID, 0u);
    EXPECT_TRUE(worker->GetBusyState());
    EXPECT_TRUE(worker->GetRunState());
}

TEST_F(LinkWorker, ADetectionThatFailsForgetsTheDeviceFoundBefore) {
    Find();
    ASSERT_EQ(worker->GetDeviceType(), 0x28);
    Fault mute;
    mute.kind = Fault::Kind::Silent;  // echoes still come, the "@g" answer does not
    sim.Inject(mute);
    Find();
    EXPECT_EQ(worker->m_uMsgStrID, 2360u);
    EXPECT_EQ(worker->GetDeviceType(), -1);
    EXPECT_FALSE(worker->m_bDeviceFound);
}

TEST_F(LinkWorker, NoDeviceAtAnySpeedIsTypeMinusOneWithoutMessage) {
    sim.SetSilent(true);
    Find();
    EXPECT_EQ(worker->GetDeviceType(), -1);
    EXPECT_EQ(worker->m_uMsgStrID, 0u);
    EXPECT_FALSE(worker->m_bDeviceFound);
}

TEST_F(LinkWorker, StopAndStartHandOverTheLink) {
    worker->RunThread();
    ASSERT_TRUE(worker->Stop());
    EXPECT_FALSE(worker->GetBusyState());
    auto start = Clock::now();
    EXPECT_TRUE(worker->Stop());  // paused already: at once
    EXPECT_LT(ElapsedMs(start), 50);

    NewProtocol view;
    worker->SetThreadProtocol(&view);
    EXPECT_EQ(view.GetSerialLink(), worker->GetProtocol()->GetSerialLink());
    EXPECT_EQ(view.GetSpeed(), 38400u);
    EXPECT_EQ(view.GetPortType(), CSerialLink::PORT_RS232);
    view.Echo(500);  // the view drives the link while the worker waits
    view.SetSerialLink(nullptr);

    ASSERT_TRUE(worker->Start());
    EXPECT_TRUE(worker->GetBusyState());
    start = Clock::now();
    EXPECT_TRUE(worker->Start());  // running already: at once
    EXPECT_LT(ElapsedMs(start), 50);
}

TEST_F(LinkWorker, AFailedEchoParksTheWorkerUntilStart) {
    worker->SetType(ProtocolRSThread::THREAD_ECHO);
    worker->RunThread();
    ASSERT_TRUE(WaitUntil([&] { return sim.FramesReceived('Z') >= 3; }, 15000));
    sim.SetSilent(true);
    ASSERT_TRUE(WaitUntil([&] { return !worker->GetBusyState(); }, 15000));
    EXPECT_EQ(worker->m_uMsgStrID, 2360u);
    EXPECT_EQ(worker->GetType(), ProtocolRSThread::THREAD_ECHO);

    sim.SetSilent(false);
    const int before = sim.FramesReceived('Z');
    // Parked: the worker is at its pause point, so a view may take the link, and each of its
    // echoes is the only frame the device gets.
    EXPECT_TRUE(worker->Stop());
    NewProtocol view;
    worker->SetThreadProtocol(&view);
    EXPECT_EQ(worker->m_uMsgStrID, 0u);
    for (int i = 1; i <= 3; ++i) {
        view.Echo(2000);
        EXPECT_EQ(sim.FramesReceived('Z'), before + i);
    }
    view.SetSerialLink(nullptr);
    ASSERT_TRUE(worker->Start());
    EXPECT_TRUE(WaitUntil([&] { return sim.FramesReceived('Z') > before + 5; }, 15000));
    EXPECT_EQ(worker->m_uMsgStrID, 0u);
}

TEST_F(LinkWorker, KillEndsAWorkerThatWasNeverReleased) {
    const auto start = Clock::now();
    EXPECT_TRUE(worker->Kill());
    EXPECT_LT(ElapsedMs(start), 200);
    EXPECT_FALSE(worker->GetRunState());
}

TEST_F(LinkWorker, KillEndsAWorkerWaitingOnADeadDeviceWithinItsTimeOut) {
    MuteAndWaitForTheWorker();
    const auto start = Clock::now();
    EXPECT_TRUE(worker->Kill());
    // The detection's own time-outs bound the turn: six speeds of 750 ms.
    EXPECT_LT(ElapsedMs(start), 6000);
}

TEST_F(LinkWorker, AWorkerThatDoesNotAnswerInTimeIsReportedNotWaitedFor) {
    ProtocolRSThread::SetWaitLimit(300);
    MuteAndWaitForTheWorker();
    const auto start = Clock::now();
    EXPECT_FALSE(worker->Stop());  // the detection lasts seconds
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_TRUE(worker->GetBusyState());  // not paused: the caller must not take the link
    ProtocolRSThread::SetWaitLimit(ProtocolRSThread::kDefaultWaitLimit);
}

TEST_F(LinkWorker, DeletedWhileATurnRunsTheWorkerFinishesOnItsOwn) {
    ProtocolRSThread::SetWaitLimit(200);
    MuteAndWaitForTheWorker();
    worker.reset();  // the worker still runs its detection, on state it shares
    // Once the detection ends, the worker ends and releases the port.
    EXPECT_TRUE(WaitUntil(
        [&] {
            RS232 port;
            try {
                port.Open(0, 9600, 0, 8, 0);
                return true;
            } catch (RS232Exception* e) {
                e->Delete();
                return false;
            }
        },
        8000));
}

}  // namespace
