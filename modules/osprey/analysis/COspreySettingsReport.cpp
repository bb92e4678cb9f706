/*
 * Gives the kit's settings list what depends on this module's records: the minutes at which a
 * session's settings changed, and the rows summing up a record.
 */
#include "modules/osprey/analysis/COspreySettingsReport.h"

#include <algorithm>

#include "modules/osprey/analysis/COspreyAnalysis.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

namespace {

constexpr short kSettingsChangeBit = 0x80;

}  // namespace

std::vector<bool> SettingsListTraits::Marks(const COspreySession& s) {
    const COspreySession::Channel& channel = s.GetFlowLimitationChannel();
    // The shorter length wins: 480 minutes with 470 channel values give 470 marks.
    const std::size_t minutes = std::min<std::size_t>(s.Get1mnBlocNumber(), channel.size());
    std::vector<bool> marks(minutes);
    // The mark shares its value with other bits, so it is masked out: 0x83 is marked, 0x03 is not.
    for (std::size_t m = 0; m < minutes; ++m) marks[m] = (channel[m] & kSettingsChangeBit) != 0;
    return marks;
}

std::vector<SettingsRow> SettingsListTraits::Rows(const COspreySettings* record) {
    return LatestSettingsRows(record, PatientPressureRow::Always);
}

COspreySettingsReport::COspreySettingsReport(COspreyAnalysis* owner) : SettingsListReport(owner) {}

COspreySettingsReport::~COspreySettingsReport() = default;

}  // namespace osprey
