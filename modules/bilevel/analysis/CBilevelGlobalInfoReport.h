#pragma once
// The global information report of the bilevel analysis view, shown when the data hold no
// session: the device and its data as a whole, whatever nights are selected (model, counters, the
// period since the first compliance with its operation and usage times, dates and session counts,
// the inventory number, the patient's names the device keeps and the patient's notes), beside the
// night calendar of every session coloured by respiratory rate, from which a session's detail
// opens.

#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"
#include "modules/kit/morvane/analysis/WholeDataReports.h"
#include "plover/model/DeviceType.h"

namespace bilevel {

struct GlobalInfoTraits {
    static constexpr UINT kControlId = CBilevelReportChildWnd::kIdGlobalInfo;
    static constexpr modkit::CalendarScale kScale = CBilevelSynthesisReport::kRateScale;
    // Maple, MapleST, or "<Unknown>".
    static UINT ModelName(DeviceType type);
};

class CBilevelGlobalInfoReport
    : public modkit::morvane::GlobalInfoListReport<CBilevelReportChildWnd, GlobalInfoTraits> {
public:
    static constexpr UINT kControlId = GlobalInfoTraits::kControlId;

    explicit CBilevelGlobalInfoReport(CBilevelAnalysis* owner);
    ~CBilevelGlobalInfoReport() override;
};

}  // namespace bilevel
