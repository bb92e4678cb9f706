// The analysis view's report output: the report templates of the main settings file, the
// report-choice dialog and its actions, the PDF report item by item, printing, and the text
// export of the data.

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/gannet/analysis/CTernAutoWaveFormsReport.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace gannet {

namespace {

constexpr UINT kTextModel2470 = 2696;
constexpr UINT kTextModel2460 = 2695;

}  // namespace

CString OutputTraits::ModelText(DeviceType type) {
    return LoadText(type == 2460 ? kTextModel2460 : kTextModel2470);
}

void OutputTraits::WriteDisplayedPart(CTernAutoAnalysis& view, CPDFDocument& doc, bool flow,
                                      const CPDFOptions& options) {
    // The flow report draws the window its flow pane displays.
    if (flow) {
        if (auto* report = dynamic_cast<CTernAutoFlowHRReport*>(view.GetReport(AR_FLOWHR))) report->MakePDF(doc);
    } else if (auto* report = dynamic_cast<CTernAutoWaveFormsReport*>(view.GetReport(AR_WAVEFORMS))) {
        report->MakePDF(doc, options.ONLY_WF != 0);
    }
}

bool OutputTraits::CanPrintItem(CTernAutoAnalysis& view, int type) {
    return type != PRINT_FLOW_HR || (view.GetData() && view.GetData()->RunFlowHRInterpreter());
}

void CTernAutoAnalysis::InitDefaultModel(CString& name) {
    m_output.InitDefaultModel(name);
}

void CTernAutoAnalysis::OnBnClickedButtonEdition() {
    m_output.EditTemplates(*this);
}

LRESULT CTernAutoAnalysis::OnActionEdition(WPARAM action, LPARAM) {
    m_output.Action(*this, action);
    return 0;
}

LRESULT CTernAutoAnalysis::OnActionEditionWaveForm(WPARAM wParam, LPARAM) {
    m_output.ActionWaveForm(*this, wParam == 1);
    return 0;
}

void CTernAutoAnalysis::GeneratePDFReport(bool print, int openChoice, const CString& selectionName, bool flow) {
    m_output.GeneratePDFReport(*this, print, openChoice, selectionName, flow);
}

int CTernAutoAnalysis::MakePDF(const CString& path, bool protect, bool selectionOnly, bool flow) {
    return m_output.MakePDF(*this, path, protect, selectionOnly, flow);
}

void CTernAutoAnalysis::ExportPDFPatientInfos(CPDFDocument& doc, double& y) {
    Output::ExportPatientInfos(*this, doc, y);
}

void CTernAutoAnalysis::ExportPDFNotes(CPDFDocument& doc, double& y) {
    Output::ExportNotes(*this, doc, y);
}

void CTernAutoAnalysis::OnBnClickedButtonPdfOptions() {
    m_output.EditPdfOptions(*this);
}

void CTernAutoAnalysis::OnBnClickedButtonASCIIExport() {
    Output::ExportText(*this);
}

}  // namespace gannet
