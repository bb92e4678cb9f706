/*
 * Builds the text half of the synthesis report in one callback run by BuildText. Its groups follow
 * in a fixed order: compliance, settings, respiratory rate, leaks and events. The averaged figures
 * come from the view, the night count from the calendar pane, and both have to describe the same
 * selection when the text is built.
 */
#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"

#include "common/reports/CReportWndItem.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/LatestSettingsRows.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/morvane/analysis/UsageGroups.h"

namespace bilevel {

namespace {

constexpr const char16_t* kTenBlanks = u"          ";
using modkit::AddReportRow;
using modkit::morvane::CaptionOf;

}  // namespace

// The derived usage report also comes through here and then sets its own control identifier.
CBilevelSynthesisReport::CBilevelSynthesisReport(CBilevelAnalysis* owner)
    : CalendarTextReport(owner, kControlId, kRateScale, modkit::PanesLayout::MorvaneSplit) {}

CBilevelSynthesisReport::~CBilevelSynthesisReport() = default;

void CBilevelSynthesisReport::BuildItems() {
    BuildText(2640, [this](ItemContext& c) {
        const CBilevelAvSession& period = c.view.GetSelectionAverage();
        // Decides between figures and dashes in the rate row, and is passed on to the leak and
        // event rows.
        const bool hasData = c.view.IsSelectionNotEmpty();
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2675));
        modkit::morvane::AddComplianceRows(c, g, item, m_Panes.Calendar().GetSelectedCount());

        // A selection without data leaves the group empty.
        g = c.report.AddGroup(LoadText(2624));
        // There may be no settings record for the selection, hence the test before the rows are
        // made.
        if (const CBILSettings* last = c.view.GetLastSettings())
            for (const modkit::SettingsRow& row : LatestSettingsRows(last, BackupRows::OnBackupModel))
                AddReportRow(c.report, g, item, row.caption, row.text);

        g = c.report.AddGroup(LoadText(2632));
        // Titles and values are joined with the same ten blanks and in the same order, lowest,
        // highest, mean, so each value belongs to the title in its place.
        AddReportRow(c.report, g, item, LoadText(2512) + kTenBlanks + LoadText(2513) + kTenBlanks + LoadText(2478),
                     hasData ? RespiratoryRateText(period.GetRespRateMin()) + kTenBlanks +
                                   RespiratoryRateText(period.GetRespRateMax()) + kTenBlanks +
                                   RespiratoryRateText(period.GetRespRate())
                             : CString(u"---") + kTenBlanks + u"---" + kTenBlanks + u"---");

        modkit::morvane::AddLeakGroup(c, item, c.header, hasData);

        const double hours = modkit::UsageHours(period.GetUsageDuration());
        // Binds the hours and the data flag once, so both event rows are indexed over the same
        // usage time.
        const auto count = [&](unsigned n) { return modkit::FormatCountIndex(n, hours, hasData); };
        g = c.report.AddGroup(LoadText(2646));
        // The item is shared, so the header style must be undone after this row or the counts
        // would take it.
        item.SetTextProperties(&c.header);
        AddReportRow(c.report, g, item, CString(), LoadText(2479) + u"   \t" + LoadText(2480));
        item.SetTextProperties(&c.value);
        AddReportRow(c.report, g, item, CaptionOf(2036), count(period.GetApneasOBS() + period.GetApneasCA()));
        AddReportRow(c.report, g, item, CaptionOf(2039), count(period.GetHypopneasOBS() + period.GetHypopneasCA()));
        AddReportRow(c.report, g, item, CString(u"  "), CString(u"  "));
    });
}

}  // namespace bilevel
