#include "modules/gannet/screens/CDlgMotorParam.h"

namespace gannet {

namespace {

using modkit::motor::Field;

// The sensor defaults' own flow-offset range.
constexpr auto kFields = modkit::motor::TernFields(1451, 5449);

}  // namespace

using modkit::MotorParamDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgMotorParam, "CDlgMotorParam", MotorParamDialog)

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialog(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

// The pressure byte in tenths of cmH2O; the current word as the command set gives it, already
// multiplied by the square root of two.
modkit::MotorLiveValues CDlgMotorParam::ReadLiveValues() {
    DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    modkit::MotorLiveValues live;
    live.pressure = v.Pressure / 10.0;
    live.voltage = v.Voltage / 10.0;
    live.current = v.MotorCurrent / 100.0;
    live.speed = v.MotorSpeed;
    live.linearFlow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    live.temperature = v.MotorTemperature;
    live.currentTrace = static_cast<float>(v.MotorCurrent) * 4.0f;
    return live;
}

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const CTernAutoSettings& settings = m_Data.CurrentSettings();
    lower = settings.GetLimMiniPressure();
    upper = settings.GetLimMaxiPressure();
    setPoint = settings.GetConsPressure();
}

void CDlgMotorParam::ReadConfiguration() {
    m_pProtocol->GetDeviceCurrentConfiguration(m_Data);
}

void CDlgMotorParam::WriteSetPoint(int pressure) {
    CTernAutoSettings& settings = m_Data.CurrentSettings();
    settings.SetConsPressure(pressure);
    settings.SetPatientPressure(static_cast<unsigned>(pressure));
    m_pProtocol->SetConfiguration(m_Data);
}

void CDlgMotorParam::SetBlowerOnline(bool on, bool onlyWhenChanged) {
    CTernAutoData configuration;
    configuration.SetDeviceType(m_Data.GetDeviceType());
    m_pProtocol->GetDeviceCurrentConfiguration(configuration);
    if (onlyWhenChanged && (configuration.CurrentSettings().IsOnline() != 0) == on) return;
    configuration.CurrentSettings().SetOnline(on ? 1 : 0);
    m_pProtocol->SetConfiguration(configuration);
}

}  // namespace gannet
