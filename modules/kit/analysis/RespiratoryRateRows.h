#pragma once
// What the bilevel modules' respiratory-rate reports (Petrel's and Bilevel's) show alike: a night
// on the day-by-day rate graph, its rates capped at the scale's top (30 per minute) and, on a
// model with a backup rate, the night's own backup band up to one above its highest rate (the
// band carried over from the nights before would spread one change over every later night); and
// the leak rows of a selection, in l/min and l/s under their column heads.

#include <algorithm>

#include "common/graphs/CAverageGraph.h"

class CReportWnd;
class CReportWndItem;
class CTextBox;

namespace modkit {

// The top of the rate graph's scale, breaths per minute.
inline constexpr double kRateScaleTop = 30;

inline double CappedRate(double perMinute) {
    return std::min(perMinute, kRateScaleTop);
}

// `night` gives GetDateTime, GetRespRate, GetRespRateMin, GetRespRateMax, GetBackupFrMin and
// GetBackupFrMax (breaths per minute); without `backup` the band is 0 to 0.
template <class Night>
CAverageGraphItem RateNightItem(const Night& night, bool backup, int settingsChanged) {
    return CAverageGraphItem(night.GetDateTime(), CappedRate(night.GetRespRate()), backup ? night.GetBackupFrMin() : 0,
                             backup ? night.GetBackupFrMax() + 1 : 0, CappedRate(night.GetRespRateMin()),
                             CappedRate(night.GetRespRateMax()), settingsChanged);
}

// A selection's smallest, largest and mean leak, hundredths of l/s.
struct LeakFigures {
    double min = 0;
    double max = 0;
    double mean = 0;
};

template <class Average>
LeakFigures LeaksOf(const Average& average) {
    return {average.GetMinLeak(), average.GetMaxLeak(), average.GetLeak()};
}

// The column heads ("l/min", "l/s") in `header`, then "Min.", "Max." and "Aver." in `value`, each
// "%d\t%.2f", or "--" for a selection without a night of use.
void AddLeakRows(CReportWnd& report, int group, CReportWndItem& item, const CTextBox& header, const CTextBox& value,
                 const LeakFigures& leaks, bool withData);

}  // namespace modkit
