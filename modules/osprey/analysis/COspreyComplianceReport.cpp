#include "modules/osprey/analysis/COspreyComplianceReport.h"

#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"

namespace osprey {

namespace {

constexpr LANGID kJapanese = 1041;
constexpr const char16_t* kTwelveBlanks = u"            ";

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

// "%dh%02d - (%dh%02d %s)": the total, and its share per selected night with "h/d".
CString TotalAndPerNight(const CMyOleDateTimeSpan& total, int nights) {
    return modkit::FormatHoursMinutes(total) + u" - (" + modkit::FormatHoursMinutes(modkit::PerNight(total, nights)) +
           u" " + LoadText(2473) + u")";
}

}  // namespace

COspreyComplianceReport::COspreyComplianceReport(COspreyAnalysis* owner) : COspreySynthesisReport(owner) {
    m_nCtrlID = kControlId;
}

int COspreyComplianceReport::OnCreate(LPCREATESTRUCT cs) {
    if (COspreySynthesisReport::OnCreate(cs) == -1) return -1;
    if (m_wLanguage == kJapanese) {
        m_Panes.Report().SetGroupProperties(TXT_FONT_NORMAL);
        m_Panes.Report().SetTitleProperties(TXT_FONT_NORMAL);
    }
    return 0;
}

void COspreyComplianceReport::ExportPDF(CPDFDocument& doc, double& y) {
    if (!doc.GetPDFAPI()) return;
    m_Panes.Report().ExportPDF(doc, y, false);
}

void COspreyComplianceReport::UpdateItems() {
    BuildItems(2264, [this](ItemContext& c) {
        const COspreyAvSession& period = c.view.GetSelectionAverage();
        const int N = c.nights;
        const int J = c.view.GetSelectedNightsCount();
        const int K = N - J;
        CReportWndItem item;
        item.SetTextProperties(&c.value);

        int g = c.report.AddGroup(LoadText(2476));
        AddPeriodRows(c, g, item);

        g = c.report.AddGroup(LoadText(2046));
        const CString perDay = LoadText(2478) + LoadText(2473);
        AddRow(c.report, g, item, LoadText(2270) + u" - (" + perDay + u"):",
               J < 1 ? CString(u"0") : TotalAndPerNight(period.GetGlobalDuration(), N));
        AddRow(c.report, g, item, LoadText(2432) + u" - (" + perDay + u") :",
               J < 1 ? CString(u"0") : TotalAndPerNight(period.GetUsageDuration(), N));
        AddRow(c.report, g, item, Caption(2852), modkit::FormatHoursMinutesMn(period.GetTimeInRamp()));
        AddRow(c.report, g, item, Caption(2260), modkit::FormatHoursMinutesMn(period.GetINFO1Duration()));
        AddRow(c.report, g, item,
               LoadText(2446) + u" >= " + CString::Formatted(u"%d", c.criteria.hoursNumber) + u" " + LoadText(2473) +
                   u" :",
               modkit::FormatNightShare(c.view.GetCompliantNights(), N));

        AddLatestSettingsGroup(c, item);

        g = c.report.AddGroup(LoadText(2045));
        // The tab stops go before the header row and stay off for the rest of the report.
        c.header.RemoveTabs();
        c.value.RemoveTabs();
        item.SetTextProperties(&c.header);
        AddRow(c.report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2444));
        item.SetTextProperties(&c.value);
        AddRow(c.report, g, item, Caption(2440), CString::Formatted(u"%d%s\t%d", J, CString(kTwelveBlanks), K));
        double weeks = N / 7.0;
        if (weeks == 0) weeks = 1;
        AddRow(c.report, g, item, Caption(2441),
               CString::Formatted(u"%.1f%s\t%.1f", J / weeks, CString(kTwelveBlanks), K / weeks));
        // No night selected never reaches here (the calendar's range needs one), but a share of
        // nothing is 0.
        const double n = N > 0 ? N : 1;
        AddRow(c.report, g, item, Caption(2442),
               CString::Formatted(u"%.1f%s\t%.1f", J * 100.0 / n, CString(kTwelveBlanks), K * 100.0 / n));
        item.SetTextProperties(nullptr);

        g = c.report.AddGroup(LoadText(2443));
        item.SetTextProperties(&c.header);
        AddRow(c.report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2445));
        item.SetTextProperties(&c.value);
        const auto pair = [&](const CMyOleDateTimeSpan& usage, const CMyOleDateTimeSpan& on) {
            return J < 1 ? CString(u"-   \t-")
                         : modkit::FormatHoursMinutes(usage) + u"   \t" + modkit::FormatHoursMinutes(on);
        };
        AddRow(c.report, g, item, Caption(2516),
               pair(modkit::PerNight(period.GetUsageDuration(), J), modkit::PerNight(period.GetGlobalDuration(), N)));
        AddRow(c.report, g, item, Caption(2512), pair(period.GetMinUsageDuration(), period.GetMinGlobalDuration()));
        AddRow(c.report, g, item, Caption(2513), pair(period.GetMaxUsageDuration(), period.GetMaxGlobalDuration()));
        AddRow(c.report, g, item, CString(), CString());
    });
}

}  // namespace osprey
