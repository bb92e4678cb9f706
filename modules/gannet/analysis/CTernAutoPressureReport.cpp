/*
 * Fills the two halves of the pressure report. BuildItems puts the owner's nights into the
 * calendar graph and marks the selected ones; UpdateGraphs then asks that same calendar for the
 * selected period and writes the text panel, so the calendar has to be filled first. The figures
 * come from the view's average over the selection, and the three graphs are drawn through the
 * owner, each anchored to a group of the panel. AddSettingsRows lists the last settings, with
 * different rows for automatic and constant pressure.
 */
#include "modules/gannet/analysis/CTernAutoPressureReport.h"

#include <array>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CAverageGraph.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/tern/analysis/EventRows.h"
#include "modules/kit/tern/analysis/SynthesisRows.h"

namespace gannet {

using modkit::tern::AddRow;

CTernAutoPressureReport::CTernAutoPressureReport(CTernAutoAnalysis* owner)
    : CalendarGraphReport(owner, {kControlId, kPanelWidth, kItemPressureG, kItemPressure}) {
    m_PressureGraph.SetXAxisLimited();
    m_PressureGraph.SetXCaptionUnderAxis();
    m_LeaksGraph.SetXAxisLimited();
    m_LeaksGraph.SetXCaptionUnderAxis();
    m_IndexGraph.SetXAxisLimited();
}

void CTernAutoPressureReport::OnPanesCreated() {
    // Only Japanese changes the caption style; in other languages the graphs keep the one they
    // have.
    if (m_wLanguage == kJapanese) {
        m_PressureGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        m_LeaksGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

// Rebuilds the calendar from nothing: reset, title font, one item per night, axis range, then the
// selection. Without a window or an owner it does nothing, and the night list is not marked as
// taken.
void CTernAutoPressureReport::BuildItems() {
    if (!m_Calendar.GetSafeHwnd() || !m_pOwner) return;
    // Records which version of the night list this calendar shows, so that NightListChanged
    // answers false until the owner's list changes again.
    NightListTaken();
    m_Calendar.ResetGraph();
    // The reset gives the graph its own title again, in the graph's default face.
    CString font;
    GetReportFontName(font);
    m_Calendar.SetTitleFont(font);
    // Pressures are kept in tenths of cmH2O; the calendar shows cmH2O.
    for (int i = 0; i < m_pOwner->GetNightCount(); ++i) {
        const CTernAutoAvSession& night = *m_pOwner->GetNight(i);
        // The order is average, set range, measured range, all divided by ten: 120 is shown as 12.
        // The last argument is a flag, 1 for a night with at least one settings change, however
        // many there were.
        m_Calendar.AddItem(CAverageGraphItem(night.GetDateTime(), night.GetPressure() / 10,
                                             night.GetMinSetPressure() / 10, night.GetMaxSetPressure() / 10,
                                             night.GetMinPressure() / 10, night.GetMaxPressure() / 10,
                                             night.GetDatesChangeSettingsCount() > 0 ? 1 : 0));
    }
    CMyOleDateTime from, to;
    // The axis follows the filter only when there are bounds to read; otherwise the range is left
    // as it stands after the reset.
    if (CTernAutoData* data = m_pOwner->GetData(); data && data->GetFilterBounds(from, to))
        m_Calendar.SetXAxisRange(from, to, GRAPH_STEP_DAY);
    const CArray<CMyOleDateTime>& selected = m_pOwner->GetSelectedNights();
    std::vector<CMyOleDateTime> days;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) days.push_back(selected[i]);
    // Comes after the items are added, since it selects among them. The dates are copied first
    // because the view holds them in a CArray and the calendar is given a vector.
    m_Calendar.SelectItems(days);
}

// Writes the panel from top to bottom, reusing one row item and a group index `g` that moves on
// with each AddGroup. Two cases end early with a single message group: no session at all, and no
// range selected in the calendar.
void CTernAutoPressureReport::UpdateGraphs() {
    CReportWnd& report = m_ReportWnd;
    if (!report.GetSafeHwnd() || !m_pOwner) return;
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    // A named object that lives until the function returns, so it spans all the rows added below
    // and the early returns as well.
    const modkit::ReportListRebuild rebuild(report, LoadText(2268), this);
    CTernAutoData* data = m_pOwner->GetData();
    // This test also guards the uses of `data` further down, which do not check it again.
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);

    CString font;
    GetReportFontName(font);
    const modkit::tern::PanelStyles styles(font, m_wLanguage);
    const CDCTxtBox& values = styles.value;
    const CDCTxtBox& headers = styles.header;
    CReportWndItem item;
    item.SetTextProperties(&values);

    CMyOleDateTime first, last;
    if (m_Calendar.GetRangeOfSelection(first, last, false) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }
    const CTernAutoAnalysis& view = *m_pOwner;
    const CTernAutoAvSession& average = view.GetSelectionAverage();
    // Nights can be selected without holding any data. The averages then mean nothing, so the
    // lambdas and rows below print the no-figure text instead of a zero that looks measured.
    const bool withData = view.IsSelectionNotEmpty();
    // Serves only to format pressures. The settings listed in the panel are the view's last
    // settings, which may be a different record.
    const CTernAutoSettings& current = *data->GetCurrentSettings();
    auto pressure = [&](double tenths) {
        return withData ? current.FormatPressure(tenths) : CString(modkit::kNoFigure);
    };

    int g = report.AddGroup(LoadText(2476));
    AddRow(report, g, item, LoadText(2438), first.FormatDate());
    AddRow(report, g, item, LoadText(2439), last.FormatDate());
    AddRow(report, g, item, LoadText(2437), CString::Formatted(u"%d ", m_Calendar.GetSelectedCount()) + LoadText(2428));

    g = report.AddGroup(LoadText(2624));
    if (const CTernAutoSettings* settings = view.GetLastSettings())
        AddSettingsRows(g, item, *settings);
    else
        AddRow(report, g, item, LoadText(2614), u" ");

    CReportWndGroup pressures(LoadText(2424));
    pressures.SetGraphExpanded(1);
    g = report.AddGroup(pressures);
    m_pOwner->UpdateAnchoredPressuresGraph(report, m_PressureGraph, g, 3, 21, font, nullptr);
    AddRow(report, g, item, LoadText(2512), pressure(average.GetMinPressure()));
    AddRow(report, g, item, LoadText(2513), pressure(average.GetMaxPressure()));
    AddRow(report, g, item, LoadText(2478), pressure(average.GetPressure()));
    CString percentile;
    // Text 2471 is a format string that takes the percentage set in the compliance criteria, so
    // the caption changes with that setting.
    percentile.Format(2471, criteria.timePercent);
    // A selection without data has no distribution, whatever share TimePercent asks for.
    AddRow(report, g, item, percentile + u" :",
           withData ? modkit::FormatPercentilePressure(view.GetEffectivePressure(),
                                                       [&](double p) { return current.FormatPressure(p); })
                    : CString(modkit::kNoFigure));

    // The value 1 picks the other group title and adds the two average durations below the event
    // rows.
    const bool withRamp = criteria.actionTypeVisuRampe == 1;
    CReportWndGroup events(LoadText(withRamp ? 2819 : 2818));
    events.SetGraphExpanded(1);
    g = report.AddGroup(events);
    item.SetTextProperties(&headers);
    // The tab separates two columns, index and count, in the same order as the rows below: an
    // index of 4.25 with 31 events is printed as an index with one decimal, then 31.
    AddRow(report, g, item, CString(), LoadText(2480) + u"\t" + LoadText(2479));
    item.SetTextProperties(&values);
    for (const modkit::tern::EventRow& row : modkit::tern::EventRows(average, criteria, withData)) {
        // EventRows decides what is listed: a row not shown is skipped altogether, while a row
        // with caption 0 is a spacer and still takes an empty line.
        if (!row.shown) continue;
        if (row.caption == 0) {
            AddRow(report, g, item, CString(), CString());
            continue;
        }
        AddRow(
            report, g, item, LoadText(row.caption),
            withData ? CString::Formatted(u"%.1f \t%d", row.index, static_cast<int>(row.count)) : CString(u"--\t--"));
    }
    if (withRamp) {
        report.AddBlankItemToGroup(g, item);
        // A duration of zero is printed as no figure too, since without events there is no average
        // length to give.
        auto seconds = [&](double s) {
            return withData && s > 0 ? CString::Formatted(u"%.1f s", s) : CString(modkit::kNoFigure);
        };
        AddRow(report, g, item, LoadText(2780), seconds(average.GetAverageDurationApnea()));
        AddRow(report, g, item, LoadText(2781), seconds(average.GetAverageDurationHypopnea()));
    }
    m_pOwner->UpdateAnchoredIndexGraph(report, m_IndexGraph, g, 3, 21, font, nullptr, false);

    CReportWndGroup leaks(LoadText(2500));
    leaks.SetGraphExpanded(1);
    g = report.AddGroup(leaks);
    item.SetTextProperties(&headers);
    // The heading names l/min first and l/s second, so the text from FormatLeak has to keep that
    // order.
    AddRow(report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    item.SetTextProperties(&values);
    auto leak = [&](double hundredths) {
        return withData ? modkit::FormatLeak(hundredths) : CString(modkit::kNoFigure);
    };
    AddRow(report, g, item, LoadText(2512), leak(average.GetMinLeak()));
    AddRow(report, g, item, LoadText(2513), leak(average.GetMaxLeak()));
    AddRow(report, g, item, LoadText(2478), leak(average.GetLeak()));
    m_pOwner->UpdateAnchoredLeaksGraph(report, m_LeaksGraph, g, 3, 21, font, nullptr);
}

// Adds the rows in the text style the caller has set on `item`. Any non-zero mode counts as
// automatic and lists a minimum and maximum pressure; mode 0 lists one constant pressure. The
// ramp, comfort and last two rows are common to both.
void CTernAutoPressureReport::AddSettingsRows(int group, CReportWndItem& item, const CTernAutoSettings& s) {
    CReportWnd& report = m_ReportWnd;
    const bool autoMode = s.GetModeOsprey() != 0;
    CString text;
    if (autoMode) {
        s.GetPilotModeString(text);
        AddRow(report, group, item, LoadText(2495), text);
        AddRow(report, group, item, LoadText(2586), s.FormatPressure(s.GetMinPressure()));
        AddRow(report, group, item, LoadText(2585), s.FormatPressure(s.GetMaxPressure()));
        AddRow(report, group, item, LoadText(2343), LoadText((s.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        // The mode value is also a set of bits. 0x21 is automatic with bit 0x20 set and gives text
        // 2170; 0x01 is automatic too, but gives 2171.
        AddRow(report, group, item, LoadText(2644), LoadText((s.GetModeOsprey() & 0x20) ? 2170 : 2171));
        AddRow(report, group, item, LoadText(2515), s.FormatPressure(s.GetPresMaxCmdPause()));
    } else {
        AddRow(report, group, item, LoadText(2495), LoadText(2575));
        AddRow(report, group, item, LoadText(2497), s.FormatPressure(s.GetConsPressure()));
        // The patient's pressure is listed only when altering it is enabled, unlike in the
        // synthesis report's block, which lists it in both cases.
        if (s.IsPressureAlter() == 0) {
            AddRow(report, group, item, LoadText(2340), LoadText(2341));
        } else {
            AddRow(report, group, item, LoadText(2340), LoadText(2060));
            AddRow(report, group, item, LoadText(2669), s.FormatPressure(s.GetPatientPressure()));
        }
    }
    // Gives the ramp time, then its maximum in brackets, as in "10 min (20 min)". Only the caption
    // depends on the mode.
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
