#pragma once
// The nights of a Tern module's analysis view: the data's sessions grouped into averaged nights,
// the compliance graph with a bar per night, the nights selected there or on a report's calendar
// and what the selection comes to, a report's night calendar with a bar per hour of use, and the
// session under a calendar bar.
//
// The module says, through its traits, which records it has and what its bars show:
//   using Data, Session, Average;          the data object, its session, its averaged session
//   static double BarValue(const Average&);           the colour value of a night's bar
//   static constexpr int kPaletteLow, kPaletteHigh;    the values the bars' colours run between
//   static const auto& HourValues(const Session&);    the per-hour values of a calendar's bars
// The view keeps the graph; it is told, through two hooks, when its reports must follow.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CNightCalendar.h"
#include "modules/kit/analysis/CalendarGraphPanes.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/data/NightGrouping.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

namespace modkit::tern {

// The compliance graph's texts, the same in every Tern module.
inline constexpr UINT kTextDays = 2428;
inline constexpr UINT kTextHoursPerDay = 2473;
inline constexpr UINT kTextAnalysisPeriod = 2476;

template <class Traits>
class AnalysisNights {
public:
    using Data = typename Traits::Data;
    using Session = typename Traits::Session;
    using Average = typename Traits::Average;
    // The settings of the last selected session, as the module's averaged night hands them.
    using SettingsPtr = decltype(&std::declval<Average&>().GetLastSessionPtr()->GetSessionSettings());

    struct Hooks {
        // The reports that go while the compliance graph is built again.
        std::function<void()> hideReports;
        // The selection's results were recomputed: the reports that show them are stale.
        std::function<void()> selectionUpdated;
    };

    AnalysisNights(CCalendarGraph& graph, Hooks hooks) : m_graph(graph), m_hooks(std::move(hooks)) {}

    // The compliance graph as child `id` of the view, across a view `viewWidth` wide below its
    // top: titled, its bars coloured from cyan over yellow to red between the module's values,
    // day numbers and settings changes shown; hidden until data is shown.
    void CreateComplianceGraph(CWnd* view, int viewWidth, UINT id) {
        m_graph.Create(CRect(10, 10, viewWidth - 20, 110), view, id);
        m_graph.SetTitle(LoadText(kTextAnalysisPeriod), u"Arial", 10, TXT_FONT_BOLD);
        m_graph.LoadShadingPalette(CColor(BC_CYAN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB),
                                   Traits::kPaletteLow, Traits::kPaletteHigh);
        m_graph.ShowNumberOnHAxis(1);
        m_graph.ShowSettingsChangedSymbol(1);
        m_graph.ShowWindow(SW_HIDE);
    }

    // --- the nights ---
    // The data's sessions of the module's class grouped by the night's date (so that sessions out
    // of time order still give one night each); nothing without data.
    void Group(Data* data) {
        if (!data) return;
        ++m_version;
        const std::vector<Session*> sessions = SessionsOf(*data);
        m_nights = modkit::AverageNights<Session, Average>(std::span<Session* const>(sessions),
                                                           [](const Session& s) { return s.GetDateTime(); });
    }
    int Count() const { return static_cast<int>(m_nights.size()); }
    Average* Night(int index) const {
        if (index < 0 || index >= Count()) return nullptr;
        return m_nights[static_cast<std::size_t>(index)].get();
    }
    // Changes each time the nights are grouped again.
    unsigned Version() const { return m_version; }

