/*
 * Fills an analysis view's graphs from prepared entries: one pass per graph adds an item or a
 * curve for each night and keeps the extreme value seen. The palette must be loaded before the
 * compliance graph is filled, as the bars get their colours during that pass.
 */
#include "modules/kit/fixed/analysis/FixedGraphs.h"

#include <algorithm>

#include "common/base/CColor.h"
#include "common/graphs/CCurve.h"

namespace modkit::fixed {

namespace {

constexpr UINT kTextHoursPerDay = 2473;

}  // namespace

void LoadPressurePalette(CGraph& graph, int low, int high) {
    graph.LoadShadingPalette(CColor(BC_CYAN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB), low, high);
}

CMyOleDateTime FillNightCalendar(CNightCalendar& calendar, const std::vector<CalendarEntry>& entries) {
    CMyOleDateTime lastEnd;
    lastEnd.SetStatus(COleDateTime::invalid);
    for (const CalendarEntry& e : entries) {
        if (e.settingChange) calendar.AddSettingChange(e.start);
        CNightCalendarItem item(e.start, e.end, e.value);
        item.SetToolTip(e.tooltip);
        calendar.AddItem(item);
        // The status test comes first, so that the first entry is taken without a comparison;
        // entries may come in any order.
        if (lastEnd.GetStatus() != COleDateTime::valid || e.end > lastEnd) lastEnd = e.end;
    }
    return lastEnd;
}

void FillComplianceGraph(CCalendarGraph& graph, const std::vector<ComplianceNight>& nights) {
    double longest = 0;
    for (const ComplianceNight& night : nights) {
        const double hours = NightHours(night.duration);
        longest = std::max(longest, hours);
        CColor colour;
        // Scaled to the palette's cmH2O: 80 looks up 8.
        graph.GetColorFromValue(night.meanPressure / 10, colour);
        auto* curve = new CCurve;
        curve->AddItem(night.start, hours);
        curve->SetChart(CC_HISTOGRAM, colour, 1.0);
        graph.AddCurve(curve);
    }
    graph.SetYAxisRange(LoadText(kTextHoursPerDay), 0, ComplianceAxisTop(longest), 1, u"%.f");
}

}  // namespace modkit::fixed
