// What the analysis view writes out: the report models of the main settings file and their
// editor, the text export, the PDF document of the current model, its print and the synthesis
// report laid out on a page.

#include "common/base/CColor.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPDFOptions.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/DlgEditionReport.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/data/Compliance.h"
#include "modules/kit/fixed/analysis/FixedPrintItems.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/kit/tern/analysis/TemplateOutput.h"
#include "modules/shrike/analysis/CTernStdAnalysis.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/SynthesisRows.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace shrike {

namespace {

constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextSelectNight = 2610;
constexpr UINT kTextPdfFile = 2143;
constexpr UINT kTextSynthesisTitle = 2640;
constexpr UINT kTextModelName = 2694;
constexpr const char16_t* kPrintPrefix = u"KRM";

// The patient page, the notes and the view's text export are the Tern views' own.
using Writers = modkit::tern::TemplateOutput<CTernStdAnalysis, void>;

}  // namespace

modkit::tern::ReportTemplates CTernStdAnalysis::ReportModels() {
    // A fresh object is built on each call and holds only the table of items and their defaults.
    // The view's models themselves live in m_mapModele and m_strCurrentModele, which the caller
    // passes to Write.
    modkit::tern::ReportTemplates models(u"Std_",
                                         {{PRINT_INFO, u"Info", 1},
                                          {PRINT_NOTES, u"Notes", 1},
                                          {PRINT_CALENDAR, u"Calendar", 0},
                                          {PRINT_SYNTHESIS, u"Synthesis", 1}},
                                         kDefaultModelName);
    models.SetFlagsOnly(true);
    // The default order puts the calendar last, unlike the table above. OnBnClickedButtonEdition
    // lists its items in this same order, so the two lists have to change together.
    models.SetDefaultOrder({PRINT_INFO, PRINT_NOTES, PRINT_SYNTHESIS, PRINT_CALENDAR});
    return models;
}

// Runs the report editor as a modal dialog. While it is open, m_pEdition points to it:
// OnActionEdition acts only then, and MakePDF takes its items and periods from it.
void CTernStdAnalysis::OnBnClickedButtonEdition() {
    if (m_ComplianceGraph.GetSelectedCount() == 0) {
        AfxMessageBox(kTextSelectPeriod, MB_ICONWARNING);
        return;
    }
    std::vector<STRUCT_PRINT_ITEM> items;
    for (PRINT_ITEM_TYPE type : {PRINT_INFO, PRINT_NOTES, PRINT_SYNTHESIS, PRINT_CALENDAR})
        items.push_back({type, 1, CString()});
    // The data's days: from its first compliance to its last session's start, each night
    // named by the day it begins.
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    // The half day moves a session after midnight to the evening before. A start at 01:30 on the
    // 11th becomes 13:30 on the 10th and counts to the night of the 10th, while a start at 22:00
    // on the 10th becomes 10:00 and stays on that day. Without data both dates keep their default
    // value.
    CMyOleDateTime from, to;
    if (m_pData) {
        from = m_pData->GetDateTime1stCompliance() - halfDay;
        const std::vector<const CTernStdSession*> sessions = Sessions();
        // With no session the range shrinks to its first day, because back() may not be called on
        // an empty vector.
        to = sessions.empty() ? from : CMyOleDateTime(sessions.back()->GetDateTime() - halfDay);
        from.ToNCDate();
        to.ToNCDate();
    }
    auto editor =
        std::make_unique<DlgEditionReport>(m_mapModele, m_strCurrentModele, items, this, IsPDFProtected(), from, to);
    // A borrowed pointer, as the unique_ptr stays the owner. It is set before DoModal because the
    // editor's actions arrive while that call is still running.
    m_pEdition = editor.get();
    const INT_PTR result = editor->DoModal();
    // The editor works on its own model map and current name, which come back into the view only
    // on IDOK. They are fetched here because the editor is destroyed a few lines below.
    if (result == IDOK) {
        m_strCurrentModele = editor->getCurrentModele();
        m_mapModele = editor->getMapModele();
    }
    // Cleared before the editor is destroyed, so that no handler can reach a dead dialog through
    // it.
    m_pEdition = nullptr;
    editor.reset();
    // Every result except IDCANCEL writes the models, so a result that is neither IDOK nor
    // IDCANCEL stores the view's members as they stand.
    if (result != IDCANCEL) ReportModels().Write(m_mapModele, m_strCurrentModele);
}

