#pragma once
// A Morvane waveform report window on its module's report base: the frame's controls made with
// the window, the module's channels added between the controls and the tooltip, and the
// window's messages (size, scroll bars, the four buttons, the switch, the mouse, the tooltip's
// text, the label's colours, the view's refresh of the PDF button) handed to the frame. The
// module gives its channels (AddChannels), fills the graph and builds the text report.

#include "common/base/HeronMessages.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"

namespace modkit::morvane {

// The stretch of waveforms a report displays, into a document from y (the waveforms-only document).
class DisplayedWaveForms {
public:
    virtual ~DisplayedWaveForms() = default;
    virtual void ExportDisplayedPartPDF(CPDFDocument& doc, double& y) = 0;
};

template <class Base>
class WaveFormsReport : public Base, public DisplayedWaveForms {
public:
    static constexpr UINT kControlId = 968;

    template <class Owner>
    explicit WaveFormsReport(Owner* owner, const WaveFormsFrameOptions& options = {})
        : Base(owner), m_Frame(*this, options) {
        this->m_nCtrlID = kControlId;
        this->MapCommand(WaveFormsFrame::kIdZoomIn, &WaveFormsReport::OnBnClickedButtonZoomIn);
        this->MapCommand(WaveFormsFrame::kIdZoomOut, &WaveFormsReport::OnBnClickedButtonZoomOut);
        this->MapCommand(WaveFormsFrame::kIdPdf, &WaveFormsReport::OnBnClickedButtonExportPDF);
        this->MapCommand(WaveFormsFrame::kIdPrint, &WaveFormsReport::OnBnClickedButtonPrint);
        this->MapCommand(WaveFormsFrame::kIdExclude, &WaveFormsReport::OnBnClickedCheckExcludeInvalid);
        this->MapMessage(UM_WAVEFORMS_REFRESH, &WaveFormsReport::OnWaveFormsRefresh);
    }
    ~WaveFormsReport() override = default;

    bool Draw(CDC* dc) override { return dc ? m_Frame.Draw(*dc) : false; }
    using Base::ExportPDF;
    void ExportPDF(CPDFDocument& doc, double& y) override { m_Frame.ExportPDF(doc, y); }
    void ExportDisplayedPartPDF(CPDFDocument& doc, double& y) override { m_Frame.ExportDisplayedPartPDF(doc, y); }

    WaveFormsFrame& Frame() { return m_Frame; }
    CWaveFormGraph& GetWaveFormGraph() { return m_Frame.Graph(); }
    CReportWnd& GetReportWnd() { return m_Frame.Report(); }

protected:
    // The module's channels, with their zones and twin, into Frame().Graph().
    virtual void AddChannels() = 0;

    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1) return -1;
        if (!m_Frame.CreateControls()) return -1;
        AddChannels();
        m_Frame.CreateToolTip();
        CString font;
        this->GetReportFontName(font);
        m_Frame.Report().SetAllFont(font);
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Frame.Layout(cx, cy);
    }
    void OnHScroll(UINT code, UINT, CScrollBar* bar) override { m_Frame.OnHScroll(code, bar); }
    void OnLButtonDown(UINT flags, CPoint point) override {
        m_Frame.OnLButtonDown(flags, point);
        Base::OnLButtonDown(flags, point);
    }
    void OnRButtonDown(UINT flags, CPoint point) override {
        m_Frame.OnRButtonDown(flags, point);
        Base::OnRButtonDown(flags, point);
    }
    void OnMouseMove(UINT flags, CPoint point) override {
        m_Frame.OnMouseMove(flags, point);
        Base::OnMouseMove(flags, point);
    }
    void OnLButtonUp(UINT flags, CPoint point) override {
        m_Frame.OnLButtonUp(flags, point);
        Base::OnLButtonUp(flags, point);
    }
    void OnRButtonUp(UINT flags, CPoint point) override {
        m_Frame.OnRButtonUp(flags, point);
        Base::OnRButtonUp(flags, point);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (m_Frame.OnToolTipNeedText(reinterpret_cast<NMHDR*>(lParam), result)) return TRUE;
        return Base::OnNotify(wParam, lParam, result);
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override {
        if (HBRUSH brush = m_Frame.CtlColor(dc, wnd)) return brush;
        return Base::OnCtlColor(dc, wnd, ctlColor);
    }

    void OnBnClickedButtonZoomIn() { m_Frame.ZoomIn(); }
    void OnBnClickedButtonZoomOut() { m_Frame.ZoomOut(); }
    void OnBnClickedButtonExportPDF() { m_Frame.SendPeriod(this->GetParent()); }
    void OnBnClickedButtonPrint() {
        if (CWnd* view = this->GetParent()) view->SendMessage(UM_PRINT_WAVEFORMS, 0, 0);
    }
    void OnBnClickedCheckExcludeInvalid() { m_Frame.OnExcludeClicked(); }
    LRESULT OnWaveFormsRefresh(WPARAM, LPARAM) { return m_Frame.RefreshPdfButton(); }

    WaveFormsFrame m_Frame;
};

}  // namespace modkit::morvane
