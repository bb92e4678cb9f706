#pragma once
// The average graph of the set, measured and average pressures by day.

#include "common/graphs/CAverageGraph.h"

class CPressureGraph : public CAverageGraph {
public:
    CPressureGraph() = default;
    CPressureGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end)
        : CAverageGraph(yMin, yMax, start, end) {}
    ~CPressureGraph() override = default;

protected:
    void InitLegends() override;
};
