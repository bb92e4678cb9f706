/*
 * Maps item types to the text resources that name them, with the number itself as the fallback
 * name.
 */
#include "common/reports/PrintItem.h"

namespace {

// Indexed by type - 1, so the order must follow PRINT_ITEM_TYPE: PRINT_WAVEFORMS (10) takes entry
// 9, 2034.
constexpr UINT kNameIds[] = {2422, 2033, 2447, 2640, 2423, 2469, 2470, 2271, 2332, 2034, 2258, 2763, 2678, 2609};

}  // namespace

bool IsKnownPrintItem(int type) {
    return type >= PRINT_INFO && type <= PRINT_GLOBAL;
}

UINT PrintItemNameId(int type) {
    return IsKnownPrintItem(type) ? kNameIds[type - 1] : 0;
}

CString PrintItemName(int type) {
    CString name;
    if (const UINT id = PrintItemNameId(type); id == 0 || !name.LoadString(id)) name.Format(u"%d", type);
    return name;
}
