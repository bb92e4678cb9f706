#pragma once
// The device view's real-time page: the ten-second buffers the device view's worker reads one
// after another, drawn as a chart that scrolls one pixel a sample (flow, pressure and leak curves
// and the detected events), a status line with the recording's start and duration, and the
// recording of the buffers to acquisition files, started by hand or armed to start on the
// outside recorder's start character (command 10491, posted by the device view). The frame is
// the kit's; the module gives the channels, scales, texts and settings dialog.

#include <array>

#include "modules/kit/pages/RealTimePageFrame.h"
#include "platform/ui/CDC.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class Page_RLTView : public modkit::RealTimePageFrame {
public:
    static constexpr int kFrameCount = 250;
    static constexpr int kFrameBytes = 6;
    static constexpr int kBufferBytes = 2 + kFrameCount * kFrameBytes;  // 1502

    explicit Page_RLTView(CTernAutoData* data);
    ~Page_RLTView() override;

    CTernAutoData* Data() const;
    // The channels, commands and texts of the page.
    static modkit::RealTimePageLayout PageLayout();

protected:
    CString RecordReference() const override;
    void PaintChart(CDC& dc, const CRect& area) override;
    void DrawFrame(CDC& dc, int x, int frame) override;
    void FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t frame) const override;
    void OnSettings() override;

private:
    int EventY(int value) const;
    int PressureY(int value) const;
    int FlowY(int value) const;
    static modkit::AcqLayout RecordLayout();
    // The settings dialog of the Settings button: true when the user kept new settings.
    bool EditSettings(CTernAutoSettings& settings, const CTernAutoSettings& defaults);

    int m_GridTop = 200;
    float m_EventSlope = 0, m_EventOffset = 0;
    float m_PressureSlope = 0, m_PressureOffset = 0;
    float m_FlowSlope = 0, m_FlowOffset = 0;
    CPen m_RedPen;
    CPen m_BluePen;
    CPen m_MagentaPen;
};

}  // namespace gannet
