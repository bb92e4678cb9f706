#pragma once
// The synthesis report of the Osprey analysis view, shown first when the patient's data holds
// sessions: a night calendar of every session on the left, hour by hour, in which the user
// selects nights and opens a session's detail, and on the right the grouped text report of the
// selected nights: compliance, the latest settings, pressure, leaks, the apnoea-hypopnoea
// indices and the other events. The compliance report derives from it with other text contents.

#include "modules/kit/morvane/analysis/CalendarTextReport.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"

class CReportWndItem;

namespace osprey {

class COspreyData;

class COspreySynthesisReport : public modkit::morvane::CalendarTextReport<COspreyReportChildWnd> {
public:
    static constexpr UINT kControlId = 965;

    explicit COspreySynthesisReport(COspreyAnalysis* owner);
    ~COspreySynthesisReport() override;

    void BuildItems() override;

protected:
    // The "Start date", "End date" and "Period" rows.
    void AddPeriodRows(ItemContext& c, int group, CReportWndItem& item);
    // The "Latest settings for the period" group.
    static void AddLatestSettingsGroup(ItemContext& c, CReportWndItem& item);
};

}  // namespace osprey
