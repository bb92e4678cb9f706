// The analysis view's nights: sessions grouped by night, the compliance graph, the selection and
// its compliance results, the night calendars of the reports and the graphs anchored in them.

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CReportWnd.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/analysis/AnchoredGraphs.h"
#include "modules/kit/data/Compliance.h"

namespace gannet {

void CTernAutoAnalysis::Sort24HSessions() {
    m_nights.Group(m_pData);
}

void CTernAutoAnalysis::UpdateComplianceGraph() {
    m_nights.UpdateComplianceGraph(m_pData);
}

void CTernAutoAnalysis::ReadSelectionFromGraph() {
    m_nights.ReadSelectionFromGraph();
}

void CTernAutoAnalysis::UpdateSelectionParameters() {
    m_nights.UpdateSelectionParameters();
}

void CTernAutoAnalysis::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_nights.TakeGraphSelection()) return;
    if (CTernAutoReportChildWnd* current = GetCurrentReport()) current->SelectDates(m_nights.Selected());
}

void CTernAutoAnalysis::SelectNights(const CArray<CMyOleDateTime>& nights) {
    m_nights.SelectNights(nights);
}

bool CTernAutoAnalysis::OnNightCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    calendar.GetSelectedItems(selected);
    return m_nights.TakeReportSelection(selected);
}

bool CTernAutoAnalysis::OnReportGraphSelChanged(CCalendarGraph& graph, NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    graph.GetSelectedItems(selected);
    return m_nights.TakeReportSelection(selected);
}

void CTernAutoAnalysis::OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pData || !m_sessionDialog) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    if (!item) return;
    Nights::BrowseSessions(
        *m_pData, *item, [this](const CTernAutoSession& session) { return m_sessionDialog(session, this); },
        kPreviousSession, kNextSession);
}

void CTernAutoAnalysis::UpdateNightCalendar(CNightCalendar& calendar) {
    m_nights.FillNightCalendar(m_pData, calendar);
}

void CTernAutoAnalysis::UpdateAnchoredPressuresGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                     int lastPressure, CString font, const double* values) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    const auto& shares = GetSelectionAverage().GetPressuresPercentageArray();
    modkit::FillPressuresGraph(
        graph, firstPressure, lastPressure, font,
        values ? std::span<const double>(values, shares.size()) : std::span<const double>(shares));
}

void CTernAutoAnalysis::UpdateAnchoredLeaksGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                 int lastPressure, CString font, const double* values) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    int a = 0;
    int b = 0;
    if (m_pData) {
        a = m_pData->CurrentSettings().GetCoefficient_A_fuite();
        b = m_pData->CurrentSettings().GetCoefficient_B_fuite();
    }
    const auto& average = GetSelectionAverage().GetAvLeakPressPerPressArray();
    std::array<double, kPressureLevelCount> leaks{};
    for (std::size_t i = 0; i < leaks.size(); ++i) leaks[i] = values ? values[i] : average[i];
    modkit::FillLeaksGraph(graph, firstPressure, lastPressure, font, leaks, a, b);
}

void CTernAutoAnalysis::UpdateAnchoredIndexGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                 int lastPressure, CString font,
                                                 const std::array<std::array<UINT, 18>, 4>* counters,
                                                 bool showCentralRow) {
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernAutoAvSession& average = GetSelectionAverage();
    const auto& table = counters ? *counters : average.GetIndexArray();
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    const double hours = average.GetGlobalDuration().GetTotalMinutes() / 60;
    modkit::FillIndexGraph(graph, firstPressure, lastPressure, font, {table[0], table[1], table[2], table[3]}, hours,
                           showCentralRow || criteria.withoutHypopneaCNT == 0, criteria.toutEvenement == 1);
}

void CTernAutoAnalysis::SetCurrentGraphPos(const CMyOleDateTime& position) {
    m_CurrentGraphPos = position.GetTruncate('M');
}

}  // namespace gannet
