// What the analysis view writes out: the PDF document of the print caddy's items, its print, the
// caddy itself and the text export.

#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPrintCaddy.h"
#include "common/reports/CPDFDocument.h"
#include "modules/finch/analysis/CFinchAnalysis.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/fixed/analysis/FixedPrintItems.h"
#include "modules/kit/morvane/analysis/PatientPages.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace finch {

namespace {

constexpr UINT kTextSelectNight = 2610;
constexpr UINT kTextPdfFile = 2143;
constexpr UINT kTextTextFile = 2048;
// The private temporary file a print goes through.
constexpr const char16_t* kPrintPrefix = u"QLTemp";

// The weight shown whenever it is not 0; the home cell phone two label heights; the values at
// the widest label the page lists, 50 points further.
constexpr modkit::morvane::PatientPageRules kPageRules{true, 2.0, modkit::morvane::ValueColumn::kListedLabels};

void NamesOf(const CQLDataPatient* patient, CString& last, CString& first) {
    if (!patient) return;
    last = patient->m_PatientInfo.m_sLastName;
    first = patient->m_PatientInfo.m_sFirstName;
}

}  // namespace

const std::vector<modkit::CaddyItemKey>& CFinchAnalysis::CaddyKeys() {
    static const std::vector<modkit::CaddyItemKey> keys = {
        {PRINT_INFO, u"Info"}, {PRINT_NOTES, u"Notes"}, {PRINT_SYNTHESIS, u"Synthesis"}, {PRINT_CALENDAR, u"Calendar"}};
    return keys;
}

void CFinchAnalysis::InitOutputs() {
    m_printItems = modkit::ReadCaddyItems(CaddyKeys());
    MapCommand(kCmdPdf, &CFinchAnalysis::OnBnClickedButtonPDF);
    MapCommand(kCmdPrint, &CFinchAnalysis::OnBnClickedButtonPrint);
    MapCommand(kCmdPrintCaddy, &CFinchAnalysis::OnBnClickedButtonPrintCaddy);
    MapCommand(kCmdAsciiExport, &CFinchAnalysis::OnBnClickedButtonASCIIExport);
}

int CFinchAnalysis::MakePDF(const CString& path, int protect) {
    CWaitCursor wait;
    // The patient and notes pages share one page; every other item begins its own.
    modkit::CaddySteps steps;
    steps.exportItem = [this](CPDFDocument& d, double& y, int type) {
        modkit::fixed::ExportFixedPrintItem(*this, m_nightCalendar, d, y, type, &CFinchAnalysis::ExportPDFPatientInfos,
                                            &CFinchAnalysis::ExportPDFNotes, &CFinchAnalysis::ExportPDFSynthesisReport);
    };
    CString font;
    GetLanguageFont(font);
    CPDFDocument doc;
    modkit::SetCaddyDocumentLook(doc, protect, GetLanguage(), font, m_pPatient);
    return modkit::WriteCaddyPdf(doc, path, m_printItems, false, steps);
}

void CFinchAnalysis::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    if (!m_pPatient) return;
    CString font;
    GetLanguageFont(font);
    modkit::morvane::ExportPatientInfosPDF(doc, font, *m_pPatient, kPageRules, y);
}

void CFinchAnalysis::ExportPDFNotes(CPDFDocument& doc, double& y) {
    if (!m_pData || !m_pPatient) return;
    CString font;
    GetLanguageFont(font);
    modkit::morvane::ExportNotesPDF(doc, font, *m_pPatient, y);
}

bool CFinchAnalysis::NightsSelected() {
    if (m_nightCalendar.GetSelectedCount() != 0) return true;
    AfxMessageBox(kTextSelectNight, MB_ICONERROR);
    return false;
}

void CFinchAnalysis::OnBnClickedButtonPDF() {
    if (!NightsSelected()) return;
    CString last, first;
    NamesOf(m_pPatient, last, first);
    const CString name = modkit::SuggestedPdfName(last, first, CString(), CString(), modkit::PdfNameCut::kRemove);
    CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return;
    MakePDF(dialog.GetPathName(), 1);
    UpdatePDFIcon();
}

void CFinchAnalysis::OnBnClickedButtonPrint() {
    if (!NightsSelected()) return;
    // A printed copy is not protected; it goes through a file only its user can read, removed
    // once the spooler has it.
    modkit::TemporaryPdfPrint::Print(
        kPrintPrefix, [this](const CString& path) { return MakePDF(path, 0) == 1; }, true);
}

void CFinchAnalysis::OnBnClickedButtonPrintCaddy() {
    CDlgPrintCaddy dialog(m_printItems, this, false);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetItems(m_printItems);
    modkit::WriteCaddyFlags(m_printItems, CaddyKeys());
}

void CFinchAnalysis::OnBnClickedButtonASCIIExport() {
    if (!m_pData) return;
    CString last, first;
    NamesOf(m_pPatient, last, first);
    // Either name may be missing: "Martin, .txt", ", Claire.txt".
    CFileDialog dialog(FALSE, u"txt", modkit::SuggestedTextName(last, first, u", ", modkit::TextNameBlanks::kKeep),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(kTextTextFile) + u" (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    modkit::WriteTextExport(*m_pData, dialog.GetPathName());
}

}  // namespace finch
