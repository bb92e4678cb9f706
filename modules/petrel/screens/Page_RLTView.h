#pragma once
// The bilevel device screen's real-time page: the ten-second buffers the device view's worker
// reads one after another, drawn as a chart that scrolls one pixel a sample (flow, pressure and
// leak curves and seven event lines), a status line with the recording's start and duration, and
// the recording of the buffers to the eleven acquisition files of the bilevel real-time record,
// started by hand or armed to start on the outside recorder's start character (command 10491,
// posted by the device view). The frame is the kit's; the module gives the scales and legends.

#include <array>

#include "modules/kit/pages/RealTimePageFrame.h"
#include "platform/ui/CDC.h"

namespace petrel {

class CTernBilData;

class Page_RLTView : public modkit::RealTimePageFrame {
public:
    static constexpr int kFrameCount = 250;
    static constexpr int kFrameBytes = 6;
    static constexpr int kBufferBytes = 2 + kFrameCount * kFrameBytes;  // 1502
    // The pressure zone shows 0 to this + 10, in 1/10 cmH2O.
    static constexpr int kPressureScaleTop = 200;

    explicit Page_RLTView(CTernBilData* data);
    ~Page_RLTView() override;

    CTernBilData* Data() const;
    // The channels, commands and texts of the page.
    static modkit::RealTimePageLayout PageLayout();
    // The seven event lines' values in the upper zone for the event byte (channel 3).
    static std::array<int, 7> EventValues(BYTE events);

protected:
    CString RecordReference() const override;
    void PaintChart(CDC& dc, const CRect& area) override;
    void DrawFrame(CDC& dc, int x, int frame) override;
    void FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t frame) const override;
    void OnSettings() override;

private:
    int UpperY(int value) const;
    int PressureY(int value) const;
    int LowerY(int value) const;

    double m_UpperSlope = 0, m_UpperOffset = 0;
    double m_PressureSlope = 0, m_PressureOffset = 0;
    double m_LowerSlope = 0, m_LowerOffset = 0;
    CPen m_BluePen;
    CPen m_MagentaPen;
    CPen m_BlackPen;
};

}  // namespace petrel
