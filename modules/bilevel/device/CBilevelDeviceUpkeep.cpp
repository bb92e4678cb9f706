// The data object exported as a text file (10179); what the device keeps for itself (10033,
// 10169 to 10172) is the Morvane view's, through the kit's UpkeepCommands.

#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/kit/export/TextExportCommand.h"

namespace bilevel {

void CBilevelDevice::OnTextExport() {
    modkit::SaveTextExport(m_Data, m_Data.CurrentSettings().GetPatientReference(), this);
}

}  // namespace bilevel
