#include "modules/gannet/screens/CDlgMotorParam.h"

namespace gannet {

namespace {

using modkit::motor::Field;

// clang-format off
constexpr std::array<Field, CDlgMotorParam::kFieldCount> kFields{{
    {10359, 0, u"%1d", 10, 99, 1, u"60"},     // MotorMaxFreq
    {10360, 1, u"%1d", 0, 99, 1, u"70"},      // MotorMinVoltage
    {10358, 2, u"%1d", 20, 99, 1, u"50"},     // MaxCurrent
    {10356, 3, u"%1d", 5, 90, 5, u"15"},      // IsrMotorFrequency
    {10340, 4, u"%1d", 0, 99, 1, u"3"},       // Kslide
    {10341, 5, u"%1d", 0, 99, 1, u"7"},       // Kslf
    {10362, 6, u"%1d", 0, 99, 1, u"4"},       // OpenLoopRampDelay
    {10364, 8, u"%1d", 0, 99, 1, u"50"},      // PID IKp
    {10363, 9, u"%1d", 0, 99, 1, u"15"},      // PID IKi
    {10312, 10, u"%1d", 0, 99, 1, u"10"},     // PID Imax
    {10311, 11, u"%1d", 0, 99, 1, u"10"},     // PID Imin
    {10372, 12, u"%1d", 0, 99, 1, u"10"},     // PID SKp
    {10371, 13, u"%1d", 0, 99, 1, u"40"},     // PID SKi
    {10343, 14, u"%1d", 0, 99, 1, u"40"},     // PID Smax
    {10373, 15, u"%1d", 0, 99, 1, u"40"},     // PID Smin
    {10370, 16, u"%1d", 0, 99, 1, u"6"},      // PID PKp
    {10318, 17, u"%1d", 0, 99, 1, u"20"},     // PID PKi
    {10345, 18, u"%1d", 0, 99, 1, u"95"},     // PID Pmax
    {10344, 19, u"%1d", 0, 99, 1, u"20"},     // PID Pmin
    {10375, 20, u"%4d", 1001, 2999, 1, nullptr},  // PressureSensorOffset
    {10374, 22, u"%4d", 0, 1000, 1, nullptr},     // PressureSensorGain
    {10355, 24, u"%4d", 1451, 5449, 1, nullptr},  // FlowSensorOffset
    {10354, 26, u"%2d", 0, 200, 1, nullptr},      // FlowSensorGain
    {10353, 27, u"%2d", 6, 99, 1, u"30"},     // DelayI2C
    {10330, 28, u"%2d", 10, 99, 1, u"30"},    // WriteDelayI2C
}};
// clang-format on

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
