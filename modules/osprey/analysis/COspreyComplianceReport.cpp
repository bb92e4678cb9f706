/*
 * Replaces the synthesis report's text with the usage figures, adding the groups in the order they
 * are shown; the window and its calendar are inherited.
 */
#include "modules/osprey/analysis/COspreyComplianceReport.h"

#include "common/reports/CReportWndItem.h"
#include "modules/kit/morvane/analysis/UsageGroups.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"

namespace osprey {

COspreyComplianceReport::COspreyComplianceReport(COspreyAnalysis* owner) : COspreySynthesisReport(owner) {
    // Assigned after the base constructor has run, so 966 stands whatever id that one gave the
    // window.
    m_nCtrlID = kControlId;
    SetUsageReport();
}

void COspreyComplianceReport::BuildItems() {
    BuildText(2264, [this](ItemContext& c) {
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2476));
        AddPeriodRows(c, g, item);

        g = c.report.AddGroup(LoadText(2046));
        modkit::morvane::AddSummaryRows(c, g, item, {true, u") :"});

        AddLatestSettingsGroup(c, item);

        modkit::morvane::AddDaysAndUsageGroups(c, item);
    });
}

}  // namespace osprey
