#pragma once
// The command set of the Morvane-platform auto-CPAP devices (2410 Birch, 2420 Cedar): the kit's
// shared and Morvane commands in Osprey's configuration (answer lengths, model bytes '#' and '$',
// mode bits with 0x04 and 0x10 exchanged, other bits dropped) and the device's own:
// configuration, defaults, user settings, the algorithm groups, samples and programmed settings
// sets. One caller at a time.

#include <span>

#include "modules/kit/link/ProgrammedSetTable.h"
#include "modules/kit/morvane/link/MorvaneCommandSet.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySample.h"
#include "platform/core/WinTypes.h"

namespace osprey {

class COspreyProtocol : public modkit::morvane::MorvaneCommandSet {
public:
    static constexpr BYTE kModelBirch = '#';
    static constexpr BYTE kModelCedar = '$';
    static constexpr DWORD kPressureWaitPause = 100;  // ms after leaving the automatic mode
    // Below this software version the humidifier byte of "@c" carries the level alone.
    static constexpr double kHumidifierStateVersion = 1.05;

    COspreyProtocol();

    int ModeFromDevice(int deviceBits) const override;
    int ModeToDevice(int hostBits) const override;

    // "@#" from the current settings (its tenth value 0).
    void SetConfiguration(COspreyData& data);
    // "@t" into the default settings.
    void GetDefaultParameters(COspreyData& data);
    void SetUserConfig(COspreyData& data);
    void GetDeviceUserSettings(COspreyData& data);
    void WriteAdvancedSettings(COspreyData& data);
    void ReadAdvancedSettings(COspreyData& data);
    // "@g" when the data's model is known (another model is 107), then "@!".
    void GetDeviceCurrentConfiguration(COspreyData& data);
    // Programmed settings set `set` from the current settings: "@]A", then "@]B". A value that is
    // not a byte, a set number past 99 or a configuration date that cannot be written is refused
    // (106) before anything is sent.
    void SetConfigReglage(const int& set, COspreyData& data);
    // 1 once the mask pressure reads `pressure`, 0 when `timeout` ms went by first.
    int SetPressureAndWait(UINT pressure, DWORD timeout);
    void SetDeviceOnline(int online);

    void GetSample(COspreySample& sample) override;

    // Where a programmed set keeps each value, as "@]A" and "@]B" write it.
    static std::span<const modkit::SlotField<COspreySettings>> ProgrammedSetFields();
};

}  // namespace osprey
