// The analysis view's nights: sessions grouped by night, the compliance graph, the selection and
// its compliance results, the night calendars of the reports and the graphs anchored in them.

#include <algorithm>
#include <cmath>

#include "common/base/CColor.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CNightCalendar.h"
#include "common/reports/CReportWnd.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/analysis/AnchoredGraphs.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/data/NightGrouping.h"

namespace gannet {

namespace {

constexpr UINT kTextDays = 2428;
constexpr UINT kTextHoursPerDay = 2473;

std::vector<CTernAutoSession*> SessionsOf(CTernAutoData& data) {
    std::vector<CTernAutoSession*> sessions;
    for (int i = 0; i < data.GetSessionCount(); ++i)
        if (auto* s = dynamic_cast<CTernAutoSession*>(data.GetSession(i))) sessions.push_back(s);
    return sessions;
}

std::vector<CMyOleDateTime> ToVector(const CArray<CMyOleDateTime>& dates) {
    std::vector<CMyOleDateTime> out;
    for (INT_PTR i = 0; i < dates.GetSize(); ++i) out.push_back(dates[i]);
    return out;
}

void Assign(CArray<CMyOleDateTime>& dates, const std::vector<CMyOleDateTime>& from) {
    dates.RemoveAll();
    for (const CMyOleDateTime& d : from) dates.Add(d);
}

}  // namespace

void CTernAutoAnalysis::Sort24HSessions() {
    if (!m_pData) return;
    ++m_nNightListVersion;
    const std::vector<CTernAutoSession*> sessions = SessionsOf(*m_pData);
    // Grouped by the night's date, so that sessions out of time order still give one night each.
    m_Nights = modkit::AverageNights<CTernAutoSession, CTernAutoAvSession>(
        std::span<CTernAutoSession* const>(sessions), [](const CTernAutoSession& s) { return s.GetDateTime(); });
}

void CTernAutoAnalysis::UpdateComplianceGraph() {
    if (!m_ComplianceGraph.GetSafeHwnd()) return;
    m_ComplianceGraph.ResetGraph();
    if (m_Nights.empty() || !m_pData) {
        m_arSelectedNights.RemoveAll();
        UpdateSelectionParameters();
        m_ComplianceGraph.ShowWindow(SW_SHOW);
        m_ComplianceGraph.Invalidate();
        return;
    }
    CMyOleDateTime from;
    CMyOleDateTime to;
    if (!m_pData->GetFilterBounds(from, to)) {
        // The graph keeps the range of the data it showed before (a period or its nights); an
        // open range takes this data's nights instead, so that none falls outside it.
        from = CMyOleDateTime(0.0);
        to = CMyOleDateTime(0.0);
    }
    m_ComplianceGraph.SetXAxisRange(LoadText(kTextDays), from, to, static_cast<GRAPH_AXIS_STEP>(2));
    double longest = 0;
    for (const auto& night : m_Nights) {
        const CMyOleDateTime day = night->GetDateTime().GetTruncate('d');
        if (night->GetDatesChangeSettingsCount() != 0) m_ComplianceGraph.AddSettingChange(day);
        CColor color;
        m_ComplianceGraph.GetColorFromValue(night->GetPressure() / 10, color);
        const double hours = night->GetGlobalDuration().GetTotalMinutes() / 60;
        longest = std::max(longest, hours);
        auto* curve = new CCurve;
        curve->SetChart(CC_HISTOGRAM, color, 1.0);
        curve->AddItem(day, hours);
        m_ComplianceGraph.AddCurve(curve);
    }
    m_ComplianceGraph.SetYAxisRange(LoadText(kTextHoursPerDay), 0, modkit::UsageAxisTop(longest), 1.0, u"%.f");
    for (CTernAutoReportChildWnd* report : m_reports.With(modkit::kHiddenOnNewNights))
        if (report->GetSafeHwnd()) report->ShowWindow(SW_HIDE);
    m_ComplianceGraph.SelectAllItems();
    ReadSelectionFromGraph();
    UpdateSelectionParameters();
    m_ComplianceGraph.ShowWindow(SW_SHOW);
    m_ComplianceGraph.Invalidate();
}

void CTernAutoAnalysis::ReadSelectionFromGraph() {
    std::vector<CMyOleDateTime> selected;
    m_ComplianceGraph.GetSelectedItems(selected);
    Assign(m_arSelectedNights, selected);
}

void CTernAutoAnalysis::UpdateSelectionParameters() {
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    auto selection = modkit::SelectAveragedNights(m_Nights, ToVector(m_arSelectedNights), criteria);
    m_nCompliantNights = selection.nights.compliantCount;
    m_nSelectedNightCount = selection.nights.SelectedCount();
    m_bSelectionNotEmpty = selection.nights.NotEmpty();
    m_SelectionAverage = std::move(selection.average);
    m_dEffectivePressure = selection.effectivePressure;
    m_pLastSettings = nullptr;
    if (selection.nights.NotEmpty())
        if (CTernAutoSession* last =
                m_Nights[static_cast<std::size_t>(selection.nights.LastSelected())]->GetLastSessionPtr())
            m_pLastSettings = &last->GetSessionSettings();
    m_reports.MarkStale(modkit::kStaleOnSelection);
}

void CTernAutoAnalysis::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    const bool single = m_arSelectedNights.GetSize() == 1;
    const CMyOleDateTime remembered = single ? m_arSelectedNights[0] : CMyOleDateTime();
    ReadSelectionFromGraph();
    if (single && m_arSelectedNights.GetSize() == 1 && m_arSelectedNights[0] == remembered) return;
    UpdateSelectionParameters();
    if (CTernAutoReportChildWnd* current = GetCurrentReport()) current->SelectDates(m_arSelectedNights);
}

