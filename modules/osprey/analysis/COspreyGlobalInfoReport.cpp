#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"

#include "common/reports/CPDFDocument.h"
#include "modules/kit/morvane/analysis/GlobalInfoRows.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyData.h"

namespace osprey {

COspreyGlobalInfoReport::COspreyGlobalInfoReport(COspreyAnalysis* owner) : COspreyReportChildWnd(owner) {
    m_nCtrlID = kControlId;
    MapNotify(graphs::NM_NC_DBLCLK, modkit::CalendarReportPanes::kIdCalendar,
              &COspreyGlobalInfoReport::OnSessionCalendarDblClk);
    MapNotify(graphs::NM_NC_SELCHANGE, modkit::CalendarReportPanes::kIdCalendar,
              &COspreyGlobalInfoReport::OnNightCalendarSelChanged);
}

COspreyGlobalInfoReport::~COspreyGlobalInfoReport() = default;

UINT COspreyGlobalInfoReport::ModelName(DeviceType type) {
    switch (type) {
        case MORVANE_BIRCH:
            return 2080;
        case MORVANE_CEDAR:
            return 2081;
        default:
            return 2070;
    }
}

int COspreyGlobalInfoReport::OnCreate(LPCREATESTRUCT cs) {
    if (COspreyReportChildWnd::OnCreate(cs) == -1 || !m_pOwner) return -1;
    CString font;
    GetReportFontName(font);
    // A pane that could not be made stays empty; the report is built all the same.
    m_Panes.Create(this, cs->cx, cs->cy, font, m_wLanguage, kIdReport, modkit::kMorvaneScale,
                   modkit::PanesLayout::MorvaneHalves);
    return 0;
}

void COspreyGlobalInfoReport::OnSize(UINT type, int cx, int cy) {
    COspreyReportChildWnd::OnSize(type, cx, cy);
    m_Panes.Layout(cx, cy);
}

void COspreyGlobalInfoReport::UpdateReport() {
    Build(
        BuildOrder::CalendarThenItems, [this] { UpdateCalendar(); }, [this] { UpdateItems(); });
}

void COspreyGlobalInfoReport::SelectNights(const CArray<CMyOleDateTime>& nights) {
    m_bStale = false;
    // Made for the data shown before: what it says is no longer the data's.
    if (IsCalendarOutdated()) UpdateReport();
    std::vector<CMyOleDateTime> dates;
    for (INT_PTR i = 0; i < nights.GetSize(); ++i) dates.push_back(nights[i]);
    if (m_Panes.Calendar().GetSafeHwnd()) m_Panes.Calendar().SelectItems(dates, 1);
}

void COspreyGlobalInfoReport::ExportPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    m_Panes.Report().ExportPDF(doc, y, false);
}

void COspreyGlobalInfoReport::UpdateCalendar() {
    FillSessionCalendar(m_Panes.Calendar());
}

void COspreyGlobalInfoReport::UpdateItems() {
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    CString font;
    GetReportFontName(font);
    modkit::morvane::BuildGlobalInfo(
        m_Panes.Report(),
        {data, data ? data->GetInventoryNumber() : CString(), m_pOwner ? m_pOwner->GetPatient() : nullptr, ModelName},
        font, m_wLanguage);
}

void COspreyGlobalInfoReport::OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
    // What it says does not follow the selection.
    OnSessionCalendarSelChanged(m_Panes.Calendar(), notification, result);
}

}  // namespace osprey
