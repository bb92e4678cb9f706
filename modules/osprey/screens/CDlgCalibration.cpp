/*
 * Builds the kit's calibration dialog from this module's sensor defaults and the shared
 * mask-pressure flag.
 */
#include "modules/osprey/screens/CDlgCalibration.h"

namespace osprey {

bool CDlgCalibration::s_bShowMaskPressure = false;

CDlgCalibration::CDlgCalibration(CWnd* parent) : CalibrationDialogOf(SensorDefaults(), s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

}  // namespace osprey
