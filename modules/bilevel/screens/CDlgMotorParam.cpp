/*
 * Supplies the kit's motor dialog with its field ranges, its sensor table and its set point. The
 * set point is read from the current settings in the shared data object and written back there
 * before it goes to the device.
 */
#include "modules/bilevel/screens/CDlgMotorParam.h"

#include "modules/kit/morvane/data/SensorTable.h"

namespace bilevel {

namespace {

// The check takes the flow offset within the range the calibration writes in.
constexpr auto kFields =
    modkit::motor::TernFields(modkit::morvane::kFlowSensorOffset.min, modkit::morvane::kFlowSensorOffset.max);

}  // namespace

const modkit::SensorTable& SensorDefaults() {
    return modkit::morvane::kSensorTable;
}

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialogOf(kFields, SensorDefaults(), parent) {
    m_MaxFrequencyPlaceholder = u"000";
}

CDlgMotorParam::~CDlgMotorParam() = default;

void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const CBILSettings& settings = m_Data.CurrentSettings();
    lower = settings.GetMinPressure();
    upper = settings.GetMaxCPAPPressure();
    setPoint = settings.GetConsPressure();
}

void CDlgMotorParam::WriteSetPoint(int pressure) {
    m_Data.CurrentSettings().SetConsPressure(pressure);
    // The settings are changed first because the protocol is handed the whole data object, not the
    // pressure alone.
    m_pProtocol->SetConfiguration(m_Data);
}

}  // namespace bilevel
