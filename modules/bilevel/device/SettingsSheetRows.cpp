/*
 * Builds the sheet as one flat list, where the order of appending is the order of the rows. The
 * device code in the current settings decides both the model's name given to the identity rows and
 * whether the backup rows are asked for.
 */
#include "modules/bilevel/device/SettingsSheetRows.h"

#include "modules/kit/morvane/device/SheetIdentity.h"
#include "modules/kit/reports/BilevelSheetRows.h"

namespace bilevel {

UINT SettingsSheetModelText(DeviceType code) {
    // Any code but these two gets kUnknown, so the lookup has a text for every code.
    return code == MORVANE_MAPLE     ? SettingsSheetTexts::kMaple
           : code == MORVANE_MAPLEST ? SettingsSheetTexts::kMapleST
                                     : SettingsSheetTexts::kUnknown;
}

std::vector<modkit::SettingsSheet::Row> SettingsSheetRows(CBilevelData& data) {
    const CBILSettings& s = data.CurrentSettings();
    std::vector<modkit::SettingsSheet::Row> rows =
        modkit::morvane::SheetIdentity::Rows(data, SettingsSheetModelText(s.GetDeviceType()));
    // The identity is set apart from the therapy by an empty row.
    rows.push_back({CString(u" "), CString()});
    const auto mode = modkit::BilevelSheetRows(
        s, {.backupAndRatio = s.GetDeviceType() == MORVANE_MAPLEST, .comfortOnlyWithRamp = true});
    rows.insert(rows.end(), mode.begin(), mode.end());
    return rows;
}

}  // namespace bilevel
