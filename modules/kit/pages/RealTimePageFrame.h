#pragma once
// What the device screens' real-time pages share: the buffers the device view's worker reads one
// after another, each of a counter and a run of fixed-size frames, taken in with the counter's gap
// rules (lost buffers filled in the record, a restarted counter only beeped); a chart that
// scrolls one pixel a frame; a status line with the recording's start and duration; and the
// recording of the buffers to acquisition files, started by hand or armed to start on the outside
// recorder's start character. A module gives its layout (channel table, commands, texts) and
// draws its own scales, traces and settings dialog.

#include <atomic>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/reports/TextItem.h"
#include "modules/kit/data/AcqRecording.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"

namespace modkit {

struct RealTimePageLayout {
    int frameCount = 250;
    int frameBytes = 6;
    int unitSeconds = 10;
    // How many traces the chart joins from one frame to the next.
    std::size_t traces = 0;
    AcqLayout record;
    UINT quitCommand = 0;
    UINT startCommand = 0;
    UINT stopCommand = 0;
    UINT synchroCommand = 0;
    UINT synchroStartCommand = 0;
    UINT settingsCommand = 0;
    // Posted by the worker; dropped from the queue when the page is left.
    UINT updateCommand = Page_BaseView::kUpdateCommand;
    UINT quitText = 0;
    UINT startText = 0;
    UINT stopText = 0;
    UINT settingsText = 0;
    CString synchroCaption;
    bool synchroVisible = false;
    CString idleStatus;
    UINT recordingText = 0;     // before the record name
    UINT recordingEndText = 0;  // after it
    UINT lostText = 0;
    // False: the status keeps its text until a record or a loss replaces it. True: it is made
    // anew from each buffer (the record's text while one is open), the loss appended once.
    bool statusFromEachBuffer = false;
    UINT existsQuestion = 0;
    UINT stopQuestion = 0;
    UINT startedText = 0;
    UINT durationText = 0;
    UINT waitingText = 0;
    LOGFONT axisFont{};
    LOGFONT statusFont{};
    // Lost buffers filled in at most; a larger jump (a counter the device started again) only
    // restarts the count, so the UI thread is never held by tens of thousands of fills.
    int maxFillerBuffers = 30;
    // The bottom row of buttons (quit, start, stop, synchro, settings): each as large as its
    // caption plus the padding each way, the gaps between one button and the next.
    int buttonPadding = 20;
    std::vector<int> buttonGaps{4, 4, 4, 4};
};

// The commands, button texts, status texts, questions and fonts every device's real-time page
// shares.
RealTimePageLayout DeviceRealTimeLayout();

class RealTimePageFrame : public Page_BaseView {
public:
    static constexpr UINT kTimerId = 1;
    static constexpr int kStatusStrip = 30;
    static constexpr COLORREF kBackground = RGB(228, 233, 235);
    static constexpr COLORREF kSilver = RGB(192, 192, 192);
    static constexpr COLORREF kGrey = RGB(128, 128, 128);

    RealTimePageFrame(CPPCData* data, RealTimePageLayout layout);
    ~RealTimePageFrame() override;

    void InitPage() override;
    int UpdateDisplay() override;
    BOOL DestroyWindow() override;
    // Shows or hides the page and forgets the last buffer counter.
    void ShowPage(int show);

    virtual void StartRecording();
    virtual bool StopRecording();
    virtual void CreateRecordFiles();
    virtual void WriteRecordDuration();
    virtual void WriteChannelInfo(int channel, const CString& extension, const CString& description,
                                  const CString& type, const CString& unit, const CString& min, const CString& max);
    bool PrepareRecordFiles(const CString& descriptorExtension);
    void CreateAcqSettingsFile();
    // One buffer to every channel file; -1 writes the placeholder buffer.
    void WriteRecordFiles(int counter);

    bool IsRecording() const { return m_bRecording; }
    bool IsRecordOpen() const { return m_bRecordOpen; }
    // The counter of the last buffer taken; -1 when none since the page was shown.
    int LastCounter() const { return m_LastCounter; }
    const CString& GetStatusText() const { return m_StatusText; }
    const CString& GetStatusLine() const { return m_StatusLine; }
    const AcqRecording& Recording() const { return m_Record; }
    CButton& QuitButton() { return m_QuitButton; }
    CButton& StartButton() { return m_StartButton; }
    CButton& StopButton() { return m_StopButton; }
    CButton& SynchroButton() { return m_SynchroButton; }
    CButton& SettingsButton() { return m_SettingsButton; }
    const CRect& GraphRect() const { return m_GraphRect; }
    const RealTimePageLayout& Layout() const { return m_Layout; }

    // The buffer counter's gap from the last one (modulo 65536); 1 when there is no last one.
    static int CounterGap(int last, int counter);

protected:
    // The patient reference offered as the record name.
    virtual CString RecordReference() const = 0;
    // The scales, grid and legends in `area`; sets m_GraphRect and m_PlotRect (empty: nothing
    // to draw on).
    virtual void PaintChart(CDC& dc, const CRect& area) = 0;
    // Frame `frame`'s grid points and traces in column `x` of the plot.
    virtual void DrawFrame(CDC& dc, int x, int frame) = 0;
    // The recorded channels' bytes of frame `frame`, one for each channel of the record.
    virtual void FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t frame) const = 0;
    virtual void OnSettings() = 0;

    // One raw byte of the last buffer.
    BYTE Sample(int byte, int frame) const {
        return m_Samples[static_cast<std::size_t>(byte)][static_cast<std::size_t>(frame)];
    }
    // Joins trace `index` from the previous column to (x, y).
    void Trace(CDC& dc, std::size_t index, CPen& pen, int x, int y);

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

    void OnQuit();
    void OnStart();
    void OnStop();
    void OnSynchro();
    void OnSynchroStart();

    CRect m_GraphRect;
    CRect m_PlotRect;
    int m_TextHeight = 14;
    bool m_bDrawingEnabled = true;

private:
    void DrawCurves(int counter);
    void DrawStatusLine();
    bool AskRecordName();
    void SetButtonsIdle();
    void SetButtonsBusy();
    void DropPendingUpdates();
    // Whether the worker has handed the page a newer buffer already (its update is queued).
    bool NewerBufferWaiting() const;
    void ReportFileError();
    void CloseAfterFileError();
    void SetStatusText(const CString& text);
    void OnSettingsCommand();
    int YesNo(UINT text);

    RealTimePageLayout m_Layout;
    CButton m_QuitButton;
    CButton m_StartButton;
    CButton m_StopButton;
    CButton m_SynchroButton;
    CButton m_SettingsButton;
    CRect m_ClientRect;
    int m_Blink = 0;
    int m_WrittenBuffers = 0;
    std::vector<int> m_PreviousY;
    std::vector<std::vector<BYTE>> m_Samples;
    CString m_RecordName;
    bool m_bRecordOpen = false;
    CMyOleDateTime m_StartTime;
    int m_LastCounter = -1;
    CString m_StatusText;
    CString m_StatusLine;
    TextItem m_StatusItem;
    AcqRecording m_Record;
    std::atomic<bool> m_bBusy{false};
    bool m_bRecording = false;
    UINT_PTR m_TimerId = 0;
    CFont m_ButtonFont;
    int m_ChartBottom = 0;
};

}  // namespace modkit
