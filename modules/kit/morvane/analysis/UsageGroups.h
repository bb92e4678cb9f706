#pragma once
// The rows of use that the Morvane synthesis and usage reports show alike for the selected nights
// (S of them, J with data), in the text-report frame: the compliance rows (the period, the
// running and usage time per day, the time in ramp, the time with the mask off, the share of
// compliant nights), the "Days" group (days used and not used, per week and as shares of the
// period) and the "Usage" group (the average, shortest and longest use and running time).

#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/TextReportFrame.h"

namespace modkit::morvane {

inline CString CaptionOf(UINT id) {
    return LoadText(id) + u" :";
}

// "% days of usage >= h h/d :".
inline CString ComplianceShareCaption(int hoursNumber) {
    return LoadText(2446) + u" >= " + CString::Formatted(u"%d", hoursNumber) + u" " + LoadText(2473) + u" :";
}

// The compliance rows of the synthesis report, `selectedCount` the calendar's selected nights.
template <class Context>
void AddComplianceRows(Context& c, int group, CReportWndItem& item, int selectedCount) {
    const auto& period = c.view.GetSelectionAverage();
    AddPeriodRows(c.report, group, item, c.start, c.end, selectedCount);
    AddReportRow(c.report, group, item, CaptionOf(2057), FormatPerNight(period.GetGlobalDuration(), c.nights));
    AddReportRow(c.report, group, item, CaptionOf(2058), FormatPerNight(period.GetUsageDuration(), c.nights));
    AddReportRow(c.report, group, item, CaptionOf(2852), FormatHoursMinutes(period.GetTimeInRamp()));
    AddReportRow(c.report, group, item, CaptionOf(2260), FormatHoursMinutes(period.GetINFO1Duration()));
    AddReportRow(c.report, group, item, ComplianceShareCaption(c.criteria.hoursNumber),
                 FormatNightShare(c.view.GetCompliantNights(), c.nights));
}

// "%dh%02d - (%dh%02d %s)": the total, and its share per selected night with "h/d".
inline CString TotalAndPerNight(const CMyOleDateTimeSpan& total, int nights) {
    return FormatHoursMinutes(total) + u" - (" + FormatHoursMinutes(PerNight(total, nights)) + u" " + LoadText(2473) +
           u")";
}

// How a module's usage summary writes its first two rows.
struct SummaryRules {
    // "0" for the running and usage time without nights with data (J), else without selected nights.
    bool zeroWithoutData = false;
    // What ends the usage row's caption.
    const char16_t* usageCaptionEnd = u"):";
};

// The summary rows of the usage report: running and usage time in total and per day, the time in
// ramp and with the mask off ("%dh%02dmn"), the share of compliant nights.
template <class Context>
void AddSummaryRows(Context& c, int group, CReportWndItem& item, const SummaryRules& rules) {
    const auto& period = c.view.GetSelectionAverage();
    const int N = c.nights;
    const bool zero = rules.zeroWithoutData ? c.view.GetSelectedNightsCount() < 1 : N < 1;
    const CString perDay = LoadText(2478) + LoadText(2473);
    AddReportRow(c.report, group, item, LoadText(2270) + u" - (" + perDay + u"):",
                 zero ? CString(u"0") : TotalAndPerNight(period.GetGlobalDuration(), N));
    AddReportRow(c.report, group, item, LoadText(2432) + u" - (" + perDay + rules.usageCaptionEnd,
                 zero ? CString(u"0") : TotalAndPerNight(period.GetUsageDuration(), N));
    AddReportRow(c.report, group, item, CaptionOf(2852), FormatHoursMinutesMn(period.GetTimeInRamp()));
    AddReportRow(c.report, group, item, CaptionOf(2260), FormatHoursMinutesMn(period.GetINFO1Duration()));
    AddReportRow(c.report, group, item, ComplianceShareCaption(c.criteria.hoursNumber),
                 FormatNightShare(c.view.GetCompliantNights(), N));
}

// The "Leaks" group: its header row in `columns`, then the lowest, highest and mean leak of the
// selection ("--" without data).
template <class Context>
void AddLeakGroup(Context& c, CReportWndItem& item, CDCTxtBox& columns, bool hasData) {
    const auto& period = c.view.GetSelectionAverage();
    const int g = c.report.AddGroup(LoadText(2500));
    item.SetTextProperties(&columns);
    AddReportRow(c.report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    item.SetTextProperties(&c.value);
    const auto leak = [&](double hundredths) { return hasData ? FormatLeak(hundredths) : CString(kNoFigure); };
    AddReportRow(c.report, g, item, LoadText(2512), leak(period.GetMinLeak()));
    AddReportRow(c.report, g, item, LoadText(2513), leak(period.GetMaxLeak()));
    AddReportRow(c.report, g, item, LoadText(2478), leak(period.GetLeak()));
}

// The "Days" and "Usage" groups of the usage report. The tab stops of both text boxes go before
// the first header row and stay off for the rest of the report.
template <class Context>
void AddDaysAndUsageGroups(Context& c, CReportWndItem& item) {
    constexpr const char16_t* kTwelveBlanks = u"            ";
    const auto& period = c.view.GetSelectionAverage();
    const int N = c.nights;
    const int J = c.view.GetSelectedNightsCount();
    const int K = N - J;

    int g = c.report.AddGroup(LoadText(2045));
    c.header.RemoveTabs();
    c.value.RemoveTabs();
    item.SetTextProperties(&c.header);
    AddReportRow(c.report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2444));
    item.SetTextProperties(&c.value);
    AddReportRow(c.report, g, item, CaptionOf(2440), CString::Formatted(u"%d%s\t%d", J, CString(kTwelveBlanks), K));
    double weeks = N / 7.0;
    if (weeks == 0) weeks = 1;
    AddReportRow(c.report, g, item, CaptionOf(2441),
                 CString::Formatted(u"%.1f%s\t%.1f", J / weeks, CString(kTwelveBlanks), K / weeks));
    // No night selected never reaches here (the calendar's range needs one), but a share of
    // nothing is 0.
    const double n = N > 0 ? N : 1;
    AddReportRow(c.report, g, item, CaptionOf(2442),
                 CString::Formatted(u"%.1f%s\t%.1f", J * 100.0 / n, CString(kTwelveBlanks), K * 100.0 / n));
    item.SetTextProperties(nullptr);

    g = c.report.AddGroup(LoadText(2443));
    item.SetTextProperties(&c.header);
    AddReportRow(c.report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2445));
    item.SetTextProperties(&c.value);
    const auto pair = [&](const CMyOleDateTimeSpan& usage, const CMyOleDateTimeSpan& on) {
        return J < 1 ? CString(u"-   \t-") : FormatHoursMinutes(usage) + u"   \t" + FormatHoursMinutes(on);
    };
    AddReportRow(c.report, g, item, CaptionOf(2516),
                 pair(PerNight(period.GetUsageDuration(), J), PerNight(period.GetGlobalDuration(), N)));
    AddReportRow(c.report, g, item, CaptionOf(2512), pair(period.GetMinUsageDuration(), period.GetMinGlobalDuration()));
    AddReportRow(c.report, g, item, CaptionOf(2513), pair(period.GetMaxUsageDuration(), period.GetMaxGlobalDuration()));
    AddReportRow(c.report, g, item, CString(), CString());
}

}  // namespace modkit::morvane
