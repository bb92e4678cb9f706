#pragma once
// The fixed-pressure device's command set: the prescription ("@!", "@#"), the user settings
// ("@d", "@c"), the live blower sample ("@F") and the composites the service tools run, as the
// kit's fixed-pressure commands read and write them over this module's records, and the
// first-boot flags ("@H"), which only this device has. Answer data are plain bytes.

#include "modules/kit/fixed/link/FixedCommandSet.h"
#include "modules/shrike/data/CTernStdSample.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace shrike {

class CTernStdProtocol : public modkit::fixed::FixedCommandSetOf<CTernStdSettings, CTernStdSample> {
public:
    CTernStdProtocol() = default;
    // The link's settings are not the object's to copy: a copy starts without them.
    CTernStdProtocol(const CTernStdProtocol&) : CTernStdProtocol() {}
    CTernStdProtocol& operator=(const CTernStdProtocol&) { return *this; }
    ~CTernStdProtocol() override = default;

    virtual void SetFirstBootFlags(BYTE flags);
};

}  // namespace shrike
