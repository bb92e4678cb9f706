#pragma once
// One programmed settings set of the auto-CPAP devices: a Cedar's settings record dated from when
// the device applies it, and its number in the list.

#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/screens/ProgrammedSets.h"

namespace gannet {

class ConfigSet : public modkit::ConfigSetOf<CTernAutoSettings, SOMNIVALE_CEDAR> {
public:
    using ConfigSetOf::ConfigSetOf;
};

}  // namespace gannet
