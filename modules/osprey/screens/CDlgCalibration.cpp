#include "modules/osprey/screens/CDlgCalibration.h"

#include "modules/kit/service/ServiceDialogLink.h"

namespace osprey {

bool CDlgCalibration::s_bShowMaskPressure = false;

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialog(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

void CDlgCalibration::SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5,
                                  int busVoltage) {
    modkit::SetSupplyVoltages(*this, refVoltage, supply3V3, supply5V, extBattery, ref1V5, busVoltage);
}

modkit::CalibrationLiveValues CDlgCalibration::ReadLiveValues() {
    modkit::DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    return modkit::CalibrationLiveValuesOf(v);
}

bool CDlgCalibration::IsDeviceOnline() {
    return modkit::IsBlowerOnline<COspreyData>(*m_pProtocol);
}

}  // namespace osprey
