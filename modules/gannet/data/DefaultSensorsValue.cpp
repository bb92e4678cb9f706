/*
 * Keeps the constant gain limits by pressure sensor type and three further sensor ranges, handed
 * out by reference so that no copy is made.
 */
#include "modules/gannet/data/DefaultSensorsValue.h"

namespace gannet {

namespace {

constexpr modkit::PressureSensorGain kPressureGains[] = {
    {'A', {0, 1000, 510}},
    {'B', {0, 1000, 510}},
    {'C', {0, 1000, 527}},
};

constexpr modkit::SensorTable kSensorDefaults{
    kPressureGains,
    {1001, 2999, 2000},
    {0, 200, 100},
    {1451, 5449, 3450},
};

}  // namespace

const modkit::SensorTable& SensorDefaults() {
    return kSensorDefaults;
}

}  // namespace gannet
