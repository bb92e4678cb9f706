#pragma once
// The patient page and the notes page of the Morvane views' documents: a titled band, then the
// patient record's rows as labels and values at one tab (a value not set shows "-"), or the
// patient's free notes flowing down to the page's bottom margin.

#include <vector>

#include "platform/core/CString.h"

class CPDFDocument;
class CQLDataPatient;

namespace modkit::morvane {

// Where the value column starts: 20 points right of the widest label of the rows drawn, or 50
// points right of the widest of the page's listed labels (the identity, address, contact and
// insurance labels without their " :", the addresses' with " [2]").
enum class ValueColumn { kDrawnLabels, kListedLabels };

// Where the modules' pages differ.
struct PatientPageRules {
    // The weight is shown when it is not 0 (true) or only when it is above 0 (false).
    bool weightWhenNotZero = false;
    // How many label heights the home cell-phone row takes.
    double cellPhoneFactor = 1.5;
    ValueColumn valueColumn = ValueColumn::kDrawnLabels;
};

struct PatientPageRow {
    CString label;  // with its " :" (or " [2] :") ending
    CString value;
    double factor;  // the advance after the row, in label heights
};

// The rows of the page, in their order; the practitioners without a name are left out.
std::vector<PatientPageRow> PatientPageRows(const CQLDataPatient& patient, const PatientPageRules& rules);

// The labels the listed-labels column is measured on.
std::vector<CString> PatientPageListedLabels();

// The patient page from y (0: the page's top margin); y is left below its last row. Nothing
// without a PDF in the document.
void ExportPatientInfosPDF(CPDFDocument& doc, const CString& font, const CQLDataPatient& patient,
                           const PatientPageRules& rules, double& y);
// The notes page from y (0: the top margin); y is moved down by the notes' height.
void ExportNotesPDF(CPDFDocument& doc, const CString& font, const CQLDataPatient& patient, double& y);

}  // namespace modkit::morvane
