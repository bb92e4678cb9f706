// The histograms the reports put into a group of their panel: the graph emptied of the last
// selection's curve, anchored in the group at the size asked, one histogram curve in the look's
// colour over the look's axes, and bin i at first + i x step.

#include <gtest/gtest.h>

#include <vector>

#include "common/graphs/CCurve.h"
#include "common/graphs/CGraph.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/analysis/DistributionHistogram.h"
#include "platform/ui/Application.h"

namespace {

using modkit::HistogramLook;

TEST(DistributionHistogramTest, OneCurveInTheGroupWithItsAxesAndABinPerPoint) {
    platform::ui::EnsureApplication();
    struct Case {
        const char* what;
        HistogramLook look;
        std::vector<double> bins;
        // The X of the first and of the last point.
        double firstX, lastX;
    } cases[] = {
        {"rates 2 to 31",
         {{u"rate", 2, 31, 1, u"%.f"}, modkit::ShareOfUseAxis(), 2, 1, BC_PALE_TEAL, 300, 100},
         std::vector<double>(30, 1.5),
         2,
         31},
        {"leaks by 10 l/min",
         {{u"leak", 0, 160, 10, u"%.0f"}, modkit::ShareOfUseAxis(), 0, 10, BC_MAGENTA},
         std::vector<double>(17, 3.0),
         0,
         160},
        // A selection without a distribution gives an empty curve, not the last one's points.
        {"nothing", {{u"rate", 2, 31, 1, u"%.f"}, modkit::ShareOfUseAxis(), 2}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        CReportWnd report;
        report.AddGroup(CString(u"first"));
        const int group = report.AddGroup(CString(u"second"));
        CGraph graph;
        auto* earlier = new CCurve;
        earlier->AddItem(5, 50);
        graph.AddCurve(earlier);

        modkit::FillDistributionHistogram(report, graph, group, u"Arial", c.look, c.bins);

        const CReportWndGroup& g = report.GetGroups()[static_cast<std::size_t>(group)];
        EXPECT_EQ(g.GetGraph(), &graph) << c.what;
        EXPECT_DOUBLE_EQ(g.GetGraphWidth(), c.look.width) << c.what;
        EXPECT_DOUBLE_EQ(g.GetGraphHeight(), 100) << c.what;
        EXPECT_EQ(report.GetGroups()[0].GetGraph(), nullptr) << c.what;
        ASSERT_EQ(graph.GetCurveCount(), 1) << c.what;
        const CCurve& curve = *graph.GetCurve(0);
        EXPECT_EQ(curve.GetChart(), CC_HISTOGRAM) << c.what;
        const CColor colour(c.look.colour, CS_RGB);
        EXPECT_EQ(curve.GetColor().GetRedComponent(), colour.GetRedComponent()) << c.what;
        EXPECT_EQ(curve.GetColor().GetBlueComponent(), colour.GetBlueComponent()) << c.what;
        EXPECT_DOUBLE_EQ(graph.GetXMin(), c.look.x.from) << c.what;
        EXPECT_DOUBLE_EQ(graph.GetXMax(), c.look.x.to) << c.what;
        EXPECT_DOUBLE_EQ(graph.GetXStep(), c.look.x.step) << c.what;
        EXPECT_EQ(graph.GetXFormat(), CString(c.look.x.format)) << c.what;
        EXPECT_DOUBLE_EQ(graph.GetYMax(), 100) << c.what;
        EXPECT_DOUBLE_EQ(graph.GetYStep(), 10) << c.what;
        ASSERT_EQ(curve.GetItemCount(), static_cast<int>(c.bins.size())) << c.what;
        if (c.bins.empty()) continue;
        CCurveItem first, last;
        curve.GetItem(0, first);
        curve.GetItem(curve.GetItemCount() - 1, last);
        EXPECT_DOUBLE_EQ(first.GetX(), c.firstX) << c.what;
        EXPECT_DOUBLE_EQ(last.GetX(), c.lastX) << c.what;
        EXPECT_DOUBLE_EQ(last.GetY(), c.bins.back()) << c.what;
    }
}

TEST(DistributionHistogramTest, TheShareOfUseAxisJoinsThePercentToItsCaption) {
    heron::RegisterStringTable();
    const modkit::HistogramAxis axis = modkit::ShareOfUseAxis();
    EXPECT_EQ(axis.legend.ToUtf8(), "%Total usage time");
    EXPECT_DOUBLE_EQ(axis.from, 0);
    EXPECT_DOUBLE_EQ(axis.to, 100);
    EXPECT_DOUBLE_EQ(axis.step, 10);
}

}  // namespace
