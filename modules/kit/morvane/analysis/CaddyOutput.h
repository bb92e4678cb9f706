#pragma once
// What a Morvane analysis view writes out through its print caddy: the PDF document of the
// caddy's items in the user's order (or of the waveforms displayed), its print through a private
// temporary file, the caddy dialog and its [Caddie] flags, the names proposed for the files, the
// patient and notes pages, and the text export. The module gives its items (each with its key and
// the report that prints it) and where its pages differ; the view is the host.

#include <functional>
#include <vector>

#include "common/reports/PrintItem.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/morvane/analysis/PatientPages.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

class CPDFDocument;
class CPPCData;
class CQLDataPatient;

namespace modkit::morvane {

class MorvaneAnalysisView;

// A caddy item, its key in [Caddie] and the report kind that prints it (0: a page of the view's).
struct CaddyItem {
    PRINT_ITEM_TYPE type;
    const char16_t* key;
    int report;
};

// The eight items of both Morvane views in their first order: the patient page, the notes page,
// synthesis, compliance, the module's fifth report (`fifth`), waveforms, settings and global
// information, each printed by the report of the view's slot.
std::vector<CaddyItem> MorvaneCaddyItems(const CaddyItem& fifth);

struct CaddyOutputConfig {
    // In the caddy's first order.
    std::vector<CaddyItem> items;
    PatientPageRules pageRules;
    // Whether the notes page also wants a data object shown.
    bool notesNeedData = false;
    // kTrim: a missing name and its blanks are left out of the text file's name ("Martin,.txt")
    // and the waveforms' ("Martin - Waveforms - ..."), whose name wants a last name. kKeep: both
    // names stand with their separators whichever is missing ("Martin, .txt", ", Claire -
    // Waveforms - ...").
    TextNameBlanks nameBlanks = TextNameBlanks::kTrim;
};

// The output commands of the view; the handlers keep the view's names.
class CaddyOutput {
public:
    // The view's patient and data as they are at each call.
    CaddyOutput(MorvaneAnalysisView& view, CaddyOutputConfig config, std::function<CQLDataPatient*()> patient,
                std::function<CPPCData*()> data);

    // The caddy's items from [Caddie] (missing keys selected), in the first order.
    void ReadItems();
    CArray<STRUCT_PRINT_ITEM>& Items() { return m_items; }

    // 1 when the document was written; the report shown is the one of before, whatever happened.
    int MakePDF(const CString& path, int protect, bool waveFormsOnly);
    void OnBnClickedButtonPDF();
    void OnBnClickedButtonPrint();
    void OnBnClickedButtonPrintCaddy();
    void OnBnClickedButtonASCIIExport();
    LRESULT OnExportWaveFormsPDF(WPARAM wParam);
    LRESULT OnPrintWaveForms();
    void ExportPDFPatientInfos(CPDFDocument& doc, double& y);
    void ExportPDFNotes(CPDFDocument& doc, double& y);

private:
    int ReportOfItem(int type) const;
    std::vector<CaddyItemKey> Keys() const;
    // False (and the user told) without a night selected.
    bool NightsSelected() const;
    void SavePdf(const CString& proposed, bool waveFormsOnly);
    void Print(bool waveFormsOnly);

    MorvaneAnalysisView& m_view;
    CaddyOutputConfig m_config;
    std::function<CQLDataPatient*()> m_patient;
    std::function<CPPCData*()> m_data;
    CArray<STRUCT_PRINT_ITEM> m_items;
};

}  // namespace modkit::morvane
