// The device's programmed settings sets (10168), run by the kit's road: the form's edits saved
// first when the user wants them, the table read from memory, shown and edited in the set
// dialogs, and written back whole, then read again and compared, the previous sets written back
// when the new ones do not hold.

#include <utility>

#include "modules/kit/device/ProgrammedSetsRoad.h"
#include "modules/kit/morvane/device/DeviceWrites.h"
#include "modules/osprey/device/COspreyDevice.h"
#include "modules/osprey/screens/ConfigSetVisuDlg.h"

namespace osprey {

namespace {

// A slot's mode byte, in the device's bit order.
constexpr UINT kModeOffset = 13;

using Road = modkit::ProgrammedSetsRoad<COspreyData, COspreyProtocol, ConfigSet, ConfigSetVisuDlg>;

}  // namespace

void COspreyDevice::OnProgrammedSettings() {
    // A Birch's sets are all CPAP.
    const bool birch = m_Data.CurrentSettings().GetDeviceType() == MORVANE_BIRCH;
    Road::Module module;
    module.fields = COspreyProtocol::ProgrammedSetFields();
    module.fromSlot = [this, birch](const BYTE* slot, COspreySettings& s) {
        s.SetModeOsprey(birch ? 0 : m_Protocol.ModeFromDevice(slot[kModeOffset]));
    };
    module.toDevice = [this, birch](COspreySettings& s) {
        s.SetModeOsprey(birch ? 0 : m_Protocol.ModeToDevice(s.GetModeOsprey()));
    };
    module.caption = ModelCaption();
    modkit::morvane::DeviceWrites<COspreyDevice>::ProgrammedSettings<Road>(*this, COspreySettings(MORVANE_CEDAR),
                                                                           std::move(module));
}

}  // namespace osprey
