/*
 * Shows the respiratory rate night by night on a calendar and, beside it, a text panel for the
 * selected nights: period, latest settings, rate, volume, leaks and events. BuildItems fills the
 * calendar from the view's nights and puts the view's selection back; UpdateGraphs rebuilds the
 * panel, taking its dates from the calendar and its figures from the view's average. The calendar
 * must therefore hold the current selection before the panel is rebuilt.
 */
#include "modules/petrel/analysis/CTernBilRespiratoryRateReport.h"

#include <vector>

#include "common/graphs/CAverageGraph.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/analysis/RespiratoryRateRows.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/tern/analysis/SynthesisRows.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/analysis/ReportRows.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

namespace {

using modkit::tern::AddRow;

constexpr UINT kTextBpm = 2665;
constexpr UINT kTextTitle = 2812;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextNoPeriod = 2059;
constexpr UINT kTextAnalysisPeriod = 2476;
constexpr UINT kTextStart = 2438;
constexpr UINT kTextEnd = 2439;
constexpr UINT kTextPeriod = 2437;
constexpr UINT kTextDays = 2428;
constexpr UINT kTextLatestSettings = 2624;
constexpr UINT kTextRespiratoryRate = 2116;
constexpr UINT kTextTidalVolume = 2813;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextEventsWithRamp = 2819;
constexpr UINT kTextEventsWithoutRamp = 2818;
constexpr UINT kTextNumber = 2479;
constexpr UINT kTextIndex = 2480;
constexpr UINT kTextApneasHypopneas = 2044;

}  // namespace

CTernBilRespiratoryRateReport::CTernBilRespiratoryRateReport(CTernBilAnalysis* owner)
    : CalendarGraphReport(owner, {kControlId, kPanelWidth, kItemRespiratoryG, kItemRespiratory}) {
    m_LeaksGraph.SetXCaptionUnderAxis();
    m_RespiRateGraph.SetXCaptionUnderAxis();
    m_RespiRateGraph.SetXAxisLimited();
    m_VolumGraph.SetXCaptionUnderAxis();
    m_VolumGraph.SetXAxisLimited();
}

