/*
 * Supplies what the kit's settings list needs to know of this module: which minutes of a session
 * carry a settings change, and the rows to print for a settings record. The report class adds only
 * its constructor and destructor.
 */
#include "modules/bilevel/analysis/CBilevelSettingsReport.h"

#include <algorithm>

#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/LatestSettingsRows.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"

namespace bilevel {

namespace {

// The runs value of a minute carries the settings change in its top bit.
constexpr short kSettingsChangeBit = 0x80;

}  // namespace

// Stops at the shorter of the two lengths: 480 counted minutes with 475 run values give 475 marks,
// and no value is read past the end.
std::vector<bool> SettingsListTraits::Marks(const CBilevelSession& s) {
    const std::vector<short>& runs = s.GetSignal(CBilevelSession::SIGNAL_RUNS);
    const std::size_t minutes = std::min<std::size_t>(s.Get1mnBlocNumber(), runs.size());
    std::vector<bool> marks(minutes);
    for (std::size_t m = 0; m < minutes; ++m) marks[m] = (runs[m] & kSettingsChangeBit) != 0;
    return marks;
}

std::vector<modkit::SettingsRow> SettingsListTraits::Rows(const CBILSettings* record) {
    return LatestSettingsRows(record, BackupRows::Always);
}

CBilevelSettingsReport::CBilevelSettingsReport(CBilevelAnalysis* owner) : SettingsListReport(owner) {}

CBilevelSettingsReport::~CBilevelSettingsReport() = default;

}  // namespace bilevel
