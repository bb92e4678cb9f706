// What the device's programmed-sets table keeps of Gannet's sets: its slot's fields, and the
// mode byte in the device's bit order (a Birch's sets are all CPAP).

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/link/ProgrammedSetFields.h"

namespace gannet {

std::span<const modkit::SlotField<CTernAutoSettings>> CTernAutoDevice::ProgrammedSetFields() const {
    return gannet::ProgrammedSetFields();
}

void CTernAutoDevice::SetReadFromSlot(const BYTE* slot, CTernAutoSettings& s) {
    const bool birch = m_Data.CurrentSettings().GetDeviceType() == SOMNIVALE_BIRCH;
    s.SetModeOsprey(birch ? 0 : m_Protocol.ModeFromDevice(slot[kSetModeOffset]), false);
}

void CTernAutoDevice::SetSentToDevice(CTernAutoSettings& s) {
    const bool birch = m_Data.CurrentSettings().GetDeviceType() == SOMNIVALE_BIRCH;
    s.SetModeOsprey(birch ? 0 : m_Protocol.ModeToDevice(s.GetModeOsprey()), false);
}

}  // namespace gannet
