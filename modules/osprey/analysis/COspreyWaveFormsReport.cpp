/*
 * Feeds the selected sessions into the waveform graph and writes the text and histograms for the
 * minutes on display. FillWaveFormGraph rebuilds the blocks from all selected sessions,
 * ProcessDisplayStatistics reduces the displayed stretch to m_Statistics, and BuildFigures only
 * formats that result. The statistics therefore have to be refreshed before the figures are built
 * whenever the stretch or the mask changes.
 */
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"

#include "common/base/CColor.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "common/graphs/CCurve.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/data/Compliance.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyAvSession.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

// These axis options are set once, while ranges, fonts and curves are set again on each
// BuildFigures.
COspreyWaveFormsReport::COspreyWaveFormsReport(COspreyAnalysis* owner) : WaveFormsReport(owner) {
    m_LeakGraph.SetXAxisLimited();
    m_LeakGraph.SetXCaptionUnderAxis();
    m_PressureHistogram.SetXAxisLimited();
    m_PressureHistogram.SetXCaptionUnderAxis();
}

COspreyWaveFormsReport::~COspreyWaveFormsReport() = default;

void COspreyWaveFormsReport::AddChannels() {
    AddWaveFormChannels(m_Frame.Graph(), m_Frame.GraphFont());
}

void COspreyWaveFormsReport::FillWaveFormGraph() {
    CWaveFormGraph& graph = m_Frame.Graph();
    // Blocks are appended session by session, so the old ones must go first or a refill would
    // double them.
    graph.ClearData();
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    // One set of coefficients, from the current settings, serves all sessions, whatever their
    // dates. Without an owner or data the defaults apply.
    const LeakCoefficients coefficients = LeakCoefficientsOf(data ? data->GetCurrentSettings() : nullptr);
    int minutes = 0;
    for (const COspreySession* s : m_Sessions) minutes += AddSessionBlocks(graph, *s, coefficients);
    m_Frame.ShowAllMinutes(minutes);
}

void COspreyWaveFormsReport::ProcessDisplayStatistics() {
    // The criteria are read on each call, so a changed percentage takes effect at the next
    // calculation.
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    // The osprey:: prefix is required: inside the class the member of the same name hides the free
    // function.
    m_Statistics =
        osprey::ProcessDisplayStatistics(m_Frame.Graph(), GetDisplayStart(), GetDisplayedCount(), criteria.timePercent);
}

void COspreyWaveFormsReport::BuildFigures(modkit::morvane::WaveFormsText& text) {
    CReportWnd& report = text.Report();
    const CString& font = text.Font();
    const COspreySettings& current = *m_pOwner->GetData()->GetCurrentSettings();
    const WaveFormStatistics& st = m_Statistics;
    // The displayed minutes, including those the mask leaves out; the event rows below are given
    // this count, not validMinutes.
    const int C = GetDisplayedCount();
    const auto pressure = [&](double tenths) { return current.FormatPressure(tenths); };

    const int device = current.GetDeviceType();
    // Two device types have a caption of their own and any other value falls back to 2070.
    text.DeviceGroup(LoadText(device == 2410   ? 2080
                              : device == 2420 ? 2081
                                               : 2070),
                     current.GetSoftVersion(), current.GetPatientReference());
    text.StretchGroup(m_Frame.Graph(), GetDisplayStart(), C);

    // Pressure.
    const int timePercent = modkit::ReadComplianceCriteria().timePercent;
    int g = text.Group(2424, true);
    text.Row(g, 2512, pressure(st.lowestPressure));
    text.Row(g, 2513, pressure(st.highestPressure));
    text.Row(g, 2478, pressure(st.meanPressure));
    // The graph is a member that outlives each build, so it is reset before a new curve is added.
    // The curve is handed to the graph and not deleted here.
    m_PressureHistogram.ResetGraph();
    report.SetGroupGraph(g, &m_PressureHistogram, 280, 100);
    auto* histogram = new CCurve;
    histogram->SetChart(CC_HISTOGRAM);
    histogram->SetColor(CColor(BC_DARK_BLUE, CS_RGB));
    m_PressureHistogram.AddCurve(histogram);
    m_PressureHistogram.SetXAxisRange(LoadText(2331), 2, 21, 1, u"%.f");
    m_PressureHistogram.SetXAxisFont(font, 8);
    m_PressureHistogram.SetYAxisFont(font, 8);
    m_PressureHistogram.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    m_PressureHistogram.SetTitleFont(font);
    m_PressureHistogram.SetYAxisRange(u"%" + LoadText(2433), 0, 100, 10, u"%.f");
    // Bin b is drawn at b + 2 cmH2O, so bins 0 to 18 stand at 2 to 20. This matches the effective
    // pressure, which is b × 10 + 20 in tenths.
    for (int b = 0; b < kWaveFormBinCount; ++b)
        histogram->AddItem(CCurveItem(b + 2, st.binMinutes[static_cast<std::size_t>(b)]));
    CString efficient;
    efficient.Format(2471, timePercent);
    text.Row(g, efficient + u" :", modkit::FormatPercentilePressure(st.effectivePressure, pressure));

    // Detected events, per hour of the stretch.
    g = text.Group(2646);
    text.EventsHeader(g);
    text.Row(g, 2042, modkit::morvane::WaveFormsText::StretchCount(st.obsAH, C));
    text.Row(g, 2043, modkit::morvane::WaveFormsText::StretchCount(st.cntAH, C));
    text.Row(g, 2509, modkit::morvane::WaveFormsText::StretchCount(st.sng, C));
    text.Row(g, 2499, modkit::morvane::WaveFormsText::StretchCount(st.flRuns, C));
    text.Row(g, CString(), CString());

    // Leaks.
    g = text.Group(2500, true);
    text.LeakRows(g, st.lowestLeak, st.highestLeak, st.meanLeak);
    m_LeakGraph.ResetGraph();
    report.SetGroupGraph(g, &m_LeakGraph, 280, 100);
    auto* leaks = new CCurve;
    leaks->SetChart(CC_HISTOGRAM);
    leaks->SetColor(CColor(BC_PALE_TEAL, CS_RGB));
    m_LeakGraph.AddCurve(leaks);
    m_LeakGraph.SetXAxisRange(LoadText(2331), 2, 21, 1, u"%.f");
    m_LeakGraph.SetXAxisFont(font, 8);
    m_LeakGraph.SetYAxisFont(font, 8);
    m_LeakGraph.SetCurvesLegendsFont(font, 8, TXT_FONT_NORMAL);
    m_LeakGraph.SetTitleFont(font);
    m_LeakGraph.SetYAxisRange(LoadText(2500) + u" (" + LoadText(2680) + u")", 0, 155, 10, u"%.0f");
    // The bin means are in l/s and the axis is per minute, hence the factor: 0.5 is drawn as 30.
    // The horizontal positions are those of the pressure histogram, so the two can be compared bin
    // by bin.
    for (int b = 0; b < kWaveFormBinCount; ++b)
        leaks->AddItem(CCurveItem(b + 2, st.binLeak[static_cast<std::size_t>(b)] * 60));
}

}  // namespace osprey
