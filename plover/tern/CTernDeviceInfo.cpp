/*
 * Turns an information code into its text resource; the codes are looked up one by one, and one
 * without a case keeps the unknown text set at the start.
 */
#include "plover/tern/CTernDeviceInfo.h"

#include "plover/morvane/MorvaneLogTexts.h"

CString CTernDeviceInfo::GetLabel() const {
    UINT id = plover::kTextUnknownErrorCode;
    switch (m_number) {
        case TERN_INFO_NONE:
            id = plover::kTextNoMessage;
            break;
        case TERN_INFO_MASK_DISCONNECTED:
            id = 2260;  // "Mask disconnected"
            break;
        case TERN_INFO_MAX_RATE_PROTECTION:
            id = 2568;  // "Max rate protection"
            break;
        default:
            break;
    }
    CString text;
    text.LoadString(id);
    return text;
}
