#pragma once
// The after-sales dialog of the bilevel device's blower (motor) regulation: the kit's motor dialog
// with this device's sensor ranges, "@?" reading and configuration. The device screen opens it
// from its hidden options with its worker paused.

#include "modules/kit/service/ServiceDialogLink.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

class CDlgMotorParam : public modkit::MotorParamDialogOf<CTernBilData, CTernBilProtocol, 2> {
public:
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

protected:
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
};

}  // namespace petrel
