#pragma once
// The analysis views' test frame, probe report and fixture, typed on the auto-CPAP view.

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"

namespace analysis_test {

using AnalysisFrame = AnalysisFrameOf<gannet::CTernAutoAnalysis>;
using ProbeReport = ProbeReportOf<gannet::CTernAutoReportChildWnd>;
class ViewTest : public ViewTestOf<gannet::CTernAutoAnalysis> {
protected:
    using ViewTestOf::ViewTestOf;
};

}  // namespace analysis_test
