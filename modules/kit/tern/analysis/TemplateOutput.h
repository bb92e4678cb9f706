#pragma once
// The report output of a Tern module's analysis view: its report templates in the main settings
// file, the report-choice dialog and the actions it asks for while open, the PDF document built
// item by item (or a report's displayed waveform window alone), printing through a temporary
// PDF, and the text export of the data.
//
// The view is driven through the members every Tern analysis view has: GetData, GetPatient,
// GetLanguage, GetLanguageFont, GetReports, GetReport, GetCurrentReportKind, SwitchChildReport,
// GetSelectedNights, SelectNights, ReadSelectionFromGraph, UpdateSelectionParameters,
// GetComplianceGraph, MakePDF, OnBnClickedButtonASCIIExport and OnBnClickedButtonPdfOptions. The
// module's traits give what differs:
//   static CString ModelText(DeviceType);   the header's middle
//   static void WriteDisplayedPart(View&, CPDFDocument&, bool flow, const CPDFOptions&);
//                                            the waveform or flow window shown, for its own print
//   static bool CanPrintItem(View&, int type);   false for an item that cannot print now
//   static constexpr const char16_t* kSerialLead;  what stands before the serial number in the header

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDlgPDFOptions.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/DlgEditionReport.h"
#include "common/reports/DlgEditionWaveForm.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/CFile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace modkit::tern {

inline constexpr UINT kTextSelectPeriod = 2059;
inline constexpr UINT kTextWaveforms = 2034;
inline constexpr UINT kTextFlow = 2503;
inline constexpr UINT kTextPdfFile = 2143;
inline constexpr UINT kTextTextFile = 2048;

template <class View, class Traits>
class TemplateOutput {
public:
    // What the waveform (flow false) or flow report tells the output: the period text of the
    // window it shows, which names a printed window's file (empty: nothing shown), and whether it
    // holds memorised selections. A report sets its own and clears it when it goes (unless
    // another report has taken the place).
    struct SelectionSource {
        const void* report = nullptr;
        std::function<CString()> periodName;
        std::function<bool()> hasMemorised;
    };

    // `prefix` names the templates' sections; `tempPrefix` the temporary files of a print. The
    // reports may set their sources from then on; the templates are read once the keys are known.
    TemplateOutput(CString prefix, UINT defaultNameId, const char16_t* tempPrefix)
        : m_prefix(std::move(prefix)), m_defaultNameId(defaultNameId), m_tempPrefix(tempPrefix) {}
    // The templates read with their keys (the report table's), in their canonical order.
    void ReadTemplates(std::vector<modkit::PrintItemKey> keys) {
        m_templates.emplace(m_prefix, std::move(keys), m_defaultNameId);
        m_templates->Read(m_models, m_current);
    }

    const ReportModelMap& Templates() const { return m_models; }
    const CString& CurrentTemplate() const { return m_current; }
    DlgEditionReport* ChoiceDialog() const { return m_dialog; }
    void InitDefaultModel(CString& name) {
        if (m_templates) m_templates->InitDefaultModel(name);
    }

    void SetSelectionSource(bool flow, SelectionSource source) { SourceOf(flow) = std::move(source); }
    void ClearSelectionSource(bool flow, const void* report) {
        SelectionSource& source = SourceOf(flow);
        if (source.report == report) source = SelectionSource();
    }