    // The compliance graph drawn again from the nights, every night selected.
    void UpdateComplianceGraph(Data* data) {
        if (!m_graph.GetSafeHwnd()) return;
        m_graph.ResetGraph();
        if (m_nights.empty() || !data) {
            m_selected.RemoveAll();
            UpdateSelectionParameters();
            m_graph.ShowWindow(SW_SHOW);
            m_graph.Invalidate();
            return;
        }
        CMyOleDateTime from;
        CMyOleDateTime to;
        if (!data->GetFilterBounds(from, to)) {
            // The graph keeps the range of the data it showed before (a period or its nights); an
            // open range takes this data's nights instead, so that none falls outside it.
            from = CMyOleDateTime(0.0);
            to = CMyOleDateTime(0.0);
        }
        m_graph.SetXAxisRange(LoadText(kTextDays), from, to, static_cast<GRAPH_AXIS_STEP>(2));
        double longest = 0;
        for (const auto& night : m_nights) {
            const CMyOleDateTime day = night->GetDateTime().GetTruncate('d');
            if (night->GetDatesChangeSettingsCount() != 0) m_graph.AddSettingChange(day);
            CColor color;
            m_graph.GetColorFromValue(Traits::BarValue(*night), color);
            const double hours = night->GetGlobalDuration().GetTotalMinutes() / 60;
            longest = std::max(longest, hours);
            auto* curve = new CCurve;
            curve->SetChart(CC_HISTOGRAM, color, 1.0);
            curve->AddItem(day, hours);
            m_graph.AddCurve(curve);
        }
        m_graph.SetYAxisRange(LoadText(kTextHoursPerDay), 0, modkit::UsageAxisTop(longest), 1.0, u"%.f");
        if (m_hooks.hideReports) m_hooks.hideReports();
        m_graph.SelectAllItems();
        ReadSelectionFromGraph();
        UpdateSelectionParameters();
        m_graph.ShowWindow(SW_SHOW);
        m_graph.Invalidate();
    }

    // --- the selection ---
    CArray<CMyOleDateTime>& Selected() { return m_selected; }
    const CArray<CMyOleDateTime>& Selected() const { return m_selected; }
    // The compliance graph's selected days become the selected nights.
    void ReadSelectionFromGraph() {
        std::vector<CMyOleDateTime> selected;
        m_graph.GetSelectedItems(selected);
        Assign(m_selected, selected);
    }
    // The selection's figures from the nights selected, with the criteria of the settings file.
    void UpdateSelectionParameters() {
        const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
        auto selection = modkit::SelectAveragedNights(m_nights, ToVector(m_selected), criteria);
        m_compliant = selection.nights.compliantCount;
        m_selectedCount = selection.nights.SelectedCount();
        m_notEmpty = selection.nights.NotEmpty();
        m_average = std::move(selection.average);
        m_effectivePressure = selection.effectivePressure;
        m_lastSettings = nullptr;
        if (selection.nights.NotEmpty())
            if (auto* last = m_nights[static_cast<std::size_t>(selection.nights.LastSelected())]->GetLastSessionPtr())
                m_lastSettings = &last->GetSessionSettings();
        if (m_hooks.selectionUpdated) m_hooks.selectionUpdated();
    }
    // The compliance graph's selection changed; true when it moved (the figures were then
    // recomputed and the shown report is to take the selection). Choosing again the one night
    // already alone selected changes nothing.
    bool TakeGraphSelection() {
        const bool single = m_selected.GetSize() == 1;
        const CMyOleDateTime remembered = single ? m_selected[0] : CMyOleDateTime();
        ReadSelectionFromGraph();
        if (single && m_selected.GetSize() == 1 && m_selected[0] == remembered) return false;
        UpdateSelectionParameters();
        return true;
    }
    // The nights become the selection: on the compliance graph, and the selection's figures.
    void SelectNights(const CArray<CMyOleDateTime>& nights) {
        CArray<CMyOleDateTime> copy;
        copy.Copy(nights);
        m_selected.Copy(copy);
        if (m_graph.GetSafeHwnd()) m_graph.SelectItems(ToVector(m_selected));
        UpdateSelectionParameters();
    }
    // A report's calendar chose these nights; true when the selected period moved (its figures
    // are then recomputed and the compliance graph follows).
    bool TakeReportSelection(const std::vector<CMyOleDateTime>& selected) {
        const std::vector<CMyOleDateTime> before = ToVector(m_selected);
        Assign(m_selected, selected);
        if (!modkit::SelectionMoved(before, selected)) return false;
        UpdateSelectionParameters();
        if (m_graph.GetSafeHwnd()) m_graph.SelectItems(selected);
        return true;
    }

    const Average& SelectionAverage() const { return m_average; }
    SettingsPtr LastSettings() const { return m_lastSettings; }
    int CompliantNights() const { return m_compliant; }
    int SelectedNightCount() const { return m_selectedCount; }
    double EffectivePressure() const { return m_effectivePressure; }
    bool SelectionNotEmpty() const { return m_notEmpty; }