// Maps the editor's actions to the view's own button handlers, so both ways in pass the same
// selection checks. An action that arrives with no editor open, or an unknown one, does nothing.
LRESULT CTernStdAnalysis::OnActionEdition(WPARAM action, LPARAM) {
    if (!m_pEdition) return 0;
    switch (action) {
        case DlgEditionReport::ACTION_EXPORT:
            OnBnClickedButtonASCIIExport();
            break;
        case DlgEditionReport::ACTION_OPTIONS:
            OnBnClickedButtonPdfOptions();
            break;
        case DlgEditionReport::ACTION_PDF:
            OnBnClickedButtonSavePdf();
            break;
        case DlgEditionReport::ACTION_PRINT:
            OnBnClickedButtonPrint();
            break;
        default:
            break;
    }
    return 0;
}

void CTernStdAnalysis::OnBnClickedButtonASCIIExport() {
    Writers::ExportText(*this);
}

void CTernStdAnalysis::OnBnClickedButtonPdfOptions() {
    CDlgPDFOptions dialog(this);
    dialog.DoModal();
    // The dialog's result is not looked at: the protection is read again in either case, so an
    // open editor shows the state now in force.
    if (m_pEdition) m_pEdition->SetPDFProtected(IsPDFProtected());
}

void CTernStdAnalysis::OnBnClickedButtonSavePdf() {
    if (m_NightCalendar.GetSelectedCount() == 0) {
        AfxMessageBox(kTextSelectNight, MB_ICONERROR);
        return;
    }
    CString last, first;
    if (m_pPatient) {
        last = m_pPatient->m_PatientInfo.m_sLastName;
        first = m_pPatient->m_PatientInfo.m_sFirstName;
    }
    // Without a patient both names are empty when the file name is suggested. The name is only a
    // proposal, and the user can change it in the dialog.
    const CString name = modkit::SuggestedPdfName(last, first, CString(), CString(), modkit::PdfNameCut::kRemove);
    CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    // MakePDF returns 1 only after the document is closed. On 0 the method stops here, so an
    // incomplete file is not opened.
    if (MakePDF(path, IsPDFProtected() ? 1 : 0) != 1) return;
    if (GetPDFOptions().DISPLAY_AS == 1) {
        CString error;
        if (!modkit::OpenPdfFile(path, error)) AfxMessageBox(error, MB_ICONERROR);
    }
}

void CTernStdAnalysis::OnBnClickedButtonPrint() {
    if (m_NightCalendar.GetSelectedCount() == 0) {
        AfxMessageBox(kTextSelectNight, MB_ICONERROR);
        return;
    }
    // A printed copy is not protected.
    modkit::TemporaryPdfPrint::Print(
        kPrintPrefix, [this](const CString& path) { return MakePDF(path, 0) == 1; }, true);
}

