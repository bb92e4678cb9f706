/*
 * Shows the nights' pressures in a graph and the figures of the selected nights in a text list
 * with two histograms. UpdatePressureGraph loads the view's nights into the graph and restores the
 * selection; UpdateItems then reads the selected dates from that graph and the averages from the
 * view, so the graph has to be filled first. While it builds the list, UpdateItems calls
 * SetPressureHistogram and SetLeakGraph with the index of the group each histogram belongs to.
 */
#include "modules/osprey/analysis/COspreyPressureReport.h"

#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CAverageGraph.h"
#include "common/graphs/CCurve.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/AnchoredGraphs.h"
#include "modules/kit/analysis/DistributionHistogram.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/LatestSettingsRows.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

namespace {

constexpr LANGID kJapanese = 1041;
constexpr const char16_t* kTenBlanks = u"          ";
// The pressure bins of the statistics: bin i stands for i + 2 cmH2O.
constexpr int kFirstBinPressure = 2;
// With the first bin at 2 this makes 20 bins: bin 0 is 2 cmH2O and bin 19 is 21 cmH2O. Both
// histograms use the same range.
constexpr int kLastBinPressure = 21;

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

// Only the caption and the text of the item are replaced. Its text properties carry over from the
// row before, so a new style has to be set on the item ahead of the rows it is meant for.
void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

void SetStyle(CDCTxtBox& box, const CString& font, BASIC_COLOR colour, TXT_FONT_STYLE style) {
    box.SetFont(font);
    box.SetFontColor(CColor(colour, CS_RGB));
    box.SetFontStyle(style);
}

}  // namespace

COspreyPressureReport::COspreyPressureReport(COspreyAnalysis* owner) : GraphPanesReport(owner, kControlId) {
    for (CGraph* graph : {&m_PressureHistogram, &m_LeakGraph}) {
        graph->SetXAxisLimited();
        graph->SetXCaptionUnderAxis();
    }
}

COspreyPressureReport::~COspreyPressureReport() = default;

// Japanese captions are set in the normal style, as UpdateItems does for the values, which are
// bold in other languages.
void COspreyPressureReport::OnPanesCreated(bool) {
    if (m_wLanguage == kJapanese) {
        m_PressureHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
        m_LeakGraph.SetCaptionStyle(TXT_FONT_NORMAL);
    }
}

void COspreyPressureReport::UpdatePressureGraph() {
    if (!StartGraph()) return;
    // The nights keep their pressures in tenths of cmH2O; the graph shows cmH2O.
    for (int i = 0; i < m_pOwner->GetNightCount(); ++i) {
        const COspreyAvSession& night = *m_pOwner->GetNight(i);
        m_Graph.AddItem(CAverageGraphItem(night.GetDateTime(), night.GetPressure() / 10, night.GetMinSetPressure() / 10,
                                          night.GetMaxSetPressure() / 10, night.GetMinPressure() / 10,
                                          night.GetMaxPressure() / 10, 0));
        // On the day the graph draws the night on, as the graph marks its own.
        if (night.GetSettingsChanges() != 0) m_Graph.AddSettingChange(night.GetDateTime().GetTruncate('d'));
    }
    // Comes after the loop, once the graph holds all the nights the selection can fall on.
    SelectViewNights();
}

