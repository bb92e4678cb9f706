#pragma once
// The device view's sampling page. Streaming: the device sends one 22-byte sample frame after
// another (25 a second); the page draws five curves, shows the settings the frames carry and can
// record the frames to acquisition files. Converter sampling: eight raw values a read, of which
// the page draws the channels of the display mask, without recording.

#include <array>
#include <atomic>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFont.h"
#include "modules/kit/data/AcqRecording.h"
#include "modules/kit/pages/Page_BaseView.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_SamplingView : public modkit::Page_BaseView {
public:
    static constexpr int kChannels = 8;
    static constexpr int kFrameBytes = 22;
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 21;
    static constexpr int kRecordedRows = 20;
    static constexpr int kBlockSize = 25;

    // The display mask comes from the device view's settings.
    explicit Page_SamplingView(CTernAutoData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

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

    // The settings that a stream frame carries (rows 7 to 19), in the host's bit order.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& cells, CTernAutoSettings& out);
    // The frame bits of the mode and memory words to the settings' bits.
    static int RemapModeBits(int frameBits);
    // Placeholder cells to add for frame counter `counter` after `last` (-1: none).
    static int CounterGap(int last, int counter);

    CTernAutoData* Data() const;
    bool IsRecording() const { return m_bRecording; }
    bool IsRecordOpen() const { return m_bRecordOpen; }
    int CurrentCell() const { return m_CurrentCell; }
    WORD Cell(int row, int cell) const { return m_Block[static_cast<std::size_t>(row)][static_cast<std::size_t>(cell)]; }
    const modkit::AcqRecording& Recording() const { return m_Record; }
    CButton& StartButton() { return m_StartButton; }
    CButton& StopButton() { return m_StopButton; }
    CButton& DisplayButton() { return m_DisplayButton; }
    CButton& PauseButton() { return m_PauseButton; }
    CButton& QuitButton() { return m_QuitButton; }
    const CRect& GraphRect() const { return m_GraphRect; }

    // True while this page processes a block (the worker then drops what it reads); whether the
    // device streams (set by the device view); whether the worker is to be paused (flipped by
    // the pause button before it sends 10489).
    std::atomic<bool> m_bProcessing{false};
    std::atomic<bool> m_bStreaming{false};
    bool m_bFrozen = false;

protected:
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

private:
    void DrawAdc(const std::vector<BYTE>& buffer);
    void TakeFrame(const std::vector<BYTE>& frame);
    void AdvanceCell();
    void DrawPanel();
    void DrawCurves();
    void AdvanceX(CDC& dc);
    int Y255(int value) const;
    int Y1000(int value) const;
    void DropPendingUpdates();
    void LayoutButtons(int cx, int cy);

    CButton m_QuitButton;
    CButton m_DisplayButton;
    CButton m_StartButton;
    CButton m_StopButton;
    CButton m_PauseButton;
    std::array<int, kChannels> m_X{};
    std::array<int, kChannels> m_PreviousY{};
    std::array<COLORREF, kChannels> m_Colour{};
    std::array<bool, kChannels> m_Display{};
    CRect m_GraphRect;
    CRect m_LowerArea1;
    CRect m_LowerArea2;
    double m_Slope255 = 0, m_Offset255 = 0;
    double m_Slope1000 = 0, m_Offset1000 = 0;
    LOGFONT m_PanelFont{};
    int m_DisplayChannels = 0;
    bool m_bRecording = false;
    int m_LastCounter = -1;
    bool m_bRecordOpen = false;
    CString m_RecordName;
    CString m_ShownRecordName;
    std::array<std::array<WORD, 256>, kRows> m_Block{};
    int m_CurrentCell = 0;
    modkit::AcqRecording m_Record;
    CFont m_ButtonFont;
    int m_TextHeight = 14;
    int m_BufferSize = 0;

    static modkit::AcqLayout RecordLayout();
    void CloseRecord();
    void CloseAfterFileError();
};

}  // namespace gannet
