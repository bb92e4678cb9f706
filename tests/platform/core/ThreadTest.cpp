/*
 * Checks how worker threads start, suspend, resume, end and are deleted. The procedures get a Job
 * or ScopeSeen from the starting test's stack, so each test must know the worker is finished with
 * it before returning. Events, atomics and the thread handle provide that knowledge. Tests that
 * keep using the CWinThread object create it suspended and settle its ownership before resuming
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/ResourceScope.h"
#include "platform/core/Thread.h"

namespace {

struct Job {
    CEvent go{FALSE, TRUE};  // manual: released once for good
    CEvent done;
    std::atomic<int> runs{0};
    std::atomic<CWinThread*> running{nullptr};
    // Not atomic, so it has to be set before the worker can run; the tests that use it do so
    // before creating the thread.
    bool waitForGo = false;
};

UINT JobProc(LPVOID parameter) {
    auto* job = static_cast<Job*>(parameter);
    if (job->waitForGo) WaitForSingleObject(job->go, 5000);
    // Counted before done is set, so a test woken by done already sees the run.
    ++job->runs;
    job->done.SetEvent();
    return 0;
}

// As the card download: the worker clears the field its starter set to it, last.
UINT ClearRunningProc(LPVOID parameter) {
    // The test may destroy the job once it sees running go null, so runs is raised first and the
    // job is not touched afterwards.
    auto* job = static_cast<Job*>(parameter);
    ++job->runs;
    job->running = nullptr;
    return 0;
}

struct ScopeSeen {
    CEvent done;
    // The initial text differs from a null scope, so a procedure that never stored anything can be
    // told apart from one that saw no scope.
    const char* scope = "unset";
};

UINT SeeScopeProc(LPVOID parameter) {
    auto* seen = static_cast<ScopeSeen*>(parameter);
    seen->scope = platform::CurrentResourceScope();
    seen->done.SetEvent();
    return 0;
}

TEST(CWinThread, AWorkerStartsInTheResourceScopeOfItsStarter) {
    for (const char* scope : {"gannet", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(scope ? scope : "program");
        ScopeSeen seen;
        {
            // The starter's scope ends right after the thread is started, perhaps before the
            // worker looks, so the worker must have been given its scope at the start.
            const platform::ResourceScope starter(scope);
            ASSERT_NE(AfxBeginThread(SeeScopeProc, &seen), nullptr);
        }
        ASSERT_EQ(WaitForSingleObject(seen.done, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(seen.scope, platform::ModuleScopeName(scope));
    }
}

TEST(CWinThread, RunsAtOnceWithItsParameter) {
    Job job;
    ASSERT_NE(AfxBeginThread(JobProc, &job), nullptr);
    EXPECT_EQ(WaitForSingleObject(job.done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(job.runs, 1);
}

TEST(CWinThread, ASuspendedThreadWaitsForResume) {
    Job job;
    CWinThread* thread = AfxBeginThread(ClearRunningProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    job.running = thread;  // recorded before the worker can clear it
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(job.runs, 0);
    // ResumeThread returns the suspend count from before the call: 1 for a thread created
    // suspended, 0 for one already running.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    // Polls the job and not the thread, because an auto-deleting thread object may be gone as soon
    // as its procedure returns. The deadline turns a lost worker into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (job.running != nullptr && std::chrono::steady_clock::now() < deadline) Sleep(1);
    EXPECT_EQ(job.running, nullptr);
    EXPECT_EQ(job.runs, 1);
}

TEST(CWinThread, ItsEndIsWaitable) {
    Job job;
    job.waitForGo = true;
    CWinThread* thread = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Set while the thread is still suspended; later the thread might end and delete itself before
    // the handle is used. From here on the test owns the object and must delete it.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_EQ(thread->ResumeThread(), 0u) << "already running";
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 30), WAIT_TIMEOUT);
    job.go.SetEvent();
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    // A finished thread's handle is not used up by a wait, unlike an auto-reset event.
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 0), WAIT_OBJECT_0) << "an ended thread stays ended";
    EXPECT_EQ(job.runs, 1);
    delete thread;
}

TEST(CWinThread, DeletingAThreadNeverResumedEndsItUnrun) {
    Job job;
    CWinThread* thread = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    delete thread;
    EXPECT_EQ(job.runs, 0);
}

TEST(CWinThread, DeletingARunningThreadWaitsForItsEnd) {
    Job job;
    job.waitForGo = true;
    CWinThread* thread = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    // Releases the worker only after a delay, so the delete below most likely begins while the
    // procedure is still waiting.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        job.go.SetEvent();
    });
    delete thread;
    // Read straight after the delete: a destructor that returned early would leave the count at 0
    // and the worker using a dead job.
    EXPECT_EQ(job.runs, 1);
    releaser.join();
}

}  // namespace
