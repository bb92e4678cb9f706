#pragma once
// What every device view with a worker thread of its own shares, whatever the platform (Gannet,
// Petrel on the Tern platform; Osprey, Bilevel on the Morvane platform): a view that takes the
// main program's link worker over (UM_SET_PROTOCOL_THREAD), identifies the device by the
// module's reads, runs one worker thread whose mode word the user-interface thread sets while it
// is paused, keeps the link alive from a timer once the worker has parked itself after a failure,
// and disconnects itself (command 1055) after any link failure, telling the main window with
// UM_TASK_DEVICE. That keep-alive poll runs on a thread of its own, never on the user-interface
// thread, which only shows what it read; a command of the user waits for a poll under way before
// it uses the link, except a download, which is taken at once and starts once the poll, asked to
// end early, has let the line go (AfterKeepAlivePoll).
//
// A platform configures it (DeviceViewConfig): the keep-alive period and the page the view
// lays its pages on, fixed and scrolled (Tern) or the client itself (Morvane). A module's view
// then derives from it, mostly through DeviceViewOf (DeviceViewOf.h), and gives its command set,
// its model bytes, its identification reads, its worker cycles and its pages.
//
// Only the user-interface thread touches the module's data object while the worker runs: a
// cycle posts what it read (PostWorkerResult), and the view applies it on the user-interface
// thread unless the worker was paused or resumed since the cycle began, so that a result read
// before a command of the user never overwrites what that command brought.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "modules/kit/device/DeviceWorker.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CView.h"
#include "wren/protocol/ProtocolException.h"

class NewProtocol;
class ProtocolRSThread;

namespace modkit {

// What a platform sets of the view.
struct DeviceViewConfig {
    UINT keepAlivePeriod;  // ms
    // The page the pages lie on; 0 x 0: the client area, and nothing scrolls.
    int pageWidth;
    int pageHeight;
    bool ScrollsPage() const { return pageWidth > 0 && pageHeight > 0; }
};

class CDeviceView : public CScrollView, protected DeviceWorker::Client {
    DECLARE_DYNAMIC(CDeviceView)
    // The download's screen side runs the view's pauses and its controls.
    friend class DownloadController;

public:
    static constexpr UINT_PTR kKeepAliveTimer = 1;
    static constexpr DWORD kEchoTimeout = 2000;  // ms
    static constexpr UINT kStatusTextId = 959;   // the download status text, drawn transparent
    // The mode the worker polls in once the device is identified.
    static constexpr int kModePolling = 2;

    // Commands of the view.
    static constexpr UINT ID_EMPTY_1033 = 1033;
    static constexpr UINT ID_DEVICE_CONNECTION = 1036;
    static constexpr UINT ID_DEVICE_DISCONNECTION = 1055;
    static constexpr UINT ID_SAV_OPTIONS = 1116;
    static constexpr UINT ID_HIDDEN_OPTIONS = 1117;
    static constexpr UINT ID_UPDATE_PROGRESS = 10028;

    // Texts.
    static constexpr UINT IDS_TIMEOUT_ERROR = 2360;  // "Timeout error."
    static constexpr UINT IDS_SETUP_FINISHED = 2566;
    // "Device answer doesn't match the PC command": a device that keeps talking past a drain.
    static constexpr UINT IDS_LINE_TALKS = 2419;
    // The drain of a line left talking, before the keep-alive poll tries it (ms).
    static constexpr DWORD kTalkingQuiet = 1000;
    static constexpr DWORD kTalkingDrainLimit = 3000;

    // Messages from the worker to its view (posted), inside the kit.
    static constexpr UINT UM_WORKER_RESULT = 0x8070;    // lParam a heap WorkerResult, adopted
    static constexpr UINT UM_WORKER_FAILURE = 0x8071;   // wParam the failure's text id
    static constexpr UINT UM_KEEP_ALIVE_DONE = 0x8072;  // wParam the failure's text id, 0 when none

    ~CDeviceView() override;

    // The worker, by the names the device views give its control operations.
    bool StartWorkerThread(AFX_THREADPROC procedure, int mode);
    void ReleaseWorkerThread();
    // False when the worker did not park within the wait limit: the caller must not use the link.
    bool PauseWorkerThread();
    bool ResumeWorkerThread();
    bool StopWorkerThread();
    static UINT WorkerThreadProc(LPVOID view);
    DeviceWorker& Worker() { return m_Worker; }

    // The common catch of every device command: the text of the command set's last failure in a
    // plain box, then the disconnection. Deletes the exception.
    void DisplayProtocolErrorMessage(ProtocolException* e);
    // The box after a complete device setup: text 2566 with the model's caption, warning icon.
    void ShowSetupFinishedMessage(const CString& caption);
    // "MS Mincho" for Japanese (1041), "Arial" otherwise; 0.
    int GetPrintFontFace(CString& face) const;

    // Runs `then` on the user-interface thread once no keep-alive poll holds the line: at once
    // when none runs; otherwise the poll is asked to end after its exchange under way, and what it
    // read is dropped. Only the last one asked for runs.
    void AfterKeepAlivePoll(std::function<void()> then);
    bool IsKeepAlivePollRunning() const { return m_KeepAlivePoll.joinable(); }
    // Forgets a `then` not yet run.
    void CancelAfterKeepAlivePoll() { m_AfterPoll = nullptr; }