void COspreyPressureReport::UpdateItems() {
    CReportWnd& report = m_ReportWnd;
    if (!report.GetSafeHwnd()) return;
    CReportWndGroup found;
    // Looked up by title before the rebuild starts, so this tells whether the previous list had
    // the group. On the first build neither is found and the flags stay 0; later they become 1 and
    // are not set back. The titles must be the ones the groups are added with below.
    if (report.GetGroup(LoadText(2424), found)) m_nPressureGraphExpanded = 1;
    if (report.GetGroup(LoadText(2500), found)) m_nLeakGraphExpanded = 1;
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    // A named local, so it lives until the function returns, by the early returns too; an unnamed
    // temporary would end on this very line.
    const modkit::ReportListRebuild rebuild(report, LoadText(2268), &report);
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    // Without a view, data or sessions the list holds a single group with text 2614. Past this
    // point m_pOwner and data are known to be set.
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    m_Panes.InvalidateInView(m_pOwner);

    CString font;
    GetReportFontName(font);
    const TXT_FONT_STYLE valueStyle = m_wLanguage == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD;
    CDCTxtBox value;
    SetStyle(value, font, BC_BLACK, valueStyle);
    CReportWndItem item;
    item.SetTextProperties(&value);

    CMyOleDateTime start, end;
    // Without a usable date range from the graph there is no period to report on, and the list
    // ends with the group of text 2059.
    if (m_Graph.GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }
    const COspreyAnalysis& view = *m_pOwner;
    // The figures come from the view's average, while the dates and the number of nights come from
    // the graph's selection. The two must describe the same nights, or the period shown would not
    // fit its figures.
    const COspreyAvSession& period = view.GetSelectionAverage();
    const bool hasData = view.IsSelectionNotEmpty();
    const COspreySettings& current = *data->GetCurrentSettings();
    // All pressures in the list are formatted by the data's current settings record, even when the
    // settings group below shows an older one.
    const auto pressure = [&](double tenths) { return current.FormatPressure(tenths); };

    int g = report.AddGroup(LoadText(2476));
    AddRow(report, g, item, Caption(2438), start.FormatDate(0, 0));
    AddRow(report, g, item, Caption(2439), end.FormatDate(0, 0));
    AddRow(report, g, item, Caption(2437), CString::Formatted(u"%d ", m_Graph.GetSelectedCount()) + LoadText(2428));

    g = report.AddGroup(LoadText(2624));
    for (const SettingsRow& row : LatestSettingsRows(view.GetLastSettings(), PatientPressureRow::WhenPressureAlter))
        AddRow(report, g, item, row.caption, row.text);

    CReportWndGroup pressures(LoadText(2424));
    // Set before AddGroup, which is given the group with its flag and returns the index the
    // histogram is anchored to.
    pressures.SetGraphExpanded(m_nPressureGraphExpanded);
    g = report.AddGroup(pressures);
    SetPressureHistogram(g);
    // One row serves as a small table: minimum, maximum and mean as caption, and the three values
    // in the same order as text. With no data each value is replaced by two dashes.
    AddRow(report, g, item, LoadText(2512) + kTenBlanks + LoadText(2513) + kTenBlanks + LoadText(2478),
           hasData ? pressure(period.GetMinPressure()) + kTenBlanks + pressure(period.GetMaxPressure()) + kTenBlanks +
                         pressure(period.GetPressure())
                   : CString(u"--") + kTenBlanks + u"--" + kTenBlanks + u"--");
    CString efficient;
    // The percentage in the caption is the one from the compliance criteria read above.
    efficient.Format(2471, criteria.timePercent);
    AddRow(report, g, item, efficient + u" :", modkit::FormatPercentilePressure(view.GetEffectivePressure(), pressure));

    const double hours = modkit::UsageHours(period.GetUsageDuration());
    // Shared by all event rows: the count goes in with the hours of use of the whole selection,
    // and hasData tells whether there are figures to show.
    const auto count = [&](unsigned n) { return modkit::FormatCountIndex(n, hours, hasData); };
    const CString indexHeader = LoadText(2479) + u"   \t" + LoadText(2480);
    // The indices in a text box of their own with its tab stops; the events and the leaks share
    // one without.
    CDCTxtBox indices;
    g = report.AddGroup(LoadText(2259));
    // Grey is for the heading row only. The box is then turned black and given to the item again
    // before the value rows.
    SetStyle(indices, font, BC_GRAY77, TXT_FONT_NORMAL);
    item.SetTextProperties(&indices);
    AddRow(report, g, item, CString(), indexHeader);
    SetStyle(indices, font, BC_BLACK, valueStyle);
    item.SetTextProperties(&indices);
    // Apnoeas and hypopnoeas of one kind are added before the index is formed: 5 and 7 give one
    // row for 12 events. The next group lists the same counts separately.
    AddRow(report, g, item, LoadText(2042), count(period.GetApneasOBS() + period.GetHypopneasOBS()));
    AddRow(report, g, item, LoadText(2043), count(period.GetApneasCA() + period.GetHypopneasCA()));

    CDCTxtBox shared;
    shared.RemoveTabs();
    g = report.AddGroup(LoadText(2646));
    SetStyle(shared, font, BC_GRAY77, TXT_FONT_NORMAL);
    item.SetTextProperties(&shared);
    AddRow(report, g, item, CString(), indexHeader);
    SetStyle(shared, font, BC_BLACK, valueStyle);
    item.SetTextProperties(&shared);
    AddRow(report, g, item, Caption(2036), count(period.GetApneasOBS()));
    AddRow(report, g, item, Caption(2038), count(period.GetApneasCA()));
    AddRow(report, g, item, Caption(2039), count(period.GetHypopneasOBS()));
    AddRow(report, g, item, Caption(2041), count(period.GetHypopneasCA()));
    AddRow(report, g, item, Caption(2035), count(period.GetSnorings()));
    AddRow(report, g, item, Caption(2499), count(period.GetRuns()));

    CReportWndGroup leaks(LoadText(2500));
    leaks.SetGraphExpanded(m_nLeakGraphExpanded);
    g = report.AddGroup(leaks);
    // The events left this box black, so it goes back to grey for the leak heading.
    SetStyle(shared, font, BC_GRAY77, TXT_FONT_NORMAL);
    item.SetTextProperties(&shared);
    AddRow(report, g, item, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    SetStyle(shared, font, BC_BLACK, valueStyle);
    item.SetTextProperties(&shared);
    const auto leak = [&](double hundredths) { return hasData ? modkit::FormatLeak(hundredths) : CString(u"--"); };
    AddRow(report, g, item, LoadText(2512), leak(period.GetMinLeak()));
    AddRow(report, g, item, LoadText(2513), leak(period.GetMaxLeak()));
    AddRow(report, g, item, LoadText(2478), leak(period.GetLeak()));
    SetLeakGraph(g);
    AddRow(report, g, item, CString(), CString());
}

void COspreyPressureReport::SetPressureHistogram(int group) {
    // Emptied before it is anchored and refilled, so no bars of an earlier selection remain.
    m_PressureHistogram.ResetGraph();
    modkit::AnchorGraph(m_ReportWnd, m_PressureHistogram, group);
    CString font;
    GetReportFontName(font);
    CArray<double, double> shares;
    if (m_pOwner) m_pOwner->GetSelectionAverage().GetPressuresPercentageArray(shares);
    // Entry i is the share of use at i + 2 cmH2O. Without a view the array stays empty, and so do
    // the bins.
    std::vector<double> bins(static_cast<std::size_t>(shares.GetSize()));
    for (INT_PTR i = 0; i < shares.GetSize(); ++i) bins[static_cast<std::size_t>(i)] = shares[i];
    modkit::FillPressuresGraph(m_PressureHistogram, kFirstBinPressure, kLastBinPressure, font, bins, u"%");
}

void COspreyPressureReport::SetLeakGraph(int group) {
    CString font;
    GetReportFontName(font);
    modkit::HistogramLook look;
    look.x = {LoadText(2331), kFirstBinPressure, kLastBinPressure, 1, u"%.f"};
    look.y = {LoadText(2500) + u" (" + LoadText(2680) + u")", 0, 155, 10, u"%.0f"};
    // Places the first mean leak at 2 cmH2O, in line with the pressure histogram's bins.
    look.first = kFirstBinPressure;
    CArray<double, double> leaks;
    if (m_pOwner) m_pOwner->GetSelectionAverage().GetAvLeakPressPerPressArray(leaks);
    // The mean leaks are kept in hundredths of l/s; the graph shows l/min.
    std::vector<double> perMinute = modkit::BinsOf(leaks);
    // A stored 50 is 0.5 l/s, thus 30 l/min. Only this copy is converted; the rows above pass the
    // stored hundredths to FormatLeak.
    for (double& leak : perMinute) leak = modkit::LeakPerMinute(leak);
    modkit::FillDistributionHistogram(m_ReportWnd, m_LeakGraph, group, font, look, perMinute);
}

}  // namespace osprey
