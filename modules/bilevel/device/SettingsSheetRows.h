#pragma once
// The rows of the bilevel device screen's settings sheet (command 13229): the Morvane identity
// rows of the data object, an empty row, then the therapy rows of its current settings by mode
// (the backup rate and I:E ratio on the MapleST only, the comfort pressure only with a ramp).

#include <vector>

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "platform/core/WinTypes.h"

namespace bilevel {

struct SettingsSheetTexts {
    static constexpr UINT kTitle = 2643;  // "Current settings"
    static constexpr UINT kMaple = 2082;
    static constexpr UINT kMapleST = 2089;
    static constexpr UINT kUnknown = 2070;
};

// The model's name on the sheet, by the device code of its settings.
UINT SettingsSheetModelText(DeviceType code);

std::vector<modkit::SettingsSheet::Row> SettingsSheetRows(CBilevelData& data);

}  // namespace bilevel
