#pragma once
// What every module's settings record does the same way: copying only from a record of its own
// class, starting over for another device code, and reading the device's LED and button byte.

#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSettings.h"
#include "plover/model/DeviceType.h"
#include "plover/model/TimeStampedElement.h"
#include "plover/tern/CTernBaseSettings.h"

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
int ChangeDeviceType(CTernBaseSettings& settings, const DeviceType& type);

// The byte the device reports with its configuration: bits 0 to 3 feedback, on/off, settings and
// ramp buttons pressed; bit 4 set when no humidifier board is detected.
void SetLedButtonState(CTernBaseSettings& settings, const BYTE& state);

}  // namespace modkit
