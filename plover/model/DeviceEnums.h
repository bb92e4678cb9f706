#pragma once
// The enumerations that travel through the device data interfaces (session state, data origin,
// pressure unit, device display language) and the texts shown for them. Both device platforms
// use the same helpers.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

enum SESSION_STATE : int {
    SESSION_NOT_CHECKED = 0,
    SESSION_VALID = 1,  // the only state that files a session with the valid ones
    SESSION_INVALID_DATE = 2,
    SESSION_BAD_CHECKSUM = 3,
};

// Where a session's raw bytes came from.
enum COMPLIANCE_ORIGIN : int {
    ORIGIN_NONE = 0,
    ORIGIN_DEVICE = 1,
    ORIGIN_MEMORY_CARD = 2,
};

// Pressures are kept in tenths of cmH2O and only shown in the unit.
enum CPAP_PRESSURE_UNIT : int {
    PRESSURE_UNIT_CMH2O = 0,
    PRESSURE_UNIT_HPA = 1,
};

// Values 18 to 31 are slots without a name.
enum CPAP_LANGUAGE : int {
    CPAP_LANG_FRENCH = 0,
    CPAP_LANG_ENGLISH_US = 1,
    CPAP_LANG_ENGLISH = 2,
    CPAP_LANG_GERMAN = 3,
    CPAP_LANG_ITALIAN = 4,
    CPAP_LANG_SPANISH = 5,
    CPAP_LANG_PORTUGUESE = 6,
    CPAP_LANG_DUTCH = 7,
    CPAP_LANG_DANISH = 8,
    CPAP_LANG_FINNISH = 9,
    CPAP_LANG_NORWEGIAN = 10,
    CPAP_LANG_SWEDISH = 11,
    CPAP_LANG_POLISH = 12,
    CPAP_LANG_CZECH = 13,
    CPAP_LANG_HUNGARIAN = 14,
    CPAP_LANG_TURKISH = 15,
    CPAP_LANG_GREEK = 16,
    CPAP_LANG_JAPANESE = 17,
    CPAP_LANG_LAST_SLOT = 31,
};

namespace plover {

// The language's name from the string table; the slots 18 to 31 read as their number plus one
// ("19" ... "32"). Any other value has no text: `text` is left as it was and the result is false.
bool LanguageText(int language, CString& text);

// Only unit 1 is hPa; every other value shows cmH2O. (The unit text once read "hPA" and any
// unknown unit showed cmH2O values under it.)
CString PressureUnitText(int unit);
// From tenths of cmH2O to the shown unit, in single precision as the devices' tools compute it.
float PressureUnitCoeff(int unit);
// "%.1f %s" of the value (tenths of cmH2O) in the unit.
CString FormatPressure(int unit, double tenthsCmH2O);

}  // namespace plover
