#pragma once
// What every module's settings record does the same way, on either platform's base record
// (`Base`: CTernBaseSettings or CBaseSettings): copying only from a record of its own class, a
// change of model, the byte of buttons the device reports.

#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceType.h"

namespace modkit {

// `other` as a record of class T, or null when it is of another class.
template <class T, class Base>
const T* AsRecordOf(const Base& other) {
    return dynamic_cast<const T*>(&other);
}

// Copies `other` into `self` when it is a record of self's class; otherwise `self` is left as it
// was and the answer is false. (A record of another module's class once went through a plain
// cast and was read past its end.)
template <class T>
bool AssignSameClass(T& self, const CPPCSettings& other) {
    const T* same = AsRecordOf<T>(other);
    if (!same) return false;
    self = *same;
    return true;
}

// The device type set, the base record and then the module's own fields back to their defaults
// for that type. Returns 0.
template <class Base>
int ChangeDeviceType(Base& settings, const DeviceType& type) {
    settings.SetDeviceType(type);
    settings.Base::InitMembers();
    settings.InitMembers();
    return 0;
}

// The byte the device reports with its configuration: bits 0 to 3 feedback, on/off, settings and
// ramp buttons pressed; bit 4 set when no humidifier board is detected.
template <class Base>
void SetLedButtonState(Base& settings, const BYTE& state) {
    settings.SetButtonFeedbackPressed(state & 0x01 ? 1 : 0);
    settings.SetButtonOnOffPressed(state & 0x02 ? 1 : 0);
    settings.SetButtonSettingsPressed(state & 0x04 ? 1 : 0);
    settings.SetButtonRampPressed(state & 0x08 ? 1 : 0);
    settings.SetHumidificerPCBDetected(state & 0x10 ? 0 : 1);
}

}  // namespace modkit