    // --- a report's night calendar ---
    // A bar per hour of each session (the last one to the session's end), valued from the
    // session's hourly table; the range from the data's period to the night of the last end; the
    // selected nights selected.
    void FillNightCalendar(Data* data, CNightCalendar& calendar) const {
        if (!calendar.GetSafeHwnd()) return;
        calendar.ResetGraph();
        if (!data) return;
        CMyOleDateTime lastEnd;
        for (Session* session : SessionsOf(*data)) {
            const CMyOleDateTime start = session->GetDateTime();
            const auto& perHour = Traits::HourValues(*session);
            for (const modkit::HourBlock& block : modkit::HourBlocks(start, session->GetGlobalDuration())) {
                // Hours past the record's table keep its last hour, as the record itself does.
                const std::size_t hour =
                    std::min<std::size_t>(static_cast<std::size_t>(block.hour), std::size(perHour) - 1);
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
        if (data->GetFilterBounds(from, to)) {
            if (lastEnd.GetStatus() == COleDateTime::valid) {
                const CMyOleDateTime lastNight = lastEnd.GetNCDate();
                if (lastNight > to) to = lastNight;
            }
            calendar.SetYAxisRange(CString(), from, to, static_cast<GRAPH_AXIS_STEP>(2));
        }
        calendar.Invalidate();
        calendar.UpdateWindow();
        calendar.SelectItems(ToVector(m_selected), 1);
    }

    // The detail dialog of the session under the middle of a calendar bar, browsed: the dialog
    // gets a copy of a session and answers `previous`, `next` or anything else to end. Nothing
    // when no session lies under the bar.
    template <class Dialog>
    static void BrowseSessions(Data& data, const CNightCalendarItem& item, Dialog&& dialog, INT_PTR previous,
                               INT_PTR next) {
        const CMyOleDateTime middle =
            item.GetStartDateTime() + CMyOleDateTimeSpan(double(item.GetEndDateTime() - item.GetStartDateTime()) / 2);
        const std::vector<Session*> sessions = SessionsOf(data);
        int index = -1;
        for (std::size_t i = 0; i < sessions.size() && index < 0; ++i) {
            const CMyOleDateTime start = sessions[i]->GetDateTime();
            if (start <= middle && middle <= start + sessions[i]->GetGlobalDuration()) index = static_cast<int>(i);
        }
        if (index < 0) return;
        for (;;) {
            const std::remove_const_t<Session> copy(*sessions[static_cast<std::size_t>(index)]);
            const INT_PTR answer = dialog(copy);
            if (answer == previous)
                index = std::max(0, index - 1);
            else if (answer == next)
                index = std::min(static_cast<int>(sessions.size()) - 1, index + 1);
            else
                return;
        }
    }

    // The data's sessions of the module's class, in the data's order.
    static std::vector<Session*> SessionsOf(Data& data) {
        std::vector<Session*> sessions;
        for (int i = 0; i < data.GetSessionCount(); ++i)
            if (auto* s = dynamic_cast<Session*>(data.GetSession(i))) sessions.push_back(s);
        return sessions;
    }

private:
    static std::vector<CMyOleDateTime> ToVector(const CArray<CMyOleDateTime>& dates) {
        std::vector<CMyOleDateTime> out;
        for (INT_PTR i = 0; i < dates.GetSize(); ++i) out.push_back(dates[i]);
        return out;
    }
    static void Assign(CArray<CMyOleDateTime>& dates, const std::vector<CMyOleDateTime>& from) {
        dates.RemoveAll();
        for (const CMyOleDateTime& d : from) dates.Add(d);
    }

    CCalendarGraph& m_graph;
    Hooks m_hooks;
    std::vector<std::unique_ptr<Average>> m_nights;
    unsigned m_version = 0;
    CArray<CMyOleDateTime> m_selected;
    Average m_average;
    SettingsPtr m_lastSettings = nullptr;
    int m_compliant = 0;
    int m_selectedCount = 0;
    double m_effectivePressure = 0;
    bool m_notEmpty = false;
};

}  // namespace modkit::tern
