#pragma once
// The global information report of the Osprey analysis view, shown when the data hold no
// session: the device and its data as a whole, whatever nights are selected (model, counters, the
// period since the first compliance with its operation and usage times, dates and session counts,
// the inventory number, the patient's names the device keeps and the patient's notes), beside the
// night calendar of every session, from which a session's detail opens.

#include "modules/kit/morvane/analysis/WholeDataReports.h"
#include "modules/osprey/analysis/COspreyReportChildWnd.h"
#include "plover/model/DeviceType.h"

namespace osprey {

struct GlobalInfoTraits {
    static constexpr UINT kControlId = 986;
    static constexpr modkit::CalendarScale kScale = modkit::kMorvaneScale;
    // The string id of the model's name: Birch, Cedar, or "<Unknown>".
    static UINT ModelName(DeviceType type);
};

class COspreyGlobalInfoReport : public modkit::morvane::GlobalInfoListReport<COspreyReportChildWnd, GlobalInfoTraits> {
public:
    static constexpr UINT kControlId = GlobalInfoTraits::kControlId;

    explicit COspreyGlobalInfoReport(COspreyAnalysis* owner);
    ~COspreyGlobalInfoReport() override;

    static UINT ModelName(DeviceType type) { return GlobalInfoTraits::ModelName(type); }
};

}  // namespace osprey
