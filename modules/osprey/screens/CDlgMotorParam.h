#pragma once
// The after-sales dialog of the auto-CPAP device's blower (motor) regulation: the kit's motor
// dialog with this module's flow-offset range, sensor defaults, "@?" reading and configuration.
// The device view opens it from its hidden options with its worker paused.

#include <array>

#include "modules/kit/data/DefaultSensorsValue.h"
#include "modules/kit/service/MotorParamDialog.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/link/COspreyProtocol.h"

namespace osprey {

// The sensors' ranges and defaults of this module, which the calibration applies too.
const modkit::SensorTable& SensorDefaults();

class CDlgMotorParam : public modkit::MotorParamDialog {
public:
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

    // Set by the opener before DoModal.
    COspreyProtocol* m_pProtocol = nullptr;  // not owned
    COspreyData m_Data;                      // the opener's copy; its current settings are used

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::MotorLiveValues ReadLiveValues() override;
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
    void ReadConfiguration() override;
    void WriteSetPoint(int pressure) override;
    void SetBlowerOnline(bool on, bool onlyWhenChanged) override;
};

}  // namespace osprey
