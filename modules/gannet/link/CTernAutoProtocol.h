#pragma once
// The command set of the Tern-platform auto-CPAP devices (2460 and 2470): the shared '@' commands
// in Gannet's configuration (answer lengths, model bytes, mode bits with 0x04 and 0x10
// exchanged) and the device's own: configuration, defaults, user settings, the algorithm groups,
// live variables, samples and programmed settings sets. One caller at a time.

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSample.h"
#include "modules/gannet/data/DEVICE_VAR.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"
#include "modules/kit/tern/link/TernCommandSet.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace gannet {

class CTernAutoProtocol : public modkit::tern::TernCommandSet {
public:
    static constexpr BYTE kModelBirch = '(';
    static constexpr BYTE kModelCedar = ')';
    static constexpr DWORD kPressureWaitPause = 100;  // ms after leaving the automatic mode

    CTernAutoProtocol();

    int ModeFromDevice(int deviceBits) const override;
    int ModeToDevice(int hostBits) const override;

    // Identification and configuration.
    void GetDeviceCurrentConfiguration(CTernAutoData& data);
    void SetConfiguration(CTernAutoData& data);
    void GetDefaultParameters(CTernAutoData& data);
    void GetDeviceUserSettings(CTernAutoData& data);
    void SetUserConfig(CTernAutoData& data);
    void ReadAdvancedSettings(CTernAutoData& data);
    void WriteAdvancedSettings(CTernAutoData& data);
    void SetDeviceOnline(int online);
    // 1 once the mask pressure reads `pressure`, 0 when `timeout` ms went by first.
    int SetPressureAndWait(UINT pressure, DWORD timeout);

    void GetSample(CTernAutoSample& sample) override;

    // One programmed settings set from the current settings: "@]A", then "@]B".
    void SetConfigReglage(const int& setNumber, CTernAutoData& data);
};

}  // namespace gannet
