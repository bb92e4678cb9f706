#pragma once
// A Morvane waveform report window on its module's report base: the frame's controls made with
// the window, the module's channels added between the controls and the tooltip, and the
// window's messages (size, scroll bars, the four buttons, the switch, the mouse, the tooltip's
// text, the label's colours, the view's refresh of the PDF button) handed to the frame. The
// module gives its channels (AddChannels), fills the graph from the sessions (FillWaveFormGraph)
// and builds the text report (UpdateReport); the template takes the view's nights (the sessions of
// those chosen, once the refresh flag is set) and drops the sessions and minutes of data the view
// no longer shows.

#include <vector>

#include "common/base/CMyOleDateTimeSpan.h"
#include "common/base/HeronMessages.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"

namespace modkit::morvane {

// The stretch of waveforms a report displays, into a document from y (the waveforms-only document).
class DisplayedWaveForms {
public:
    virtual ~DisplayedWaveForms() = default;
    virtual void ExportDisplayedPartPDF(CPDFDocument& doc, double& y) = 0;
};

template <class Base, class Session>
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

    bool DrawReport(CDC* dc) override { return dc ? m_Frame.Draw(*dc) : false; }
    using Base::ExportPDF;
    void ExportPDF(CPDFDocument& doc, double& y) override { m_Frame.ExportPDF(doc, y); }
    void ExportDisplayedPartPDF(CPDFDocument& doc, double& y) override { m_Frame.ExportDisplayedPartPDF(doc, y); }

    // The view's nights, taken only when the refresh flag is set: the sessions of those chosen
    // into the graph, all their minutes shown, the report rebuilt and the window redrawn.
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        if (!this->m_bStale) return;
        this->m_bStale = false;
        DropStaleSessions();
        m_bNoNights = nights.GetSize() == 0;
        m_Sessions = SessionsOfNights(this->GetOwner(), nights);
        FillWaveFormGraph();
        this->UpdateReport();
        this->Invalidate(TRUE);
    }
    // The sessions' minutes into the emptied graph, all of them shown.
    virtual void FillWaveFormGraph() = 0;
    // The statistics of the minutes on screen, then the text report: the report's figures, or
    // the message that stands for them.
    void UpdateReport() override {
        if (!m_Frame.Report().GetSafeHwnd()) return;
        DropStaleSessions();
        ProcessDisplayStatistics();
        CString font;
        this->GetReportFontName(font);
        auto* view = this->GetOwner();
        auto* data = view ? view->GetData() : nullptr;
        const std::vector<CGraph*> histograms = Histograms();
        m_Frame.BuildText(view, Content(data), font, this->m_wLanguage == ReportChildWnd::kJapanese, histograms,
                          [&](WaveFormsText& text) { BuildFigures(text); });
    }
    virtual void ProcessDisplayStatistics() = 0;

    WaveFormsFrame& Frame() { return m_Frame; }
    CWaveFormGraph& GetWaveFormGraph() { return m_Frame.Graph(); }
    CReportWnd& GetReportWnd() { return m_Frame.Report(); }
    const std::vector<const Session*>& GetSessions() const { return m_Sessions; }
    bool IsNoNights() const { return m_bNoNights; }
    int GetTotalMinutes() const { return m_Frame.Window().total; }
    int GetDisplayStart() const { return m_Frame.Window().start; }
    int GetDisplayedCount() const { return m_Frame.Window().count; }

protected:
    // The module's channels, with their zones and twin, into Frame().Graph().
    virtual void AddChannels() = 0;
    // The groups of the figures of the minutes on screen; the view has data.
    virtual void BuildFigures(WaveFormsText& text) = 0;
    // The report's histograms, whose captions follow the language.
    virtual std::vector<CGraph*> Histograms() = 0;

    // Every session of the view's nights whose night date (12 hours before the night's start) is
    // one of `nights`, in the view's order.
    template <class View>
    static std::vector<const Session*> SessionsOfNights(const View* view, const CArray<CMyOleDateTime>& nights) {
        std::vector<const Session*> sessions;
        if (!view) return sessions;
        for (int n = 0; n < view->GetNightCount(); ++n) {
            const auto* night = view->GetNight(n);
            if (!night) continue;
            const CMyOleDateTime date = night->GetDateTime() - CMyOleDateTimeSpan(0, 12, 0, 0);
            bool selected = false;
            for (INT_PTR i = 0; i < nights.GetSize() && !selected; ++i) selected = nights[i] == date;
            if (!selected) continue;
            for (int s = 0; s < night->GetSessionCount(); ++s)
                if (const Session* session = night->GetSessionPtrAt(s)) sessions.push_back(session);
        }
        return sessions;
    }
    // The view shows other data than the sessions and the graph's minutes came from: both dropped,
    // nothing shown.
    void DropStaleSessions() {
        const unsigned version = this->m_pView ? this->m_pView->GetDataVersion() : 0;
        if (version == m_nDataVersion) return;
        m_nDataVersion = version;
        m_Sessions.clear();
        m_Frame.Graph().ClearData();
        m_Frame.ShowAllMinutes(0);
    }
    // What the text report shows for the view's data.
    template <class Data>
    WaveFormsContent Content(Data* data) const {
        return WaveFormsContentOf(data != nullptr, data ? data->GetSessionCount() : 0, m_Sessions.empty(), m_bNoNights);
    }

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
    // The sessions of the nights chosen, in the view's order; the data's, not owned.
    std::vector<const Session*> m_Sessions;
    // The last choice held no night.
    bool m_bNoNights = false;

private:
    // The view's data the graph's minutes came from.
    unsigned m_nDataVersion = 0;
};

}  // namespace modkit::morvane
