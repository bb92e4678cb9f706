/*
 * Turns a humidifier error code into its text resource, adding 2265 inside the known range and
 * using fixed texts for none and unknown.
 */
#include "plover/tern/CTernDeviceHHError.h"

#include "plover/morvane/MorvaneLogTexts.h"

CString CTernDeviceHHError::GetLabel() const {
    UINT id = plover::kTextUnknownErrorCode;
    const int n = m_number;
    if (n == TERN_HH_NONE)
        id = plover::kTextNoMessage;
    else if (n >= TERN_HH_SETTING && n <= TERN_HH_SIGNAL_CORRUPTED)
        id = static_cast<UINT>(n) + 2265;  // 100 "setting error" is text 2365
    CString text;
    text.LoadString(id);
    return text;
}
