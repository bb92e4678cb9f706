#include "modules/petrel/screens/CDlgMotorParam.h"

#include "modules/kit/service/ServiceDialogLink.h"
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
    return modkit::MotorLiveValuesOf(v, 2);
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
    modkit::WriteMotorSetPoint(m_Data, *m_pProtocol, pressure);
}

void CDlgMotorParam::SetBlowerOnline(bool on, bool onlyWhenChanged) {
    modkit::SetBlowerOnline(m_Data, *m_pProtocol, on, onlyWhenChanged);
}

}  // namespace petrel
