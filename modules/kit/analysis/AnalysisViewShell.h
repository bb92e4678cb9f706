#pragma once
// What every module's analysis view is built on: a scroll view laid out for 800 x 600 at least
// with its top graph and the report window below it, the two-colour background, keys and wheel
// turns handed to the reports that scroll, Alt+S for the service options, the answers to the
// frame's close and task questions, the road from a data file (an empty data object the frame
// fills) and the memory-card download.
//
// The card is read in a worker thread of the view while the view is busy: it shows a busy icon,
// a text and a stop button, refuses commands other than the stop, refuses to close and cancels
// the read when the frame wants another task. The data object is built in the worker and taken
// by the view only once the thread has ended; the texts the card layer told are shown first, and
// any failure ends in one UM_SCARD_ERROR and posts nothing. A card is erased (as "ActionAfterMemcardDownload" says)
// only once the frame has stored its data, which it tells by handing the same object back for display.

#include <atomic>
#include <memory>
#include <vector>

#include "common/controls/CStaticProgressIcon.h"
#include "common/controls/MyButton.h"
#include "modules/kit/analysis/ReportChildWnd.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CView.h"

class CPPCData;
class CQLDataPatient;

namespace modkit {

// What a card read ends with, one flag per code sent to the frame.
struct CardErrorFlags {
    bool aborted = false;     // 0 "Operation aborted"
    bool invalid = false;     // 1 "Invalid data written on the memory card"
    bool wrongModel = false;  // 2 "Device not managed by this software version"
    bool empty = false;       // 3 "The memory card contains no data"
    // What the card layer told on its way (CardTextGathering), shown in that order before the
    // frame is told the flag.
    std::vector<UINT> texts;
    bool Any() const { return aborted || invalid || wrongModel || empty; }
    // The first flag set, in the order above; -1 for none.
    int Code() const;
};

// The flag a card layer's result stands for: -2 a stop, -3 another model or a newer layout,
// -4 an erased card, any other failure invalid data.
void FlagCardResult(int result, CardErrorFlags& flags);

class AnalysisViewShell : public CScrollView {
public:
    static constexpr UINT kIdProgressIcon = 958;
    static constexpr UINT kIdStatusText = 959;
    static constexpr UINT kIdStopButton = 1140;
    static constexpr UINT kCmdServiceOptions = 1116;
    static constexpr UINT kStopBitmap = 6163;
    static constexpr UINT kTextStop = 2619;
    static constexpr UINT kTextDownloading = 2677;
    static constexpr UINT kTextWarning = 2628;
    static constexpr UINT kTextEraseCard = 2287;
    static constexpr UINT kTextOperationFailed = 2146;
    // The worker's end, posted to the view.
    static constexpr UINT kMsgCardReadEnded = WM_USER + 0x3A0;
    // Bounded waits for the worker (it only reads a card).
    static constexpr DWORD kThreadEndWait = 10000;

    // `deviceTasks`: the code the task bar is told for this module's analysis buttons, -1 none.
    explicit AnalysisViewShell(int deviceTasks);
    ~AnalysisViewShell() override;

    bool IsBusy() const { return m_busy.load(); }
    // "MS Mincho" for Japanese, "Arial" otherwise; 0.
    int GetLanguageFont(CString& name) const;
    LANGID GetLanguage() const { return m_wLanguage; }
    const CString& GetImageFolder() const { return m_strImageFolder; }
    // Another folder of frame pictures (ending with a separator) for the next card read's stop button.
    void SetImageFolder(const CString& folder) { m_strImageFolder = folder; }
    const CRect& GetReportArea() const { return m_rcReportArea; }
    UINT GetCancelMessage() const { return m_nCancelMessage; }
    // The outcome of the last card read.
    const CardErrorFlags& GetCardErrors() const { return m_cardErrors; }

