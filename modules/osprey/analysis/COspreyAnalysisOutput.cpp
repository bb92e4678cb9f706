// What the analysis view writes out: the PDF document of the print caddy's items (or of the
// waveforms displayed), its print, the caddy and the PDF options, and the text export.

#include <memory>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPrintCaddy.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/morvane/analysis/PatientPages.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"
#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace osprey {

namespace {

constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextWaveForms = 2034;
constexpr UINT kTextPdfFile = 2143;
constexpr UINT kTextTextFile = 2048;
constexpr const char16_t* kPrintPrefix = u"NTR";

const std::vector<modkit::CaddyItemKey> kCaddyKeys = {
    {PRINT_INFO, u"Info"},           {PRINT_NOTES, u"Notes"},
    {PRINT_SYNTHESIS, u"Synthesis"}, {PRINT_COMPLIANCE, u"Compliance"},
    {PRINT_PRESSURE, u"Pressure"},   {PRINT_WAVEFORMS, u"Waveforms"},
    {PRINT_SETTINGS, u"Settings"},   {PRINT_GLOBAL, u"Global"},
};

int ReportOfItem(int type) {
    switch (type) {
        case PRINT_SYNTHESIS:
            return AR_SYNTHESIS;
        case PRINT_COMPLIANCE:
            return AR_COMPLIANCE;
        case PRINT_PRESSURE:
            return AR_PRESSURE;
        case PRINT_WAVEFORMS:
            return AR_WAVEFORMS;
        case PRINT_SETTINGS:
            return AR_SETTINGS;
        case PRINT_GLOBAL:
            return AR_GLOBAL_INFO;
        default:
            return AR_NONE;
    }
}

void NamesOf(const CQLDataPatient* patient, CString& last, CString& first) {
    if (!patient) return;
    last = patient->m_PatientInfo.m_sLastName;
    first = patient->m_PatientInfo.m_sFirstName;
}

}  // namespace

void COspreyAnalysis::InitOutputs() {
    MapCommand(kCmdPdf, &COspreyAnalysis::OnBnClickedButtonPDF);
    MapCommand(kCmdPrint, &COspreyAnalysis::OnBnClickedButtonPrint);
    MapCommand(kCmdPrintCaddy, &COspreyAnalysis::OnBnClickedButtonPrintCaddy);
    MapCommand(kCmdPdfOptions, &COspreyAnalysis::OnBnClickedButtonPdfOptions);
    MapCommand(kCmdAsciiExport, &COspreyAnalysis::OnBnClickedButtonASCIIExport);
    MapMessage(UM_EXPORT_WAVEFORMS_PDF, &COspreyAnalysis::OnExportWaveFormsPDF);
    MapMessage(UM_PRINT_WAVEFORMS, &COspreyAnalysis::OnPrintWaveForms);
    m_PrintItems = modkit::ReadCaddyItems(kCaddyKeys);
}

int COspreyAnalysis::MakePDF(const CString& path, int protect, bool waveFormsOnly) {
    CWaitCursor wait;
    CPDFDocument doc;
    CString font;
    GetLanguageFont(font);
    modkit::SetCaddyDocumentLook(doc, protect, GetLanguage(), font, m_pPatient);
    modkit::CaddySteps steps;
    steps.currentReport = [this] { return GetCurrentReportKind(); };
    steps.switchReport = [this](int report) { SwitchChildReport(report); };
    steps.reportOfItem = ReportOfItem;
    steps.exportItem = [this](CPDFDocument& d, double& y, int type) {
        if (type == PRINT_INFO) {
            ExportPDFPatientInfos(d, y);
        } else if (type == PRINT_NOTES) {
            ExportPDFNotes(d, y);
        } else if (modkit::morvane::MorvaneReportWnd* report = GetReport(ReportOfItem(type))) {
            // A report not made yet leaves another one shown, which must not print in its place.
            if (report == GetCurrentReport()) report->ExportPDF(d, y);
        }
    };
    steps.waveFormsReport = AR_WAVEFORMS;
    steps.exportDisplayedWaveForms = [this](CPDFDocument& d, double& y) {
        if (auto* waveForms = dynamic_cast<COspreyWaveFormsReport*>(GetReport(AR_WAVEFORMS)))
            waveForms->ExportDisplayedPartPDF(d, y);
    };
    return modkit::WriteCaddyPdf(doc, path, m_PrintItems, waveFormsOnly, steps);
}

void COspreyAnalysis::OnBnClickedButtonPDF() {
    if (m_SelectedNights.GetSize() == 0) {
        AfxMessageBox(kTextSelectPeriod, MB_ICONERROR);
        return;
    }
    CString last, first;
    NamesOf(m_pPatient, last, first);
    const CString name = modkit::SuggestedPdfName(last, first, CString(), CString(), modkit::PdfNameCut::kRemove);
    CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return;
    MakePDF(dialog.GetPathName(), IsPDFProtected() ? 1 : 0, false);
    UpdatePDFIcon();
}

void COspreyAnalysis::OnBnClickedButtonPrint() {
    if (m_SelectedNights.GetSize() == 0) {
        AfxMessageBox(kTextSelectPeriod, MB_ICONERROR);
        return;
    }
    // A printed copy is not protected.
    modkit::TemporaryPdfPrint::Print(
        kPrintPrefix, [this](const CString& path) { return MakePDF(path, 0, false) == 1; }, true);
}

LRESULT COspreyAnalysis::OnPrintWaveForms(WPARAM, LPARAM) {
    if (m_SelectedNights.GetSize() == 0) {
        AfxMessageBox(kTextSelectPeriod, MB_ICONERROR);
        return 0;
    }
    modkit::TemporaryPdfPrint::Print(
        kPrintPrefix, [this](const CString& path) { return MakePDF(path, 0, true) == 1; }, true);
    return 0;
}

LRESULT COspreyAnalysis::OnExportWaveFormsPDF(WPARAM wParam, LPARAM) {
    const std::unique_ptr<CString> period = modkit::morvane::AdoptPeriodText(wParam);
    CString last, first;
    NamesOf(m_pPatient, last, first);
    const CString name = modkit::SuggestedPdfName(last, first, period ? *period : CString(), LoadText(kTextWaveForms),
                                                  modkit::PdfNameCut::kRemove);
    CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return 0;
    MakePDF(dialog.GetPathName(), IsPDFProtected() ? 1 : 0, true);
    UpdatePDFIcon();
    return 0;
}

void COspreyAnalysis::OnBnClickedButtonPrintCaddy() {
    CDlgPrintCaddy dialog(m_PrintItems, this, false);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetItems(m_PrintItems);
    modkit::WriteCaddyFlags(m_PrintItems, kCaddyKeys);
}

void COspreyAnalysis::OnBnClickedButtonASCIIExport() {
    if (!m_pData) return;
    CString last, first;
    NamesOf(m_pPatient, last, first);
    CFileDialog dialog(FALSE, u"txt", modkit::SuggestedTextName(last, first, u", "),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(kTextTextFile) + u" (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    modkit::WriteTextExport(*m_pData, dialog.GetPathName());
}

void COspreyAnalysis::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    if (!m_pPatient) return;
    CString font;
    GetLanguageFont(font);
    modkit::morvane::ExportPatientInfosPDF(doc, font, *m_pPatient, {}, y);
}

void COspreyAnalysis::ExportPDFNotes(CPDFDocument& doc, double& y) {
    if (!m_pPatient) return;
    CString font;
    GetLanguageFont(font);
    modkit::morvane::ExportNotesPDF(doc, font, *m_pPatient, y);
}

}  // namespace osprey
