#pragma once
// The after-sales calibration of the auto-CPAP device's two sensors: the kit's calibration dialog
// with this module's sensor ranges, "@?" reading, voltage order and configuration. The device
// view opens it from its service menu with its worker paused.

#include "modules/kit/service/CalibrationDialog.h"
#include "modules/osprey/link/COspreyProtocol.h"
#include "modules/osprey/screens/CDlgMotorParam.h"

namespace osprey {

class CDlgCalibration : public modkit::CalibrationDialog {
public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // The six voltages in millivolts as "@B" gives them, each under its own label.
    void SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5, int busVoltage);

    COspreyProtocol* m_pProtocol = nullptr;  // not owned; set by the opener

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::CalibrationLiveValues ReadLiveValues() override;
    bool IsDeviceOnline() override;
};

}  // namespace osprey
