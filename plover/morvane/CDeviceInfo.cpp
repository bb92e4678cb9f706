/*
 * Picks the text number of an information event and leaves the date and number around it to
 * Describe.
 */
#include "plover/morvane/CDeviceInfo.h"

#include "plover/morvane/MorvaneLogTexts.h"

CString CDeviceInfo::GetDescription(int withDate, int withNumber) const {
    // Stays in force for any number without a case below.
    UINT id = plover::kTextUnknownErrorCode;
    switch (m_number) {
        case INFO_NONE:
            id = plover::kTextNoMessage;
            break;
        case INFO_MASK_DISCONNECTED:
            id = 2260;
            break;
        case INFO_MAX_RATE_PROTECTION:
            id = 2568;
            break;
    }
    return Describe(id, withDate, withNumber);
}
