#pragma once
// The after-sales dialog of the auto-CPAP device's blower (motor) regulation: the kit's motor
// dialog with this device's field table, sensor ranges, "@?" reading and configuration. The
// device screen opens it from its hidden options with its worker paused.

#include <array>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/service/ServiceDialogLink.h"

namespace gannet {

class CDlgMotorParam : public modkit::MotorParamDialogOf<CTernAutoData, CTernAutoProtocol, 1> {
    DECLARE_DYNAMIC(CDlgMotorParam)

public:
    // The block's fields but the mode byte, which the radios show.
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    // The fields in the order the block's read fills them and the checks run: bytes 0 to 6,
    // 8 to 19, then the words and the last bytes.
    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

protected:
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
};

}  // namespace gannet
