/*
 * Checks CEvent, the wait functions and the tick clock against the platform's rules.
 * Single-threaded cases use zero-time waits to read an event's state, and the threaded ones use
 * short sleeps to let a waiter block before the event is set. Two kinds of callback are covered as
 * well: a hook that SetEvent calls, and a pump installed per thread that runs during that thread's
 * waits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Sync.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(CEvent, SignalsAsThePlatformDoes) {
    struct Case {
        BOOL manualReset;
        BOOL initiallySignalled;
        const char* steps;     // S set, R reset, w zero-time wait
        const char* expected;  // per wait: O signalled, T timed out
    };
    const Case cases[] = {
        {FALSE, FALSE, "w", "T"},      // created not signalled
        {FALSE, TRUE, "ww", "OT"},     // the first test takes the signal
        {FALSE, FALSE, "Sww", "OT"},   // a Set with no waiter stays until one wait takes it
        {FALSE, FALSE, "SSww", "OT"},  // Sets do not add up
        {FALSE, FALSE, "SRw", "T"},    // Reset takes it back
        {FALSE, FALSE, "SwSw", "OO"},  // each Set serves one wait
        {TRUE, FALSE, "Sww", "OO"},    // a manual-reset event stays set
        {TRUE, TRUE, "wRw", "OT"},    {TRUE, FALSE, "SwRwSw", "OTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.manualReset ? "manual " : "auto ") + (c.initiallySignalled ? "set " : "") + c.steps);
        // The constructor takes the initial state first and the reset mode second, the reverse of
        // the order in Case.
        CEvent event(c.initiallySignalled, c.manualReset);
        std::string results;
        // For the manual event with steps SwRwSw, the waits fall after a set, a reset and a set,
        // which gives OTO. A wait that fails outright would also be recorded as T.
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'S') event.SetEvent();
            if (*s == 'R') event.ResetEvent();
            if (*s == 'w') results += WaitForSingleObject(event, 0) == WAIT_OBJECT_0 ? 'O' : 'T';
        }
        EXPECT_EQ(results, c.expected);
    }
}

TEST(CEvent, WakesAWaiterOnAnotherThread) {
    CEvent start;
    CEvent acknowledged;
    std::thread worker([&] {
        if (WaitForSingleObject(start, INFINITE) == WAIT_OBJECT_0) acknowledged.SetEvent();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Shows that the worker is still blocked on start; without this check a wait that returned at
    // once would go unnoticed.
    EXPECT_EQ(WaitForSingleObject(acknowledged, 0), WAIT_TIMEOUT);
    start.SetEvent();
    EXPECT_EQ(WaitForSingleObject(acknowledged, 5000), WAIT_OBJECT_0);
    // The worker holds references to both events, so it must end before they leave scope.
    worker.join();
}

TEST(CEvent, AnAutoResetSetReleasesOneWaiterAManualOneAll) {
    for (const BOOL manual : {FALSE, TRUE}) {
        SCOPED_TRACE(manual ? "manual" : "auto");
        CEvent event(FALSE, manual);
        std::atomic<int> released{0};
        std::atomic<int> waiting{0};
        auto waiter = [&] {
            // Counted before Lock, so the main thread knows only that the waiter is about to
            // block; the sleep further down covers the rest.
            ++waiting;
            if (event.Lock(1000)) ++released;
        };
        std::thread a(waiter);
        std::thread b(waiter);
        while (waiting < 2) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.SetEvent();
        a.join();
        b.join();
        // With auto-reset the single Set serves one waiter, and the other gives up after its 1000
        // ms, so both joins return.
        EXPECT_EQ(released, manual ? 2 : 1);
    }
}

TEST(CEvent, AWaitTimesOut) {
    CEvent event;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
    const long long elapsed = MillisecondsSince(start);
    // The cast to milliseconds truncates, so a wait of 49.9 ms would count as 49 and fail.
    EXPECT_GE(elapsed, 50);
    EXPECT_LT(elapsed, 1000);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(CEvent, TellsAnInterruptHookAfterTheSet) {
    CEvent cancel;
    int calls = 0;
    DWORD seen = WAIT_FAILED;
    cancel.OnSet([&] {
        ++calls;
        // The hook waits on the very event being set, so SetEvent must call it after storing the
        // signal and without holding anything that wait needs.
        seen = WaitForSingleObject(cancel, 0);
    });
    cancel.SetEvent();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, WAIT_OBJECT_0) << "the interrupted reader must find the event set";
    cancel.OnSet(nullptr);
    cancel.SetEvent();
    EXPECT_EQ(calls, 1);
}

// A pump installed on a thread runs while that thread waits, so that the waiter can serve the
// thread it waits for.
std::atomic<int> g_pumped{0};
CEvent* g_pumpEvent = nullptr;
// The pump takes no arguments, hence the globals. It sets the event on exactly the third call, so
// g_pumped has to be zeroed before each wait that relies on it.
void PumpThatSetsOnTheThirdCall() {
    if (++g_pumped == 3) g_pumpEvent->SetEvent();
}

TEST(CEvent, AWaitServesTheThreadsPump) {
    CEvent event;
    g_pumpEvent = &event;
    g_pumped = 0;
    SetThreadWaitPump(PumpThatSetsOnTheThirdCall);
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    // An exact 3 means the wait looks at the event again after each pump call, before pumping once
    // more.
    EXPECT_EQ(g_pumped, 3);
    g_pumped = 0;
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0) << "an unlimited wait serves the pump too";
    // Must be removed before the test returns, since g_pumpEvent points at a local event and later
    // tests may wait on this thread.
    SetThreadWaitPump(nullptr);
    g_pumped = 0;
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    EXPECT_EQ(g_pumped, 0) << "no pump once removed";
}

TEST(Time, TicksFollowSleep) {
    const DWORD before = GetTickCount();
    Sleep(30);
    // Unsigned subtraction survives a wrap between the readings: 0x0000000E - 0xFFFFFFF0 is 30.
    const DWORD elapsed = GetTickCount() - before;  // wraps as the platform's does
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 1000u);
}

}  // namespace
