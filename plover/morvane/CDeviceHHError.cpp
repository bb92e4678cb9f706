/*
 * Finds the text for a humidifier error number and lets Describe build the line.
 */
#include "plover/morvane/CDeviceHHError.h"

#include "plover/morvane/MorvaneLogTexts.h"

CString CDeviceHHError::GetDescription(int withDate, int withNumber) const {
    // Stays for numbers outside the range; 100 to 105 give 2365 to 2370.
    UINT id = plover::kTextUnknownErrorCode;
    if (m_number == HH_NO_ERROR)
        id = plover::kTextNoMessage;
    else if (m_number >= HH_SETTING_ERROR && m_number <= HH_SIGNAL_CORRUPTED)
        id = 2365 + static_cast<UINT>(m_number - HH_SETTING_ERROR);
    return Describe(id, withDate, withNumber);
}
