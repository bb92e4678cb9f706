#include "modules/osprey/screens/CDlgMotorParam.h"

#include "modules/kit/morvane/data/FlowSensorOffset.h"
#include "modules/kit/service/ServiceDialogLink.h"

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

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialog(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<modkit::motor::Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

// The pressure byte in tenths of cmH2O; the current word as the command set scales it.
modkit::MotorLiveValues CDlgMotorParam::ReadLiveValues() {
    modkit::DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    return modkit::MotorLiveValuesOf(v, 1);
}

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const COspreySettings& settings = m_Data.CurrentSettings();
    lower = settings.GetLimMiniPressure();
    upper = settings.GetLimMaxiPressure();
    setPoint = settings.GetConsPressure();
}

void CDlgMotorParam::ReadConfiguration() {
    m_pProtocol->GetDeviceCurrentConfiguration(m_Data);
}

void CDlgMotorParam::WriteSetPoint(int pressure) {
    modkit::WriteMotorSetPoint(m_Data, *m_pProtocol, pressure);
}

void CDlgMotorParam::SetBlowerOnline(bool on, bool onlyWhenChanged) {
    modkit::SetBlowerOnline(m_Data, *m_pProtocol, on, onlyWhenChanged);
}

}  // namespace osprey
