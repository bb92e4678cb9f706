#pragma once
// The after-sales calibration of the bilevel device's two sensors: the kit's calibration dialog
// with this device's sensor ranges, "@?" reading, voltage order and configuration. The device
// screen opens it from its service menu with its worker paused.

#include "modules/kit/service/ServiceDialogLink.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

// The gain and offset limits and defaults of this device's sensors by sensor type ('A' to 'C').
const modkit::SensorTable& SensorDefaults();

class CDlgCalibration : public modkit::CalibrationDialogOf<CTernBilData, CTernBilProtocol> {
public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;
};

}  // namespace petrel
