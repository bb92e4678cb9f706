#include "modules/osprey/screens/CDlgMotorParam.h"

#include "modules/kit/morvane/data/SensorTable.h"

namespace osprey {

namespace {

// One flow-offset range for the module: the motor dialog checks within the one the sensor
// defaults give, so that both dialogs agree on what may be written.
constexpr int kFlowOffsetMin = modkit::morvane::kFlowSensorOffset.min;
constexpr int kFlowOffsetMax = modkit::morvane::kFlowSensorOffset.max;

constexpr auto kFields = modkit::motor::TernFields(kFlowOffsetMin, kFlowOffsetMax);

}  // namespace

const modkit::SensorTable& SensorDefaults() {
    return modkit::morvane::kSensorTable;
}

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialogOf(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<modkit::motor::Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const COspreySettings& settings = m_Data.CurrentSettings();
    lower = settings.GetLimMiniPressure();
    upper = settings.GetLimMaxiPressure();
    setPoint = settings.GetConsPressure();
}

}  // namespace osprey
