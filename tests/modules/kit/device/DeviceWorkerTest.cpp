// The device worker's hand-shakes with a client of the test's own: what each control operation
// does in each state, how a failed cycle parks it, and that its rests and waits are bounded.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "modules/kit/device/DeviceWorker.h"
#include "wren/protocol/ProtocolException.h"

namespace {

using modkit::DeviceWorker;
using Clock = std::chrono::steady_clock;

// Drives a real DeviceWorker thread against a scripted client. The client's cycle counts itself,
// then fails, blocks or rests as the test has set it, while the test thread calls Start, Release,
// Pause, Resume and Stop and watches the counters. A started worker needs Release before its first
// cycle. Waits for the other thread go through a polling helper with a deadline, so a hand-shake
// that does not happen fails the test instead of hanging it.
long Since(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Its methods may run on the worker's thread while the test reads the results, so the counters and
// switches are atomic.
class Client : public DeviceWorker::Client {
public:
    void RunWorkerCycle(int mode) override {
        lastMode = mode;
        ++cycles;
        // The exchange clears the flag as it reads it, so one request fails exactly one cycle.
        if (failNext.exchange(false)) throw new ProtocolException(111, 4);
        // This loop does not look at the worker's requests, which makes the cycle stuck: it ends
        // when CancelWorkerTransfer or the test clears the flag.
        if (block) {
            while (block) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        // The rest is taken through the worker, so that a pause or stop request can cut it short.
        worker->Rest(rest);
    }
    UINT WorkerFailureText() override { return 2415; }
    void OnWorkerFailure(UINT text) override {
        lastFailure = text;
        ++failures;
    }
    // Calls with false are not counted, so cancels holds the number of real cancel requests.
    void CancelWorkerTransfer(bool cancel) override {
        if (cancel) {
            ++cancels;
            block = false;
        }
    }

    DeviceWorker* worker = nullptr;
    // Not atomic: set it before Start, while no worker thread reads it.
    DWORD rest = 500;
    std::atomic<int> cycles{0};
    std::atomic<int> lastMode{-1};
    std::atomic<bool> failNext{false};
    std::atomic<bool> block{false};
    std::atomic<int> cancels{0};
    std::atomic<int> failures{0};
    std::atomic<UINT> lastFailure{0};
};

// The thread's entry: Start receives it with the worker's address, which comes back here as the
// parameter.
UINT Procedure(LPVOID w) {
    static_cast<DeviceWorker*>(w)->Run();
    return 0;
}

class Worker : public ::testing::Test {
protected:
    Worker() { client.worker = &worker; }
    // The wait limit is static and would carry over into the next test.
    ~Worker() override { DeviceWorker::SetWaitLimit(DeviceWorker::kDefaultWaitLimit); }
    // Tests the condition before the deadline, so one that already holds succeeds without a sleep.
    bool Eventually(const std::function<bool()>& done, int ms = 3000) {
        const auto start = Clock::now();
        while (!done())
            if (Since(start) > ms)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }
    // Must stay declared before the worker, which is built on a reference to it and is destroyed
    // first.
    Client client;
    DeviceWorker worker{client};
};

TEST_F(Worker, AStartedWorkerWaitsForItsReleaseAndAStopOfANeverReleasedOneEndsIt) {
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 2));
    EXPECT_TRUE(worker.Exists());
    EXPECT_FALSE(worker.IsReleased());
    // Gives a worker that wrongly ignores the missing release time to run a cycle and be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client.cycles, 0) << "no cycle before the release";
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.Exists());
    EXPECT_EQ(client.cycles, 0);
    EXPECT_TRUE(worker.Stop()) << "a second stop has nothing to stop";
}

