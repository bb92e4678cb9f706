#pragma once
// The respiratory-rate report of the bilevel analysis view: a day-by-day graph of every night's
// breathing rate (its mean with the night's lowest and highest, the MapleST's backup band,
// settings changes) on the left, in which the user selects nights, and on the right a panel
// summing up the selected period: its dates, the settings at its end, the respiratory cycles with
// the share of use at each rate, the leaks with the share of use at each leak, and the apnoeas and
// hypopnoeas with their indices.

#include "common/graphs/CGraph.h"
#include "common/graphs/CRespiratoryRateGraph.h"
#include "modules/bilevel/analysis/CBilevelReportChildWnd.h"
#include "modules/kit/morvane/analysis/GraphPanesReport.h"

class CAverageGraphItem;

namespace bilevel {

class CBilevelAvSession;

class CBilevelRespiratoryRateReport
    : public modkit::morvane::GraphPanesReport<CBilevelReportChildWnd, CRespiratoryRateGraph> {
public:
    static constexpr UINT kControlId = kIdRespiratoryRate;
    // The histograms' size in their group.
    static constexpr double kHistogramWidth = 300;
    static constexpr double kHistogramHeight = 100;

    explicit CBilevelRespiratoryRateReport(CBilevelAnalysis* owner);
    ~CBilevelRespiratoryRateReport() override;

    // Refills the rate graph from the view's nights.
    virtual void BuildCalendar();
    // Rebuilds the panel's groups and items.
    virtual void BuildItems();
    // The share of use at each leak of 10 l/min, in the panel's group `group`.
    virtual void AddLeakHistogram(int group);
    // The share of use at each rate, in the panel's group `group`.
    virtual void AddRateHistogram(int group);

    CRespiratoryRateGraph& GetRateGraph() { return m_Graph; }
    CGraph& GetLeakHistogram() { return m_LeakHistogram; }
    CGraph& GetRateHistogram() { return m_RateHistogram; }

    // A night on the graph: rates capped at 30, on a MapleST (`backup`) the night's own backup
    // band to one above its highest rate, none on a Maple.
    static CAverageGraphItem NightItem(const CBilevelAvSession& night, bool backup);

protected:
    void FillGraph() override { BuildCalendar(); }
    void FillPanel() override { BuildItems(); }
    void OnPanesCreated(bool made) override;
    // The graph is drawn in the report's faces and keeps them: a fixed face set for the page
    // would stay on screen after it (a Japanese graph would lose its own).
    void BeforeGraphExport() override;

private:
    CGraph m_LeakHistogram;
    CGraph m_RateHistogram;
    // The two groups' histograms are shown expanded.
    int m_nLeakGraphExpanded = 1;
    int m_nRateGraphExpanded = 1;
};

}  // namespace bilevel
