#pragma once
// The settings records in force over the period chosen on its night calendar, newest first, one
// group a record titled with the moment it took effect, beside a night calendar coloured by the
// respiratory rate.

#include "modules/kit/analysis/CalendarPanesReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"

namespace petrel {

class CTernBilSettingsReport : public modkit::CalendarPanesReport<CTernBilReportChildWnd> {
public:
    static constexpr UINT kControlId = 970;
    static constexpr UINT kIdReport = 984;

    explicit CTernBilSettingsReport(CTernBilAnalysis* owner);

    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems() override;
};

}  // namespace petrel
