#pragma once
// The after-sales calibration of the auto-CPAP device's two sensors: the kit's calibration dialog
// with this module's sensor ranges, "@?" reading, voltage order and configuration. The device
// view opens it from its service menu with its worker paused.

#include "modules/kit/service/ServiceDialogLink.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgMotorParam.h"

namespace osprey {

class CDlgCalibration : public modkit::CalibrationDialogOf<COspreyData, COspreyProtocol> {
public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;
};

}  // namespace osprey
