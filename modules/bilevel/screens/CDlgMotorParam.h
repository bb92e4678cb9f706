#pragma once
// The after-sales dialog of the Morvane-platform bilevel device's blower (motor) regulation: the
// kit's motor dialog with the platform's sensor ranges, "@?" read in fifths of cmH2O, and the set
// point taken between the settings' minimum and maximum CPAP pressure. The device view opens it
// from its hidden options with its worker paused; 1024 tells it that the link was lost.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/link/CBilevelProtocol.h"
#include "modules/kit/service/ServiceDialogLink.h"

namespace bilevel {

// The sensors' ranges and defaults of this module, which the calibration applies too.
const modkit::SensorTable& SensorDefaults();

class CDlgMotorParam : public modkit::MotorParamDialogOf<CBilevelData, CBilevelProtocol, 2> {
public:
    static constexpr int kDisconnect = kLostDevice;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

protected:
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
    // The set pressure alone: the patient pressure stays the device's.
    void WriteSetPoint(int pressure) override;
};

}  // namespace bilevel