void CTernAutoAnalysis::SelectNights(const CArray<CMyOleDateTime>& nights) {
    CArray<CMyOleDateTime> copy;
    copy.Copy(nights);
    m_arSelectedNights.Copy(copy);
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.SelectItems(ToVector(m_arSelectedNights));
    UpdateSelectionParameters();
}

bool CTernAutoAnalysis::OnNightCalendarSelChanged(CNightCalendar& calendar, NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    calendar.GetSelectedItems(selected);
    return TakeReportSelection(selected);
}

bool CTernAutoAnalysis::OnReportGraphSelChanged(CCalendarGraph& graph, NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return false;
    std::vector<CMyOleDateTime> selected;
    graph.GetSelectedItems(selected);
    return TakeReportSelection(selected);
}

bool CTernAutoAnalysis::TakeReportSelection(const std::vector<CMyOleDateTime>& selected) {
    const std::vector<CMyOleDateTime> before = ToVector(m_arSelectedNights);
    Assign(m_arSelectedNights, selected);
    if (!modkit::SelectionMoved(before, selected)) return false;
    UpdateSelectionParameters();
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.SelectItems(selected);
    return true;
}

void CTernAutoAnalysis::OnNightCalendarItemDblClk(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification || !m_pData) return;
    const CNightCalendarItem* item = reinterpret_cast<NMNIGHTCALENDAR*>(notification)->item;
    if (!item) return;
    const CMyOleDateTime middle =
        item->GetStartDateTime() + CMyOleDateTimeSpan(double(item->GetEndDateTime() - item->GetStartDateTime()) / 2);
    const std::vector<CTernAutoSession*> sessions = SessionsOf(*m_pData);
    int index = -1;
    for (std::size_t i = 0; i < sessions.size() && index < 0; ++i) {
        const CMyOleDateTime start = sessions[i]->GetDateTime();
        if (start <= middle && middle <= start + sessions[i]->GetGlobalDuration()) index = static_cast<int>(i);
    }
    if (index < 0 || !m_sessionDialog) return;
    for (;;) {
        const CTernAutoSession copy(*sessions[static_cast<std::size_t>(index)]);
        const INT_PTR answer = m_sessionDialog(copy, this);
        if (answer == kPreviousSession)
            index = std::max(0, index - 1);
        else if (answer == kNextSession)
            index = std::min(static_cast<int>(sessions.size()) - 1, index + 1);
        else
            return;
    }
}

void CTernAutoAnalysis::UpdateNightCalendar(CNightCalendar& calendar) {
    if (!calendar.GetSafeHwnd()) return;
    calendar.ResetGraph();
    if (!m_pData) return;
    CMyOleDateTime lastEnd;
    for (CTernAutoSession* session : SessionsOf(*m_pData)) {
        const CMyOleDateTime start = session->GetDateTime();
        const auto& perHour = session->GetPressurePerHourArray();
        const auto blocks = modkit::HourBlocks(start, session->GetGlobalDuration());
        for (const modkit::HourBlock& block : blocks) {
            // Hours past the record's table keep its last hour, as the record itself does.
            const std::size_t hour = std::min<std::size_t>(static_cast<std::size_t>(block.hour), perHour.size() - 1);
            CNightCalendarItem item;
            item.SetValues(block.start, block.end, perHour[hour]);
            calendar.AddItem(item);
        }
        if (session->GetDatesChangeSettingsCount() != 0) calendar.AddSettingChange(start);
        const CMyOleDateTime end = start + session->GetGlobalDuration();
        if (lastEnd.GetStatus() != COleDateTime::valid || end > lastEnd) lastEnd = end;
    }
    CMyOleDateTime from;
    CMyOleDateTime to;
    if (m_pData->GetFilterBounds(from, to)) {
        if (lastEnd.GetStatus() == COleDateTime::valid) {
            const CMyOleDateTime lastNight = lastEnd.GetNCDate();
            if (lastNight > to) to = lastNight;
        }
        calendar.SetYAxisRange(CString(), from, to, static_cast<GRAPH_AXIS_STEP>(2));
    }
    calendar.Invalidate();
    calendar.UpdateWindow();
    calendar.SelectItems(ToVector(m_arSelectedNights), 1);
}

void CTernAutoAnalysis::UpdateAnchoredPressuresGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                     int lastPressure, CString font, const double* values) {
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    const auto& shares = m_SelectionAverage.GetPressuresPercentageArray();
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
    const auto& average = m_SelectionAverage.GetAvLeakPressPerPressArray();
    std::array<double, kPressureLevelCount> leaks{};
    for (std::size_t i = 0; i < leaks.size(); ++i) leaks[i] = values ? values[i] : average[i];
    modkit::FillLeaksGraph(graph, firstPressure, lastPressure, font, leaks, a, b);
}

void CTernAutoAnalysis::UpdateAnchoredIndexGraph(CReportWnd& report, CGraph& graph, int group, int firstPressure,
                                                 int lastPressure, CString font,
                                                 const std::array<std::array<UINT, 18>, 4>* counters,
                                                 bool showCentralRow) {
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const auto& table = counters ? *counters : m_SelectionAverage.GetIndexArray();
    graph.ResetGraph();
    modkit::AnchorGraph(report, graph, group);
    const double hours = m_SelectionAverage.GetGlobalDuration().GetTotalMinutes() / 60;
    modkit::FillIndexGraph(graph, firstPressure, lastPressure, font, {table[0], table[1], table[2], table[3]}, hours,
                           showCentralRow || criteria.withoutHypopneaCNT == 0, criteria.toutEvenement == 1);
}

void CTernAutoAnalysis::SetCurrentGraphPos(const CMyOleDateTime& position) {
    m_CurrentGraphPos = position.GetTruncate('M');
}

}  // namespace gannet
