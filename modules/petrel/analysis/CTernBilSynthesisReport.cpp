/*
 * Turns the owner's current selection into a list of titled groups of figures, and prints the
 * panes on request. A rebuild first rules out the cases with nothing to sum up, each leaving a
 * single message group in the list. It then takes the period from the calendar and the averages,
 * night counts and latest settings from the owner, and hands them group by group to shared row
 * builders. One row item is reused for the whole list, so its styles carry over from row to row
 * until they are set again.
 */
#include "modules/petrel/analysis/CTernBilSynthesisReport.h"

#include "common/reports/CReportWnd.h"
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

constexpr UINT kTextTitle = 2640;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextNoPeriod = 2059;
constexpr UINT kTextRespiratoryRate = 2116;
constexpr UINT kTextTidalVolume = 2813;
constexpr UINT kTextEventsWithRamp = 2819;
constexpr UINT kTextEventsWithoutRamp = 2818;
constexpr UINT kTextIndex = 2480;
constexpr UINT kTextNumber = 2479;
constexpr UINT kTextApneasHypopneas = 2044;
constexpr UINT kTextLeaks = 2500;
constexpr UINT kTextLatestSettings = 2624;

}  // namespace

CTernBilSynthesisReport::CTernBilSynthesisReport(CTernBilAnalysis* owner)
    : CalendarPanesReport(owner,
                          {kControlId, modkit::CalendarReportPanes::kIdReport, true, true, kRateCalendarScale, true}) {}

void CTernBilSynthesisReport::ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime&,
                                        const CMyOleDateTime&, int) {
    m_Panes.ExportPDF(doc, y, itemType);
}

void CTernBilSynthesisReport::BuildItems() {
    CReportWnd& report = m_Panes.Report();
    if (!report.GetSafeHwnd()) return;
    // This named local lives until the method returns, so both early exits below stay within its
    // lifetime.
    const modkit::ReportListRebuild rebuild(report, LoadText(kTextTitle), &report);
    CTernBilData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    // A null owner has already become null data, so this test also protects the dereference of
    // m_pOwner further down.
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(kTextNoData));
        return;
    }
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    const CTernBilAnalysis& view = *m_pOwner;
    const int D = static_cast<int>(view.GetSelectedNights().GetSize());
    const CTernBilAvSession& average = view.GetSelectionAverage();
    const bool hasSelection = view.IsSelectionNotEmpty();
    const CTernBilSettings* latest = view.GetLastSettings();
    m_Panes.InvalidateInView(m_pOwner);

    CMyOleDateTime start, end;
    // Only a result of 1 gives a usable start and end. With any other, the list ends here with a
    // request for a period, before any figure is written.
    if (m_Panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(kTextNoPeriod));
        return;
    }

    CString font;
    GetReportFontName(font);
    const modkit::tern::SynthesisStyles st(font, m_wLanguage);
    CReportWndItem item;
    // Sets both styles of the shared item at once, a null included, so that neither is left over
    // from the rows before.
    auto look = [&](const CTextBox* caption, const CTextBox* text) {
        item.SetCaptionProperties(caption);
        item.SetTextProperties(text);
    };

    // Three day counts go in side by side: the days marked in the calendar, the size of the
    // owner's list of selected nights, and the owner's own count of selected nights. They come
    // from different calls and are not interchangeable.
    modkit::tern::SynthesisFigures figures;
    figures.start = start;
    figures.end = end;
    figures.calendarDays = m_Panes.Calendar().GetSelectedCount();
    figures.days = D;
    figures.used = view.GetSelectedNightCount();
    figures.compliant = view.GetCompliantNights();
    figures.hoursNumber = criteria.hoursNumber;
    figures.global = average.GetGlobalDuration();
    figures.usage = average.GetUsageDuration();
    figures.timeInRamp = average.GetTimeInRamp();
    figures.maskOff = average.GetINFO1Duration();
    figures.shortestUse = average.GetMinUsageDuration();
    figures.longestUse = average.GetMaxUsageDuration();
    modkit::tern::AddUsageGroups(report, item, st, figures);
    const CString S(modkit::tern::kColumnGap);
    const CString none(modkit::kNoFigure);

    int g = report.AddGroup(LoadText(kTextRespiratoryRate));
    report.SetTitleToRect(g, 1);
    AddRespRateRows(report, g, item, average, latest, hasSelection);

    g = report.AddGroup(LoadText(kTextTidalVolume));
    report.SetTitleToRect(g, 1);
    AddVolumeRows(report, g, item, average, hasSelection);

    // Any option other than 1 leaves the time in ramp out, as 0 does.
    const bool withRamp = criteria.actionTypeVisuRampe == 1;
    // The title and the count below both follow withRamp, so the heading tells which way the
    // events were counted.
    g = report.AddGroup(LoadText(withRamp ? kTextEventsWithRamp : kTextEventsWithoutRamp));
    report.SetTitleToRect(g, 1);
    look(nullptr, &st.header);
    AddRow(report, g, item, CString(), LoadText(kTextIndex) + u"   \t" + LoadText(kTextNumber));
    look(&st.highlight, &st.highlight);
    const ApneaHypopneaCount events = CountApneasHypopneas(average, withRamp);
    // Index first, then number, matching the header row above. An index of 2.54 with 20 events
    // reads 2.5 and 20. Without a selection both columns show the no-figure text instead of zeros,
    // which would look like a measured result.
    AddRow(report, g, item, LoadText(kTextApneasHypopneas),
           hasSelection ? CString::Formatted(u"%.1f%s\t%d", events.index, S, events.count) : none + S + u"\t" + none);
    // A row of blanks, which leaves space under the figures.
    AddRow(report, g, item, u"  ", u"  ");

    g = report.AddGroup(LoadText(kTextLeaks));
    report.SetTitleToRect(g, 1);
    modkit::AddLeakRows(report, g, item, st.header, st.value, modkit::LeaksOf(average), hasSelection);

    g = report.AddGroup(LoadText(kTextLatestSettings));
    report.SetTitleToRect(g, 1);
    // The latest settings may be null, in which case the group keeps its title and has no rows.
    if (latest) AddSettingsRows(report, g, item, *latest);
}

}  // namespace petrel
