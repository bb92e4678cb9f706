#pragma once
// The after-sales calibration of the auto-CPAP device's two sensors: the kit's calibration dialog
// with this device's sensor ranges, "@?" reading, voltage order and configuration. The device
// screen opens it from its service menu with its worker paused.

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/service/ServiceDialogLink.h"

namespace gannet {

class CDlgCalibration : public modkit::CalibrationDialogOf<CTernAutoData, CTernAutoProtocol> {
    DECLARE_DYNAMIC(CDlgCalibration)

public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    modkit::CalibrationLiveValues ReadLiveValues() override;
};

}  // namespace gannet
