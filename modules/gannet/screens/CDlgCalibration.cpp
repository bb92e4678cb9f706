/*
 * Supplies the device's sensor defaults to the kit's calibration dialog and converts each protocol
 * reading into the live pressures and flow it shows.
 */
#include "modules/gannet/screens/CDlgCalibration.h"

#include "modules/kit/service/ServiceDialogLink.h"

namespace gannet {

using modkit::CalibrationDialog;

bool CDlgCalibration::s_bShowMaskPressure = false;

IMPLEMENT_DYNAMIC_NAMED(CDlgCalibration, "CDlgCalibration", CalibrationDialog)

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialogOf(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

// Both pressures in hundredths of cmH2O, signed.
modkit::CalibrationLiveValues CDlgCalibration::ReadLiveValues() {
    DEVICE_VAR v;
    m_pProtocol->GetDeviceVariable(v);
    modkit::CalibrationLiveValues live;
    live.sensorPressure = v.ADCPressure / 100.0f;
    live.maskPressure = v.MaskPressure / 100.0f;
    // Converted to float before the subtraction, so readings under 300 come out negative: 450
    // gives 1.5, 300 gives 0 and 150 gives -1.5.
    live.flow = (static_cast<float>(v.LinearFlow) - 300.0f) / 100.0f;
    return live;
}

}  // namespace gannet
