#include "modules/petrel/screens/CDlgCalibration.h"

namespace petrel {

namespace {

constexpr modkit::PressureSensorGain kPressureGains[] = {
    {'A', {0, 1000, 510}},
    {'B', {0, 1000, 510}},
    {'C', {0, 1000, 527}},
};

// One flow-offset range for the module, the sensor defaults' own: the motor dialog's wider one
// would let the calibration write offsets the sensor defaults call out of range.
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

bool CDlgCalibration::s_bShowMaskPressure = false;

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialogOf(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

}  // namespace petrel
