#pragma once
// The device view's real-time page: the ten-second buffers the device view's worker reads one
// after another, drawn as a chart that scrolls one pixel a sample (flow, pressure and leak curves
// and the detected events), a status line with the recording's start and duration, and the
// recording of the buffers to acquisition files, started by hand or armed to start on the
// outside recorder's start character (command 10491, posted by the device view).

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "common/reports/TextItem.h"
#include "modules/kit/data/AcqRecording.h"
#include "modules/kit/pages/Page_BaseView.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_RLTView : public modkit::Page_BaseView {
public:
    static constexpr int kFrameCount = 250;
    static constexpr int kFrameBytes = 6;
    static constexpr int kBufferBytes = 2 + kFrameCount * kFrameBytes;  // 1502
    static constexpr UINT kTimerId = 1;

    explicit Page_RLTView(CTernAutoData* data);
    ~Page_RLTView() override;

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
    // One ten-second buffer to every channel file; -1 writes the placeholder buffer.
    void WriteRecordFiles(int counter);

    CTernAutoData* Data() const;
    bool IsRecording() const { return m_bRecording; }
    bool IsRecordOpen() const { return m_bRecordOpen; }
    const CString& GetStatusText() const { return m_StatusText; }
    const CString& GetStatusLine() const { return m_StatusLine; }
    const modkit::AcqRecording& Recording() const { return m_Record; }
    CButton& QuitButton() { return m_QuitButton; }
    CButton& StartButton() { return m_StartButton; }
    CButton& StopButton() { return m_StopButton; }
    CButton& SynchroButton() { return m_SynchroButton; }
    CButton& SettingsButton() { return m_SettingsButton; }
    const CRect& GraphRect() const { return m_GraphRect; }

    // The buffer counter's gap from the last one (modulo 65536); 1 when there is no last one.
    static int CounterGap(int last, int counter);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

    void OnQuit();
    void OnStart();
    void OnStop();
    void OnSynchro();
    void OnSynchroStart();
    void OnSettings();

private:
    void DrawCurves(int counter);
    void DrawStatusLine();
    bool AskRecordName();
    void SetButtonsIdle();
    void SetButtonsBusy();
    void DropPendingUpdates();
    int EventY(int value) const;
    int PressureY(int value) const;
    int FlowY(int value) const;
    void ReportFileError();
    void CloseAfterFileError();
    void SetStatusText(const CString& text);
    static modkit::AcqLayout RecordLayout();

    CButton m_QuitButton;
    CButton m_StartButton;
    CButton m_StopButton;
    CButton m_SynchroButton;
    CButton m_SettingsButton;
    CRect m_ClientRect;
    CRect m_GraphRect;
    CRect m_PlotRect;
    int m_Blink = 0;
    int m_BufferLength = kFrameCount;
    int m_WrittenBuffers = 0;
    int m_GridTop = 200;
    std::array<int, 9> m_PreviousY{};
    std::array<std::vector<BYTE>, kFrameBytes> m_Samples;
    float m_EventSlope = 0, m_EventOffset = 0;
    float m_PressureSlope = 0, m_PressureOffset = 0;
    float m_FlowSlope = 0, m_FlowOffset = 0;
    CString m_RecordName;
    CString m_DescriptorPath;
    CString m_RecordBasePath;
    CString m_AcqSettingsPath;
    bool m_bRecordOpen = false;
    CMyOleDateTime m_StartTime;
    LOGFONT m_AxisFont{};
    LOGFONT m_StatusFont{};
    bool m_bDrawingEnabled = true;
    int m_LastCounter = -1;
    CString m_StatusText;
    CString m_StatusLine;
    TextItem m_StatusItem;
    modkit::AcqRecording m_Record;
    std::atomic<bool> m_bBusy{false};
    bool m_bRecording = false;
    UINT_PTR m_TimerId = 0;
    CFont m_ButtonFont;
    int m_ChartBottom = 0;
    int m_TextHeight = 14;
    // Up to five minutes of lost buffers are filled in; a larger jump (a counter the device started
    // again) only restarts the count, so the UI thread is never held by tens of thousands of fills.
    static constexpr int kMaxFillerBuffers = 30;
    // The settings dialog of the Settings button: true when the user kept new settings.
    bool EditSettings(CTernAutoSettings& settings, const CTernAutoSettings& defaults);
};

}  // namespace gannet
