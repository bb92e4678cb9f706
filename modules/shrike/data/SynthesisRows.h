#pragma once
// The rows of the fixed-pressure synthesis report, as the screen draws them top to bottom: the
// section titles, each row's label and value, and where a section ends with a wider gap. What the
// report shows is decided here; the drawing only lays the rows out.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/PeriodRules.h"
#include "platform/core/CString.h"

namespace shrike {

class CTernStdData;

struct SynthesisRow {
    enum Kind { Title, Row, Message };
    Kind kind = Row;
    CString label;  // with its " :" for a row
    CString value;
    bool gapAfter = false;  // the last row of its section
};

// What the report shows besides the data object.
struct SynthesisInput {
    const SynthesisCounts* counts = nullptr;
    const CTernStdSession* summary = nullptr;
    double lowestMeanPressure = 0;
    double highestMeanPressure = 0;
    // The night calendar's selection: its first and last nights and how many are selected.
    int selectedNights = 0;
    CMyOleDateTime firstSelected;
    CMyOleDateTime lastSelected;
    int hoursNumber = 3;  // already clamped
    // The rows of the PDF page: on past a device that counted no session, the period counted
    // from the unshifted days, the last settings' pressures in cmH2O and the patient pressure
    // always shown.
    bool forPdf = false;
};

// The rows; `complete` is false where the report stops early (no settings record: one message
// row; a device that counted no session: the first section only).
std::vector<SynthesisRow> SynthesisReportRows(CTernStdData& data, const SynthesisInput& input, bool& complete);

// The pixels one of the report's ten scroll positions moves, for content `overflow` pixels taller
// than its area: ten positions uncover it all.
int SynthesisScrollStep(int overflow);

// The labels whose widest text places the value column, without their " :".
std::vector<CString> SynthesisMeasuredLabels();

}  // namespace shrike
