/*
 * Turns the code of a device error into its text resource, by table for the low codes and by a
 * fixed offset for the high ones.
 */
#include "plover/tern/CTernDeviceError.h"

#include "plover/morvane/MorvaneLogTexts.h"

namespace {

// Codes 1 to 15; codes 82 to 99 read their text at code + 2302.
constexpr UINT kLowErrorTexts[] = {2371, 2372, 2317, 2373, 2374, 2375, 2376, 2377,
                                   2378, 2379, 2380, 2326, 2381, 2382, 2383};

}  // namespace

// Code 3 reads entry 2 of the table, 2317; code 82 gives 82 + 2302 = 2384. Codes outside both
// ranges keep the unknown text.
CString CTernDeviceError::GetLabel() const {
    UINT id = plover::kTextUnknownErrorCode;
    const int n = m_number;
    if (n == TERN_ERR_NONE)
        id = plover::kTextNoMessage;
    else if (n >= TERN_ERR_BAD_PATIENT_SETTINGS && n <= TERN_ERR_PRESSURE_SENSOR_TYPE)
        id = kLowErrorTexts[n - 1];
    else if (n >= TERN_ERR_OFFSET_CURRENT_PHASE_B && n <= TERN_ERR_I2C_RESET)
        id = static_cast<UINT>(n) + 2302;
    CString text;
    text.LoadString(id);
    return text;
}