TEST_F(Worker, PauseReturnsWithinTheCycleNotAfterItsRestAndResumeRunsTheNewMode) {
    // A rest far longer than the wait limit: the pause is answered only if the rest ends at the
    // request, however slow the machine.
    client.rest = 600000;
    DeviceWorker::SetWaitLimit(30000);
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 2));
    worker.Release();
    // The cycle is counted before it rests, so from here the pause meets a worker in or close to
    // its long rest.
    ASSERT_TRUE(Eventually([&] { return client.cycles > 0; }));
    ASSERT_TRUE(worker.Pause()) << "the rest ends at the request";
    EXPECT_FALSE(worker.IsRunning());
    const int parked = client.cycles;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client.cycles, parked) << "a paused worker runs no cycle";
    EXPECT_TRUE(worker.Pause()) << "pausing a paused worker returns at once";
    worker.SetMode(5);
    ASSERT_TRUE(worker.Resume());
    EXPECT_TRUE(worker.IsRunning());
    ASSERT_TRUE(Eventually([&] { return client.lastMode == 5; }));
    // Start on a running thread pauses it and takes the mode.
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 0));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.GetMode(), 0);
    // Start has left the running thread paused, in mode 0.
    ASSERT_TRUE(worker.Resume());
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.Exists());
}

TEST_F(Worker, AFailedCycleParksTheWorkerInMode8WherePauseAndResumeDoNothingAndStopStillEndsIt) {
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 2));
    worker.Release();
    // The first cycle may already have passed. The 500 ms rest then ends well within the 3 seconds
    // waited below, and the next cycle fails.
    client.failNext = true;
    ASSERT_TRUE(Eventually([&] { return worker.IsParkedAfterFailure(); }));
    EXPECT_EQ(worker.GetMode(), DeviceWorker::kModeFailed);
    EXPECT_FALSE(worker.IsReleased());
    // Waited for separately, as the park can be visible before the client has been told.
    ASSERT_TRUE(Eventually([&] { return client.failures == 1; }));
    EXPECT_EQ(client.lastFailure, 2415u);
    const int cycles = client.cycles;
    const auto start = Clock::now();
    EXPECT_TRUE(worker.Pause());
    worker.SetMode(2);  // a command that sets another mode leaves it parked
    EXPECT_TRUE(worker.Resume());
    // Nothing is waited for (the limit is a minute): a loaded machine takes far less than this.
    EXPECT_LT(Since(start), 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client.cycles, cycles);
    EXPECT_TRUE(worker.IsParkedAfterFailure());
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.Exists());
    EXPECT_FALSE(worker.IsParkedAfterFailure());
}

TEST_F(Worker, ReleasingAParkedWorkerAgainRunsItsNewMode) {
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 2));
    worker.Release();
    client.failNext = true;
    ASSERT_TRUE(Eventually([&] { return worker.IsParkedAfterFailure(); }));
    // A parked worker ignores Resume, so the way back is Start with a new mode followed by
    // Release.
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 0));
    worker.Release();
    EXPECT_FALSE(worker.IsParkedAfterFailure());
    ASSERT_TRUE(Eventually([&] { return client.lastMode == 0; }));
    EXPECT_TRUE(worker.Stop());
}

TEST_F(Worker, AStuckCycleMakesPauseGiveUpAndStopCancelsTheTransfer) {
    DeviceWorker::SetWaitLimit(150);
    ASSERT_TRUE(worker.Start(&Procedure, &worker, 2));
    // Set before the release, so that the very first cycle gets stuck.
    client.block = true;
    worker.Release();
    ASSERT_TRUE(Eventually([&] { return client.cycles > 0; }));
    const auto start = Clock::now();
    EXPECT_FALSE(worker.Pause());
    // Ten milliseconds of slack below the limit of 150, as Since cuts to whole milliseconds.
    EXPECT_GE(Since(start), 140);
    EXPECT_LT(Since(start), 10000) << "bounded by the wait limit, not by the stuck cycle";
    // Succeeds because the cancel clears the client's block, which lets the stuck cycle return and
    // the thread end.
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(client.cancels, 1);
    EXPECT_FALSE(worker.Exists());
}

}  // namespace
