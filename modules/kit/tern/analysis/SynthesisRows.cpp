/*
 * Fills the opening groups of a synthesis report with text rows computed from a set of period
 * figures, and prepares the text styles those rows and the graph panels use. AddUsageGroups reuses
 * one report item throughout: a look set on it holds for the rows that follow until the next look,
 * and AddRow changes only its caption and text before adding it. The order of looks and rows
 * therefore decides how each row appears. Figures with no day to divide by are shown as zero or a
 * dash.
 */
#include "modules/kit/tern/analysis/SynthesisRows.h"

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "platform/ui/CWinApp.h"

namespace modkit::tern {

namespace {

constexpr LANGID kJapanese = 1041;

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

}  // namespace

SynthesisStyles::SynthesisStyles(const CString& font, LANGID language) {
    value.SetFont(font);
    value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    value.SetFontStyle(TXT_FONT_NORMAL);
    highlight.SetFont(font);
    highlight.SetFontColor(Rgb(0, 0, 255));
    highlight.SetFontStyle(language == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    header.SetFont(font);
    header.SetFontColor(Rgb(77, 77, 77));
    header.RemoveTabs();
}

// Here the values themselves carry the bold face, and the header keeps its tab stops, unlike the
// header of SynthesisStyles.
PanelStyles::PanelStyles(const CString& font, LANGID language) {
    value.SetFont(font);
    value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    value.SetFontStyle(language == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    header.SetFont(font);
    header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    header.SetFontStyle(TXT_FONT_NORMAL);
}

void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

// The guard keeps a zero or negative day count away from the division: 14 hours over 7 days gives
// "2 h 00", over 0 days "0".
CString FormatPerDay(const CMyOleDateTimeSpan& span, int days) {
    return days <= 0 ? CString(u"0") : FormatHours(PerNight(span, days));
}

void AddUsageGroups(CReportWnd& report, CReportWndItem& item, const SynthesisStyles& st, const SynthesisFigures& f) {
    auto look = [&](const CTextBox* caption, const CTextBox* text) {
        item.SetCaptionProperties(caption);
        item.SetTextProperties(text);
    };
    // D - U below stands for the days without use, so the caller must keep used within 0 and days
    // or the second column turns negative.
    const int D = f.days;
    const int U = f.used;
    look(nullptr, &st.value);

    int g = report.AddGroup(CString());
    AddRow(report, g, item, LoadText(2438), f.start.Format(2351));
    AddRow(report, g, item, LoadText(2439), f.end.Format(2351));
    AddRow(report, g, item, LoadText(2437), CString::Formatted(u"%d ", f.calendarDays) + LoadText(2428));
    AddRow(report, g, item, LoadText(2057), FormatPerDay(f.global, D));

    g = report.AddGroup(LoadText(2675));
    report.SetTitleToRect(g, 1);
    look(&st.highlight, &st.highlight);
    AddRow(report, g, item, LoadText(2058), FormatPerDay(f.usage, D));
    // The factor 100.0 makes the division floating point before rounding: 21 compliant days out of
    // 30 give "70 %".
    AddRow(report, g, item, LoadText(2446) + u" >= " + CString::Formatted(u"%d", f.hoursNumber) + u" " + LoadText(2473),
           D <= 0 ? CString(u"-") : CString::Formatted(u"%d %%", CDM::Round(f.compliant * 100.0 / D)));
    look(nullptr, &st.value);
    AddRow(report, g, item, CString(), CString());
    // The hours of the day only: a ramp of a day or more a day cannot be.
    const CMyOleDateTimeSpan ramp = PerNight(f.timeInRamp, D);
    AddRow(report, g, item, LoadText(2853),
           CString::Formatted(u"%d h %02d", static_cast<int>(ramp.GetHours()), static_cast<int>(ramp.GetMinutes())));
    // A span that is not valid counts as no usage, which leads to the dash below and avoids
    // dividing by zero.
    const double usage = f.usage.GetStatus() == COleDateTimeSpan::valid ? static_cast<double>(f.usage) : 0.0;
    // Compares the two totals, not the daily averages: 1 hour of ramp in 20 hours of usage gives
    // "(5.0 %)".
    AddRow(report, g, item, LoadText(2854),
           usage > 0 ? CString::Formatted(u"(%.1f %%)", static_cast<double>(f.timeInRamp) * 100.0 / usage)
                     : CString(u"-"));
    report.AddBlankItemToGroup(g, item);
    AddRow(report, g, item, LoadText(2260), FormatHours(f.maskOff));

    const CString S(kColumnGap);
    g = report.AddGroup(LoadText(2045));
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2444));
    look(nullptr, &st.value);
    AddRow(report, g, item, LoadText(2440), CString::Formatted(u"%d%s\t%d", U, S, D - U));
    // The period in weeks, kept fractional: 21 days of use out of 30 give 4.9 days a week with use
    // and 2.1 without. An empty period counts as one week to avoid dividing by zero.
    double w = D / 7.0;
    if (w == 0) w = 1.0;
    AddRow(report, g, item, LoadText(2441), CString::Formatted(u"%.1f%s\t%.1f", U / w, S, (D - U) / w));
    // Affects the percentage row alone, as the look set for the next group's heads replaces it.
    if (f.highlightDayShare) look(&st.highlight, &st.highlight);
    const double n = D > 0 ? D : 1;
    AddRow(report, g, item, LoadText(2442),
           CString::Formatted(u"%.1f%s\t%.1f", U * 100.0 / n, S, D > 0 ? (D - U) * 100.0 / n : 0.0));

    // Nights of use, then the whole period.
    g = report.AddGroup(LoadText(2769));
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2443) + u"   \t" + LoadText(2445));
    look(nullptr, &st.value);
    if (U > 0) {
        // The same total is shared over the days of use, then over the whole period: 60 hours with
        // 20 days used out of 30 give 3 h 00 and 2 h 00.
        AddRow(report, g, item, LoadText(2516),
               FormatHours(PerNight(f.usage, U)) + u"\t" + FormatHours(PerNight(f.usage, D)));
        // A single day without use makes the shortest duration of the whole period zero; the
        // longest is the same in both columns.
        AddRow(report, g, item, LoadText(2512),
               FormatHours(f.shortestUse) + u"\t" + FormatHours(U < D ? CMyOleDateTimeSpan(0.0) : f.shortestUse));
        AddRow(report, g, item, LoadText(2513), FormatHours(f.longestUse) + u"\t" + FormatHours(f.longestUse));
    } else {
        // Without a day of use the three rows stay, with dashes, and no average is divided by U.
        for (UINT caption : {2516u, 2512u, 2513u}) AddRow(report, g, item, LoadText(caption), u"-   \t-");
    }
}

}  // namespace modkit::tern
