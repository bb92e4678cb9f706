#pragma once
// The settings history of the bilevel analysis view: one group per settings change, the latest
// first, titled with the date and minute of the change and listing the therapy settings of that
// change's record (the backup frequency and I:E ratio for both models), beside the night calendar
// of every session. What it lists depends on the data alone; the selection only moves its
// calendar's.

#include <vector>

#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"
#include "modules/kit/analysis/SettingsRows.h"
#include "modules/kit/morvane/analysis/WholeDataReports.h"

namespace bilevel {

class CBilevelData;

struct SettingsListTraits {
    using Data = CBilevelData;
    using Session = CBilevelSession;
    using Settings = CBILSettings;
    static constexpr UINT kControlId = CBilevelReportChildWnd::kIdSettings;
    static constexpr modkit::CalendarScale kScale = CBilevelSynthesisReport::kRateScale;
    // Sessions without a settings record: "No data available".
    static constexpr bool kNoRecordIsNoData = true;
    // The marks of a session's recorded minutes, as far as its minute count and its records go.
    static std::vector<bool> Marks(const CBilevelSession& session);
    static std::vector<modkit::SettingsRow> Rows(const CBILSettings* record);
};

class CBilevelSettingsReport : public modkit::morvane::SettingsListReport<CBilevelReportChildWnd, SettingsListTraits> {
public:
    static constexpr UINT kControlId = SettingsListTraits::kControlId;

    explicit CBilevelSettingsReport(CBilevelAnalysis* owner);
    ~CBilevelSettingsReport() override;
};

}  // namespace bilevel
