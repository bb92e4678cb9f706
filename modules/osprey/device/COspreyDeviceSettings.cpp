// The device screen's writes of what the device runs on: the settings saved from the form (10167),
// the clock (10032), and the preparation before shipping and the complete setup of the
// technicians' menus.

#include <optional>

#include "modules/kit/morvane/device/DeviceWrites.h"
#include "modules/osprey/device/COspreyDevice.h"

namespace osprey {

using Writes = modkit::morvane::DeviceWrites<COspreyDevice>;

void COspreyDevice::WriteDeviceSettings(bool fromForm) {
    Writes::WriteDeviceSettings(*this, fromForm);
}

void COspreyDevice::OnSaveSettings() {
    // The saved record keeps the form's dates: the device dates its own record, and neither
    // date is sent.
    Writes::SaveSettings(*this, std::nullopt, [this] { OnLeaveDevicePage(); });
}

void COspreyDevice::OnSetDateHour() {
    Writes::SetDateHour(*this, modkit::morvane::ClockBox::Titled);
}

bool COspreyDevice::PrepareBeforeExpedition() {
    bool complete = false;
    Tools().PrepareBeforeShippingAskingFirst(complete);
    return complete;
}

bool COspreyDevice::DeviceSetup() {
    bool complete = false;
    if (!Tools().ResetDeviceSetupAskingFirst(complete) || !complete) return false;
    return ReadBackSetup();
}

bool COspreyDevice::ReadBackSetup() {
    return Tools().ReadBackSetup();
}

}  // namespace osprey
