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

namespace {

constexpr LANGID kJapanese = 1041;
constexpr const char16_t* kTwelveBlanks = u"            ";

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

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

void COspreyWaveFormsReport::DropStaleSessions() {
    const unsigned version = m_pOwner ? m_pOwner->GetDataVersion() : 0;
    if (version == m_nDataVersion) return;
    m_nDataVersion = version;
    m_Sessions.clear();
    m_Frame.Graph().ClearData();
    m_Frame.ShowAllMinutes(0);
}

void COspreyWaveFormsReport::SelectNights(const CArray<CMyOleDateTime>& nights) {
    if (!m_bStale) return;
    m_bStale = false;
    DropStaleSessions();
    m_bNoNights = nights.GetSize() == 0;
    m_Sessions.clear();
    if (m_pOwner) {
        for (int n = 0; n < m_pOwner->GetNightCount(); ++n) {
            const COspreyAvSession* night = m_pOwner->GetNight(n);
            if (!night) continue;
            const CMyOleDateTime date = night->GetDateTime() - CMyOleDateTimeSpan(0, 12, 0, 0);
            bool selected = false;
            for (INT_PTR i = 0; i < nights.GetSize() && !selected; ++i) selected = nights[i] == date;
            if (!selected) continue;
            for (int s = 0; s < night->GetSessionCount(); ++s)
                if (const COspreySession* session = night->GetSessionPtrAt(s)) m_Sessions.push_back(session);
        }
    }
    FillWaveFormGraph();
    UpdateReport();
    Invalidate(TRUE);
}

void COspreyWaveFormsReport::FillWaveFormGraph() {
    CWaveFormGraph& graph = m_Frame.Graph();
    graph.ClearData();
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    const LeakCoefficients coefficients = LeakCoefficientsOf(data ? data->GetCurrentSettings() : nullptr);
    int minutes = 0;
    for (const COspreySession* s : m_Sessions) minutes += AddSessionBlocks(graph, *s, coefficients);
    m_Frame.ShowAllMinutes(minutes);
}

void COspreyWaveFormsReport::ProcessDisplayStatistics() {
    const modkit::ComplianceCriteria criteria = modkit::ReadComplianceCriteria();
    m_Statistics =
        osprey::ProcessDisplayStatistics(m_Frame.Graph(), GetDisplayStart(), GetDisplayedCount(), criteria.timePercent);
}

void COspreyWaveFormsReport::UpdateReport() {
    CReportWnd& report = m_Frame.Report();
    if (!report.GetSafeHwnd()) return;
    DropStaleSessions();
    ProcessDisplayStatistics();
    report.SetTitle(LoadText(2258));
    report.SendMessage(WM_SETREDRAW, 0, 0);
    report.DeleteAllItems();
    CString font;
    GetReportFontName(font);
    const bool japanese = m_wLanguage == kJapanese;
    const auto finish = [&] {
        report.SendMessage(WM_SETREDRAW, 1, 0);
        report.SetAllFont(font);
        if (japanese) {
            report.SetGroupProperties(TXT_FONT_NORMAL);
            report.SetTitleProperties(TXT_FONT_NORMAL);
            m_PressureHistogram.SetCaptionStyle(TXT_FONT_NORMAL);
            m_LeakGraph.SetCaptionStyle(TXT_FONT_NORMAL);
        }
        report.Invalidate(TRUE);
    };
    COspreyData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    if (!data || (m_Sessions.empty() && !m_bNoNights) || data->GetSessionCount() == 0) {
        report.AddGroup(LoadText(2614));
        report.SendMessage(WM_SETREDRAW, 1, 0);
        report.Invalidate(TRUE);
        return;
    }
    // The view repaints what lies behind the report window.
    if (m_pOwner && m_pOwner->GetSafeHwnd()) {
        CRect area;
        report.GetWindowRect(&area);
        m_pOwner->ScreenToClient(&area);
        m_pOwner->InvalidateRect(&area, TRUE);
        m_pOwner->UpdateWindow();
    }
    if (m_bNoNights) {
        report.AddGroup(LoadText(2059));
        finish();
        return;
    }

    const COspreySettings& current = *data->GetCurrentSettings();
    const WaveFormStatistics& st = m_Statistics;
    const CWaveFormGraph& graph = m_Frame.Graph();
    const int S = GetDisplayStart(), C = GetDisplayedCount();
    CDCTxtBox value, header;
    value.SetFont(font);
    value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    value.SetFontStyle(japanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    header.SetFont(font);
    header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    header.SetFontStyle(TXT_FONT_NORMAL);
    CReportWndItem item;
    item.SetTextProperties(&value);
    const auto row = [&](int group, const CString& caption, const CString& text) {
        item.SetCaption(caption);
        item.SetText(text);
        report.AddItemToGroup(group, item);
    };
    const auto pressure = [&](double tenths) { return current.FormatPressure(tenths); };

    // Global information.
    int g = report.AddGroup(LoadText(2609));
    const int device = current.GetDeviceType();
    const CString model = LoadText(device == 2410 ? 2080 : device == 2420 ? 2081 : 2070);
    row(g, Caption(2487), CString::Formatted(u"%s (%s)", model, current.GetSoftVersion()));
    row(g, Caption(2482), current.GetPatientReference());

    // The displayed stretch; no time to read when the sessions hold no minute.
    g = report.AddGroup(LoadText(2476));
    const bool stretch = C > 0 && S >= 0 && S + C <= graph.GetTotalValueCount();
    row(g, Caption(2438), stretch ? graph.GetTimeAt(S).FormatDateTime() : CString());
    row(g, Caption(2439),
        stretch ? (graph.GetTimeAt(S + C - 1) + CMyOleDateTimeSpan(0, 0, 1, 0)).FormatDateTime() : CString());
    row(g, Caption(2496), CString::Formatted(u"%02dh%02d", C / 60, C % 60));

    // Pressure.
    const int timePercent = modkit::ReadComplianceCriteria().timePercent;
    CReportWndGroup pressureGroup(LoadText(2424));
    pressureGroup.SetGraphExpanded(1);
    g = report.AddGroup(pressureGroup);
    row(g, Caption(2512), pressure(st.lowestPressure));
    row(g, Caption(2513), pressure(st.highestPressure));
    row(g, Caption(2478), pressure(st.meanPressure));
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
    for (int b = 0; b < kWaveFormBinCount; ++b)
        histogram->AddItem(CCurveItem(b + 2, st.binMinutes[static_cast<std::size_t>(b)]));
    CString efficient;
    efficient.Format(2471, timePercent);
    row(g, efficient + u" :", modkit::FormatPercentilePressure(st.effectivePressure, pressure));

    // Detected events, per hour of the stretch.
    g = report.AddGroup(LoadText(2646));
    const double hours = C != 0 ? C / 60.0 : 1.0;
    item.SetTextProperties(&header);
    row(g, CString(), LoadText(2479) + u"   \t" + LoadText(2480));
    item.SetTextProperties(&value);
    const auto count = [&](int n) { return CString::Formatted(u"%d%s\t%.1f", n, CString(kTwelveBlanks), n / hours); };
    row(g, Caption(2042), count(st.obsAH));
    row(g, Caption(2043), count(st.cntAH));
    row(g, Caption(2509), count(st.sng));
    row(g, Caption(2499), count(st.flRuns));
    row(g, CString(), CString());

    // Leaks.
    CReportWndGroup leaksGroup(LoadText(2500));
    leaksGroup.SetGraphExpanded(1);
    g = report.AddGroup(leaksGroup);
    item.SetTextProperties(&header);
    row(g, CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    item.SetTextProperties(&value);
    row(g, Caption(2512), modkit::FormatLeak(st.lowestLeak));
    row(g, Caption(2513), modkit::FormatLeak(st.highestLeak));
    row(g, Caption(2478), modkit::FormatLeak(st.meanLeak));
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
    for (int b = 0; b < kWaveFormBinCount; ++b)
        leaks->AddItem(CCurveItem(b + 2, st.binLeak[static_cast<std::size_t>(b)] * 60));
    finish();
}

}  // namespace osprey
