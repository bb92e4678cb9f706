#pragma once
// One programmed settings set of the bilevel devices: a complete settings record dated from when
// the device applies it, and its number in the list (0 the current settings, then 1, 2 ... in
// date order).

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/kit/screens/ProgrammedSets.h"

namespace bilevel {

class ConfigSet : public modkit::ConfigSetOf<CBILSettings, MORVANE_MAPLE> {
public:
    using ConfigSetOf::ConfigSetOf;
};

}  // namespace bilevel
