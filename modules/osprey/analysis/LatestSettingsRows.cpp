/*
 * Turns a settings record's summary into caption and text pairs, kept in the summary's order, or
 * into a single placeholder row when the pointer is null.
 */
#include "modules/osprey/analysis/LatestSettingsRows.h"

#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/ResourceChain.h"

namespace osprey {

std::vector<SettingsRow> LatestSettingsRows(const COspreySettings* latest, PatientPressureRow rule) {
    if (!latest) return {modkit::NoSettingsRow()};
    std::vector<SettingsRow> rows;
    for (const SummaryRow& row : SettingsSummaryRows(*latest, rule))
        rows.push_back({LoadText(row.label) + u" :", row.value});
    return rows;
}

}  // namespace osprey
