// The graphs of the analysis view and the synthesis report they select for: the night calendar
// and the compliance graph filled from the sessions, their selections kept in step, and the report
// of the selected nights on screen and on a PDF page.

#include "common/base/CColor.h"
#include "modules/finch/analysis/CFinchAnalysis.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/kit/analysis/ReportChildWnd.h"
#include "modules/kit/fixed/analysis/FixedGraphs.h"
#include "platform/ui/CWinApp.h"

namespace finch {

namespace {

constexpr UINT kTextDays = 2428;
constexpr UINT kTextSynthesisTitle = 2640;

}  // namespace

// The reset comes before the data check, so a view that has lost its data doesn't keep the nights
// of the earlier one. The entries are built afresh from the sessions at each call.
void CFinchAnalysis::UpdateNightCalendar() {
    m_nightCalendar.ResetGraph();
    if (!m_pData) return;
    modkit::fixed::FillNightCalendar(m_nightCalendar, modkit::fixed::NightCalendarEntries(Sessions()));
    m_nightCalendar.Invalidate();
}

void CFinchAnalysis::UpdateComplianceGraph() {
    m_complianceGraph.ResetGraph();
    if (!m_pData) return;
    modkit::fixed::FillComplianceGraph(m_complianceGraph, modkit::fixed::ComplianceNights(Sessions()));
    m_complianceGraph.SetXAxisCaption(LoadText(kTextDays));
    m_complianceGraph.Invalidate();
}

// The compliance graph's selection is copied to the calendar before the report is refreshed,
// because the report reads its nights from the calendar alone. The flag is up while the calendar
// is being changed: should that raise the calendar's own notification, its handler sees the flag
// and does not select back into this graph, which would send the two handlers round in a circle.
void CFinchAnalysis::OnComplianceGraphSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    std::vector<CMyOleDateTime> days;
    m_complianceGraph.GetSelectedItems(days);
    m_bComplianceGraphSelecting = true;
    if (!m_bNightCalendarSelecting) {
        m_nightCalendar.SelectItems(days, 1);
        m_nightCalendar.Invalidate();
    }
    m_bComplianceGraphSelecting = false;
    UpdateSynthesisReport();
}

// The mirror of the compliance handler, with the flags in exchanged roles. A change begun in the
// other graph arrives here with m_bComplianceGraphSelecting set, so only the report is refreshed.
void CFinchAnalysis::OnNightCalendarSelChanged(NMHDR* notification, LRESULT* result) {
    if (result) *result = 0;
    if (!notification) return;
    std::vector<CMyOleDateTime> nights;
    m_nightCalendar.GetSelectedItems(nights);
    m_bNightCalendarSelecting = true;
    if (!m_bComplianceGraphSelecting) {
        m_complianceGraph.SelectItems(nights);
        m_complianceGraph.Invalidate();
    }
    m_bNightCalendarSelecting = false;
    UpdateSynthesisReport();
}

// Recomputes the figures the report shows and keeps them in members, which drawing and the PDF
// page then read through ReportInput. The counts come first because the average session is worked
// out from their period, and the repaint comes last so that it finds the new figures.
void CFinchAnalysis::UpdateSynthesisReport() {
    if (!m_pData) return;
    CWaitCursor wait;
    std::vector<CMyOleDateTime> nights;
    m_nightCalendar.GetSelectedItems(nights);
    m_counts = modkit::fixed::CountSelectedNights(Sessions(), nights, modkit::ReadComplianceCriteria().hoursNumber);
    // The Morvane device's summary takes its state from the second session on.
    modkit::fixed::ProcessAverageSession(m_counts.period, m_avgSession, m_dMinMeanPressure, m_dMaxMeanPressure,
                                         modkit::fixed::SummaryState::FromSecond);
    m_synthesis.Repaint();
}

// Gathers the figures left by the last UpdateSynthesisReport and computes none of them, so that
// call must follow any change of selection or sessions.
SynthesisInput CFinchAnalysis::ReportInput() const {
    return modkit::fixed::ReportInputOf(m_nightCalendar, m_counts, m_avgSession, m_dMinMeanPressure,
                                        m_dMaxMeanPressure);
}

modkit::fixed::SynthesisLook CFinchAnalysis::ReportLook() const {
    modkit::fixed::SynthesisLook look;
    GetLanguageFont(look.font);
    look.japanese = GetLanguage() == modkit::ReportChildWnd::kJapanese;
    look.screenMeasured = SynthesisMeasuredLabels(false);
    look.pageMeasured = SynthesisMeasuredLabels(true);
    look.pageTitleIndent = 0;
    look.pageGaps = false;
    return look;
}

// The report area is drawn here and goes no further; other controls are left to the shell. The
// value kept is 0 when there is no data to draw.
void CFinchAnalysis::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id == static_cast<int>(kIdSynthesisArea) && dis) {
        m_nLastReportEnd = DrawSynthesisReport(dis->hDC);
        return;
    }
    modkit::AnalysisViewShell::OnDrawItem(id, dis);
}

void CFinchAnalysis::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_synthesis.OnHScroll(code, pos, bar);
    modkit::AnalysisViewShell::OnHScroll(code, pos, bar);
}

void CFinchAnalysis::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_synthesis.OnVScroll(code, pos, bar);
    modkit::AnalysisViewShell::OnVScroll(code, pos, bar);
}

int CFinchAnalysis::DrawSynthesisReport(CDC* dc) {
    if (!m_pData || !dc) return 0;
    bool complete = false;
    const std::vector<SynthesisRow> rows = SynthesisReportRows(*m_pData, ReportInput(), complete);
    return m_synthesis.Draw(dc, rows, complete, ReportLook());
}

// The completeness flag is needed for the call but not handed on: a report that stops early is
// written with the rows it has.
void CFinchAnalysis::ExportPDFSynthesisReport(CPDFDocument& doc, double& position) {
    if (!m_pData) return;
    bool complete = false;
    // The page shows what the screen shows, a period that is not OK included.
    const std::vector<SynthesisRow> rows = SynthesisReportRows(*m_pData, ReportInput(), complete);
    m_synthesis.ExportPdf(doc, position, rows, ReportLook(), LoadText(kTextSynthesisTitle));
}

}  // namespace finch
