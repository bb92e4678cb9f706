/*
 * Fills the two panes of the rate report. BuildCalendar puts one item per night on the graph and
 * then restores the view's selection; BuildItems reads the dates and night count back from that
 * graph selection, so the graph has to be filled first. The figures themselves come from the
 * view's average over its selected nights and from the latest settings record. The two histogram
 * members are refilled on each full rebuild of the panel and placed in the groups whose numbers
 * BuildItems passes along.
 */
#include "modules/bilevel/analysis/CBilevelRespiratoryRateReport.h"

#include <vector>

#include "common/base/CDM.h"
#include "common/graphs/CAverageGraph.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/LatestSettingsRows.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/analysis/DistributionHistogram.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/analysis/RespiratoryRateRows.h"
#include "modules/kit/analysis/TextReportFrame.h"

namespace bilevel {

namespace {

using modkit::AddReportRow;
// The Windows language identifier for Japanese.
constexpr LANGID kJapanese = 1041;
constexpr const char16_t* kTenBlanks = u"          ";
constexpr const char16_t* kNoRate = u"---";
// The rate classes start at 2 per minute, the leak classes at 0 l/min, 10 apart.
constexpr int kFirstRate = 2;
constexpr int kLastRate = 31;
// With an axis from 0 to 160, this width gives sixteen leak classes.
constexpr double kLeakClass = 10;
constexpr double kLastLeak = 160;

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

CBilevelRespiratoryRateReport::CBilevelRespiratoryRateReport(CBilevelAnalysis* owner)
    : GraphPanesReport(owner, kControlId) {
    m_LeakHistogram.SetXCaptionUnderAxis();
    m_RateHistogram.SetXAxisLimited();
    m_RateHistogram.SetXCaptionUnderAxis();
}

CBilevelRespiratoryRateReport::~CBilevelRespiratoryRateReport() = default;

// The range can only be set when the panes exist; the histograms are members of the report, so
// their caption style is set whether or not creation succeeded.
void CBilevelRespiratoryRateReport::OnPanesCreated(bool made) {
    if (made) m_Graph.SetYAxisRange(LoadText(2665), 0, 40, 1, u"%.f");
    if (m_wLanguage == kJapanese) {
        m_LeakHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
        m_RateHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

// Only the faces and sizes are set, from the report's own font name, so screen and page agree.
void CBilevelRespiratoryRateReport::BeforeGraphExport() {
    CString font;
    GetReportFontName(font);
    m_Graph.SetTitleFont(font);
    m_Graph.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    m_Graph.SetXAxisFont(font, 8);
    m_Graph.SetYAxisFont(font, 8);
}

// Both the calendar fill and outside callers get their item here, so a night looks the same
// wherever it is built.
CAverageGraphItem CBilevelRespiratoryRateReport::NightItem(const CBilevelAvSession& night, bool backup) {
    // The mark of a settings change goes on the graph's own list, by the night's day.
    return modkit::RateNightItem(night, backup, 0);
}

void CBilevelRespiratoryRateReport::BuildCalendar() {
    // Nothing is refilled when StartGraph declines, and the selection is then left alone too.
    if (!StartGraph()) return;
    m_Graph.SetYAxisRange(LoadText(2665), 0, modkit::kRateScaleTop, 1, u"%.f");
    CBilevelData* data = m_pOwner->GetData();
    // One model is taken for all nights, from the data's current settings and not from each
    // night's; without data the nights are drawn as a Maple's, with no backup band.
    const bool backup = data && data->CurrentSettings().GetDeviceType() == MORVANE_MAPLEST;
    for (int i = 0; i < m_pOwner->GetNightCount(); ++i) {
        const CBilevelAvSession& night = *m_pOwner->GetNight(i);
        m_Graph.AddItem(NightItem(night, backup));
        // The time of day is cut off so that the mark falls on the night's day: a night dated the
        // 5th at 23:10 is marked at the 5th, 00:00.
        if (night.GetSettingsChanges() != 0) m_Graph.AddSettingChange(night.GetDateTime().GetTruncate('d'));
    }
    // Set on both branches, because the graph outlives a change of data and would otherwise keep
    // the legend of the previous model.
    if (backup)
        m_Graph.ShowBackupRateLegend();
    else
        m_Graph.HideBackupRateLegend();
    // Comes last because the nights must be on the graph before they can be selected.
    SelectViewNights();
}

// Leaves early in three cases: no list window, no sessions, or no selected range. The last two
// still add one group, so that the panel says why it is empty.
void CBilevelRespiratoryRateReport::BuildItems() {
    CReportWnd& report = m_ReportWnd;
    if (!report.GetSafeHwnd()) return;
    // This object lives until the method returns, so the early exits below also pass through its
    // destructor.
    const modkit::ReportListRebuild rebuild(report, LoadText(2812), &report);
    CBilevelData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);

    CString font;
    GetReportFontName(font);
    CDCTxtBox value, header;
    modkit::StyleTextReportBoxes(value, header, font, m_wLanguage);
    CReportWndItem item;
    item.SetTextProperties(&value);

    CMyOleDateTime start, end;
    // The period shown is the graph's selection, not the view's; any result but 1 counts as no
    // range.
    if (m_Graph.GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }
    // The figures come from the view, so its selection and the graph's have to agree when the
    // panel is built.
    const CBilevelAnalysis& view = *m_pOwner;
    const CBilevelAvSession& period = view.GetSelectionAverage();
    const bool hasData = view.IsSelectionNotEmpty();
    const CBILSettings* latest = view.GetLastSettings();

    int g = report.AddGroup(LoadText(2476));
    modkit::AddPeriodRows(report, g, item, start, end, m_Graph.GetSelectedCount());

    g = report.AddGroup(LoadText(2624));
    for (const modkit::SettingsRow& row : LatestSettingsRows(latest, BackupRows::OnBackupModel))
        AddReportRow(report, g, item, row.caption, row.text);

    // The expanded state is put on the group before it is added to the list.
    CReportWndGroup cycles(LoadText(2652));
    cycles.SetGraphExpanded(m_nRateGraphExpanded);
    g = report.AddGroup(cycles);
    // The model is read from the latest record of the selection here, and the row is left out when
    // there is no such record or it is a Maple's.
    if (latest && latest->GetDeviceType() == MORVANE_MAPLEST) {
        AddReportRow(report, g, item, Caption(2653),
                     CString::Formatted(u"%01d", CDM::Round(period.GetPourcentCycleSpon())) + u" %");
        AddReportRow(report, g, item, CString(u"  "), CString(u"  "));
    }
    // One row carries three columns: the caption joins the three titles and the value joins
    // lowest, highest and mean in the same order, parted by the same ten blanks. Without data each
    // column shows dashes, so the row keeps its shape.
    AddReportRow(report, g, item, LoadText(2512) + kTenBlanks + LoadText(2513) + kTenBlanks + LoadText(2478),
                 hasData ? RespiratoryRateText(period.GetRespRateMin()) + kTenBlanks +
                               RespiratoryRateText(period.GetRespRateMax()) + kTenBlanks +
                               RespiratoryRateText(period.GetRespRate())
                         : CString(kNoRate) + kTenBlanks + kNoRate + kTenBlanks + kNoRate);
    // Needs the number of the group just added, so it has to run before g is reused for the leaks.
    AddRateHistogram(g);

    CReportWndGroup leaks(LoadText(2500));
    leaks.SetGraphExpanded(m_nLeakGraphExpanded);
    g = report.AddGroup(leaks);
    modkit::AddLeakRows(report, g, item, header, value, modkit::LeaksOf(period), hasData);
    AddLeakHistogram(g);

    g = report.AddGroup(LoadText(2646));
    // The item is shared by all rows: the header style holds for this one row and is switched back
    // before the figures.
    item.SetTextProperties(&header);
    AddReportRow(report, g, item, CString(), LoadText(2479) + u"   \t" + LoadText(2480));
    item.SetTextProperties(&value);
    const double hours = modkit::UsageHours(period.GetUsageDuration());
    // The two apnoea counts are added before formatting, so the index is that of their sum;
    // hypopnoeas are treated likewise below.
    AddReportRow(report, g, item, Caption(2036),
                 modkit::FormatCountIndex(period.GetApneasOBS() + period.GetApneasCA(), hours, hasData));
    AddReportRow(report, g, item, Caption(2039),
                 modkit::FormatCountIndex(period.GetHypopneasOBS() + period.GetHypopneasCA(), hours, hasData));
    AddReportRow(report, g, item, CString(u"  "), CString(u"  "));
}

// Bars and axis both start at 2 per minute, so the first share stands at 2, the second at 3, and
// so on up to the axis end at 31.
void CBilevelRespiratoryRateReport::AddRateHistogram(int group) {
    CString font;
    GetReportFontName(font);
    modkit::HistogramLook look;
    look.x = {LoadText(2333), kFirstRate, kLastRate, 1, u"%.f"};
    look.y = modkit::ShareOfUseAxis();
    look.first = kFirstRate;
    look.width = kHistogramWidth;
    look.height = kHistogramHeight;
    CArray<double> shares;
    // Without an owner the array stays empty and the histogram is filled from no shares.
    if (m_pOwner) m_pOwner->GetSelectionAverage().GetRespRatesPercentageArray(shares);
    modkit::FillDistributionHistogram(m_ReportWnd, m_RateHistogram, group, font, look, modkit::BinsOf(shares));
}

void CBilevelRespiratoryRateReport::AddLeakHistogram(int group) {
    CString font;
    GetReportFontName(font);
    modkit::HistogramLook look;
    look.x = {LoadText(2500) + u" (" + LoadText(2680) + u")", 0, kLastLeak, kLeakClass, u"%.0f"};
    look.y = modkit::ShareOfUseAxis();
    // Bar width and axis step share one constant: the second class begins at 10 l/min and the
    // third at 20. Changing one without the other would set bars off their marks.
    look.binStep = kLeakClass;
    look.width = kHistogramWidth;
    look.height = kHistogramHeight;
    CArray<double> shares;
    if (m_pOwner) m_pOwner->GetSelectionAverage().GetLeaksPercentageArrayLMIN(shares);
    modkit::FillDistributionHistogram(m_ReportWnd, m_LeakHistogram, group, font, look, modkit::BinsOf(shares));
}

}  // namespace bilevel
