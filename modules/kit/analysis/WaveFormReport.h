#pragma once
// The minute-waveform report of an analysis view, on its frame (WaveFormReportFrame): the
// sessions of the selected nights shown in the panes, the overview titled with their period, the
// panes' keys, wheel turns and commands, the statistics panel's right click (the criteria), the
// time position shared with the other waveform report, memorised selections, the print button,
// the file name of a printed window and the report's part of a PDF document. A module's report
// gives its channels, its rows and figures (BuildItems, UpdateGraphs) and its page split
// (ComputePDFPages).
//
// `Base` is the module's report base (ReportChildWndFor<its view>), `Session` the module's session
// as its averaged nights hand them (const where they cannot be changed); the view gives GetData,
// GetNightCount, GetNight (whose GetSessionPtrAt gives the sessions), GetSelectedNights,
// SelectNights, GetCurrentGraphPos, SetCurrentGraphPos, OnReportRClick and the selection sources
// of the report output (SetSelectionNameSource, ClearSelectionNameSource).

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/PrintItem.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/WaveFormReportFrame.h"
#include "modules/kit/data/WaveFormPrint.h"
#include "platform/core/Collections.h"
#include "plover/panes/PaneResourceIds.h"

namespace modkit {

struct WaveFormReportOptions {
    UINT controlId = 968;
    int maxPanelWidth = 445;
    // The overview's button to the other waveform report, and the command that shows it.
    UINT cmdShowOtherReport = 13433;
    UINT textCondensedView = 2760;
    UINT textDateFormat = 2351;
    UINT textMinutes = 2291;
};

template <class Base, class Session>
class WaveFormReport : public Base, private WaveFormReportHost {
public:
    using Owner = typename Base::OwnerView;

    WaveFormReport(Owner* owner, const WaveFormReportOptions& options)
        : Base(owner), m_Frame(*this, options.maxPanelWidth), m_options(options) {
        this->m_nCtrlID = options.controlId;
        this->m_nLeftMargin = 0;
        this->m_nRightMargin = 0;
        this->MapNotify(104, WaveFormReportFrame::kIdPanel, &WaveFormReport::OnStatisticsRClick);
        this->MapCommand(plover::panes::ID_WF_DISPLAY_MOVED, &WaveFormReport::OnDisplayMoved);
        this->MapCommand(plover::panes::ID_WF_DISPLAY_DATA_CHANGED, &WaveFormReport::OnDisplayDataChanged);
        this->MapCommand(options.cmdShowOtherReport, &WaveFormReport::OnShowOtherReport);
        this->MapCommand(plover::panes::ID_WF_SELECTION_ADDED, &WaveFormReport::OnAddPDFSelection);
        this->MapCommand(plover::panes::ID_WF_SHOW_SELECTION, &WaveFormReport::OnDisplayReportSelection);
        this->MapMessage(UM_ACTION_EDITION_WAVEFORM, &WaveFormReport::OnPrintWaveForms);
        this->MapMessage(UM_REPORT_UPDATE, &WaveFormReport::OnReportUpdate);
        this->MapMessage(UM_REPORT_ERASEBKGND, &WaveFormReport::OnReportEraseBkgnd);
        if (this->m_pOwner)
            this->m_pOwner->SetSelectionNameSource(false, {this,
                                                           [this] {
                                                               CString name;
                                                               GetPeriodName(name);
                                                               return name;
                                                           },
                                                           [this] { return m_Frame.Zoomed().HasReportSelection(); }});
    }
    ~WaveFormReport() override {
        if (this->m_pOwner) this->m_pOwner->ClearSelectionNameSource(false, this);
    }

    // The sessions of the selected nights, once the report is stale; the overview titled with
    // their period; a single night shown in one page.
    void SelectDates(const CArray<CMyOleDateTime>& nights) override {
        if (!this->m_bStale) return;
        this->m_bStale = false;
        m_bNoNightSelected = nights.GetSize() == 0;
        m_ShownSessions.clear();
        if (this->m_pOwner && this->m_pOwner->GetData()) {
            m_ShownSessions.reserve(100);
            for (int i = 0; i < this->m_pOwner->GetNightCount(); ++i) {
                const auto* night = this->m_pOwner->GetNight(i);
                if (!night) continue;
                const CMyOleDateTime date = night->GetDateTime() - CMyOleDateTimeSpan(0, 12, 0, 0);
                bool chosen = false;
                for (INT_PTR k = 0; k < nights.GetSize() && !chosen; ++k) chosen = nights[k] == date;
                if (!chosen) continue;
                for (int s = 0; s < night->GetSessionCount(); ++s)
                    if (Session* session = night->GetSessionPtrAt(s)) m_ShownSessions.push_back(session);
            }
            m_ShownSessions.shrink_to_fit();
        }
        CString title = LoadText(m_options.textCondensedView);
        if (!m_ShownSessions.empty()) {
            const Session& first = *m_ShownSessions.front();
            const Session& last = *m_ShownSessions.back();
            title += u" : " + (first.GetDateTime() + CMyOleDateTimeSpan(0, 0, 1, 0)).Format(m_options.textDateFormat) +
                     u" / " + (last.GetDateTime() + last.GetGlobalDuration()).Format(m_options.textDateFormat);
        }
        m_Frame.Overview().SetTitle(title);
        if (nights.GetSize() == 1) m_Frame.Zoomed().SetPageSize(0);
        BuildItems();
    }

