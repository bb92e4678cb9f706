/*
 * Builds the synthesis panel from the view's results for the selected nights: usage and
 * compliance, pressure, detected events, leaks and the latest settings, in that order. BuildItems
 * reads all the figures first, then adds the groups one after another with a single row item whose
 * style is switched as it goes. The index and leak graphs are drawn by the owner, each anchored to
 * its group. AddSettingsBlock stands apart as a static function, so that the settings report can
 * list its records with it.
 */
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"

#include <vector>

#include "common/base/CDM.h"
#include "common/base/HeronMessages.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/tern/analysis/EventRows.h"
#include "modules/kit/tern/analysis/SynthesisRows.h"
#include "platform/ui/CWinApp.h"

namespace gannet {

using modkit::tern::AddRow;

CTernAutoSynthesisReport::CTernAutoSynthesisReport(CTernAutoAnalysis* owner)
    : CalendarPanesReport(owner, {kControlId, modkit::CalendarReportPanes::kIdReport, true, true, {}, true}) {
    m_LeaksGraph.SetXAxisLimited();
    m_LeaksGraph.SetXCaptionUnderAxis();
    m_IndexGraph.SetXAxisLimited();
}

CTernAutoSynthesisReport::~CTernAutoSynthesisReport() = default;

// For Japanese the two graph captions take the normal style; other languages keep what the graphs
// have.
void CTernAutoSynthesisReport::OnPanesCreated() {
    if (m_wLanguage == kJapanese) {
        m_LeaksGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        m_IndexGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

void CTernAutoSynthesisReport::ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&,
                                         const CMyOleDateTime&, int) {
    m_Panes.ExportPDF(doc, y, itemType);
}

// Ends early with a single message group when there is no session, or when the calendar has no
// selected range. A missing owner is handled like missing data, so `m_pOwner` can be used freely
// after the first test.
void CTernAutoSynthesisReport::BuildItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    // Kept as a named object so that it lasts until the function returns, whichever return is
    // taken.
    const modkit::ReportListRebuild rebuild(report, LoadText(2640), &report);
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernAutoAnalysis& view = *m_pOwner;
    // Three counts that must not be swapped: N is the length of the selection list and becomes the
    // days, U becomes the days used, C the compliant ones. The calendar's own count is a fourth
    // figure, read further down.
    const int N = static_cast<int>(view.GetSelectedNights().GetSize());
    const int U = view.GetSelectedNightCount();
    const int C = view.GetCompliantNights();
    const CTernAutoAvSession& average = view.GetSelectionAverage();
    const bool anySession = view.IsSelectionNotEmpty();
    const double efficient = view.GetEffectivePressure();
    const CTernAutoSettings* latest = view.GetLastSettings();
    // Used only to format the pressures of the selection. The group at the end lists `latest`,
    // which can be null.
    const CTernAutoSettings& current = *data->GetCurrentSettings();
    m_Panes.InvalidateInView(m_pOwner);

    CMyOleDateTime start, end;
    if (m_Panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }

    CString font;
    GetReportFontName(font);
    const modkit::tern::SynthesisStyles st(font, m_wLanguage);
    CReportWndItem item;
    // Sets both styles of the shared item, and they stay until the next call, so each change of
    // look has to be undone explicitly. The pointers lead into `st`, which is declared before the
    // item and outlives it. A null caption is passed for rows without a caption style of their
    // own.
    auto look = [&](const CTextBox* caption, const CTextBox* text) {
        item.SetCaptionProperties(caption);
        item.SetTextProperties(text);
    };
    auto format = [&](const CTernAutoSettings& s, double raw) { return s.FormatPressure(raw); };

    // 7a to 7d: the period, compliance, days and durations.
    modkit::tern::SynthesisFigures figures;
    figures.start = start;
    figures.end = end;
    figures.calendarDays = m_Panes.Calendar().GetSelectedCount();
    figures.days = N;
    figures.used = U;
    figures.compliant = C;
    figures.hoursNumber = criteria.hoursNumber;
    figures.global = average.GetGlobalDuration();
    figures.usage = average.GetUsageDuration();
    figures.timeInRamp = average.GetTimeInRamp();
    figures.maskOff = average.GetINFO1Duration();
    figures.shortestUse = average.GetMinUsageDuration();
    figures.longestUse = average.GetMaxUsageDuration();
    figures.highlightDayShare = true;
    // Takes all its figures through the structure, so they have to be filled in before this call.
    modkit::tern::AddUsageGroups(report, item, st, figures);

    // 7e. Pressure.
    int g = report.AddGroup(LoadText(2424));
    report.SetTitleToRect(g, 1);
    look(&st.highlight, &st.highlight);
    CString caption;
    caption.Format(2471, criteria.timePercent);
    // This row depends on the value itself, not on `anySession` as the three below do: a
    // percentile pressure of zero or less is printed as "--".
    AddRow(report, g, item, caption + u" : ", efficient > 0 ? format(current, efficient) : CString(u"--"));
    look(nullptr, &st.value);
    AddRow(report, g, item, LoadText(2512), anySession ? format(current, average.GetMinPressure()) : CString(u"--"));
    AddRow(report, g, item, LoadText(2513), anySession ? format(current, average.GetMaxPressure()) : CString(u"--"));
    AddRow(report, g, item, LoadText(2478), anySession ? format(current, average.GetPressure()) : CString(u"--"));

    // 7f. Detected events.
    CReportWndGroup events(LoadText(criteria.actionTypeVisuRampe == 1 ? 2819 : 2818));
    events.SetGraphExpanded(1);
    // The group is set to expanded before it is added, and `g` then names it for its rows and for
    // the anchored graph.
    g = report.AddGroup(events);
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2480) + u"\t" + LoadText(2479));
    for (const modkit::tern::EventRow& row : modkit::tern::EventRows(average, criteria, anySession)) {
        if (!row.shown) continue;
        // The style is chosen for each row, spacers included, so a highlighted row does not colour
        // the one after it. After the loop the item keeps the last row's style, and the leak group
        // sets its own before adding rows.
        if (row.highlight)
            look(&st.highlight, &st.highlight);
        else
            look(nullptr, &st.value);
        // Caption 0 marks a spacer: it takes an empty line, and the index and count are not read.
        if (row.caption == 0) {
            AddRow(report, g, item, CString(), CString());
            continue;
        }
        AddRow(
            report, g, item, LoadText(row.caption),
            anySession ? CString::Formatted(u"%.1f \t%d", row.index, static_cast<int>(row.count)) : CString(u"--\t--"));
    }
    // Called once the event rows are in, with the group index they were added to, so `g` must not
    // have moved on.
    m_pOwner->UpdateAnchoredIndexGraph(report, m_IndexGraph, g, 3, 21, font, nullptr, false);

    // 7g. Leaks, held in hundredths of l/s.
    CReportWndGroup leaks(LoadText(2500));
    leaks.SetGraphExpanded(1);
    g = report.AddGroup(leaks);
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    look(nullptr, &st.value);
    // Zero leak is a possible reading, so the test is on whether there are sessions and not on the
    // value.
    auto leak = [&](double hundredths) {
        return anySession ? modkit::FormatLeak(hundredths) : CString(modkit::kNoFigure);
    };
    AddRow(report, g, item, LoadText(2512), leak(average.GetMinLeak()));
    AddRow(report, g, item, LoadText(2513), leak(average.GetMaxLeak()));
    AddRow(report, g, item, LoadText(2478), leak(average.GetLeak()));
    AddRow(report, g, item, CString(), CString());
    // The highlight covers the two rows on leak overflow, a heading without a figure and the
    // percentage itself, such as "12.5 %".
    look(&st.highlight, &st.highlight);
    AddRow(report, g, item, LoadText(2776), CString());
    AddRow(report, g, item, LoadText(2777),
           anySession ? CString::Formatted(u"%.1f", average.GetLeakOverflowPct()) + u" %" : CString(u"--"));
    // Needed beyond the leak group: the settings rows below set no style and would otherwise stay
    // highlighted.
    look(nullptr, &st.value);
    m_pOwner->UpdateAnchoredLeaksGraph(report, m_LeaksGraph, g, 3, 21, font, nullptr);

    // 7h. The latest settings.
    g = report.AddGroup(LoadText(2624));
    report.SetTitleToRect(g, 1);
    if (!latest)
        AddRow(report, g, item, LoadText(2614), u" ");
    else
        AddSettingsBlock(report, g, item, *latest);
}

