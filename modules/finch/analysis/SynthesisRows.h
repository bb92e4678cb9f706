#pragma once
// The rows of the Morvane fixed-pressure synthesis report, the same on screen and on the page:
// the device, its period and usage, the days of the selection, the last settings and the
// analysis period of the selected nights.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/kit/fixed/data/FixedPeriodRules.h"
#include "modules/kit/fixed/data/FixedSynthesisRows.h"
#include "platform/core/CString.h"

namespace finch {

class CFinchData;

using SynthesisCounts = modkit::fixed::SynthesisCounts<CFinchSession>;
using modkit::fixed::SynthesisRow;

using SynthesisInput = modkit::fixed::SynthesisInput<CFinchSession>;

// The rows; `complete` is false where the report stops early (no settings record: one message
// row; a device that counted no session: the first section only).
std::vector<SynthesisRow> SynthesisReportRows(CFinchData& data, const SynthesisInput& input, bool& complete);

// The labels whose widest text places the value column, without their " :": the screen's, or the
// page's (without the device's two, the hour counters' words joined by one blank).
std::vector<CString> SynthesisMeasuredLabels(bool page);

}  // namespace finch
