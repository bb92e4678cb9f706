#pragma once
// The items a report model prints, in the order and with the periods the user chose, and the
// names shown for them. A model map is ordered by name (case-sensitive).

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

enum PRINT_ITEM_TYPE : int32_t {
    PRINT_INFO = 1,
    PRINT_NOTES = 2,
    PRINT_CALENDAR = 3,
    PRINT_SYNTHESIS = 4,
    PRINT_COMPLIANCE = 5,
    PRINT_PRESSURE = 6,
    PRINT_PRESSURE_G = 7,
    PRINT_RESPIRATORY = 8,
    PRINT_RESPIRATORY_G = 9,
    PRINT_WAVEFORMS = 10,
    PRINT_WAVEFORMS_G = 11,
    PRINT_FLOW_HR = 12,
    PRINT_SETTINGS = 13,
    PRINT_GLOBAL = 14,
    PRINT_UNKNOWN_KEY = 15,
};

struct STRUCT_PRINT_ITEM {
    PRINT_ITEM_TYPE type = PRINT_INFO;
    int flag = 0;    // 1 printed, 0 not
    CString period;  // a period code of CComboPeriod ("*0", "S0", "M3", ...); empty: none
};

using ReportModel = std::vector<STRUCT_PRINT_ITEM>;
using ReportModelMap = std::map<CString, ReportModel>;

// Whether the type is one of the fourteen printable items.
bool IsKnownPrintItem(int type);
// The text id of the item's name; 0 for an unknown type.
UINT PrintItemNameId(int type);
// The item's name in the interface language; the number itself for an unknown type.
CString PrintItemName(int type);

// Period codes with a meaning of their own: the selection the owner remembered, the whole range.
inline constexpr const char16_t* kPeriodMemorized = u"S0";
inline constexpr const char16_t* kPeriodWhole = u"*0";
