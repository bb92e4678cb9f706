#pragma once
// What the device screens' sampling pages share. Streaming: the device sends one sample frame
// after another; the page gathers them in blocks of cells (lost frames filled in from the
// counter's gap), draws them on a chart that wraps at its right edge and can record the blocks to
// acquisition files. Converter sampling: eight raw values a read, of which the page draws the
// channels of the display mask, without recording. A module gives its layout (channel table,
// frame sizes, commands, texts), how a frame fills a cell, and draws its curves and panel.

#include <array>
#include <atomic>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/AcqRecording.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"

namespace modkit {

struct SamplingPageLayout {
    int frameBytes = 22;
    int adcBytes = 8;
    int recordedRows = 20;
    int blockSize = 25;
    // Rows whose cells are recorded as two bytes, low byte first.
    std::vector<int> wideRows;
    // The row each channel file takes, and whether as two bytes (low byte first); empty: file k
    // takes row k, two bytes for the wide rows.
    struct RecordedRow {
        int row;
        bool wide;
    };
    std::vector<RecordedRow> fileRows;
    // A frame with the counter of the one before is that frame read again (the worker handed
    // the page a newer frame before it took the last one) and is dropped; unset: a new sample.
    bool dropRepeatedFrames = false;
    // Converter sampling: the chart's scale (0 at the bottom), and the top of its labelled grid.
    int adcScaleTop = 255;
    int adcGridTop = 250;
    AcqLayout record;
    std::array<COLORREF, 8> colours{};
    UINT quitCommand = 0;
    UINT displayCommand = 0;
    UINT startCommand = 0;
    UINT stopCommand = 0;
    UINT pauseCommand = 0;
    UINT updateCommand = Page_BaseView::kUpdateCommand;
    UINT quitText = 0;
    UINT startText = 0;
    UINT stopText = 0;
    UINT pauseText = 0;
    CString displayCaption;
    UINT existsQuestion = 0;
    UINT stopQuestion = 0;
    LOGFONT panelFont{};
};

// The commands, button texts, questions and channel colours every device's sampling page shares.
SamplingPageLayout DeviceSamplingLayout();

class SamplingPageFrame : public Page_BaseView {
public:
    static constexpr int kChannels = 8;
    static constexpr int kMaxRows = 32;

    SamplingPageFrame(CPPCData* data, SamplingPageLayout layout, int displayChannels);
    ~SamplingPageFrame() override;

    // The page has no refresh of its own beyond the update.
    virtual void Refresh() {}
    virtual void StartRecording();
    virtual bool StopRecording();

    void InitPage() override {}
    int UpdateDisplay() override;

    void SetDisplayChannels(int mask);
    int GetDisplayChannels() const { return m_DisplayChannels; }
    bool IsChannelShown(int channel) const { return m_Display[static_cast<std::size_t>(channel)]; }

    bool PrepareRecordFiles(const CString& descriptorExtension);
    void CreateAcqSettingsFile();
    void CreateRecordFiles();
    void WriteRecordFiles();
    void WriteRecordDuration();

    // Placeholder cells to add for frame counter `counter` after `last` (-1: none).
    static int CounterGap(int last, int counter);

    bool IsRecording() const { return m_bRecording; }
    bool IsRecordOpen() const { return m_bRecordOpen; }
    int CurrentCell() const { return m_CurrentCell; }
    WORD Cell(int row, int cell) const {
        return m_Block[static_cast<std::size_t>(row)][static_cast<std::size_t>(cell)];
    }
    const AcqRecording& Recording() const { return m_Record; }
    CButton& StartButton() { return m_StartButton; }
    CButton& StopButton() { return m_StopButton; }
    CButton& DisplayButton() { return m_DisplayButton; }
    CButton& PauseButton() { return m_PauseButton; }
    CButton& QuitButton() { return m_QuitButton; }
    const CRect& GraphRect() const { return m_GraphRect; }
    const SamplingPageLayout& Layout() const { return m_Layout; }

    // True while this page processes a block (the worker then drops what it reads); whether the
    // device streams (set by the device view); whether the worker is to be paused (flipped by
    // the pause button before it sends its command).
    std::atomic<bool> m_bProcessing{false};
    std::atomic<bool> m_bStreaming{false};
    bool m_bFrozen = false;

protected:
    // The patient reference offered as the record name.
    virtual CString RecordReference() const = 0;
    // The cells of `cell` from one stream frame.
    virtual void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) = 0;
    // The settings panel and the curves of the current cell.
    virtual void DrawPanel() = 0;
    virtual void DrawCurves() = 0;
    // A converter channel's value as charted, from its byte in a read of `bufferBytes`.
    virtual int AdcValue(int channel, BYTE value, std::size_t bufferBytes) const;
    // Whether a converter read of `bytes` holds the channels (else they are drawn as flat lines);
    // unset: a read of the converter's or the stream frame's size.
    virtual bool IsWholeAdcRead(std::size_t bytes) const;
    // Streaming: sets m_GraphRect and lays out (and clears) what lies around it.
    virtual void PlaceStreamingAreas(CDC& dc, const CRect& client);
    // The row of buttons along the bottom.
    virtual void LayoutButtons(int cx, int cy);
    // The curves went back to the chart's left edge.
    virtual void OnChartWrapped() {}

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnDestroy() override;

    void OnQuit();
    void OnDisplayChannel();
    void OnRecord();
    void OnStopCollection();
    void OnPauseSampling();

    WORD& CellAt(std::size_t row, std::size_t cell) { return m_Block[row][cell]; }
    void AdvanceX(CDC& dc);
    int Y255(int value) const;
    int Y1000(int value) const;
    int YAdc(int value) const;

    std::array<int, kChannels> m_X{};
    std::array<int, kChannels> m_PreviousY{};
    std::array<bool, kChannels> m_Display{};
    CRect m_GraphRect;
    int m_TextHeight = 14;
    CString m_ShownRecordName;
    bool m_bRecordOpen = false;
    AcqRecording m_Record;

private:
    void DrawAdc(const std::vector<BYTE>& buffer);
    void TakeFrame(const std::vector<BYTE>& frame);
    void AdvanceCell();
    void DropPendingUpdates();
    void CloseRecord();
    void CloseAfterFileError();
    int YesNo(UINT text);

    SamplingPageLayout m_Layout;
    CButton m_QuitButton;
    CButton m_DisplayButton;
    CButton m_StartButton;
    CButton m_StopButton;
    CButton m_PauseButton;
    CRect m_LowerArea1;
    CRect m_LowerArea2;
    double m_Slope255 = 0, m_Offset255 = 0;
    double m_Slope1000 = 0, m_Offset1000 = 0;
    double m_SlopeAdc = 0, m_OffsetAdc = 0;
    int m_DisplayChannels = 0;
    bool m_bRecording = false;
    int m_LastCounter = -1;
    CString m_RecordName;
    std::array<std::array<WORD, 256>, kMaxRows> m_Block{};
    int m_CurrentCell = 0;
    CFont m_ButtonFont;
    int m_BufferSize = 0;
};

}  // namespace modkit
