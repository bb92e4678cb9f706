#include "modules/petrel/screens/CDlgMotorParam.h"

#include "modules/petrel/screens/CDlgCalibration.h"

namespace petrel {

namespace {

// The flow-offset range of the sensor defaults, which the calibration writes within too.
constexpr auto kFields = modkit::motor::TernFields(1451, 5449);

}  // namespace

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialog(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<modkit::motor::Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

// This device gives its pressure byte in fifths of cmH2O; the current word comes already
// multiplied by the square root of two.
modkit::MotorLiveValues CDlgMotorParam::ReadLiveValues() {
    DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    modkit::MotorLiveValues live;
    live.pressure = v.Pressure * 2 / 10.0;
    live.voltage = v.Voltage / 10.0;
    live.current = v.MotorCurrent / 100.0;
    live.speed = v.MotorSpeed;
    live.linearFlow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    live.temperature = v.MotorTemperature;
    live.currentTrace = static_cast<float>(v.MotorCurrent) * 4.0f;
    return live;
}

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const CTernBilSettings& settings = m_Data.CurrentSettings();
    lower = settings.GetMinPressure();
    upper = settings.GetMaxCPAPPressure();
    setPoint = settings.GetConsPressure();
}

void CDlgMotorParam::ReadConfiguration() {
    m_pProtocol->GetDeviceCurrentConfiguration(m_Data);
}

void CDlgMotorParam::WriteSetPoint(int pressure) {
    CTernBilSettings& settings = m_Data.CurrentSettings();
    settings.SetConsPressure(pressure);
    settings.SetPatientPressure(static_cast<unsigned>(pressure));
    m_pProtocol->SetConfiguration(m_Data);
}

void CDlgMotorParam::SetBlowerOnline(bool on, bool onlyWhenChanged) {
    CTernBilData configuration;
    configuration.SetDeviceType(m_Data.GetDeviceType());
    m_pProtocol->GetDeviceCurrentConfiguration(configuration);
    if (onlyWhenChanged && (configuration.CurrentSettings().IsOnline() != 0) == on) return;
    configuration.CurrentSettings().SetOnline(on ? 1 : 0);
    m_pProtocol->SetConfiguration(configuration);
}

}  // namespace petrel
