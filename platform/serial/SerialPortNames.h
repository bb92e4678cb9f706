#pragma once
// Which Linux device a COM port number stands for. The system names its ports "COM1" ... "COM99";
// here each number maps to a device node: first a mapping set by the program, then the
// environment variable HERON_COM<n> (for example HERON_COM1=/dev/ttyUSB0, or the pseudo-terminal
// the device simulator prints), else /dev/ttyS<n-1>. A name that is already a path is used as it is.

#include <string>
#include <string_view>

namespace platform {

// The device for "COM<number>"; empty for numbers below 1 (no such port).
std::string SerialDeviceForNumber(int number);
// "COM4", "\\.\COM4" (case-insensitive) or an absolute device path; empty when neither.
std::string SerialDeviceForName(std::u16string_view name);

// Program-set mapping, taking precedence over the environment. An empty path removes it.
void SetSerialDevice(int number, const std::string& path);
void ClearSerialDevices();

}  // namespace platform