    // Item 11: the zoomed pane's pages (its memorised selections for mode 0); item 10 the figures.
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&, const CMyOleDateTime&,
                   int periodMode) override {
        if (itemType == PRINT_WAVEFORMS_G) {
            CUIntArray pages;
            if (periodMode != 0) ComputePDFPages(pages);
            m_Frame.ExportWaveForms(doc, y, periodMode, pages,
                                    static_cast<UINT>(WaveFormPageSize(GetPDFOptions().WF_SCALE)));
        } else if (itemType == PRINT_WAVEFORMS) {
            m_Frame.ExportStatistics(doc, y);
        }
    }
    bool DrawReport(CDC*) override {
        this->PostMessage(UM_REPORT_UPDATE, 0, 0);
        return true;
    }

    virtual void BuildItems() = 0;
    virtual void UpdateGraphs() = 0;
    virtual void ComputePDFPages(CUIntArray& pages) = 0;

    // The waveform print: the zoomed window, and the figures unless only the waveforms are asked.
    void MakePDF(CPDFDocument& doc, bool onlyWaveForms) { m_Frame.MakePDF(doc, onlyWaveForms); }
    // The period text of the waveform file's name; empty while nothing is displayed.
    void GetPeriodName(CString& out) {
        int s = 0, n = 0;
        if (!m_Frame.GetDisplayedWindow(s, n)) {
            out.Empty();
            return;
        }
        out = WaveFormPeriodName(m_Frame.Zoomed().GetTimeAt(s), n, LoadText(m_options.textMinutes));
    }

    const std::vector<Session*>& GetShownSessions() const { return m_ShownSessions; }
    bool IsNoNightSelected() const { return m_bNoNightSelected; }
    CTabloidBarTitledWaveForm& GetOverview() { return m_Frame.Overview(); }
    CZoomedBarTitledWaveForm& GetZoomed() { return m_Frame.Zoomed(); }
    CReportWnd& GetStatisticsPanel() { return m_Frame.Panel(); }

protected:
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Frame.Layout(cx, cy);
    }
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override {
        m_Frame.OnKeyDown(key, repeatCount, flags);
        Base::OnKeyDown(key, repeatCount, flags);
    }
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override {
        m_Frame.OnKeyUp(key, repeatCount, flags);
        Base::OnKeyUp(key, repeatCount, flags);
    }
    // The point arrives in screen coordinates already, as the pane takes it.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override {
        return m_Frame.OnMouseWheel(flags, delta, screenPoint);
    }

    // The frame's panes and panel over the whole report, in the report's font and language, the
    // overview naming the texts `signals`, with the minute reports' window lengths; the channels
    // are added before. False when a window could not be made.
    bool CreateMinutePanes(LPCREATESTRUCT cs, std::initializer_list<UINT> curveNames) {
        CString font;
        this->GetReportFontName(font);
        std::vector<CString> names;
        for (UINT id : curveNames) names.push_back(LoadText(id));
        return m_Frame.Create(this, cs->cx, cs->cy, font, this->m_wLanguage, names,
                              WaveFormReportFrame::MinuteWindowLengths(), u"0 l/s", u"x 1");
    }
    // The text the panel shows instead of its figures: "no data" without sessions in the data or
    // shown, "select a period" without a night selected; 0 to show the figures.
    UINT PanelMessage(bool dataHasSessions, UINT noData, UINT selectPeriod) const {
        if (!dataHasSessions) return noData;
        if (m_bNoNightSelected) return selectPeriod;
        return m_ShownSessions.empty() ? noData : 0;
    }

    WaveFormReportFrame m_Frame;
    // The analysis view's data object's: never outlive it (rebuilt, stale, before it is replaced).
    std::vector<Session*> m_ShownSessions;
    bool m_bNoNightSelected = false;

private:
    // The criteria asked through the view; the figures follow an accepted change at once.
    void OnStatisticsRClick(NMHDR* notification, LRESULT* result) {
        if (!this->m_pOwner) return;
        LRESULT answer = 0;
        this->m_pOwner->OnReportRClick(notification, &answer);
        if (result) *result = answer;
        if (answer == 1) {
            this->UpdateReport();
            this->m_bStale = false;
        }
    }
    void OnDisplayMoved() { UpdateGraphs(); }
    void OnDisplayDataChanged() { this->UpdateReport(); }
    void OnShowOtherReport() { m_Frame.ShowOtherReport(this->m_pOwner, m_options.cmdShowOtherReport, 0); }
    void OnAddPDFSelection() { m_Frame.AddPDFSelection(); }
    void OnDisplayReportSelection() { m_Frame.DisplayReportSelection(); }
    LRESULT OnPrintWaveForms(WPARAM, LPARAM) {
        WaveFormReportFrame::PrintWaveForms(this->m_pOwner, 0);
        return 0;
    }
    LRESULT OnReportUpdate(WPARAM, LPARAM) {
        // Posted by a paint before the report was hidden: the position is for the report shown now.
        if (!this->IsWindowVisible()) return 0;
        m_Frame.UseSharedPosition();
        return 0;
    }
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
        return CalendarReportPanes::EraseInView(this->m_pOwner, wParam);
    }

    // WaveFormReportHost
    bool HasShownSessions() const override { return !m_ShownSessions.empty(); }
    CMyOleDateTime GetSharedPosition() const override {
        CMyOleDateTime position;
        if (this->m_pOwner) this->m_pOwner->GetCurrentGraphPos(position);
        return position;
    }
    void SetSharedPosition(const CMyOleDateTime& position) override {
        if (this->m_pOwner) this->m_pOwner->SetCurrentGraphPos(position);
    }
    const CArray<CMyOleDateTime>& GetSelectedNights() const override {
        static const CArray<CMyOleDateTime> none;
        return this->m_pOwner ? this->m_pOwner->GetSelectedNights() : none;
    }
    void ShowNights(const CArray<CMyOleDateTime>& nights) override {
        if (!this->m_pOwner) return;
        this->m_pOwner->SelectNights(nights);
        SelectDates(nights);
    }

    WaveFormReportOptions m_options;
};

}  // namespace modkit