// Lists one settings record in the style the caller has left on `item`. It uses nothing from a
// report object, and the settings report passes it on as a function, so a change to these rows
// appears in both reports.
void CTernAutoSynthesisReport::AddSettingsBlock(CReportWnd& report, int group, CReportWndItem& item,
                                                const CTernAutoSettings& s) {
    const bool autoMode = s.GetModeOsprey() != 0;
    CString text;
    if (autoMode) {
        s.GetPilotModeString(text);
        AddRow(report, group, item, LoadText(2495), text);
        AddRow(report, group, item, LoadText(2586), s.FormatPressure(s.GetMinPressure()));
        AddRow(report, group, item, LoadText(2585), s.FormatPressure(s.GetMaxPressure()));
        // Tests a single bit of the flags: 0x0C contains 0x08 and gives text 2347, 0x04 does not
        // and gives 2346.
        AddRow(report, group, item, LoadText(2343), LoadText((s.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        // A second reading of the mode value: any non-zero value has led to this branch, and bit
        // 0x20 then decides between the two texts.
        AddRow(report, group, item, LoadText(2644), LoadText((s.GetModeOsprey() & 0x20) ? 2170 : 2171));
        AddRow(report, group, item, LoadText(2515), s.FormatPressure(s.GetPresMaxCmdPause()));
    } else {
        AddRow(report, group, item, LoadText(2495), LoadText(2575));
        AddRow(report, group, item, LoadText(2497), s.FormatPressure(s.GetConsPressure()));
        // The patient's pressure is listed whether or not altering it is enabled; the row after it
        // tells which applies.
        AddRow(report, group, item, LoadText(2669), s.FormatPressure(s.GetPatientPressure()));
        AddRow(report, group, item, LoadText(2340), LoadText(s.IsPressureAlter() ? 2060 : 2341));
    }
    // The rows from here on are common to both modes; only this caption differs. The bracketed
    // figure is the maximum ramp time.
    AddRow(report, group, item, LoadText(autoMode ? 2359 : 2571),
           CString::Formatted(u"%d min (%d min)", static_cast<int>(s.GetRampTime()),
                              static_cast<int>(s.GetMaxRampTime())));
    AddRow(report, group, item, LoadText(2667), s.FormatPressure(s.GetComfortPressure()));
    s.GetCalibString(text);
    AddRow(report, group, item, LoadText(2720), text);
    s.GetCCPlusString(text);
    AddRow(report, group, item, LoadText(2721), text);
}

}  // namespace gannet