    // The template button: the report-choice dialog over the selected period; the templates it
    // ends with are kept and written back unless it was cancelled.
    void EditTemplates(View& view) {
        const CArray<CMyOleDateTime>& selected = view.GetSelectedNights();
        if (selected.GetSize() == 0) {
            AfxMessageBox(kTextSelectPeriod, MB_ICONWARNING);
            return;
        }
        const std::vector<STRUCT_PRINT_ITEM> offered = view.GetReports().OfferedItems();
        CMyOleDateTime first = selected[0], last = selected[selected.GetSize() - 1];
        first.ToNCDate();
        last.ToNCDate();
        DlgEditionReport dialog(m_models, m_current, offered, &view, IsPDFProtected(), first, last);
        m_dialog = &dialog;
        if (m_waveForms.hasMemorised && m_waveForms.hasMemorised()) dialog.SetWaveFormsReportSelection(true);
        if (m_flow.hasMemorised && m_flow.hasMemorised()) dialog.SetFlowHRReportSelection(true);
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) {
            m_current = dialog.getCurrentModele();
            m_models = dialog.getMapModele();
        }
        m_dialog = nullptr;
        if (result != IDCANCEL && m_templates) m_templates->Write(m_models, m_current);
    }

    // An action the open report-choice dialog asks for; nothing without the dialog.
    void Action(View& view, WPARAM action) {
        if (!m_dialog) return;
        switch (action) {
            case DlgEditionReport::ACTION_EXPORT:
                view.OnBnClickedButtonASCIIExport();
                break;
            case DlgEditionReport::ACTION_OPTIONS:
                view.OnBnClickedButtonPdfOptions();
                break;
            case DlgEditionReport::ACTION_PDF:
                GeneratePDFReport(view, false, GetPDFOptions().DISPLAY_AS, CString(), false);
                break;
            case DlgEditionReport::ACTION_PRINT:
                GeneratePDFReport(view, true, 0, CString(), false);
                break;
            default:
                break;
        }
    }

    // The print of a report's displayed waveform (flow false) or flow window.
    void ActionWaveForm(View& view, bool flow) {
        DlgEditionWaveForm dialog(&view, IsPDFProtected(), flow);
        dialog.DoModal();
        ACTION_WAVEFORM choice = ACTION_WAVEFORM_CANCEL;
        bool open = false;
        dialog.GetUserChoice(choice, open);
        if (choice == ACTION_WAVEFORM_CANCEL) return;
        const SelectionSource& source = SourceOf(flow);
        const CString selection = source.periodName ? source.periodName() : CString();
        GeneratePDFReport(view, choice == ACTION_WAVEFORM_PRINT, open ? 1 : 0, selection, flow);
    }

    void GeneratePDFReport(View& view, bool print, int openChoice, const CString& selectionName, bool flow) {
        if (print) {
            modkit::TemporaryPdfPrint::Print(
                m_tempPrefix,
                [&](const CString& path) { return view.MakePDF(path, false, !selectionName.IsEmpty(), flow) != 0; },
                true);
            return;
        }
        CString last, first;
        NamesOf(view, last, first);
        const CString name =
            modkit::SuggestedPdfName(last, first, selectionName, LoadText(flow ? kTextFlow : kTextWaveforms));
        CFileDialog dialog(FALSE, u"pdf", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           LoadText(kTextPdfFile) + u" (*.pdf)|*.pdf||", &view);
        if (dialog.DoModal() != IDOK) return;
        const CString path = dialog.GetPathName();
        if (!view.MakePDF(path, true, !selectionName.IsEmpty(), flow)) return;
        if (openChoice == 1) {
            CString error;
            if (!modkit::OpenPdfFile(path, error)) AfxMessageBox(error, MB_ICONERROR);
        }
    }

    // 1 when the document was written. The selection and the report shown are those of before,
    // whatever the items asked for.
    int MakePDF(View& view, const CString& path, bool protect, bool selectionOnly, bool flow) {
        CWaitCursor wait;
        const int remembered = view.GetCurrentReportKind();
        CArray<CMyOleDateTime> saved;
        saved.Copy(view.GetSelectedNights());
        bool selectionMoved = false;
        auto restore = [&] {
            if (!selectionMoved) return;
            view.SelectNights(saved);
            view.SwitchChildReport(static_cast<decltype(view.GetCurrentReportKind())>(remembered), true);
        };
        try {
            CPDFDocument doc;
            doc.SetProtected(protect);
            doc.SetLanguage(view.GetLanguage());
            CString font;
            view.GetLanguageFont(font);
            doc.SetBMarginInfos(CString(), font, 8, 0, 3, 2, CColor(BC_GRAY77, CS_RGB));
            CString patientName;
            if (CQLDataPatient* patient = view.GetPatient())
                patientName = patient->m_PatientInfo.m_sLastName + u" " + patient->m_PatientInfo.m_sFirstName;
            CString model;
            CString serial;
            if (auto* data = view.GetData()) {
                model = Traits::ModelText(data->GetDeviceType());
                serial = data->GetSerialNumber();
            }
            doc.SetHeaderString(patientName, model, CString(Traits::kSerialLead) + serial);
            CPDFOptions& options = GetPDFOptions();
            options.Read();
            if (selectionOnly) {
                doc.SetDefaultPageSize(PDFMmToPoint(297), PDFMmToPoint(210));
                if (!doc.NewDocument(path)) return 0;
                Traits::WriteDisplayedPart(view, doc, flow, options);
                doc.Close();
                return 1;
            }
            if (!m_dialog) return 0;
            modkit::PdfItemSteps steps;
            steps.skip = [&](int type) { return !Traits::CanPrintItem(view, type); };
            steps.selectPeriod = [&](int mode, const CMyOleDateTime& from, const CMyOleDateTime& to) {
                selectionMoved = true;
                CCalendarGraph& graph = view.GetComplianceGraph();
                if (!graph.GetSafeHwnd()) return;
                if (mode == DlgEditionReport::MODE_PERIOD) {
                    graph.SelectItems(from, to, 1);
                } else {
                    std::vector<CMyOleDateTime> nights;
                    for (INT_PTR i = 0; i < saved.GetSize(); ++i) nights.push_back(saved[i]);
                    graph.SelectItems(nights);
                }
                view.ReadSelectionFromGraph();
                view.UpdateSelectionParameters();
            };
            steps.bringForward = [&](int type) {
                const int kind = view.GetReports().KindOfItem(type);
                if (kind != 0) {
                    selectionMoved = true;
                    view.SwitchChildReport(static_cast<decltype(view.GetCurrentReportKind())>(kind), true);
                }
            };
            steps.exportItem = [&](CPDFDocument& d, double& y, int type, const CMyOleDateTime& from,
                                   const CMyOleDateTime& to, int mode) {
                if (type == PRINT_INFO)
                    ExportPatientInfos(view, d, y);
                else if (type == PRINT_NOTES)
                    ExportNotes(view, d, y);
                // The item's own report: one not built leaves the shown report current, which
                // must not print its part in the item's place.
                else if (auto* report = view.GetReports().Get(view.GetReports().KindOfItem(type)))
                    report->ExportPDF(d, y, type, from, to, mode);
            };
            if (!modkit::WritePdfItems(doc, path, *m_dialog, options, steps)) {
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

    // The patient's identity block, with the view's language font.
    static void ExportPatientInfos(View& view, CPDFDocument& doc, double& y) {
        CQLDataPatient* patient = view.GetPatient();
        if (!patient || !doc.GetPDFAPI()) return;
        CString font;
        view.GetLanguageFont(font);
        patient->ExportPDF(doc, font, y);
    }
    // The patient's notes, only with data.
    static void ExportNotes(View& view, CPDFDocument& doc, double& y) {
        CQLDataPatient* patient = view.GetPatient();
        if (!patient || !view.GetData() || !doc.GetPDFAPI()) return;
        CString font;
        view.GetLanguageFont(font);
        patient->ExportPDFNotes(doc, font, y);
    }

    // The PDF options dialog; the open report-choice dialog follows the protection chosen.
    void EditPdfOptions(View& view) {
        CDlgPDFOptions dialog(&view);
        dialog.DoModal();
        if (m_dialog) m_dialog->SetPDFProtected(IsPDFProtected());
    }

    // The data's text export into a file the user names: UTF-16LE with its mark; a file that
    // cannot be written is told with the standard file error.
    static void ExportText(View& view) {
        auto* data = view.GetData();
        if (!data) return;
        CString last, first;
        NamesOf(view, last, first);
        CFileDialog dialog(FALSE, u"txt", modkit::SuggestedTextName(last, first),
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(kTextTextFile) + u" (*.txt)|*.txt||",
                           &view);
        if (dialog.DoModal() != IDOK) return;
        modkit::WriteTextExport(*data, dialog.GetPathName());
    }

private:
    SelectionSource& SourceOf(bool flow) { return flow ? m_flow : m_waveForms; }
    static void NamesOf(View& view, CString& last, CString& first) {
        if (CQLDataPatient* patient = view.GetPatient()) {
            last = patient->m_PatientInfo.m_sLastName;
            first = patient->m_PatientInfo.m_sFirstName;
        }
    }

    CString m_prefix;
    UINT m_defaultNameId;
    const char16_t* m_tempPrefix;
    std::optional<ReportTemplates> m_templates;
    ReportModelMap m_models;
    CString m_current;
    DlgEditionReport* m_dialog = nullptr;
    SelectionSource m_waveForms;
    SelectionSource m_flow;
};

}  // namespace modkit::tern
