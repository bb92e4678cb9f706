#include "modules/bilevel/screens/CDlgMotorParam.h"

namespace bilevel {

namespace {

// No sensor type listed yet: every type has no gain until the dialog's ranges are given.
constexpr modkit::SensorTable kSensorDefaults{{}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

}  // namespace

const modkit::SensorTable& SensorDefaults() {
    return kSensorDefaults;
}

}  // namespace bilevel
