#pragma once
// The bilevel device screen's sampling page. Streaming: the device sends one 25-byte frame after
// another (25 a second), decoded into 22 value rows; the page draws seven curves (two of them in
// bilevel only) and the event strip, shows the settings the frames carry and can record the rows
// to the twenty files of the bilevel sampling record. Converter sampling: eight raw values a
// read, of which the page draws the channels of the display mask, channels 0 and 2 at double
// height while the device's pressure scale flag is 0. The frame is the kit's; the module gives
// the frame's rows, the curves, the event strip and the settings panel.

#include <array>

#include "modules/kit/pages/SamplingPageFrame.h"

namespace petrel {

class CTernBilData;
class CTernBilSettings;

class Page_SamplingView : public modkit::SamplingPageFrame {
public:
    static constexpr int kFrameBytes = 25;
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 22;
    static constexpr int kBlockSize = 25;

    // The display mask comes from the device view's profile.
    explicit Page_SamplingView(CTernBilData* data, int displayChannels = 0);
    ~Page_SamplingView() override;

    // The 22 value rows of one stream frame.
    static std::array<WORD, kRows> DecodeFrame(const std::vector<BYTE>& frame);
    // The settings rows 8 to 21 carry, into a record of device type 2480.
    static void DecodeFrameSettings(const std::array<WORD, kRows>& rows, CTernBilSettings& out);
    // The event bits shown for a frame's event row, given those shown for the previous frame:
    // with bits 2 and 3 both set the apnoea bit alternates.
    static BYTE ShownEvents(BYTE row, BYTE previousShown);
    // The channels, frame sizes, commands and texts of the page.
    static modkit::SamplingPageLayout PageLayout();

    CTernBilData* Data() const;
    // The value byte the worker reads with converter samples; 0 doubles channels 0 and 2.
    void SetPressureScaleFlag(WORD flag) { m_PressureScaleFlag = flag; }
    WORD GetPressureScaleFlag() const { return m_PressureScaleFlag; }
    const CRect& EventRect() const { return m_EventRect; }

protected:
    CString RecordReference() const override;
    void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) override;
    void DrawPanel() override;
    void DrawCurves() override;
    int AdcValue(int channel, BYTE value, std::size_t bufferBytes) const override;
    void PlaceStreamingAreas(CDC& dc, const CRect& client) override;
    void LayoutButtons(int cx, int cy) override;
    void OnChartWrapped() override;

private:
    int EventY(int value) const;

    WORD m_PressureScaleFlag = 0;
    CRect m_EventRect;
    double m_EventSlope = 0, m_EventOffset = 0;
    std::array<int, 6> m_EventPreviousY{};
    BYTE m_ShownEvents = 0;
};

}  // namespace petrel