    void OnDraw(CDC* dc) override;

protected:
    // --- what each module gives ---
    // The graph above the reports (laid out across the view), or none.
    virtual CWnd* GetTopGraph() = 0;
    // The report shown, or none.
    virtual ReportChildWnd* GetCurrentReportWnd() = 0;
    // The reports that take keys and wheel turns, in the order they get them.
    virtual std::vector<ReportChildWnd*> GetScrollingReports() = 0;
    // Shows the data the frame hands (never null) with the patient (may be null).
    virtual void ShowAnalysisData(CPPCData* data, CQLDataPatient* patient) = 0;
    // Command 1116.
    virtual void OnSAVOptions() = 0;
    // In the worker thread: reads the card into a new data object of the module's class, which
    // it hands back in `data` (only on success); 0 or the card layer's code, flags set.
    virtual int ReadCardInWorker(CEvent& cancel, CardErrorFlags& flags, std::unique_ptr<CPPCData>& data) = 0;
    // Erases the card the data came from; false when it could not.
    virtual bool EraseCard() = 0;
    // Whether the view shows data (an earlier read's or a file's).
    virtual bool HasAnalysisData() const = 0;
    // Around a read: the top graph and the shown report hidden while busy, and back after any
    // outcome when the view has data to show in them.
    virtual void OnCardReadStarting();
    virtual void OnCardReadFinished();
    // The module's own widgets laid out in a view `width` x `height` (the minimum size at least),
    // once the graph and the report area are placed.
    virtual void LayOut(int /*width*/, int /*height*/) {}

    // --- for the module ---
    // Hands the frame a new empty data object to fill from the patient's file; the view keeps it
    // until the frame hands it back, so that a file that fails to load leaves nothing behind.
    void AskFrameToLoadFile(std::unique_ptr<CPPCData> empty);
    // The card read of UM_DOWNLOAD_SCARD_DATA; returns at once, the view busy until the end.
    LRESULT OnDownloadSCardData(WPARAM wParam = 0, LPARAM lParam = 0);
    // Command 1140: stops the read.
    void OnBnClickedButtonCancelOperation();
    // The window the shell sends the frame's messages to.
    CWnd* FrameWnd() const;
    // Stops a read that runs and waits for its thread (bounded); a module's view calls it first
    // in its destructor, while the work the thread runs is still there.
    void StopCardRead();

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CRect m_rcMinimumSize{0, 0, 800, 600};
    CRect m_rcReportArea;
    bool m_bLayoutDone = false;
    CString m_strImageFolder;
    LANGID m_wLanguage = 0;
    std::unique_ptr<CFont> m_pViewFont;

private:
    LRESULT OnSetAnalysisData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    LRESULT OnStopDownload(WPARAM wParam, LPARAM lParam);
    LRESULT OnCardReadEnded(WPARAM wParam, LPARAM lParam);
    static UINT CardThread(LPVOID view);
    void ShowDownloadDisplay();
    void DestroyDownloadDisplay();
    void PlaceDownloadDisplay(int clientWidth);
    void EraseAfterStore();

    int m_nDeviceTasks;
    UINT m_nCancelMessage = 0;
    CEvent m_cancelEvent{FALSE, FALSE};
    std::atomic<bool> m_busy{false};
    std::unique_ptr<CWinThread> m_pCardThread;
    // Touched by the worker only while it runs, by the view only after it ended.
    CardErrorFlags m_cardErrors;
    std::unique_ptr<CPPCData> m_pCardData;
    // The card's data posted to the frame and not yet handed back (not owned).
    CPPCData* m_pAwaitingStore = nullptr;
    // The empty object sent with UM_LOAD_PATIENT_FILE, until the frame hands it back.
    std::unique_ptr<CPPCData> m_pPendingFile;

    std::unique_ptr<CStaticProgressIcon> m_pProgressIcon;
    std::unique_ptr<CStatic> m_pStatusText;
    std::unique_ptr<MyButton> m_pStopButton;
    // Where the frame pictures of the stop button are missing, a plain button stands in.
    std::unique_ptr<CButton> m_pPlainStopButton;
};

}  // namespace modkit
