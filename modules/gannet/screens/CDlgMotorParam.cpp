/*
 * Gives the kit's motor dialog this device's field table, sensor defaults and pressure set point;
 * the constructor and Fields() share the one kFields table.
 */
#include "modules/gannet/screens/CDlgMotorParam.h"

namespace gannet {

namespace {

using modkit::motor::Field;

// The sensor defaults' own flow-offset range.
constexpr auto kFields = modkit::motor::TernFields(1451, 5449);

}  // namespace

using modkit::MotorParamDialog;

IMPLEMENT_DYNAMIC_NAMED(CDlgMotorParam, "CDlgMotorParam", MotorParamDialog)

CDlgMotorParam::CDlgMotorParam(CWnd* parent) : MotorParamDialogOf(kFields, SensorDefaults(), parent) {}

CDlgMotorParam::~CDlgMotorParam() = default;

const std::array<Field, CDlgMotorParam::kFieldCount>& CDlgMotorParam::Fields() {
    return kFields;
}

// Limits and set point come from the same current record in m_Data, so they belong together.
void CDlgMotorParam::SetPointSettings(int& lower, int& upper, int& setPoint) const {
    const CTernAutoSettings& settings = m_Data.CurrentSettings();
    lower = settings.GetLimMiniPressure();
    upper = settings.GetLimMaxiPressure();
    setPoint = settings.GetConsPressure();
}

}  // namespace gannet
