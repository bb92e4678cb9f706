#pragma once
// The reports that pair a calendar graph of the nights (pressures, respiratory rate) with a text
// panel (CalendarGraphPanes): the window made and laid out, the two-stage rebuild, the owner's
// nights reselected when stale (the graph filled again when the nights are new), a choice on the
// graph that moves the selection, the panel's right click (the criteria), the view repainted
// behind the panel and both panes in a PDF document. A module's report gives the graph's items
// (BuildItems) and the panel with its graphs (UpdateGraphs).
//
// `Base` is the module's report base (ReportChildWndFor<its view>), `Graph` its calendar graph's
// class; the view gives OnReportGraphSelChanged and OnReportRClick.

#include "common/base/HeronMessages.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"
#include "modules/kit/analysis/CalendarReportPanes.h"

namespace modkit {

struct CalendarGraphReportOptions {
    UINT controlId = 0;
    int maxPanelWidth = 465;
    // The print items of the graph and of the panel.
    int graphItem = 0;
    int reportItem = 0;
};

template <class Base, class Graph>
class CalendarGraphReport : public Base {
public:
    static constexpr UINT kNotifySelChanged = 100;
    static constexpr UINT kNotifyRClick = 104;

    CalendarGraphReport(typename Base::OwnerView* owner, const CalendarGraphReportOptions& options)
        : Base(owner),
          m_nPanelWidth(options.maxPanelWidth),
          m_options(options),
          m_Panes(m_Calendar, m_ReportWnd, m_nPanelWidth, {[this] { BuildItems(); }, [this] { UpdateGraphs(); }}) {
        this->m_nCtrlID = options.controlId;
        this->MapNotify(kNotifyRClick, CalendarGraphPanes::kIdReport, &CalendarGraphReport::OnPanelRClick);
        this->MapNotify(kNotifySelChanged, CalendarGraphPanes::kIdGraph, &CalendarGraphReport::OnCalendarSelChanged);
        this->MapMessage(UM_REPORT_ERASEBKGND, &CalendarGraphReport::OnReportEraseBkgnd);
    }

    void UpdateReport() override { m_Panes.Refresh(); }
    void SelectDates(const CArray<CMyOleDateTime>& nights) override {
        // The calendar is filled once, when the report is first shown; nights of new data (a card
        // read while the report exists) would otherwise never reach it.
        if (this->m_bStale && this->NightListChanged()) {
            this->m_bStale = false;
            UpdateReport();
            return;
        }
        m_Panes.SelectDates(this->m_bStale, nights);
    }
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&, const CMyOleDateTime&,
                   int) override {
        m_Panes.ExportPDF(doc, y, itemType, m_options.graphItem, m_options.reportItem);
    }

    // The calendar graph's items, one per night of the owner.
    virtual void BuildItems() = 0;
    // The text panel and, through the owner, its graphs.
    virtual void UpdateGraphs() = 0;

    CReportWnd& GetReportWnd() { return m_ReportWnd; }
    int GetPanelWidth() const { return m_nPanelWidth; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1 || !this->m_pOwner) return -1;
        CString font;
        this->GetReportFontName(font);
        if (!m_Panes.Create(this, cs->cx, cs->cy, font, this->m_wLanguage)) return -1;
        OnPanesCreated();
        return 0;
    }
    // After the panes are made, for what a report adds to them.
    virtual void OnPanesCreated() {}
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.OnSize(cx, cy);
    }

    int m_nPanelWidth;
    Graph m_Calendar;
    CReportWnd m_ReportWnd;
    CalendarGraphReportOptions m_options;
    // Lays out and drives the two panes above; declared last, it goes first.
    CalendarGraphPanes m_Panes;

private:
    void OnCalendarSelChanged(NMHDR* notification, LRESULT* result) {
        if (result) *result = 0;
        if (!this->m_pOwner || !this->m_pOwner->OnReportGraphSelChanged(m_Calendar, notification, result)) return;
        this->m_bStale = false;
        UpdateGraphs();
    }
    void OnPanelRClick(NMHDR* notification, LRESULT* result) {
        if (!this->m_pOwner) return;
        LRESULT answer = 0;
        this->m_pOwner->OnReportRClick(notification, &answer);
        if (result) *result = answer;
        if (answer == 1) {
            UpdateGraphs();
            this->m_bStale = false;
        }
    }
    LRESULT OnReportEraseBkgnd(WPARAM wParam, LPARAM) {
        return CalendarReportPanes::EraseInView(this->m_pOwner, wParam);
    }
};

}  // namespace modkit
