#pragma once
// The report shown first after data arrives: the selected period summed up (usage and
// compliance, days with and without use, durations, pressures, events with their indices,
// leaks, the latest settings) beside a night calendar of the downloaded nights.

#include "common/graphs/CGraph.h"
#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarPanesReport.h"

class CReportWnd;
class CReportWndItem;
class CTextBox;

namespace gannet {

class CTernAutoSettings;

class CTernAutoSynthesisReport : public modkit::CalendarPanesReport<CTernAutoReportChildWnd> {
public:
    static constexpr UINT kControlId = 965;

    explicit CTernAutoSynthesisReport(CTernAutoAnalysis* owner);
    ~CTernAutoSynthesisReport() override;

    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems() override;

    // The rows of one settings record, also listed per record by the settings report.
    static void AddSettingsBlock(CReportWnd& report, int group, CReportWndItem& item,
                                 const CTernAutoSettings& settings);

protected:
    void OnPanesCreated() override;

private:
    CGraph m_LeaksGraph;
    CGraph m_IndexGraph;
};

}  // namespace gannet
