#pragma once
// The settings history of the Osprey analysis view: one group per settings change, the latest
// first, titled with its date and time and summing up the settings record of that change, beside
// the night calendar of every session. What it lists depends on the data alone; the selection
// only moves its calendar's.

#include <vector>

#include "modules/kit/morvane/analysis/WholeDataReports.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"

namespace osprey {

class COspreyData;
class COspreySession;
class COspreySettings;

struct SettingsListTraits {
    using Data = COspreyData;
    using Session = COspreySession;
    using Settings = COspreySettings;
    static constexpr UINT kControlId = 970;
    static constexpr modkit::CalendarScale kScale = modkit::kMorvaneScale;
    // Sessions without a settings record list only the closing group.
    static constexpr bool kNoRecordIsNoData = false;
    // The marks of a session's minutes; its minutes past its flow-limitation channel are not read.
    static std::vector<bool> Marks(const COspreySession& session);
    // The patient pressure always shown in fixed CPAP.
    static std::vector<SettingsRow> Rows(const COspreySettings* record);
};

class COspreySettingsReport : public modkit::morvane::SettingsListReport<COspreyReportChildWnd, SettingsListTraits> {
public:
    static constexpr UINT kControlId = SettingsListTraits::kControlId;

    explicit COspreySettingsReport(COspreyAnalysis* owner);
    ~COspreySettingsReport() override;
};

}  // namespace osprey
