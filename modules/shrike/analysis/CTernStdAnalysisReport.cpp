// The synthesis report of the analysis view on screen: the kit's owner-drawn area with its own
// scroll bars, given this module's rows and look.

#include "common/base/CColor.h"
#include "modules/kit/fixed/analysis/FixedGraphs.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/SynthesisRows.h"

namespace shrike {

namespace {

constexpr LANGID kJapanese = 1041;

}  // namespace

SynthesisInput CTernStdAnalysis::ReportInput() const {
    return modkit::fixed::ReportInputOf(m_NightCalendar, m_Counts, m_PeriodSummary, m_dLowestMeanPressure,
                                        m_dHighestMeanPressure);
}

modkit::fixed::SynthesisLook CTernStdAnalysis::ReportLook() const {
    modkit::fixed::SynthesisLook look;
    GetLanguageFont(look.font);
    look.japanese = GetLanguage() == kJapanese;
    look.screenMeasured = SynthesisMeasuredLabels();
    // The device's two labels are not measured on the page.
    look.pageMeasured.assign(look.screenMeasured.begin() + 2, look.screenMeasured.end());
    // The message is drawn in the label box before its grey is set.
    look.messageColour = CColor(BC_WHITE, CS_RGB);
    return look;
}

void CTernStdAnalysis::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id == static_cast<int>(kIdSynthesisReport) && dis) {
        m_nLastReportEnd = DrawSynthesisReport(dis->hDC);
        return;
    }
    modkit::AnalysisViewShell::OnDrawItem(id, dis);
}

void CTernStdAnalysis::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_synthesis.OnHScroll(code, pos, bar);
    modkit::AnalysisViewShell::OnHScroll(code, pos, bar);
}

void CTernStdAnalysis::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_synthesis.OnVScroll(code, pos, bar);
    modkit::AnalysisViewShell::OnVScroll(code, pos, bar);
}

int CTernStdAnalysis::DrawSynthesisReport(CDC* dc) {
    if (!m_pData || !dc) return 0;
    bool complete = false;
    const std::vector<SynthesisRow> rows = SynthesisReportRows(*m_pData, ReportInput(), complete);
    // Told once when the data was shown: a box raised while painting would come back at every
    // repaint.
    return m_synthesis.Draw(dc, rows, complete, ReportLook());
}

}  // namespace shrike
