/*
 * Fills the report's text with one group of rows after another for the nights selected in the
 * calendar. BuildItems passes BuildText a function that reads the selection's averages from the
 * context and appends rows to the group opened last. One CReportWndItem carries the text style
 * from row to row, so it is switched to the header style for column headings and must be switched
 * back before the values.
 */
#include "modules/osprey/analysis/COspreySynthesisReport.h"

#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/morvane/analysis/UsageGroups.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

namespace {

using modkit::AddReportRow;
constexpr const char16_t* kTenBlanks = u"          ";

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

COspreySynthesisReport::COspreySynthesisReport(COspreyAnalysis* owner)
    : CalendarTextReport(owner, kControlId, modkit::kMorvaneScale, modkit::PanesLayout::MorvaneHalves) {}

COspreySynthesisReport::~COspreySynthesisReport() = default;

// The dates come from the context, but the number of nights is the calendar's own selection count.
void COspreySynthesisReport::AddPeriodRows(ItemContext& c, int group, CReportWndItem& item) {
    modkit::AddPeriodRows(c.report, group, item, c.start, c.end, m_Panes.Calendar().GetSelectedCount());
}

// Sets the value style itself, so the rows do not depend on the style the caller last gave the
// item. A null record still yields one row, supplied by LatestSettingsRows.
void COspreySynthesisReport::AddLatestSettingsGroup(ItemContext& c, CReportWndItem& item) {
    const int g = c.report.AddGroup(LoadText(2624));
    item.SetTextProperties(&c.value);
    for (const SettingsRow& row : LatestSettingsRows(c.view.GetLastSettings(), PatientPressureRow::WhenPressureAlter))
        AddReportRow(c.report, g, item, row.caption, row.text);
}

void COspreySynthesisReport::BuildItems() {
    BuildText(2640, [this](ItemContext& c) {
        const COspreyAvSession& period = c.view.GetSelectionAverage();
        const bool hasData = c.view.IsSelectionNotEmpty();
        const COspreySettings& current = *c.data.GetCurrentSettings();
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2675));
        modkit::morvane::AddComplianceRows(c, g, item, m_Panes.Calendar().GetSelectedCount());

        AddLatestSettingsGroup(c, item);

        g = c.report.AddGroup(LoadText(2424));
        const auto pressure = [&](double tenths) { return current.FormatPressure(tenths); };
        // Three figures share one row, joined by the same blanks in caption and text. Each chain
        // has to start with a CString, because two plain string literals cannot be added.
        AddReportRow(c.report, g, item, LoadText(2512) + kTenBlanks + LoadText(2513) + kTenBlanks + LoadText(2478),
                     hasData ? pressure(period.GetMinPressure()) + kTenBlanks + pressure(period.GetMaxPressure()) +
                                   kTenBlanks + pressure(period.GetPressure())
                             : CString(u"--") + kTenBlanks + u"--" + kTenBlanks + u"--");
        // Resource 2471 is the format string that receives the percentage. An effective pressure
        // of 0 shows as dashes.
        CString efficient;
        efficient.Format(2471, c.criteria.timePercent);
        AddReportRow(c.report, g, item, efficient + u" :",
                     c.view.GetEffectivePressure() > 0 ? pressure(c.view.GetEffectivePressure()) : CString(u"--"));

        CDCTxtBox columns = c.header;
        // Bold as the values are, and as they are normal in Japanese.
        columns.SetFontStyle(c.value.GetFontStyle());
        modkit::morvane::AddLeakGroup(c, item, columns, hasData);

        const double hours = modkit::UsageHours(period.GetUsageDuration());
        // Binds the usage hours and hasData once, so that the rows of both event groups below use
        // the same time base.
        const auto count = [&](unsigned n) { return modkit::FormatCountIndex(n, hours, hasData); };
        const CString indexHeader = LoadText(2479) + u"   \t" + LoadText(2480);
        g = c.report.AddGroup(LoadText(2259));
        item.SetTextProperties(&c.header);
        AddReportRow(c.report, g, item, CString(), indexHeader);
        item.SetTextProperties(&c.value);
        // Apnoeas and hypopnoeas are summed before formatting: 6 and 4 make one row for 10 here,
        // and separate rows for 6 and 4 in the next group.
        AddReportRow(c.report, g, item, LoadText(2042), count(period.GetApneasOBS() + period.GetHypopneasOBS()));
        AddReportRow(c.report, g, item, LoadText(2043), count(period.GetApneasCA() + period.GetHypopneasCA()));

        g = c.report.AddGroup(LoadText(2646));
        item.SetTextProperties(&c.header);
        AddReportRow(c.report, g, item, CString(), indexHeader);
        item.SetTextProperties(&c.value);
        AddReportRow(c.report, g, item, Caption(2036), count(period.GetApneasOBS()));
        AddReportRow(c.report, g, item, Caption(2038), count(period.GetApneasCA()));
        AddReportRow(c.report, g, item, Caption(2039), count(period.GetHypopneasOBS()));
        AddReportRow(c.report, g, item, Caption(2041), count(period.GetHypopneasCA()));
        AddReportRow(c.report, g, item, Caption(2035), count(period.GetSnorings()));
        AddReportRow(c.report, g, item, Caption(2499), count(period.GetRuns()));
        AddReportRow(c.report, g, item, CString(), CString());
    });
}

}  // namespace osprey
