#include "modules/kit/tern/data/SettingsRecord.h"

namespace modkit::tern {

int ChangeDeviceType(CTernBaseSettings& settings, const DeviceType& type) {
    settings.SetDeviceType(type);
    settings.CTernBaseSettings::InitMembers();
    settings.InitMembers();
    return 0;
}

void SetLedButtonState(CTernBaseSettings& settings, const BYTE& state) {
    settings.SetButtonFeedbackPressed(state & 0x01 ? 1 : 0);
    settings.SetButtonOnOffPressed(state & 0x02 ? 1 : 0);
    settings.SetButtonSettingsPressed(state & 0x04 ? 1 : 0);
    settings.SetButtonRampPressed(state & 0x08 ? 1 : 0);
    settings.SetHumidificerPCBDetected(state & 0x10 ? 0 : 1);
}

}  // namespace modkit::tern
