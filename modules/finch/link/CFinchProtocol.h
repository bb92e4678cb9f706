#pragma once
// The Morvane fixed-pressure device's command set: the prescription ("@!", "@#"), the user settings
// ("@d", "@c"), the live blower sample ("@F"), its series and mean, the online switch and the
// pressure hold, as the kit's fixed-pressure commands read and write them over this module's
// records; the error area ("@n"), the pressure sensor ("@B", "@C") and erasure ("@o") are the kit's
// too. The device view owns one and lends it to the main program's link worker.

#include "modules/finch/data/CFinchSample.h"
#include "modules/finch/data/CFinchSettings.h"
#include "modules/kit/fixed/link/FixedCommandSet.h"

namespace finch {

class CFinchProtocol : public modkit::fixed::FixedCommandSetOf<CFinchSettings, CFinchSample> {
public:
    CFinchProtocol() = default;
    // The link's settings are not the object's to copy: a copy starts without them.
    CFinchProtocol(const CFinchProtocol&) : CFinchProtocol() {}
    CFinchProtocol& operator=(const CFinchProtocol&) { return *this; }
    ~CFinchProtocol() override;
};

}  // namespace finch
