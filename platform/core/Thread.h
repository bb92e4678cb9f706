#pragma once
// Worker threads as the framework starts them: one pointer argument, running at once or held
// suspended until resumed; by default the thread object deletes itself when the thread ends.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

using LPVOID = void*;
using AFX_THREADPROC = UINT (*)(LPVOID);

// Priorities and stack sizes are accepted and ignored: every thread runs at normal priority on
// the default stack.
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr DWORD CREATE_SUSPENDED = 0x4;

class CWinThread;

namespace platform {
// The end of a thread: signalled once its procedure has returned, and stays so.
class ThreadEnd : public CSyncObject {
    friend class ::CWinThread;
};
}  // namespace platform

class CWinThread {
public:
    // Deleting an object whose thread is held suspended ends that thread without running its
    // procedure; deleting one whose thread runs waits for the thread's end.
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Lowers the suspend count; at zero the thread starts. Returns the previous count (0: the
    // thread was running already).
    DWORD ResumeThread();

    // The thread deletes this object when its procedure returns. Clear it before resuming a
    // suspended thread in order to wait on m_hThread; the owner deletes the object then.
    BOOL m_bAutoDelete = TRUE;
    // Waitable: WaitForSingleObject(thread->m_hThread, ms) waits for the thread's end.
    HANDLE m_hThread;

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    CWinThread(AFX_THREADPROC procedure, LPVOID parameter, DWORD suspendCount);
    void Run();

    AFX_THREADPROC m_procedure;
    LPVOID m_parameter;
    platform::ThreadEnd m_end;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_gate;
    DWORD m_suspendCount;
    bool m_cancelled = false;
    // The resource scope of the thread that began it: a module's worker sees the module's texts.
    const char* m_scope;
};

// Starts `procedure(parameter)` in a new thread. With CREATE_SUSPENDED the thread waits for
// ResumeThread, so that the caller can record the object before the thread can end. Returns
// nullptr when no thread could be made.
CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, void* security = nullptr);