    ProtocolRSThread* GetProtocolThread() const { return m_pProtocolThread; }
    bool IsDisconnected() const { return m_bDisconnected; }
    LANGID GetInterfaceLanguage() const { return m_wLanguage; }
    UINT_PTR GetKeepAliveTimer() const { return m_nKeepAliveTimer; }
    const CRect& GetPageRect() const { return m_rcPage; }
    const DeviceViewConfig& Config() const { return m_Config; }

    // The stream buffer the worker fills and the pages read: replaced and copied under its lock.
    void ReplaceStreamBuffer(const CByteArray& bytes);
    void AppendToStreamBuffer(const CByteArray& bytes);
    void CopyStreamBuffer(CByteArray& out) const;
    void EmptyStreamBuffer();
    CByteArray& StreamBuffer() { return m_StreamBuffer; }
    std::mutex& StreamBufferLock() const { return m_StreamLock; }

    struct WorkerResult {
        unsigned generation;
        std::function<void()> apply;
    };

protected:
    explicit CDeviceView(const DeviceViewConfig& config);

    // What the module gives.
    virtual NewProtocol& CommandSet() = 0;
    // The module's name of its view, as its debug boxes give it.
    virtual const char16_t* ViewName() const = 0;
    // The device code of a detected model byte, or -1 for a model this module does not serve.
    virtual int DeviceCodeFromModel(int modelByte) const = 0;
    virtual void SetIdentifiedDeviceCode(int code) = 0;
    // Whether a link worker that found no device is identified all the same, under the code the
    // data already has; a view that answers false reads nothing and says no device answered.
    virtual bool IdentifiesUnfoundDevice() const { return true; }
    // The identification reads, in the module's order; a link failure leaves them.
    virtual void ReadIdentification() = 0;
    // One cycle of the worker in `mode` (on the worker thread).
    virtual void RunCycle(int mode) = 0;
    // The keep-alive poll while the worker is parked after a failure, on the poll's own thread:
    // it reads into the worker's data only; a link failure leaves it.
    virtual void KeepAlivePoll() = 0;
    // On the user-interface thread, after a poll that went through: what it read is shown.
    virtual void ShowKeepAlivePoll() {}
    // The worker is parked and about to run again, or a keep-alive poll begins: the worker's copy
    // takes the user-interface side's data.
    virtual void SyncWorkerData() {}
    // Moves the module's pages onto the page rectangle.
    virtual void MovePages(const CRect& page) { (void)page; }
    // Every keep-alive period, on the user-interface thread, whatever the worker does.
    virtual void OnKeepAliveTick() {}
    // The worker has parked itself after a link failure, before the user is told: what waited on
    // the worker goes back to rest.
    virtual void OnWorkerFailed() {}

    // On the worker thread: `apply` runs on the user-interface thread, unless the worker was
    // paused or resumed since this cycle began.
    void PostWorkerResult(std::function<void()> apply);
    // Posts a command to a page (or the view): the worker's only way to its windows.
    static void PostCommand(CWnd* target, UINT command);

    // Pauses the worker; when it does not park in time the user hears of it and the view
    // disconnects itself (false: the command must not run).
    bool PauseOrDisconnect();
    // Resumes it the same way; false when the view disconnected itself.
    bool ResumeOrDisconnect();

    // The shape of a device command: the worker paused, `command` run on the link, the worker
    // resumed. A link failure inside the command is told and the view disconnects itself, the
    // worker left stopped. True when the command ran to its end and the worker runs again.
    template <class Command>
    bool RunPaused(Command&& command) {
        if (!PauseOrDisconnect()) return false;
        try {
            std::forward<Command>(command)();
        } catch (ProtocolException* e) {
            DisplayProtocolErrorMessage(e);
            return false;
        }
        return ResumeOrDisconnect();
    }

    void ArmKeepAliveTimer();
    void KillKeepAliveTimer();

    // Handlers.
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    // Alt+S from the pages and their controls, as on the screen itself; a click on a page gives
    // the screen the focus.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc) override;
    LRESULT OnSetProtocolThread(WPARAM wParam, LPARAM lParam);
    void OnDeviceConnection();
    void OnDeviceDisconnection();

    // DeviceWorker::Client.
    void RunWorkerCycle(int mode) override;
    UINT WorkerFailureText() override;
    void OnWorkerFailure(UINT textId) override;
    void CancelWorkerTransfer(bool cancel) override;

    UINT_PTR m_nKeepAliveTimer = 0;
    CFont m_ViewFont;
    CRect m_rcPage;
    ProtocolRSThread* m_pProtocolThread = nullptr;  // the main program's, lent
    LANGID m_wLanguage = 1033;

private:
    LRESULT OnWorkerResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkerFailureMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeepAliveDone(WPARAM wParam, LPARAM lParam);
    // Waits for a keep-alive poll under way (bounded by the link's own time-outs).
    void JoinKeepAlivePoll();
    void TellWorkerFailure(UINT textId);

    const DeviceViewConfig m_Config;
    DeviceWorker m_Worker{*this};
    std::atomic<unsigned> m_nWorkerGeneration{0};
    unsigned m_nCycleGeneration = 0;  // the worker thread's own
    bool m_bDisconnected = false;
    bool m_bShowingWorkerFailure = false;
    // The text of the worker's failure the user was last told, until the link answers again.
    UINT m_nToldFailure = 0;
    // The failure of a cycle that left the line talking, told once the next poll has tried it.
    UINT m_nHeldFailure = 0;
    std::thread m_KeepAlivePoll;
    std::function<void()> m_AfterPoll;
    CByteArray m_StreamBuffer;
    mutable std::mutex m_StreamLock;
};

}  // namespace modkit
