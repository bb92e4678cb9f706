/*
 * Fills the report list with the settings records found in the owner's data and prints that list
 * alone, without the calendar beside it.
 */
#include "modules/petrel/analysis/CTernBilSettingsReport.h"

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/kit/analysis/SettingsHistory.h"
#include "modules/petrel/analysis/CTernBilAnalysis.h"
#include "modules/petrel/analysis/ReportRows.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

CTernBilSettingsReport::CTernBilSettingsReport(CTernBilAnalysis* owner)
    : CalendarPanesReport(owner, {kControlId, kIdReport, true, true, kRateCalendarScale}) {}

void CTernBilSettingsReport::ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime&, const CMyOleDateTime&,
                                       int) {
    // With no PDF interface nothing is drawn and y keeps its value.
    if (!doc.GetPDFAPI()) return;
    m_Panes.Report().ExportPDF(doc, y, GetPDFOptions().PageBreak == 0);
    y += 20;
}

void CTernBilSettingsReport::BuildItems() {
    // A missing owner counts as missing data: the builder is still called, with a null pointer and
    // a false flag.
    CTernBilData* data = m_pOwner ? m_pOwner->GetData() : nullptr;
    CString font;
    GetReportFontName(font);
    modkit::BuildSettingsHistory<CTernBilSettings>(m_Panes, m_pOwner, data, data != nullptr, font, m_wLanguage,
                                                   AddSettingsRows);
}

}  // namespace petrel
