/*
 * Turns the items of the print caddy into one PDF, which is either saved where the user chooses or
 * printed through a temporary file. Saving and printing both end in MakePDF, which gives
 * WriteCaddyPdf the callbacks to switch the view's reports and draw each item. They share m_items:
 * ReadItems fills it, the caddy dialog updates it and MakePDF prints from it, so it must be filled
 * before the first output. Patient and data are fetched through callables at each use, and either
 * may be null.
 */
#include "modules/kit/morvane/analysis/CaddyOutput.h"

#include <memory>
#include <utility>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPrintCaddy.h"
#include "common/reports/CPDFDocument.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "modules/kit/morvane/analysis/WaveFormsFrame.h"
#include "modules/kit/morvane/analysis/WaveFormsReport.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/CPPCData.h"

namespace modkit::morvane {

namespace {

constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextWaveForms = 2034;
constexpr UINT kTextPdfFile = 2143;
constexpr UINT kTextTextFile = 2048;
// The private temporary file a print goes through.
constexpr const char16_t* kPrintPrefix = u"NTR";

// Leaves both strings untouched without a patient, so callers pass empty ones and get empty names
// back.
void NamesOf(const CQLDataPatient* patient, CString& last, CString& first) {
    if (!patient) return;
    last = patient->m_PatientInfo.m_sLastName;
    first = patient->m_PatientInfo.m_sFirstName;
}

// Under kKeep with at least one name the text is joined by hand and the separators stay: "Martin"
// without a first name gives "Martin,  - " before the waveforms caption. The other cases go to
// SuggestedPdfName.
CString WaveFormsPdfName(const CString& last, const CString& first, const CString& period, TextNameBlanks blanks) {
    if (blanks == TextNameBlanks::kTrim || (last.IsEmpty() && first.IsEmpty()))
        return SuggestedPdfName(last, first, period, LoadText(kTextWaveForms), PdfNameCut::kRemove);
    CString name = last + u", " + first + u" - " + LoadText(kTextWaveForms) + u" - " + period + u".pdf";
    // These characters cannot stand in a Windows file name; a period "01/02" becomes "0102".
    for (const char16_t c : {u'<', u'>', u':', u'/', u'\\', u'|'}) name.Remove(c);
    return name;
}

}  // namespace

// Info and Notes have no report of their own, hence kReportNone: MakePDF draws them by their type.
// The order here is the one ReadItems returns to.
std::vector<CaddyItem> MorvaneCaddyItems(const CaddyItem& fifth) {
    return {
        {PRINT_INFO, u"Info", kReportNone},
        {PRINT_NOTES, u"Notes", kReportNone},
        {PRINT_SYNTHESIS, u"Synthesis", kReportSynthesis},
        {PRINT_COMPLIANCE, u"Compliance", kReportCompliance},
        fifth,
        {PRINT_WAVEFORMS, u"Waveforms", kReportWaveForms},
        {PRINT_SETTINGS, u"Settings", kReportSettings},
        {PRINT_GLOBAL, u"Global", kReportGlobalInfo},
    };
}

CaddyOutput::CaddyOutput(MorvaneAnalysisView& view, CaddyOutputConfig config, std::function<CQLDataPatient*()> patient,
                         std::function<CPPCData*()> data)
    : m_view(view), m_config(std::move(config)), m_patient(std::move(patient)), m_data(std::move(data)) {}

// Both reading and writing the flags go through this list, so each type keeps the same key in the
// two directions.
std::vector<CaddyItemKey> CaddyOutput::Keys() const {
    std::vector<CaddyItemKey> keys;
    for (const CaddyItem& item : m_config.items) keys.push_back({item.type, item.key});
    return keys;
}

// Replaces the whole list, so an order the user set in the dialog is lost when this runs again.
void CaddyOutput::ReadItems() {
    m_items = ReadCaddyItems(Keys());
}

// The first item of that type decides. A type the configuration lacks gives kReportNone, just as
// the patient and notes pages do.
int CaddyOutput::ReportOfItem(int type) const {
    for (const CaddyItem& item : m_config.items)
        if (item.type == type) return item.report;
    return kReportNone;
}

int CaddyOutput::MakePDF(const CString& path, int protect, bool waveFormsOnly) {
    CWaitCursor wait;
    CPDFDocument doc;
    CString font;
    m_view.GetLanguageFont(font);
    SetCaddyDocumentLook(doc, protect, m_view.GetLanguage(), font, m_patient());
    CaddySteps steps;
    // Through these callbacks WriteCaddyPdf can ask which report is shown, show another one and
    // find the report of an item without knowing the view.
    steps.currentReport = [this] { return m_view.GetCurrentReportKind(); };
    steps.switchReport = [this](int report) { m_view.SwitchChildReport(report); };
    steps.reportOfItem = [this](int type) { return ReportOfItem(type); };
    // Patient and notes pages are told apart by type before any report is looked up, since they
    // have none. The position y is handed on by reference, so whatever draws the item can move it.
    steps.exportItem = [this](CPDFDocument& d, double& y, int type) {
        if (type == PRINT_INFO) {
            ExportPDFPatientInfos(d, y);
        } else if (type == PRINT_NOTES) {
            ExportPDFNotes(d, y);
        } else if (MorvaneReportWnd* report = m_view.GetReport(ReportOfItem(type))) {
            // A report not made yet leaves another one shown, which must not print in its place.
            if (report == m_view.GetCurrentReport()) report->ExportPDF(d, y);
        }
    };
    steps.waveFormsReport = kReportWaveForms;
    steps.exportDisplayedWaveForms = [this](CPDFDocument& d, double& y) {
        // The cast gives null both for a report that does not exist and for one that is not a
        // DisplayedWaveForms; nothing is drawn then.
        if (auto* waveForms = dynamic_cast<DisplayedWaveForms*>(m_view.GetReport(kReportWaveForms)))
            waveForms->ExportDisplayedPartPDF(d, y);
    };
    return WriteCaddyPdf(doc, path, m_items, waveFormsOnly, steps);
}

bool CaddyOutput::NightsSelected() const {
    if (m_view.GetSelectedNights().GetSize() != 0) return true;
    AfxMessageBox(kTextSelectPeriod, MB_ICONERROR);
    return false;
}

void CaddyOutput::SavePdf(const CString& proposed, bool waveFormsOnly) {
    CFileDialog dialog(FALSE, u"pdf", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", &m_view);
    // Cancelling leaves before any document is made.
    if (dialog.DoModal() != IDOK) return;
    // Saved documents carry the PDF options' protection; without a password to give it, none is written.
    MakePDF(dialog.GetPathName(), 1, waveFormsOnly);
    m_view.UpdatePDFIcon();
}

void CaddyOutput::OnBnClickedButtonPDF() {
    if (!NightsSelected()) return;
    CString last, first;
    NamesOf(m_patient(), last, first);
    // The period and the caption are passed empty: this document holds several reports, so only
    // the patient's names are given for its name.
    SavePdf(SuggestedPdfName(last, first, CString(), CString(), PdfNameCut::kRemove), false);
}

void CaddyOutput::Print(bool waveFormsOnly) {
    // Checked first, so that no temporary file is made when there is nothing to print.
    if (!NightsSelected()) return;
    // A printed copy is not protected; it goes through a file only its user can read, removed
    // once the spooler has it.
    TemporaryPdfPrint::Print(
        kPrintPrefix, [this, waveFormsOnly](const CString& path) { return MakePDF(path, 0, waveFormsOnly) == 1; },
        true);
}

void CaddyOutput::OnBnClickedButtonPrint() {
    Print(false);
}

LRESULT CaddyOutput::OnPrintWaveForms() {
    Print(true);
    return 0;
}

LRESULT CaddyOutput::OnExportWaveFormsPDF(WPARAM wParam) {
    // Takes over the string the message carries; the unique_ptr frees it on return, also when the
    // user cancels the file dialog. A null pointer counts as an empty period.
    const std::unique_ptr<CString> period = AdoptPeriodText(wParam);
    CString last, first;
    NamesOf(m_patient(), last, first);
    SavePdf(WaveFormsPdfName(last, first, period ? *period : CString(), m_config.nameBlanks), true);
    return 0;
}

void CaddyOutput::OnBnClickedButtonPrintCaddy() {
    CDlgPrintCaddy dialog(m_items, &m_view, false);
    // On Cancel nothing is read back from the dialog and the stored flags stay as they were.
    if (dialog.DoModal() != IDOK) return;
    // The user's order lasts as long as the view; only the flags are kept.
    dialog.GetItems(m_items);
    WriteCaddyFlags(m_items, Keys());
}

void CaddyOutput::OnBnClickedButtonASCIIExport() {
    CPPCData* data = m_data();
    // Without data there is nothing to export, so the user is not asked for a file name.
    if (!data) return;
    CString last, first;
    NamesOf(m_patient(), last, first);
    CFileDialog dialog(FALSE, u"txt", SuggestedTextName(last, first, u", ", m_config.nameBlanks),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(kTextTextFile) + u" (*.txt)|*.txt||", &m_view);
    if (dialog.DoModal() != IDOK) return;
    WriteTextExport(*data, dialog.GetPathName());
}

void CaddyOutput::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    const CQLDataPatient* patient = m_patient();
    if (!patient) return;
    CString font;
    m_view.GetLanguageFont(font);
    ExportPatientInfosPDF(doc, font, *patient, m_config.pageRules, y);
}

void CaddyOutput::ExportPDFNotes(CPDFDocument& doc, double& y) {
    const CQLDataPatient* patient = m_patient();
    // The data object is asked for only when the configuration sets notesNeedData; otherwise a
    // patient alone is enough for the page.
    if (!patient || (m_config.notesNeedData && !m_data())) return;
    CString font;
    m_view.GetLanguageFont(font);
    ExportNotesPDF(doc, font, *patient, y);
}

}  // namespace modkit::morvane
