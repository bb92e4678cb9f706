#pragma once
// The after-sales calibration of the auto-CPAP device's two sensors: the kit's calibration dialog
// with this device's sensor ranges, "@?" reading, voltage order and configuration. The device
// screen opens it from its service menu with its worker paused.

#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/service/CalibrationDialog.h"

namespace gannet {

class CDlgCalibration : public modkit::CalibrationDialog {
    DECLARE_DYNAMIC(CDlgCalibration)

public:
    explicit CDlgCalibration(CWnd* parent = nullptr);
    ~CDlgCalibration() override;

    // The six voltages in millivolts as "@B" gives them, each under its own label.
    void SetVoltages(int refVoltage, int supply3V3, int supply5V, int extBattery, int ref1V5, int busVoltage);

    CTernAutoProtocol* m_pProtocol = nullptr;  // not owned; set by the opener

    // Whether the mask pressure is shown; kept from one opening to the next.
    static bool s_bShowMaskPressure;

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::CalibrationLiveValues ReadLiveValues() override;
    bool IsDeviceOnline() override;
};

}  // namespace gannet
