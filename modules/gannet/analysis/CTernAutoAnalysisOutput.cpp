// The analysis view's report output: the report templates of the main settings file, the
// report-choice dialog and its actions, the PDF report item by item, printing, and the text
// export of the data.

#include <memory>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPDFOptions.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/DlgEditionReport.h"
#include "common/reports/DlgEditionWaveForm.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/data/TextExport.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace gannet {

namespace {

constexpr UINT kTextSelectPeriod = 2059;
constexpr UINT kTextWaveforms = 2034;
constexpr UINT kTextFlow = 2503;
constexpr UINT kTextPdfFile = 2143;
constexpr UINT kTextTextFile = 2048;
constexpr UINT kTextModel2470 = 2696;
constexpr UINT kTextModel2460 = 2695;

}  // namespace

void CTernAutoAnalysis::ReadReportTemplates() {
    m_templates.Read(m_mapModele, m_strCurrentModele);
}

void CTernAutoAnalysis::InitDefaultModel(CString& name) {
    m_templates.InitDefaultModel(name);
}

void CTernAutoAnalysis::OnBnClickedButtonEdition() {
    if (m_arSelectedNights.GetSize() == 0) {
        AfxMessageBox(kTextSelectPeriod, MB_ICONWARNING);
        return;
    }
    const std::vector<STRUCT_PRINT_ITEM> offered = m_reports.OfferedItems();
    CMyOleDateTime first = m_arSelectedNights[0], last = m_arSelectedNights[m_arSelectedNights.GetSize() - 1];
    first.ToNCDate();
    last.ToNCDate();
    DlgEditionReport dialog(m_mapModele, m_strCurrentModele, offered, this, IsPDFProtected(), first, last);
    m_pDlgEditionReport = &dialog;
    if (m_waveFormsSelection.hasMemorised && m_waveFormsSelection.hasMemorised())
        dialog.SetWaveFormsReportSelection(true);
    if (m_flowSelection.hasMemorised && m_flowSelection.hasMemorised()) dialog.SetFlowHRReportSelection(true);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        m_strCurrentModele = dialog.getCurrentModele();
        m_mapModele = dialog.getMapModele();
    }
    m_pDlgEditionReport = nullptr;
    if (result != IDCANCEL) m_templates.Write(m_mapModele, m_strCurrentModele);
}

