#pragma once
// The small histograms the reports put into a group of their text panel: a distribution of the
// selection (the share of use at each respiratory rate, leak or pressure level, or a mean per
// level) drawn as one histogram curve over the two axes the report gives. The graph is emptied,
// put into the group, given its curve, axes and points, bin i at first + i x step.

#include <span>
#include <vector>

#include "common/base/CColor.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

class CGraph;
class CReportWnd;

namespace modkit {

struct HistogramAxis {
    CString legend;
    double from = 0;
    double to = 100;
    double step = 10;
    const char16_t* format = u"%.f";
};

struct HistogramLook {
    HistogramAxis x;
    HistogramAxis y;
    // Where bin 0 stands on the X axis and how far apart the bins are.
    double first = 0;
    double binStep = 1;
    BASIC_COLOR colour = BC_PALE_TEAL;
    // The graph's size in the group.
    double width = 280;
    double height = 100;
    // The curve legends (8 points, normal) and the title in the report font as well as the axes.
    bool legendAndTitleFont = false;
};

// The Y axis of a share of use: "%" and "Total usage time" with no blank, 0 to 100 by 10.
HistogramAxis ShareOfUseAxis();

// The graph reset, anchored in `group` of `report`, one histogram curve (which the graph keeps) in
// the look's colour, the axes in `font` at 8 points, one point per bin.
void FillDistributionHistogram(CReportWnd& report, CGraph& graph, int group, const CString& font,
                               const HistogramLook& look, std::span<const double> bins);

// A distribution as a statistics record hands it.
template <class Arg>
std::vector<double> BinsOf(const CArray<double, Arg>& values) {
    std::vector<double> bins;
    bins.reserve(static_cast<std::size_t>(values.GetSize()));
    for (INT_PTR i = 0; i < values.GetSize(); ++i) bins.push_back(values[i]);
    return bins;
}

}  // namespace modkit
