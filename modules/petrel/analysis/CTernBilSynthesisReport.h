#pragma once
// The report shown first after data arrives: the selected period summed up (usage and compliance,
// days with and without use, durations, respiratory rate, tidal volume, events with their index,
// leaks, the latest settings) beside a night calendar whose hours are coloured by the respiratory
// rate.

#include "modules/kit/analysis/CalendarPanesReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"

namespace petrel {

class CTernBilSynthesisReport : public modkit::CalendarPanesReport<CTernBilReportChildWnd> {
public:
    static constexpr UINT kControlId = 965;

    explicit CTernBilSynthesisReport(CTernBilAnalysis* owner);

    // Item 3 the calendar, item 4 the rows.
    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems() override;
};

}  // namespace petrel
