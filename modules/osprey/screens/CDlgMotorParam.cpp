#include "modules/osprey/screens/CDlgMotorParam.h"

#include "modules/kit/morvane/data/FlowSensorOffset.h"

namespace osprey {

namespace {

constexpr modkit::PressureSensorGain kPressureGains[] = {
    {'A', {0, 1000, 510}},
    {'B', {0, 1000, 510}},
    {'C', {0, 1000, 527}},
};

// One flow-offset range for the module: the motor dialog checks within the one the sensor
// defaults give, so that both dialogs agree on what may be written.
constexpr int kFlowOffsetMin = modkit::morvane::kFlowSensorOffset.min;
constexpr int kFlowOffsetMax = modkit::morvane::kFlowSensorOffset.max;

constexpr modkit::SensorTable kSensorDefaults{
    kPressureGains,
    {1001, 2999, 2000},
    {0, 200, 100},
    modkit::morvane::kFlowSensorOffset,
};

constexpr auto kFields = modkit::motor::TernFields(kFlowOffsetMin, kFlowOffsetMax);

}  // namespace

const modkit::SensorTable& SensorDefaults() {
    return kSensorDefaults;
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
