#pragma once
// The analysis views' test frame, probe report and fixture, typed on the bilevel view.

#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/data/CTernBilData.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"

namespace petrel_analysis_test {

using AnalysisFrame = analysis_test::AnalysisFrameOf<petrel::CTernBilAnalysis>;
using ProbeReport = analysis_test::ProbeReportOf<petrel::CTernBilReportChildWnd>;
class ViewTest : public analysis_test::ViewTestOf<petrel::CTernBilAnalysis> {
protected:
    using ViewTestOf::ViewTestOf;
};

}  // namespace petrel_analysis_test
