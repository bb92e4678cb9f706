#pragma once
// The link settings file "Wren.ini" in the data folder: its two sections, their keys and the one
// table of defaults that every reader and writer uses (the link layer, the main program, the
// device screens and the link set-up dialog), so that whichever reads the file first stores the
// same values, and each of them uses what it stores.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace common::linksettings {

inline constexpr const char16_t* kFileName = u"Wren.ini";
inline constexpr const char16_t* kSection = u"Serial port";

// [Serial port]
inline constexpr const char16_t* kPortType = u"Port type";  // 1 RS232, 2 USB-serial bridge, 3 external port
inline constexpr const char16_t* kPort = u"ID";             // the active link's port; empty for USB
inline constexpr const char16_t* kBaudRate = u"BaudRate";
inline constexpr const char16_t* kUsbSpeed = u"USBSpeed";
inline constexpr const char16_t* kExternalBaudRate = u"BTBaudRate";
inline constexpr const char16_t* kExternalPort = u"BTPort";
inline constexpr const char16_t* kRS232Port = u"RS232Port";  // the RS232 port chosen in the dialog

inline constexpr int kPortTypeRS232 = 1;
inline constexpr int kPortTypeUsb = 2;
inline constexpr int kPortTypeExternal = 3;

inline constexpr int kDefaultPortType = kPortTypeRS232;
inline constexpr const char16_t* kDefaultPortTypeText = u"1";
inline constexpr const char16_t* kDefaultPort = u"COM1";
inline constexpr const char16_t* kDefaultBaudRate = u"1200";
inline constexpr const char16_t* kDefaultUsbSpeed = u"921600";
inline constexpr const char16_t* kDefaultExternalBaudRate = u"115200";
inline constexpr const char16_t* kDefaultExternalPort = u"COM1";
// The port entry "no port"; its number reads as none.
inline constexpr const char16_t* kNoPort = u"NOCOM";

// Room the readers give a value: port names COM1 to COM99, speeds of up to six digits.
inline constexpr DWORD kPortChars = 5;
inline constexpr DWORD kSpeedChars = 6;
inline constexpr int kHighestPortNumber = 99;

// [Synchro port] ID: the zero-based index of the port of the outside recording system.
inline constexpr const char16_t* kSynchroSection = u"Synchro port";
inline constexpr const char16_t* kSynchroPort = u"ID";
inline constexpr int kDefaultSynchroPort = 0;

// The zero-based port index of a port text: the decimal number after its first three
// characters, 1 to 254 giving the number minus 1; anything else -1 (no port).
int PortIndexFromText(const CString& text);
// The decimal value of a speed text; 0 when it is no number.
DWORD SpeedFromText(const CString& text);

// The synchro port index; a missing or negative value is 0, and "0" is written back.
int ReadSynchroPort();

// The full path of the file: in the data folder (platform::DataFolder), unless the program chose
// another place.
CString FilePath();
// Points the readers at another file (tests, a second installation); empty: back to the default.
void SetFilePath(const CString& path);

}  // namespace common::linksettings
