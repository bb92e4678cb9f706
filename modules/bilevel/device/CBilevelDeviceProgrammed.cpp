// The device's programmed settings sets (10168), run by the kit's road: the form's edits saved
// first when the user wants them, the table read from memory (a date and the 23 values of "@]A"
// a slot), shown and edited in the set dialogs, and written back whole, then read again and
// compared, the previous sets written back when the new ones do not hold.

#include <utility>

#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/bilevel/screens/ConfigSetVisuDlg.h"
#include "modules/kit/device/ProgrammedSetsRoad.h"

namespace bilevel {

void CBilevelDevice::OnProgrammedSettings() {
    using Road = modkit::ProgrammedSetsRoad<CBilevelData, CBilevelProtocol, ConfigSet, ConfigSetVisuDlg>;
    Road::Module module;
    module.fields = CBilevelProtocol::ProgrammedSetFields();
    module.caption = ModelCaption();
    modkit::morvane::DeviceWrites<CBilevelDevice>::ProgrammedSettings<Road>(*this, CBILSettings(MORVANE_MAPLE),
                                                                            std::move(module));
}

}  // namespace bilevel
