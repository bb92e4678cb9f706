#pragma once
// The Morvane reports that pair a day-by-day graph of the nights (Osprey's pressures, Bilevel's
// respiratory rate) with a panel of the selected nights, at the Morvane halves: the panes made and
// laid out, the two-stage rebuild under the wait cursor, the view's nights taken only when the
// report is marked (the graph refilled when the data is new), a choice on the graph handed to the
// view, and the PDF: the graph on the current page, the panel from y on a page of its own.
//
// `Base` is the module's session-calendar report base (IsCalendarOutdated, CalendarFilled,
// HandOverSelection, its typed m_pOwner); `Graph` its calendar graph's class. The report gives the
// graph's items (FillGraph) and the panel with its graphs (FillPanel).

#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWnd.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"

namespace modkit::morvane {

template <class Base, class Graph>
class GraphPanesReport : public Base {
public:
    template <class Owner>
    GraphPanesReport(Owner* owner, UINT controlId)
        : Base(owner),
          m_Panes(m_Graph, m_ReportWnd, 0, {[this] { FillGraph(); }, [this] { FillPanel(); }},
                  PanesLayout::MorvaneHalves) {
        this->m_nCtrlID = controlId;
        this->MapNotify(graphs::NM_GRAPH_DAY_CLICKED, CalendarGraphPanes::kIdGraph,
                        &GraphPanesReport::OnGraphSelChanged);
    }

    void UpdateReport() override { m_Panes.Refresh(); }
    void SelectNights(const CArray<CMyOleDateTime>& nights) override {
        // The graph holds the nights of the data it was filled from.
        if (this->m_bStale && this->IsCalendarOutdated()) FillGraph();
        m_Panes.SelectDates(this->m_bStale, nights);
    }
    void ExportPDF(CPDFDocument& doc, double& y) override {
        if (!doc.GetPDFAPI()) return;
        BeforeGraphExport();
        m_Graph.ExportPDF(&doc);
        doc.AddPages(1);
        m_ReportWnd.ExportPDF(doc, y, false);
    }
    using Base::ExportPDF;

    CReportWnd& GetReportWnd() { return m_ReportWnd; }

protected:
    virtual void FillGraph() = 0;
    virtual void FillPanel() = 0;
    // After the panes are made (`made` false when either could not be).
    virtual void OnPanesCreated(bool) {}
    virtual void BeforeGraphExport() {}

    int OnCreate(LPCREATESTRUCT cs) override {
        if (Base::OnCreate(cs) == -1 || !this->m_pOwner) return -1;
        CString font;
        this->GetReportFontName(font);
        // A pane that could not be made stays empty; the report is built all the same.
        OnPanesCreated(m_Panes.Create(this, cs->cx, cs->cy, font, this->m_wLanguage));
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) override {
        Base::OnSize(type, cx, cy);
        m_Panes.OnSize(cx, cy);
    }

    // The graph emptied for a refill and titled again in the report's face (the reset gives it the
    // graph's own); false when there is no graph or no view to fill it from.
    bool StartGraph() {
        if (!m_Graph.GetSafeHwnd()) return false;
        m_Graph.ResetGraph();
        CString font;
        this->GetReportFontName(font);
        m_Graph.SetTitleFont(font);
        this->CalendarFilled();
        return this->m_pOwner != nullptr;
    }
    // The view's selected nights selected on the graph.
    void SelectViewNights() {
        const CArray<CMyOleDateTime>& selected = this->m_pOwner->GetSelectedNights();
        std::vector<CMyOleDateTime> days;
        for (INT_PTR i = 0; i < selected.GetSize(); ++i) days.push_back(selected[i]);
        m_Graph.SelectItems(days);
    }

    Graph m_Graph;
    CReportWnd m_ReportWnd;
    // Lays out and drives the two panes above.
    CalendarGraphPanes m_Panes;

private:
    void OnGraphSelChanged(NMHDR* notification, LRESULT* result) {
        if (result) *result = 0;
        if (!notification) return;
        std::vector<CMyOleDateTime> selected;
        m_Graph.GetSelectedItems(selected);
        if (this->HandOverSelection(selected)) FillPanel();
    }
};

}  // namespace modkit::morvane
