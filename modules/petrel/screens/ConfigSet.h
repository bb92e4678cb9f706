#pragma once
// One programmed settings set of the bilevel devices: a Maple's settings record dated from when
// the device applies it, and its number in the list.

#include "modules/kit/screens/ProgrammedSets.h"
#include "modules/petrel/data/CTernBilSettings.h"

namespace petrel {

class ConfigSet : public modkit::ConfigSetOf<CTernBilSettings, SOMNIVALE_MAPLE> {
public:
    using ConfigSetOf::ConfigSetOf;
};

}  // namespace petrel
