/*
 * Fills the text pane of the usage report through one callback handed to BuildText. The callback
 * appends the period, the usage summary, the settings at the period's end and the day and usage
 * groups in reading order, taking dates and night count from the context it receives.
 */
#include "modules/bilevel/analysis/CBilevelComplianceReport.h"

#include "common/reports/CReportWndItem.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/LatestSettingsRows.h"
#include "modules/kit/morvane/analysis/UsageGroups.h"

namespace bilevel {

// The synthesis constructor has already passed on its own identifier, so it is replaced here,
// before the window is created.
CBilevelComplianceReport::CBilevelComplianceReport(CBilevelAnalysis* owner) : CBilevelSynthesisReport(owner) {
    m_nCtrlID = kControlId;
    SetUsageReport();
}

void CBilevelComplianceReport::BuildItems() {
    BuildText(2264, [this](ItemContext& c) {
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2476));
        modkit::AddPeriodRows(c.report, g, item, c.start, c.end, c.nights);

        g = c.report.AddGroup(LoadText(2046));
        modkit::morvane::AddSummaryRows(c, g, item, {false, u"):"});

        g = c.report.AddGroup(LoadText(2624));
        for (const modkit::SettingsRow& row : LatestSettingsRows(c.view.GetLastSettings(), BackupRows::OnBackupModel))
            modkit::AddReportRow(c.report, g, item, row.caption, row.text);

        modkit::morvane::AddDaysAndUsageGroups(c, item);
    });
}

}  // namespace bilevel
