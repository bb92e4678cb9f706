#pragma once
// The device settings in force over the selected nights: one group per settings record, titled
// with its date, newest first, each listing the settings as the synthesis report lists the
// latest ones, beside a night calendar of the downloaded nights.

#include <vector>

#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarPanesReport.h"

namespace gannet {

class CTernAutoData;
class CTernAutoSettings;

class CTernAutoSettingsReport : public modkit::CalendarPanesReport<CTernAutoReportChildWnd> {
public:
    static constexpr UINT kControlId = 970;
    static constexpr UINT kIdReport = 984;

    explicit CTernAutoSettingsReport(CTernAutoAnalysis* owner);
    ~CTernAutoSettingsReport() override;

    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems() override;

    // The records of this module in force between `start` and `end` (both included), newest
    // first: those dated within, and the one already in force at `start`.
    static std::vector<const CTernAutoSettings*> SettingsInForce(CTernAutoData& data, const CMyOleDateTime& start,
                                                                 const CMyOleDateTime& end);
};

}  // namespace gannet
