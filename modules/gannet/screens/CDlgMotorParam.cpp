#include "modules/gannet/screens/CDlgMotorParam.h"

#include "modules/kit/service/ServiceDialogLink.h"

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
    return modkit::MotorLiveValuesOf(v, 1);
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
    modkit::WriteMotorSetPoint(m_Data, *m_pProtocol, pressure);
}

void CDlgMotorParam::SetBlowerOnline(bool on, bool onlyWhenChanged) {
    modkit::SetBlowerOnline(m_Data, *m_pProtocol, on, onlyWhenChanged);
}

}  // namespace gannet
