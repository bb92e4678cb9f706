#pragma once
// The after-sales calibration of the bilevel device's two sensors: the kit's calibration dialog
// with this device's sensor ranges, "@?" reading, voltage order and configuration. The device
// screen opens it from its service menu with its worker paused.

#include "modules/kit/service/CalibrationDialog.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

// The gain and offset limits and defaults of this device's sensors by sensor type ('A' to 'C').
const modkit::SensorTable& SensorDefaults();

class CDlgCalibration : public modkit::CalibrationDialog {
public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // The six voltages in millivolts as "@B" gives them, each under its own label.
    void SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5, int busVoltage);

    CTernBilProtocol* m_pProtocol = nullptr;  // not owned; set by the opener

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::CalibrationLiveValues ReadLiveValues() override;
    bool IsDeviceOnline() override;
};

}  // namespace petrel
