#pragma once
// The real-time page of the bilevel devices (Petrel's and the Morvane bilevel module's, the same
// buffer on either platform): the ten-second buffers of 250 six-byte frames (flow, pressure,
// leak, event byte, set pressure with the cycle bit, detection flow) drawn as flow, pressure and
// leak curves over seven event steps, and recorded to the eleven files of the bilevel real-time
// record. A module gives the record name's proposal and its settings dialog (RealTimePageOf).

#include <array>
#include <vector>

#include "common/base/HeronMessages.h"
#include "modules/kit/pages/PageCommands.h"
#include "modules/kit/pages/RealTimePageFrame.h"
#include "platform/ui/CDC.h"

namespace modkit::bilevel {

class RealTimePage : public RealTimePageFrame {
public:
    static constexpr int kFrameCount = 250;
    static constexpr int kFrameBytes = 6;
    static constexpr int kBufferBytes = 2 + kFrameCount * kFrameBytes;  // 1502
    // The pressure zone shows 0 to this + 10, in 1/10 cmH2O.
    static constexpr int kPressureScaleTop = 200;

    // The channels, commands and texts of the page.
    static RealTimePageLayout PageLayout();
    // The seven event lines' values in the upper zone for the event byte (channel 3).
    static std::array<int, 7> EventValues(BYTE events);

    RealTimePage(CPPCData* data, RealTimePageLayout layout);
    ~RealTimePage() override;

protected:
    void PaintChart(CDC& dc, const CRect& area) override;
    void DrawFrame(CDC& dc, int x, int frame) override;
    void FillUnit(std::vector<std::vector<BYTE>>& unit, std::size_t frame) const override;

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

// The page over a module's data object: the record name proposed from its current settings'
// patient reference.
template <class DataObject>
class RealTimePageOf : public RealTimePage {
public:
    RealTimePageOf(DataObject* data, RealTimePageLayout layout) : RealTimePage(data, std::move(layout)) {}

    DataObject* Data() const { return static_cast<DataObject*>(m_pData); }

protected:
    CString RecordReference() const override {
        return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
    }
    // Settings: the current settings read again by the device view, edited in the module's
    // settings window and, when kept, written by the device view; the frame keeps the chart
    // still while the window is open.
    template <class SettingsWindow>
    void EditSettings() {
        if (CWnd* parent = GetParent()) parent->SendMessage(UM_REFRESH_CONFIGURATION, 0, 0);
        if (!Data()) return;
        SettingsWindow dialog(this);
        dialog.SetDeviceSettings(Data()->CurrentSettings());
        dialog.SetDeviceDefaultSettings(Data()->GetDefaultSettings());
        dialog.SetInitCTRLDone(false);
        dialog.SetDispProgReg(false);
        if (dialog.DoModal() != IDOK) return;
        dialog.GetSettings(&Data()->CurrentSettings());
        SendToParent(page_commands::ID_WRITE_SETTINGS);
    }
};

}  // namespace modkit::bilevel