LRESULT CTernAutoAnalysis::OnActionEdition(WPARAM action, LPARAM) {
    if (!m_pDlgEditionReport) return 0;
    switch (action) {
        case DlgEditionReport::ACTION_EXPORT:
            OnBnClickedButtonASCIIExport();
            break;
        case DlgEditionReport::ACTION_OPTIONS:
            OnBnClickedButtonPdfOptions();
            break;
        case DlgEditionReport::ACTION_PDF:
            GeneratePDFReport(false, GetPDFOptions().DISPLAY_AS, CString(), false);
            break;
        case DlgEditionReport::ACTION_PRINT:
            GeneratePDFReport(true, 0, CString(), false);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT CTernAutoAnalysis::OnActionEditionWaveForm(WPARAM wParam, LPARAM) {
    const bool flow = wParam == 1;
    DlgEditionWaveForm dialog(this, IsPDFProtected(), flow);
    dialog.DoModal();
    ACTION_WAVEFORM choice = ACTION_WAVEFORM_CANCEL;
    bool open = false;
    dialog.GetUserChoice(choice, open);
    if (choice == ACTION_WAVEFORM_CANCEL) return 0;
    const SelectionSource& source = flow ? m_flowSelection : m_waveFormsSelection;
    const CString selection = source.periodName ? source.periodName() : CString();
    GeneratePDFReport(choice == ACTION_WAVEFORM_PRINT, open ? 1 : 0, selection, flow);
    return 0;
}

void CTernAutoAnalysis::GeneratePDFReport(bool print, int openChoice, const CString& selectionName, bool flow) {
    if (print) {
        modkit::TemporaryPdfPrint::Print(
            u"KRM", [&](const CString& path) { return MakePDF(path, false, !selectionName.IsEmpty(), flow) != 0; });
        return;
    }
    CString last, first;
    if (m_pPatient) {
        last = m_pPatient->m_PatientInfo.m_sLastName;
        first = m_pPatient->m_PatientInfo.m_sFirstName;
    }
    const CString name =
        modkit::SuggestedPdfName(last, first, selectionName, LoadText(flow ? kTextFlow : kTextWaveforms));
    CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    if (!MakePDF(path, true, !selectionName.IsEmpty(), flow)) return;
    if (openChoice == 1) {
        CString error;
        if (!modkit::OpenPdfFile(path, error)) AfxMessageBox(error, MB_ICONERROR);
    }
}

int CTernAutoAnalysis::MakePDF(const CString& path, bool protect, bool selectionOnly, bool flow) {
    CWaitCursor wait;
    const ANALYSIS_REPORT remembered = GetCurrentReportKind();
    const CArray<CMyOleDateTime> saved = [&] {
        CArray<CMyOleDateTime> copy;
        copy.Copy(m_arSelectedNights);
        return copy;
    }();
    bool selectionMoved = false;
    auto restore = [&] {
        if (!selectionMoved) return;
        std::vector<CMyOleDateTime> nights;
        for (INT_PTR i = 0; i < saved.GetSize(); ++i) nights.push_back(saved[i]);
        if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.SelectItems(nights);
        m_arSelectedNights.Copy(saved);
        UpdateSelectionParameters();
        SwitchChildReport(remembered, true);
    };
    try {
        CPDFDocument doc;
        doc.SetProtected(protect);
        doc.SetLanguage(m_wLanguage);
        CString font;
        GetLanguageFont(font);
        doc.SetBMarginInfos(CString(), font, 8, 0, 3, 2, CColor(BC_GRAY77, CS_RGB));
        CString patientName;
        if (m_pPatient)
            patientName = m_pPatient->m_PatientInfo.m_sLastName + u" " + m_pPatient->m_PatientInfo.m_sFirstName;
        CString model;
        if (m_pData) model = LoadText(m_pData->GetDeviceType() == 2460 ? kTextModel2460 : kTextModel2470);
        doc.SetHeaderString(patientName, model, u" " + (m_pData ? m_pData->GetSerialNumber() : CString()));
        CPDFOptions& options = GetPDFOptions();
        options.Read();
        if (selectionOnly) {
            doc.SetDefaultPageSize(PDFMmToPoint(297), PDFMmToPoint(210));
            if (!doc.NewDocument(path)) return 0;
            // The flow report draws the window its flow pane displays.
            if (flow) {
                if (auto* report = dynamic_cast<CTernAutoFlowHRReport*>(GetReport(AR_FLOWHR))) report->MakePDF(doc);
            } else if (auto* report = dynamic_cast<CTernAutoWaveFormsReport*>(GetReport(AR_WAVEFORMS))) {
                report->MakePDF(doc, options.ONLY_WF != 0);
            }
            doc.Close();
            return 1;
        }
        if (!m_pDlgEditionReport) return 0;
        modkit::PdfItemSteps steps;
        steps.skip = [&](int type) { return type == PRINT_FLOW_HR && (!m_pData || !m_pData->RunFlowHRInterpreter()); };
        steps.selectPeriod = [&](int mode, const CMyOleDateTime& from, const CMyOleDateTime& to) {
            selectionMoved = true;
            if (!m_ComplianceGraph.GetSafeHwnd()) return;
            if (mode == DlgEditionReport::MODE_PERIOD) {
                m_ComplianceGraph.SelectItems(from, to, 1);
            } else {
                std::vector<CMyOleDateTime> nights;
                for (INT_PTR i = 0; i < saved.GetSize(); ++i) nights.push_back(saved[i]);
                m_ComplianceGraph.SelectItems(nights);
            }
            ReadSelectionFromGraph();
            UpdateSelectionParameters();
        };
        steps.bringForward = [&](int type) {
            const ANALYSIS_REPORT kind = static_cast<ANALYSIS_REPORT>(m_reports.KindOfItem(type));
            if (kind != AR_NONE) {
                selectionMoved = true;
                SwitchChildReport(kind, true);
            }
        };
        steps.exportItem = [&](CPDFDocument& d, double& y, int type, const CMyOleDateTime& from,
                               const CMyOleDateTime& to, int mode) {
            if (type == PRINT_INFO)
                ExportPDFPatientInfos(d, y);
            else if (type == PRINT_NOTES)
                ExportPDFNotes(d, y);
            // The item's own report: one not built leaves the shown report current, which must
            // not print its part in the item's place.
            else if (CTernAutoReportChildWnd* report =
                         GetReport(static_cast<ANALYSIS_REPORT>(m_reports.KindOfItem(type))))
                report->ExportPDF(d, y, type, from, to, mode);
        };
        if (!modkit::WritePdfItems(doc, path, *m_pDlgEditionReport, options, steps)) {
            restore();
            return 0;
        }
        restore();
        doc.Close();
        return 1;
    } catch (CPDFException* e) {
        restore();
        AfxMessageBox(e->GetErrMsg(), MB_ICONERROR);
        e->Delete();
        return 0;
    }
}

void CTernAutoAnalysis::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    if (!m_pPatient || !doc.GetPDFAPI()) return;
    CString font;
    GetLanguageFont(font);
    m_pPatient->ExportPDF(doc, font, y);
}

void CTernAutoAnalysis::ExportPDFNotes(CPDFDocument& doc, double& y) {
    if (!m_pPatient || !m_pData || !doc.GetPDFAPI()) return;
    CString font;
    GetLanguageFont(font);
    m_pPatient->ExportPDFNotes(doc, font, y);
}

void CTernAutoAnalysis::OnBnClickedButtonPdfOptions() {
    CDlgPDFOptions dialog(this);
    dialog.DoModal();
    if (m_pDlgEditionReport) m_pDlgEditionReport->SetPDFProtected(IsPDFProtected());
}

void CTernAutoAnalysis::OnBnClickedButtonASCIIExport() {
    if (!m_pData) return;
    CString last, first;
    if (m_pPatient) {
        last = m_pPatient->m_PatientInfo.m_sLastName;
        first = m_pPatient->m_PatientInfo.m_sFirstName;
    }
    CFileDialog dialog(FALSE, u"txt", modkit::SuggestedTextName(last, first), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadText(kTextTextFile) + u" (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    CWaitCursor wait;
    CString text;
    m_pData->ASCIIExport(text);
    CFileException error;
    try {
        if (!modkit::WriteUtf16TextFile(dialog.GetPathName(), text, &error)) error.ReportError();
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
    }
}

}  // namespace gannet
