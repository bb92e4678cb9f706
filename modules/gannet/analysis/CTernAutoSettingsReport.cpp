/*
 * Shows and prints the settings history of the selected nights. The shared history builder does
 * the work: BuildItems gives it the panes, the view, the data and the synthesis report's function
 * that lists one settings record, so both reports show a record with the same rows.
 */
#include "modules/gannet/analysis/CTernAutoSettingsReport.h"

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/analysis/SettingsHistory.h"

namespace gannet {

CTernAutoSettingsReport::CTernAutoSettingsReport(CTernAutoAnalysis* owner)
    : CalendarPanesReport(owner, {kControlId, kIdReport, true, true}) {}

CTernAutoSettingsReport::~CTernAutoSettingsReport() = default;

void CTernAutoSettingsReport::ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime&, const CMyOleDateTime&,
                                        int) {
    if (!doc.GetPDFAPI()) return;
    // `y` is both input and output: the panel is printed from it, and 20 more units are then left
    // free for what follows.
    m_Panes.Report().ExportPDF(doc, y, GetPDFOptions().PageBreak == 0);
    y += 20;
}

std::vector<const CTernAutoSettings*> CTernAutoSettingsReport::SettingsInForce(CTernAutoData& data,
                                                                               const CMyOleDateTime& start,
                                                                               const CMyOleDateTime& end) {
    return modkit::SettingsInForce<CTernAutoSettings>(data, start, end);
}

void CTernAutoSettingsReport::BuildItems() {
    CTernAutoData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    CString font;
    GetReportFontName(font);
    // `data` may be null here. The session test checks it first, so the builder simply receives
    // false in that case.
    modkit::BuildSettingsHistory<CTernAutoSettings>(m_Panes, m_pOwner, data, data && data->GetSessionCount() > 0, font,
                                                    m_wLanguage, CTernAutoSynthesisReport::AddSettingsBlock);
}

}  // namespace gannet
