#pragma once
// The real-time page of the auto-CPAP devices (Gannet's and Osprey's, which are the same code):
// the ten-second buffers of 250 six-byte frames (flow, pressure, leak, event byte, command byte,
// sixth channel) drawn as flow, pressure and leak curves over six event traces, and recorded to
// the eleven real-time files. A module gives the record name's proposal and its settings dialog.

#include <vector>

#include "modules/kit/pages/RealTimePageFrame.h"
#include "platform/ui/CDC.h"

namespace modkit::autocpap {

class RealTimePage : public RealTimePageFrame {
public:
    static constexpr int kFrameCount = 250;
    static constexpr int kFrameBytes = 6;
    static constexpr int kBufferBytes = 2 + kFrameCount * kFrameBytes;  // 1502

    // The channels, commands and texts of the page.
    static RealTimePageLayout PageLayout();

    RealTimePage(CPPCData* data, RealTimePageLayout layout);
    ~RealTimePage() override;

protected:
    void PaintChart(CDC& dc, const CRect& area) override;
    void DrawFrame(CDC& dc, int x, int frame) override;
    void FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t frame) const override;

    int EventY(int value) const;
    int PressureY(int value) const;
    int FlowY(int value) const;

private:
    int m_GridTop = 200;
    float m_EventSlope = 0, m_EventOffset = 0;
    float m_PressureSlope = 0, m_PressureOffset = 0;
    float m_FlowSlope = 0, m_FlowOffset = 0;
    CPen m_RedPen;
    CPen m_BluePen;
    CPen m_MagentaPen;
};

}  // namespace modkit::autocpap