void CTernBilRespiratoryRateReport::OnPanesCreated() {
    if (m_wLanguage == kJapanese) {
        m_LeaksGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        m_RespiRateGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        m_VolumGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

CAverageGraphItem CTernBilRespiratoryRateReport::NightItem(const CTernBilAvSession& night, bool backup) {
    // The last argument is a flag, not a count: a night with three settings changes passes 1, the
    // same as a night with one.
    return modkit::RateNightItem(night, backup, night.GetDatesChangeSettingsCount() != 0 ? 1 : 0);
}

// Rebuilds the calendar from nothing: reset, title font and axis, nights, date range, then
// selection. Without a calendar window or an owner it does nothing.
void CTernBilRespiratoryRateReport::BuildItems() {
    if (!m_Calendar.GetSafeHwnd() || !m_pOwner) return;
    NightListTaken();
    m_Calendar.ResetGraph();
    // The reset gives the graph its own title again, in the graph's default face.
    CString font;
    GetReportFontName(font);
    m_Calendar.SetTitleFont(font);
    m_Calendar.SetYAxisRange(LoadText(kTextBpm), 0, modkit::kRateScaleTop, 1, u"%.f");
    CTernBilData* data = m_pOwner->GetData();
    // The model is read from the current settings, so one answer applies to every night; without
    // data it is false.
    const bool backup = data && data->GetCurrentSettings()->GetDeviceType() == SOMNIVALE_MAPLEST;
    for (int i = 0; i < m_pOwner->GetNightCount(); ++i) m_Calendar.AddItem(NightItem(*m_pOwner->GetNight(i), backup));
    // The calendar is reused from one build to the next, so the legend is hidden explicitly when
    // the model has no backup rate.
    if (backup)
        m_Calendar.ShowBackupRateLegend();
    else
        m_Calendar.HideBackupRateLegend();
    CMyOleDateTime from, to;
    // Without filter bounds no date range is set here.
    if (data && data->GetFilterBounds(from, to)) m_Calendar.SetXAxisRange(from, to, GRAPH_STEP_DAY);
    // The selection belongs to the view. It is applied after the nights are added, since the items
    // it refers to must be there first.
    const CArray<CMyOleDateTime>& selected = m_pOwner->GetSelectedNights();
    std::vector<CMyOleDateTime> days;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) days.push_back(selected[i]);
    m_Calendar.SelectItems(days);
}

// Rebuilds the panel from top to bottom. Two cases end early with a single group that says why: no
// sessions at all, or no period selected on the calendar.
void CTernBilRespiratoryRateReport::UpdateGraphs() {
    CReportWnd& report = m_ReportWnd;
    if (!report.GetSafeHwnd() || !m_pOwner) return;
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    // Named so that it lasts until the method returns, by the early returns as well; an unnamed
    // object would end on this line.
    const modkit::ReportListRebuild rebuild(report, LoadText(kTextTitle), this);
    CTernBilData* data = m_pOwner->GetData();
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(kTextNoData));
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);

    CString font;
    GetReportFontName(font);
    const modkit::tern::PanelStyles styles(font, m_wLanguage);
    CReportWndItem item;
    item.SetTextProperties(&styles.value);

    CMyOleDateTime first, last;
    // Any result but 1 counts as no period, and the two dates are then not used.
    if (m_Calendar.GetRangeOfSelection(first, last, true) != 1) {
        report.AddGroup(LoadText(kTextNoPeriod));
        return;
    }
    const CTernBilAnalysis& view = *m_pOwner;
    const CTernBilAvSession& average = view.GetSelectionAverage();
    // A selected period can still hold no data. The groups below are added all the same, and this
    // flag tells the rows whether there are figures to show.
    const bool withData = view.IsSelectionNotEmpty();
    const CTernBilSettings* latest = view.GetLastSettings();

    int g = report.AddGroup(LoadText(kTextAnalysisPeriod));
    AddRow(report, g, item, LoadText(kTextStart), first.FormatDate(0, 0));
    AddRow(report, g, item, LoadText(kTextEnd), last.FormatDate(0, 0));
    // The number of days is the calendar's selected count, not the span between the two dates
    // above.
    AddRow(report, g, item, LoadText(kTextPeriod),
           CString::Formatted(u"%d ", m_Calendar.GetSelectedCount()) + LoadText(kTextDays));

    g = report.AddGroup(LoadText(kTextLatestSettings));
    // There may be no latest settings; the group then keeps one row saying so. The same pointer,
    // possibly null, goes to the rate rows below.
    if (latest)
        AddSettingsRows(report, g, item, *latest);
    else
        AddRow(report, g, item, LoadText(kTextNoData), u" ");

    // Adds a group with its graph opened and returns its index, which both the rows and the
    // anchored graph need.
    auto expanded = [&](UINT title) {
        CReportWndGroup group(LoadText(title));
        group.SetGraphExpanded(1);
        return report.AddGroup(group);
    };
    g = expanded(kTextRespiratoryRate);
    AddRespRateRows(report, g, item, average, latest, withData);
    // Given no values, the graph draws the selection's average, the same record the rows above
    // were made from. The volume and leak graphs below do likewise.
    m_pOwner->UpdateAnchoredRespiRateGraph(report, m_RespiRateGraph, g, font);

    g = expanded(kTextTidalVolume);
    AddVolumeRows(report, g, item, average, withData);
    m_pOwner->UpdateAnchoredVolumGraph(report, m_VolumGraph, g, font);

    g = expanded(kTextLeaks);
    modkit::AddLeakRows(report, g, item, styles.header, styles.value, modkit::LeaksOf(average), withData);
    m_pOwner->UpdateAnchoredLeaksGraph(report, m_LeaksGraph, g, font);

    // Any option other than 1 leaves the time in ramp out, as 0 does.
    const bool withRamp = criteria.actionTypeVisuRampe == 1;
    // The same flag picks the heading and the count, so the title always says how the figures were
    // made.
    g = report.AddGroup(LoadText(withRamp ? kTextEventsWithRamp : kTextEventsWithoutRamp));
    // One item serves all the rows, so the header style is set for this row only and the value
    // style put back after it.
    item.SetTextProperties(&styles.header);
    AddRow(report, g, item, CString(), LoadText(kTextNumber) + u"   \t" + LoadText(kTextIndex));
    item.SetTextProperties(&styles.value);
    const CString S(modkit::tern::kColumnGap);
    const CString none(modkit::kNoFigure);
    const ApneaHypopneaCount events = CountApneasHypopneas(average, withRamp);
    // A count of 12 with an index of 1.54 shows as 12 and 1.5. Without data both columns get the
    // placeholder, with the same gap and tab between them.
    AddRow(report, g, item, LoadText(kTextApneasHypopneas),
           withData ? CString::Formatted(u"%d%s\t%.1f", events.count, S, events.index) : none + S + u"\t" + none);
}

}  // namespace petrel
