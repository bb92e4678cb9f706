#include "modules/kit/device/DeviceWorker.h"

#include <exception>

#include "platform/core/CException.h"
#include "platform/core/Log.h"

namespace modkit {

namespace {

std::atomic<DWORD> g_waitLimit{DeviceWorker::kDefaultWaitLimit};

}  // namespace

DeviceWorker::DeviceWorker(Client& client) : m_client(client) {}

DeviceWorker::~DeviceWorker() {
    if (!m_bThreadExists) return;
    Stop();
    if (m_pThread) {
        // Stop gave up on a worker held inside a device exchange: its transfer is cancelled, so
        // it leaves within the link's own time-outs; it must be gone before its client goes.
        platform::Log(platform::LogLevel::Warning) << "device worker: waiting for a worker that did not stop";
        m_client.CancelWorkerTransfer(true);
        m_hStopEvent.SetEvent();
        m_hResumeEvent.SetEvent();
        m_hStartEvent.SetEvent();
        delete m_pThread;
        m_pThread = nullptr;
        m_client.CancelWorkerTransfer(false);
    }
}

void DeviceWorker::SetWaitLimit(DWORD milliseconds) {
    g_waitLimit = milliseconds;
}

DWORD DeviceWorker::GetWaitLimit() {
    return g_waitLimit;
}

bool DeviceWorker::WaitFor(CEvent& event, const char* what) {
    const DWORD limit = g_waitLimit.load();
    if (WaitForSingleObject(event, limit) == WAIT_OBJECT_0) return true;
    platform::Log(platform::LogLevel::Warning) << "device worker: no " << what << " after " << limit << " ms";
    return false;
}

void DeviceWorker::ResetEvents() {
    for (CEvent* e : {&m_hStartEvent, &m_hResumeEvent, &m_hPauseRequestEvent, &m_hRunningEvent, &m_hPausedEvent,
                      &m_hStopEvent, &m_hExitedEvent, &m_hAttention})
        e->ResetEvent();
}

bool DeviceWorker::Start(AFX_THREADPROC procedure, LPVOID argument, int mode) {
    bool ok = true;
    if (m_bThreadExists) {
        ok = Pause();
    } else {
        ResetEvents();
        m_bReleased = false;
        m_bRunning = false;
        m_bFailed = false;
        CWinThread* thread = AfxBeginThread(procedure, argument, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        if (!thread) {
            platform::Log(platform::LogLevel::Error) << "device worker: no thread could be started";
            return false;
        }
        thread->m_bAutoDelete = FALSE;
        m_pThread = thread;
        m_bThreadExists = true;
        thread->ResumeThread();
    }
    m_nMode = mode;
    return ok;
}

void DeviceWorker::Release() {
    if (!m_bThreadExists) return;
    if (m_bFailed) {
        // A worker parked by a failure takes up its cycles again with its new mode.
        m_bFailed = false;
        m_bReleased = true;
        m_hResumeEvent.SetEvent();
        m_bRunning = WaitFor(m_hRunningEvent, "running acknowledgement");
        return;
    }
    m_hStartEvent.SetEvent();
    m_bReleased = true;
    m_bRunning = true;
}

bool DeviceWorker::Pause() {
    if (!m_bRunning || !m_bReleased) return true;
    m_hPauseRequestEvent.SetEvent();
    m_hAttention.SetEvent();
    if (!WaitFor(m_hPausedEvent, "pause acknowledgement")) return false;
    m_bRunning = false;
    return true;
}

bool DeviceWorker::Resume() {
    if (!m_bReleased || m_bRunning) return true;
    m_hResumeEvent.SetEvent();
    if (!WaitFor(m_hRunningEvent, "running acknowledgement")) return false;
    m_bRunning = true;
    return true;
}

bool DeviceWorker::Stop() {
    if (!m_bThreadExists) return true;
    if (!m_bReleased && !m_bFailed) {
        // Never released: the stop is asked for before the release, so that it runs no cycle.
        m_hStopEvent.SetEvent();
        m_hAttention.SetEvent();
        m_hStartEvent.SetEvent();
    } else {
        Pause();  // bounded; the stop is asked for all the same
        m_hStopEvent.SetEvent();
        m_hAttention.SetEvent();
        m_hResumeEvent.SetEvent();
    }
    bool ended = WaitFor(m_hExitedEvent, "exit acknowledgement");
    if (!ended) {
        m_client.CancelWorkerTransfer(true);
        m_bTransferCancelled = true;
        ended = WaitFor(m_hExitedEvent, "exit acknowledgement after the transfer was cancelled");
    }
    if (!ended) return false;
    if (m_bTransferCancelled) {
        // The link works again for whoever holds it next.
        m_client.CancelWorkerTransfer(false);
        m_bTransferCancelled = false;
    }
    delete m_pThread;  // its procedure has returned: this only joins it
    m_pThread = nullptr;
    m_bThreadExists = false;
    m_bReleased = false;
    m_bRunning = false;
    m_bFailed = false;
    return true;
}

bool DeviceWorker::Rest(DWORD milliseconds) {
    return m_hAttention.Wait(milliseconds) == WAIT_OBJECT_0;
}

void DeviceWorker::Run() {
    m_hStartEvent.Wait(INFINITE);
    for (;;) {
        if (m_hPauseRequestEvent.Wait(0) == WAIT_OBJECT_0) {
            m_hRunningEvent.ResetEvent();
            m_hAttention.ResetEvent();
            m_hPausedEvent.SetEvent();
            m_hResumeEvent.Wait(INFINITE);
            m_hPauseRequestEvent.ResetEvent();
            m_hPausedEvent.ResetEvent();
        }
        // After the pause test: a stop also sets the resume event, so a parked worker leaves here.
        if (m_hStopEvent.Wait(0) == WAIT_OBJECT_0) break;
        m_hRunningEvent.SetEvent();
        const int mode = m_nMode.load();
        UINT failure = 0;
        bool failed = false;
        try {
            m_client.RunWorkerCycle(mode);
        } catch (CException* e) {
            failure = m_client.WorkerFailureText();
            e->Delete();
            failed = true;
        } catch (const std::exception& e) {
            platform::Log(platform::LogLevel::Error) << "device worker: " << e.what();
            failure = m_client.WorkerFailureText();
            failed = true;
        }
        if (failed) {
            // Parks at the top of the next cycle; pause and resume of the user-interface side do
            // nothing from now on and its keep-alive timer polls the device instead.
            m_nMode = kModeFailed;
            m_bFailed = true;
            m_bReleased = false;
            m_hPauseRequestEvent.SetEvent();
            m_client.OnWorkerFailure(failure);
        }
    }
    m_hExitedEvent.SetEvent();
}

}  // namespace modkit
