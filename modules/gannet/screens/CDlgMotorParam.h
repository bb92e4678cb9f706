#pragma once
// The after-sales dialog of the auto-CPAP device's blower (motor) regulation: the kit's motor
// dialog with this device's field table, sensor ranges, "@?" reading and configuration. The
// device screen opens it from its hidden options with its worker paused.

#include <array>

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/gannet/link/CTernAutoProtocol.h"
#include "modules/kit/service/MotorParamDialog.h"

namespace gannet {

class CDlgMotorParam : public modkit::MotorParamDialog {
    DECLARE_DYNAMIC(CDlgMotorParam)

public:
    // The block's fields but the mode byte, which the radios show.
    static constexpr std::size_t kFieldCount = modkit::motor::kFieldCount;

    explicit CDlgMotorParam(CWnd* parent = nullptr);
    ~CDlgMotorParam() override;

    // The fields in the order the block's read fills them and the checks run: bytes 0 to 6,
    // 8 to 19, then the words and the last bytes.
    static const std::array<modkit::motor::Field, kFieldCount>& Fields();

    // Set by the opener before DoModal.
    CTernAutoProtocol* m_pProtocol = nullptr;  // not owned
    CTernAutoData m_Data;                      // the opener's copy; its current settings are used

protected:
    modkit::CommonCommandSet* Link() const override { return m_pProtocol; }
    modkit::MotorLiveValues ReadLiveValues() override;
    void SetPointSettings(int& lower, int& upper, int& setPoint) const override;
    void ReadConfiguration() override;
    void WriteSetPoint(int pressure) override;
    void SetBlowerOnline(bool on, bool onlyWhenChanged) override;
};

}  // namespace gannet
