#pragma once
// The screen side of a memory download (MemoryDownload reads it in the worker), one rule for
// every device screen: 10034 starts a download, or ends the running one; 10544 (posted by the
// worker once the last block is in, or Cancel) asks for that end; 10028 moves the bar. The end
// takes the image only once the worker is paused and hands it over only when every unit of it
// arrived and nobody cancelled: the data object is parsed and a copy of it posted to the main
// window; one that holds no valid session (a broken image, or an erased device) is said to, and
// still handed over. A failed block, a Cancel or an unplug hands nothing over. The device's sessions are
// erased, as [General] ActionAfterDeviceDownload says, only once the main window has stored that
// copy (UM_DEVICE_DATA_STORED) and only when the parse found sessions; a failed erase is told.
//
// A platform gives the data steps (Host) and its worker modes; ParseDownloadInto and
// PostDownloadCopy are those steps for a module's data object.

#include <memory>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CWinApp.h"

namespace modkit {

class CDeviceView;
class CommonCommandSet;
class MemoryDownload;

class DownloadController {
public:
    // What the device screen gives.
    class Host {
    public:
        virtual ~Host() = default;
        // User-interface thread, worker paused, as a download starts: the data object the
        // worker's preparation reads into, made ready.
        virtual void BeginDownloadData() = 0;
        // As a prepared download ends, complete or not: what the preparation read of the
        // device becomes the screen's.
        virtual void KeepDownloadValues() = 0;
        // A complete download: its image given to the data object and parsed; the parse's
        // result (0 when it found sessions).
        virtual int ParseDownloadImage(const CByteArray& image) = 0;
        // The valid sessions the parsed data object holds.
        virtual int DownloadedSessionCount() = 0;
        // A heap copy of the parsed data object posted to the main window: the sessions it
        // holds, -1 when it could not be posted.
        virtual int PostDownloadedData() = 0;
        // As the end is processed, before the image is looked at.
        virtual void OnDownloadEnding() {}
        // The page the download screen takes the place of.
        virtual CWnd* DownloadMainPage() = 0;
    };

    struct Config {
        int keepAliveMode = 0;
        int downloadMode = 1;
        int pollingMode = 2;
        // The download screen replaces the main page once the preparation went through (a failed
        // one never shows it), not as the download starts.
        bool screenOnPrepared = false;
        // Besides a visible child: the status text's and the Cancel button's style.
        DWORD controlStyle = 0;
    };

    // Commands, controls and texts.
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_END_DOWNLOAD = 10544;
    static constexpr UINT kProgressBarId = 10040;
    static constexpr UINT kDownloadingText = 2616;
    static constexpr UINT kCancelText = 2464;
    static constexpr UINT kPleaseWaitText = 2589;  // "Please Wait...", once Cancel is taken
    static constexpr UINT kNoValidSessionText = 2623;
    static constexpr UINT kWarningKind = 2628;
    static constexpr UINT kEraseQuestionText = 2286;
    static constexpr UINT kEraseExplanationText = 2562;
    static constexpr int kProgressWidth = 200;
    static constexpr int kProgressHeight = 20;
    static constexpr int kCancelHalfWidth = 80;
    enum AfterDownload { kAskBeforeErasing = 0, kErase = 1, kKeep = 2 };

    DownloadController(CDeviceView& view, Host& host, MemoryDownload& download, CommonCommandSet& commands,
                       const Config& config);
    DownloadController(const DownloadController&) = delete;
    DownloadController& operator=(const DownloadController&) = delete;

    // Also while a press waits for the keep-alive poll to let the line go.
    bool IsRunning() const { return m_bRunning || m_bStartPending; }

    // 10034: a download starts, or the running one ends.
    void OnDownloadCompliance();
    // The start: the worker takes its download mode (everything that waits on the line runs
    // in it). False when the screen disconnected or the worker could not run again.
    bool DownloadCompliance();
    // 10544, from the worker, Cancel or the way back.
    void OnEndDownload();
    // 10028 to the view.
    void OnUpdateProgress();
    // The kit view's hooks.
    void OnKeepAliveTick();
    void OnWorkerFailed() { AbandonDownload(); }
    // UM_DEVICE_DATA_STORED.
    LRESULT OnDeviceDataStored();

private:
    void EndDownload();
    // The screen back to its main page, the download given up; nothing of it is kept.
    void AbandonDownload();
    void ShowDownloadScreen();
    void CreateDownloadControls();
    void DestroyDownloadControls();
    void EraseDeviceSessions();
    void StartPendingDownload();
    void CancelPendingDownload();

    CDeviceView& m_view;
    Host& m_host;
    MemoryDownload& m_download;
    CommonCommandSet& m_commands;
    const Config m_config;
    CProgressCtrl m_ProgressBar;
    CStatic m_StatusText;
    CButton m_CancelButton;
    bool m_bRunning = false;
    // Pressed while the keep-alive poll held the line; it starts when the poll lets go.
    bool m_bStartPending = false;
    // The end of the running download is asked for once, whoever asks (Cancel, the worker, Back).
    bool m_bEndRequested = false;
    // A complete download whose parse found sessions waits for the frame to store it before the
    // device's sessions may go.
    bool m_bErasePending = false;
};

// A complete download's image given to `data`, dated now and parsed; the parse's result. The
// inventory number stays the one the device gave (a Tern parse adds the image's to it).
template <class Data>
int ParseDownloadInto(Data& data, const CByteArray& image) {
    data.SetDateTimeDownload(CMyOleDateTime::GetTickCount());
    data.SetRawData(image);
    const CString inventory = data.GetInventoryNumber();
    const int result = data.SortSessionFromDLD();
    data.SetInventoryNumber(inventory);
    return result;
}

// A heap copy of `data` posted to the main window, which adopts it: the sessions it holds, -1
// when there is no main window or the post failed (the copy is then freed).
template <class Data>
int PostDownloadCopy(Data& data) {
    CWnd* frame = AfxGetMainWnd();
    if (!frame) return -1;
    auto copy = std::make_unique<Data>(data);
    if (!frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(copy.get()), 0)) return -1;
    copy.release();
    return data.GetSessionCount();
}

}  // namespace modkit
