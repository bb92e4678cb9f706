#pragma once
// The bilevel device screen's real-curve page: four live values of the device (breathing
// frequency, pressure, flow and leak) as fast curves sweeping two large zones, 9 pixels a sample,
// and as four slow strips whose columns each hold the range of several samples (the zoom factor:
// 9, 6, 3 or 0 samples, "x 1" to "x 4"). The worker copies one sample into the stream buffer
// about every 100 ms while the page is not drawing; nothing is recorded.

#include <array>
#include <atomic>

#include "common/controls/MyButton.h"
#include "modules/kit/pages/Page_BaseView.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

namespace petrel {

class CTernBilData;

class Page_RealCurveView : public modkit::Page_BaseView {
public:
    static constexpr int kCurves = 4;
    static constexpr int kZones = 6;
    static constexpr int kFastStep = 9;
    static constexpr UINT kZoomCommand = 6192;

    // A zone's value range, mapped onto its rectangle: the top value 3 pixels below the top, the
    // bottom value 3 pixels above the bottom.
    struct Zone {
        CRect rect;
        double low = 0;
        double high = 0;
        double Y(double value) const;
    };

    explicit Page_RealCurveView(CTernBilData* data);
    ~Page_RealCurveView() override;

    // The curve values of the sample's bytes: frequency, pressure, flow, leak.
    static std::array<double, kCurves> Values(const BYTE (&bytes)[4]);
    // The zones of a client area of `cx` x `cy`: 0 fast flow and leak, 1 fast frequency and
    // pressure, 2 to 5 the slow strips of the four curves.
    static std::array<Zone, kZones> PlaceZones(int cx, int cy);

    void InitPage() override {}
    int UpdateDisplay() override;

    int ZoomFactor() const { return m_Zoom; }
    CString ZoomText() const;
    const Zone& ZoneAt(int zone) const { return m_Zones[static_cast<std::size_t>(zone)]; }
    MyButton& ZoomButton() { return m_ZoomButton; }
    CStatic& ZoomLabel() { return m_ZoomLabel; }
    int FastX() const { return m_FastX; }
    int SlowX() const { return m_SlowX; }
    int LastFastY(int curve) const { return m_LastFastY[static_cast<std::size_t>(curve)]; }
    int LastSlowMiddle(int curve) const { return m_LastMiddle[static_cast<std::size_t>(curve)]; }

    // Set while the page draws its last sample: the worker does not replace it meanwhile.
    std::atomic<bool> m_bProcessing{false};

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnDestroy() override;

    void OnZoom();
    void OnQuit();

private:
    void DrawDecimatedValue(CDC& dc, int strip, int curve, double value);
    void DrawValueText(CDC& dc, int curve);

    std::array<Zone, kZones> m_Zones{};
    std::array<double, kCurves> m_Value{};
    std::array<int, kCurves> m_LastFastY{};
    std::array<double, kCurves> m_Min{};
    std::array<double, kCurves> m_Max{};
    std::array<int, kCurves> m_ColumnMinY{};
    std::array<int, kCurves> m_ColumnMaxY{};
    std::array<int, kCurves> m_LastMiddle{};
    std::array<CRect, kCurves> m_LabelRect{};
    std::array<int, kCurves> m_ColumnOffset{};
    std::array<CString, kCurves> m_Label;
    std::array<CString, kCurves> m_Unit;
    int m_FastX = 0;
    int m_SlowX = 0;
    int m_Samples = 0;
    int m_Zoom = 9;
    bool m_bFastReset = true;
    bool m_bSlowReset = true;
    LOGFONT m_Font{};
    LOGFONT m_BoldFont{};
    CFont m_ZoomFont;
    MyButton m_ZoomButton;
    CStatic m_ZoomLabel;
};

}  // namespace petrel
