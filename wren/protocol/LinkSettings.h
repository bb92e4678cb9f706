#pragma once
// The link settings file "Wren.ini": its section, keys and the one table of defaults that every
// reader and writer of the file uses, so that whichever reads it first stores the same values.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace wren::settings {

inline constexpr const char16_t* kFileName = u"Wren.ini";
inline constexpr const char16_t* kSection = u"Serial port";

inline constexpr const char16_t* kPortType = u"Port type";
inline constexpr const char16_t* kPort = u"ID";
inline constexpr const char16_t* kBaudRate = u"BaudRate";
inline constexpr const char16_t* kUsbSpeed = u"USBSpeed";
inline constexpr const char16_t* kExternalBaudRate = u"BTBaudRate";
inline constexpr const char16_t* kExternalPort = u"BTPort";

inline constexpr int kDefaultPortType = 1;  // RS232
inline constexpr const char16_t* kDefaultPort = u"COM1";
inline constexpr const char16_t* kDefaultBaudRate = u"1200";
inline constexpr const char16_t* kDefaultUsbSpeed = u"921600";
inline constexpr const char16_t* kDefaultExternalBaudRate = u"115200";
inline constexpr const char16_t* kDefaultExternalPort = u"COM1";

// Room the readers give a value: port names COM1 to COM99, speeds of up to six digits.
inline constexpr DWORD kPortChars = 5;
inline constexpr DWORD kSpeedChars = 6;

// The zero-based port index of a port text: the decimal number after its first three
// characters, 1 to 254 giving the number minus 1; anything else -1 (no port).
int PortIndexFromText(const CString& text);
// The decimal value of a speed text; 0 when it is no number.
DWORD SpeedFromText(const CString& text);

// The full path of the file: beside the program, unless the program chose another place.
CString FilePath();
// Points the readers at another file (tests, a second installation); empty: back to the default.
void SetFilePath(const CString& path);

}  // namespace wren::settings