// Writes the open editor's items to `path`: 1 when the document is complete, 0 when no editor is
// open, an item fails or a CPDFException is raised. The items are exported from the view's own
// controls, so each period is first selected on screen and the user's selection is put back at the
// end.
int CTernStdAnalysis::MakePDF(const CString& path, int protect) {
    CWaitCursor wait;
    // Taken before any period is selected, since it serves both as the memorized period of an item
    // and as the state to restore.
    std::vector<CMyOleDateTime> saved;
    m_ComplianceGraph.GetSelectedItems(saved);
    // Stays false until a period is selected, so a failure before that point neither changes nor
    // repaints the view.
    bool moved = false;
    // Declared outside the try block so that the catch handler can call it as well. The synthesis
    // is updated last, once both controls hold the saved selection again.
    const auto restore = [&] {
        if (!moved) return;
        m_ComplianceGraph.SelectItems(saved);
        m_NightCalendar.SelectItems(saved, 0);
        m_ComplianceGraph.Invalidate();
        m_NightCalendar.Invalidate();
        UpdateSynthesisReport();
    };
    try {
        CPDFDocument doc;
        doc.SetProtected(protect);
        doc.SetLanguage(GetLanguage());
        CString font;
        GetLanguageFont(font);
        doc.SetBMarginInfos(CString(), font, 8, 0, 3, 2, CColor(BC_GRAY77, CS_RGB));
        CString patient, model, serial;
        if (m_pPatient) patient = m_pPatient->m_PatientInfo.m_sLastName + u" " + m_pPatient->m_PatientInfo.m_sFirstName;
        // Without data, model and serial stay empty. The model text is loaded for this device type
        // only, and the two leading spaces set the serial number off from it.
        if (m_pData) {
            if (m_pData->GetDeviceType() == SOMNIVALE_ALDER) model = LoadText(kTextModelName);
            serial = u"  " + m_pData->GetSerialNumber();
        }
        doc.SetHeaderString(patient, model, serial);
        // The items and their periods are the open editor's.
        if (!m_pEdition) return 0;
        CPDFOptions& options = GetPDFOptions();
        options.Read();
        modkit::PdfItemSteps steps;
        steps.periodRule = modkit::PdfPeriodRule::kSavedSelection;
        steps.selectPeriod = [&](int mode, const CMyOleDateTime& from, const CMyOleDateTime& to) {
            // Set before the first change, so that an exception in the middle of a selection still
            // leads to a restore.
            moved = true;
            if (mode == PrintList::MODE_MEMORIZED)
                m_ComplianceGraph.SelectItems(saved);
            else
                m_ComplianceGraph.SelectItems(from, to, 1);
            // The nights are read back from the graph instead of being derived from the dates, so
            // the calendar follows what the graph really selected, in the memorized mode too.
            std::vector<CMyOleDateTime> nights;
            m_ComplianceGraph.GetSelectedItems(nights);
            m_NightCalendar.SelectItems(nights, 0);
            UpdateSynthesisReport();
        };
        // The period arguments go unused because the export reads the controls, whose selection
        // selectPeriod has set.
        steps.exportItem = [&](CPDFDocument& d, double& y, int type, const CMyOleDateTime&, const CMyOleDateTime&,
                               int) {
            modkit::fixed::ExportFixedPrintItem(
                *this, m_NightCalendar, d, y, type, &CTernStdAnalysis::ExportPDFPatientInfos,
                &CTernStdAnalysis::ExportPDFNotes, &CTernStdAnalysis::ExportPDFSynthesisReport);
        };
        if (!modkit::WritePdfItems(doc, path, *m_pEdition, options, steps)) {
            restore();
            return 0;
        }
        // Should Close raise a CPDFException, the handler restores a second time from the same
        // saved nights, with the same result.
        restore();
        doc.Close();
        return 1;
    } catch (CPDFException* e) {
        // The document was not closed: it leaves no file, and nothing is printed or opened.
        restore();
        AfxMessageBox(e->GetErrMsg(), MB_ICONERROR);
        // The exception is caught by pointer and has to be released through Delete, after its
        // message has been shown.
        e->Delete();
        return 0;
    }
}

void CTernStdAnalysis::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    Writers::ExportPatientInfos(*this, doc, y);
}

void CTernStdAnalysis::ExportPDFNotes(CPDFDocument& doc, double& y) {
    Writers::ExportNotes(*this, doc, y);
}

void CTernStdAnalysis::ExportPDFSynthesisReport(CPDFDocument& doc, double& position) {
    if (!m_pData) return;
    SynthesisInput input = ReportInput();
    // ReportInput returns a copy, so the flag set here does not reach the drawing on screen.
    input.forPdf = true;
    bool complete = false;
    const std::vector<SynthesisRow> rows = SynthesisReportRows(*m_pData, input, complete);
    m_synthesis.ExportPdf(doc, position, rows, ReportLook(), LoadText(kTextSynthesisTitle));
}

}  // namespace shrike
