#pragma once
// The three small graphs the reports anchor in a group of their text panel, drawn from the
// figures given and nothing else: the share of the time at each pressure level, the mean leak at
// each level beside the leak limit of the settings, and the event index at each level stacked
// by kind. The first level is `firstPressure`, one level per cmH2O.

#include <array>
#include <span>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CGraph;
class CReportWnd;

namespace modkit {

// The graph put into the report's group, in the size every report gives it.
void AnchorGraph(CReportWnd& report, CGraph& graph, int group);

// Time at each level in % of the total use, the Y caption `percent` and "Total usage time".
void FillPressuresGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font,
                        std::span<const double> shares, const char16_t* percent = u"% ");

// Mean leak at each level in 1/100 l/s, shown in l/min; the limit line (p x A + B x 10) / 10 of
// the settings' coefficients at each level that has a leak, the first level standing for 3 cmH2O.
void FillLeaksGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font,
                    std::span<const double> leaks, int coefficientA, int coefficientB);

// Four rows of counters per level (obstructive, central, snoring, flow-limitation runs) shown as
// events per hour of `hours`, stacked: the central row when `central`, snoring and runs (with
// their legends) when `allEvents`. A selection without use has no index: its bars stay at 0.
struct IndexRows {
    std::span<const UINT> obstructive, central, snoring, runs;
};
void FillIndexGraph(CGraph& graph, int firstPressure, int lastPressure, const CString& font, const IndexRows& rows,
                    double hours, bool central, bool allEvents);

}  // namespace modkit
