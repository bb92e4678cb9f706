#pragma once
// The Osprey device screen's sampling page ("SamplingView", 10026). Streaming: the device sends
// one 22-byte channel frame after another (25 a second); the page decodes each into twenty
// rows, shows the settings the frames carry in a panel, draws five curves with their values and
// can record blocks of 25 samples to twenty channel files. Converter sampling: eight raw values a
// read, of which the page draws the channels of the display mask, without recording. The frame
// is the kit's; the module gives the frame's rows, the panel and the curves.

#include <array>

#include "modules/kit/pages/SamplingPageFrame.h"

namespace osprey {

class COspreyData;
class COspreySettings;

class Page_SamplingView : public modkit::SamplingPageFrame {
public:
    static constexpr int kFrameBytes = 22;
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 21;
    static constexpr int kRecordedRows = 20;
    static constexpr int kBlockSize = 25;

    // The display mask comes from the device view's settings.
    explicit Page_SamplingView(COspreyData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The rows of one stream frame (row 2 the 16-bit flow, high byte first in the frame).
    static std::array<WORD, kRows> FrameRows(const std::vector<BYTE>& frame);
    // The settings a frame's rows carry (rows 7 to 19) into a Cedar's scratch record.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& rows, COspreySettings& out);
    // The panel's lines for those settings, from its title on.
    static std::vector<CString> PanelLines(const COspreySettings& settings);
    // The curves' value texts of rows 0 to 4.
    static std::array<CString, 5> ValueTexts(const std::array<WORD, kRows>& rows);
    // The channels, frame sizes, commands and texts of the page.
    static modkit::SamplingPageLayout PageLayout();

    COspreyData* Data() const;
    // The worker's notification (command 10028): the sample taken from the stream buffer.
    int TakeSample() { return SamplingPageFrame::UpdateDisplay(); }
    int UpdateDisplay() override { return TakeSample(); }
    void SetOption(int) {}

protected:
    CString RecordReference() const override;
    void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) override;
    void DrawPanel() override;
    void DrawCurves() override;

private:
    std::array<WORD, kRows> CurrentRows() const;
};

}  // namespace osprey
