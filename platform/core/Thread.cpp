/*
 * Runs a procedure on a std::thread that first waits at a gate until its suspend count reaches
 * zero. AfxBeginThread creates the thread held and then releases it unless asked not to; Run
 * waits, calls the procedure and either deletes the object or signals its end. The mutex guards
 * the suspend count and the cancel flag, which the destructor sets to let a held thread leave.
 */
#include "platform/core/Thread.h"

#include <cerrno>
#include <system_error>

#include "platform/core/ResourceScope.h"

CWinThread::CWinThread(AFX_THREADPROC procedure, LPVOID parameter, DWORD suspendCount)
    : m_hThread(&m_end),
      m_procedure(procedure),
      m_parameter(parameter),
      m_suspendCount(suspendCount),
      m_scope(platform::CurrentResourceScope()) {}

CWinThread::~CWinThread() {
    {
        std::lock_guard lock(m_mutex);
        if (m_suspendCount > 0) m_cancelled = true;
        m_gate.notify_all();
    }
    // Not joinable once Run has detached it, or when no thread could be started.
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

DWORD CWinThread::ResumeThread() {
    std::lock_guard lock(m_mutex);
    const DWORD previous = m_suspendCount;
    if (m_suspendCount > 0 && --m_suspendCount == 0) m_gate.notify_all();
    return previous;
}

void CWinThread::Run() {
    {
        std::unique_lock lock(m_mutex);
        // The condition also covers a release that came before the wait began.
        m_gate.wait(lock, [this] { return m_suspendCount == 0 || m_cancelled; });
        if (m_cancelled) return;
    }
    {
        const platform::ResourceScope scope(m_scope);
        m_procedure(m_parameter);
    }
    // The owner sets m_bAutoDelete before the thread is released, so reading it here is ordered.
    if (m_bAutoDelete) {
        m_thread.detach();
        delete this;
        return;
    }
    // Reached only when the owner keeps the object; one that deletes itself is not signalled.
    m_end.Signal();
}

CWinThread* AfxBeginThread(AFX_THREADPROC procedure, LPVOID parameter, int /*priority*/, UINT /*stackSize*/,
                           DWORD createFlags, void* /*security*/) {
    // Always held at first: the std::thread must be stored before the thread can delete itself.
    auto* thread = new CWinThread(procedure, parameter, 1);
    try {
        thread->m_thread = std::thread(&CWinThread::Run, thread);
    } catch (const std::system_error& e) {
        delete thread;
        errno = e.code().value();
        return nullptr;
    }
    if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}
