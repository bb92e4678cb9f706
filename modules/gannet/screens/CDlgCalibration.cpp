#include "modules/gannet/screens/CDlgCalibration.h"

#include "modules/kit/service/ServiceDialogLink.h"

namespace gannet {

using modkit::CalibrationDialog;

bool CDlgCalibration::s_bShowMaskPressure = false;

IMPLEMENT_DYNAMIC_NAMED(CDlgCalibration, "CDlgCalibration", CalibrationDialog)

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialog(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

void CDlgCalibration::SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5,
                                  int busVoltage) {
    modkit::SetSupplyVoltages(*this, refVoltage, supply3V3, supply5V, extBattery, ref1V5, busVoltage);
}

// Both pressures in hundredths of cmH2O, signed.
modkit::CalibrationLiveValues CDlgCalibration::ReadLiveValues() {
    DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    modkit::CalibrationLiveValues live;
    live.sensorPressure = v.ADCPressure / 100.0f;
    live.maskPressure = v.MaskPressure / 100.0f;
    live.flow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    return live;
}

bool CDlgCalibration::IsDeviceOnline() {
    return modkit::IsBlowerOnline<CTernAutoData>(*m_pProtocol);
}

}  // namespace gannet
