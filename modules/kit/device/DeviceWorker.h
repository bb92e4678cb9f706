#pragma once
// The worker thread of a device view and its control block: seven auto-reset events, the
// thread-exists, released and running flags and the mode word that chooses what each cycle does.
// The user-interface thread pauses the worker around each device command of its own and changes
// the mode only while it is paused; a cycle's link failure parks the worker (mode 8, released
// cleared) until it is stopped, and the view's keep-alive timer takes over the link.
//
// Unlike the device views it serves, the waits of the user-interface side are bounded (Pause,
// Resume and Stop return false when the worker did not answer within the wait limit), the worker
// never shows a box (its client is told of a failure on the worker thread and posts it on), and a
// cycle's rest ends as soon as a pause or a stop is asked for, so that a command's pause returns
// within one device exchange.

#include <atomic>

#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/core/WinTypes.h"

namespace modkit {

class DeviceWorker {
public:
    // What the worker runs, on the worker thread.
    class Client {
    public:
        virtual ~Client() = default;
        // One cycle of `mode`; a link failure leaves it as a ProtocolException.
        virtual void RunWorkerCycle(int mode) = 0;
        // The text id of the failure that ended a cycle (the command set's last message).
        virtual UINT WorkerFailureText() = 0;
        // The worker has parked itself after that failure; may only post.
        virtual void OnWorkerFailure(UINT textId) = 0;
        // Stop found the worker inside a cycle past the wait limit: end the transfer in progress
        // (true), or let the link work again once the worker has gone (false).
        virtual void CancelWorkerTransfer(bool cancel) = 0;
    };

    static constexpr int kModeFailed = 8;
    static constexpr DWORD kDefaultWaitLimit = 60000;  // ms, longer than a download block takes

    explicit DeviceWorker(Client& client);
    // Stops a thread still running.
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // A paused thread takes the new mode; otherwise a new thread on `procedure(argument)` waits
    // for Release. The procedure calls Run.
    bool Start(AFX_THREADPROC procedure, LPVOID argument, int mode);
    void Release();
    // Each returns false when the worker did not answer within the wait limit; a worker parked
    // after a failure (released false) is neither paused nor resumed: true at once.
    bool Pause();
    bool Resume();
    bool Stop();

    // The thread's body: waits for the release, then runs cycles until stopped.
    void Run();
    // A cycle's rest: true as soon as a pause or a stop is asked for (the cycle then returns).
    bool Rest(DWORD milliseconds);

    int GetMode() const { return m_nMode.load(); }
    void SetMode(int mode) { m_nMode = mode; }
    bool Exists() const { return m_bThreadExists.load(); }
    bool IsReleased() const { return m_bReleased.load(); }
    bool IsRunning() const { return m_bRunning.load(); }
    // Parked by its own failure, whatever its mode word says since.
    bool IsParkedAfterFailure() const { return m_bThreadExists.load() && m_bFailed.load(); }

    static void SetWaitLimit(DWORD milliseconds);
    static DWORD GetWaitLimit();

private:
    bool WaitFor(CEvent& event, const char* what);
    void ResetEvents();

    Client& m_client;
    CEvent m_hStartEvent;
    CEvent m_hResumeEvent;
    CEvent m_hPauseRequestEvent;
    CEvent m_hRunningEvent;
    CEvent m_hPausedEvent;
    CEvent m_hStopEvent;
    CEvent m_hExitedEvent;
    // Set with every pause or stop request, so that a resting cycle wakes at once.
    CEvent m_hAttention{FALSE, TRUE};
    std::atomic<bool> m_bThreadExists{false};
    std::atomic<bool> m_bReleased{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bFailed{false};
    std::atomic<int> m_nMode{0};
    bool m_bTransferCancelled = false;  // by a stop that found the worker held in an exchange
    CWinThread* m_pThread = nullptr;
};

}  // namespace modkit
