#pragma once
// The device view of the fixed-pressure modules (Shrike, Finch). It has no worker of its own and
// no download: it borrows the main program's link worker, stops it around each of its own
// commands and starts it again with no job. It shows one page ("MainView") and offers the serial
// number and hour-meter service (1116, behind the service word) and, behind the hidden-options
// word, a raw command console (1117, 1034). A module gives its command set, its page and how it
// reads whether the device is on line.
//
// The service's device commands run on a thread of their own (RunOnLine), the link worker stopped
// around them, while the view is busy: its page takes no input, the wait cursor shows, a task
// change of the main window is refused (UM_STOP_DOWNLOAD) and the other commands wait for the
// next press. A spoiled answer is tried once more; a second failure is told and ends the
// connection.

#include <functional>
#include <memory>
#include <thread>

#include "platform/core/CString.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CView.h"
#include "wren/protocol/ProtocolException.h"

class NewProtocol;
class ProtocolRSThread;

namespace modkit::fixed {

class FixedDeviceView : public CView {
    DECLARE_DYNAMIC(FixedDeviceView)

public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriod = 1000;  // ms
    static constexpr UINT kMainPageId = 1031;
    static constexpr int kSerialLength = 20;

    // Commands of the view.
    static constexpr UINT ID_EMPTY_1033 = 1033;
    static constexpr UINT ID_RAW_CONSOLE = 1034;
    static constexpr UINT ID_DEVICE_CONNECTION = 1036;
    static constexpr UINT ID_DEVICE_DISCONNECTION = 1055;
    static constexpr UINT ID_SAV_OPTIONS = 1116;
    static constexpr UINT ID_HIDDEN_OPTIONS = 1117;

    // Texts.
    static constexpr UINT IDS_TIMEOUT_ERROR = 2360;  // "Timeout error."
    static constexpr UINT IDS_DEVICE = 2487;         // "Device"
    static constexpr UINT kWarningKind = 2628;
    static constexpr UINT IDS_CHANGE_SETTINGS = 2127;
    static constexpr UINT IDS_CONTINUE = 2128;

    // The access words: settings of the module, with the words every module delivers.
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";

    ~FixedDeviceView() override;

    // The text of the command set's last failure in a box, then the disconnection. Deletes the
    // exception.
    void DisplayProtocolErrorMessage(ProtocolException* e);

    ProtocolRSThread* GetProtocolThread() const { return m_pProtocolThread; }
    bool IsBusy() const { return m_bBusy; }
    UINT_PTR GetTimer() const { return m_nTimer; }
    CWnd* GetMainPage() const { return m_pPage.get(); }
    const CString& GetProgramFolder() const { return m_ProgramFolder; }

protected:
    FixedDeviceView();

    // What the module gives.
    virtual NewProtocol& CommandSet() = 0;
    // The page, not yet created.
    virtual std::unique_ptr<CWnd> NewMainPage() = 0;
    // Reads the prescription: whether therapy runs.
    virtual bool ReadDeviceOnline() = 0;
    // The settings section of the module's access words.
    virtual CString SettingsSection() const = 0;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    void OnDestroy() override;
    // Alt+S opens the service menu as on the other device screens, from the page as from the
    // screen itself; a click on the page gives the screen the focus.
    BOOL PreTranslateMessage(MSG* msg) override;

    LRESULT OnSetProtocolThread(WPARAM wParam, LPARAM lParam);
    void OnActionAction1();
    void OnRawConsole();
    void OnDeviceConnection();
    void OnDeviceDisconnection();
    void OnSAVOptions();
    void OnHiddenOptions();

    bool StopWorker();
    void StartWorker();

    // Runs `command` on the link on a thread of its own, the worker stopped around it, a spoiled
    // answer tried once more; then `then` on the user-interface thread with the text id of the
    // failure, 0 when it went through. False (nothing run) when the view is busy or holds no
    // worker.
    bool RunOnLine(std::function<void()> command, std::function<void(UINT failure)> then);
    // The end of a service step: true when it went through; otherwise the failure is told and
    // the view disconnects.
    bool StepWentThrough(UINT failure);

    ProtocolRSThread* m_pProtocolThread = nullptr;  // the main frame's, lent
    UINT_PTR m_nTimer = 0;
    CFont m_Font;
    CString m_ProgramFolder;
    std::unique_ptr<CWnd> m_pPage;

private:
    static constexpr UINT UM_LINE_JOB_DONE = 0x8074;  // wParam the failure's text id

    void ArmTimer();
    void KillViewTimer();
    void ChangeSerialNumberAndCounter();
    void AskSerialNumberAndCounter(CString serial, int hours, int minutes);
    LRESULT OnLineJobDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnStopDownload(WPARAM wParam, LPARAM lParam);
    void SetBusy(bool busy);
    void JoinLineJob();

    bool m_bBusy = false;
    std::thread m_LineJob;
    std::function<void(UINT)> m_LineJobThen;
};

}  // namespace modkit::fixed
