#pragma once
// The rows of the fixed-pressure synthesis report, as the screen draws them top to bottom: the
// section titles, each row's label and value, and where a section ends with a wider gap. What the
// report shows is decided here; the drawing only lays the rows out.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/fixed/data/FixedSynthesisRows.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/PeriodRules.h"
#include "platform/core/CString.h"

namespace shrike {

class CTernStdData;

using modkit::fixed::SynthesisRow;
using modkit::fixed::SynthesisScrollStep;

// What the report shows besides the data object. The rows of the PDF page (`forPdf`): on past a
// device that counted no session, the period counted from the unshifted days, the last settings'
// pressures in cmH2O and the patient pressure always shown.
using SynthesisInput = modkit::fixed::SynthesisInput<CTernStdSession>;

// The rows; `complete` is false where the report stops early (no settings record: one message
// row; a device that counted no session: the first section only).
std::vector<SynthesisRow> SynthesisReportRows(CTernStdData& data, const SynthesisInput& input, bool& complete);

// The labels whose widest text places the value column, without their " :".
std::vector<CString> SynthesisMeasuredLabels();

}  // namespace shrike
