#pragma once
// The after-sales dialog of the bilevel device's blower (motor) regulation: the kit's motor dialog
// with this device's sensor ranges, "@?" reading and configuration. The device screen opens it
// from its hidden options with its worker paused.

#include "modules/kit/service/MotorParamDialog.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/link/CTernBilProtocol.h"

namespace petrel {

class CDlgMotorParam : public modkit::MotorParamDialog {
public:
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

    // Set by the opener before DoModal.
    CTernBilProtocol* m_pProtocol = nullptr;  // not owned
    CTernBilData m_Data;                      // the opener's copy; its current settings are used

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::MotorLiveValues ReadLiveValues() override;
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
    void ReadConfiguration() override;
    void WriteSetPoint(int pressure) override;
    void SetBlowerOnline(bool on, bool onlyWhenChanged) override;
};

}  // namespace petrel
