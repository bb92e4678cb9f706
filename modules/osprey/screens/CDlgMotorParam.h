#pragma once
// The after-sales dialog of the auto-CPAP device's blower (motor) regulation: the kit's motor
// dialog with this module's flow-offset range, sensor defaults, "@?" reading and configuration.
// The device view opens it from its hidden options with its worker paused.

#include <array>

#include "modules/kit/data/DefaultSensorsValue.h"
#include "modules/kit/service/ServiceDialogLink.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/link/COspreyProtocol.h"

namespace osprey {

// The sensors' ranges and defaults of this module, which the calibration applies too.
const modkit::SensorTable& SensorDefaults();

class CDlgMotorParam : public modkit::MotorParamDialogOf<COspreyData, COspreyProtocol, 1> {
public:
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

protected:
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
};

}  // namespace osprey
