#pragma once
// The average graph of the respiratory rates by day; its set-value bars (the backup rate of the
// bilevel devices) have a legend only on demand.

#include "common/graphs/CAverageGraph.h"

class CRespiratoryRateGraph : public CAverageGraph {
public:
    CRespiratoryRateGraph() = default;
    CRespiratoryRateGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end)
        : CAverageGraph(yMin, yMax, start, end) {}
    ~CRespiratoryRateGraph() override = default;

    void ShowBackupRateLegend();
    void HideBackupRateLegend();

protected:
    void InitLegends() override;
};
