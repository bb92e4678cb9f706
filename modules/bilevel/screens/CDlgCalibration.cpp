/*
 * Binds the kit's calibration dialog to the Morvane sensor table and to one mask-pressure flag
 * shared by all its instances.
 */
#include "modules/bilevel/screens/CDlgCalibration.h"

#include "modules/kit/morvane/data/SensorTable.h"

namespace bilevel {

bool CDlgCalibration::s_bShowMaskPressure = false;

CDlgCalibration::CDlgCalibration(CWnd* parent)
    : CalibrationDialogOf(modkit::morvane::kSensorTable, s_bShowMaskPressure, parent) {}

CDlgCalibration::~CDlgCalibration() = default;

}  // namespace bilevel
