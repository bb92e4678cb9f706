#include "modules/petrel/screens/CDlgMotorParam.h"

#include "modules/petrel/screens/CDlgCalibration.h"

namespace petrel {

namespace {

// The flow-offset range of the sensor defaults, which the calibration writes within too.
constexpr auto kFields = modkit::motor::TernFields(1451, 5449);

}  // namespace

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialogOf(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<modkit::motor::Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const CTernBilSettings& settings = m_Data.CurrentSettings();
    lower = settings.GetMinPressure();
    upper = settings.GetMaxCPAPPressure();
    setPoint = settings.GetConsPressure();
}

}  // namespace petrel
