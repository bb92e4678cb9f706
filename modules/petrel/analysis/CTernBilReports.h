#pragma once
// The six report windows of the bilevel analysis view. Until a report's content is built it is
// a window of its own in its slot, with the report's control id and margins and nothing in it:
// it follows the selection and the stale mark as every report does, and prints nothing.

#include "modules/petrel/analysis/CTernBilGlobalInfoReport.h"
#include "modules/petrel/analysis/CTernBilReportChildWnd.h"
#include "modules/petrel/analysis/CTernBilRespiratoryRateReport.h"
#include "modules/petrel/analysis/CTernBilSettingsReport.h"
#include "modules/petrel/analysis/CTernBilSynthesisReport.h"
#include "modules/petrel/analysis/CTernBilWaveFormsReport.h"

namespace petrel {

template <int Kind, UINT ControlId, int SideMargin>
class ReportShell : public CTernBilReportChildWnd {
public:
    explicit ReportShell(CTernBilAnalysis* owner) : CTernBilReportChildWnd(owner) {
        m_nCtrlID = ControlId;
        m_nLeftMargin = SideMargin;
        m_nRightMargin = SideMargin;
    }
    void UpdateReport() override { m_bStale = false; }
    void SelectDates(const CArray<CMyOleDateTime>&) override {
        if (m_bStale) UpdateReport();
    }
    void ExportPDF(CPDFDocument&, double&, int, const CMyOleDateTime&, const CMyOleDateTime&, int) override {}
};

using CTernBilFlowHRReport = ReportShell<8, 968, 0>;

}  // namespace petrel
