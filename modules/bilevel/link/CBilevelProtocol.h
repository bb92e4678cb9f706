#pragma once
// The command set of the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST): the kit's
// shared and Morvane commands in Bilevel's configuration (answer lengths, model bytes '%' and '&',
// the 27-byte stream frame) and the device's own over the bilevel commands both platforms share:
// configuration, defaults, user settings, the detection settings, samples, programmed settings
// sets, the online switch and the pressure hold. One caller at a time.

#include <span>

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSample.h"
#include "modules/kit/link/DeviceVariables.h"
#include "modules/kit/link/ProgrammedSetTable.h"
#include "modules/kit/morvane/link/MorvaneCommandSet.h"
#include "platform/core/WinTypes.h"

namespace bilevel {

using DEVICE_VAR = modkit::DEVICE_VAR;
using DEBUG_VAR = modkit::DEBUG_VAR;

class CBilevelProtocol : public modkit::morvane::MorvaneCommandSet {
public:
    static constexpr BYTE kModelMaple = '%';
    static constexpr BYTE kModelMapleST = '&';
    // The stream frame: its bytes up to the carriage return, 24 of them the sample.
    static constexpr DWORD kChannelFrameLength = 27;
    static constexpr DWORD kChannelSampleSize = 24;
    // "@F" has one byte no field holds between the temperature and the base.
    static constexpr DWORD kSampleSpare = 1;
    // Below this software version the humidifier byte of "@c" carries the level alone.
    static constexpr double kHumidifierStateVersion = 1.03;

    CBilevelProtocol();

    // "@g" when the data's model is known (another model is 107), then "@!".
    void GetDeviceCurrentConfiguration(CBilevelData& data);
    // "@#" from the current settings. A value that is not a byte is refused (106) before anything
    // is sent.
    void SetConfiguration(CBilevelData& data);
    // "@t" into the default settings.
    void GetDefaultParameters(CBilevelData& data);
    void SetUserConfig(CBilevelData& data);
    // "@d"; a reminder date out of range is 109, what came before it stays stored.
    void GetDeviceUserSettings(CBilevelData& data);
    void ReadAdvancedSettings(CBilevelData& data);
    void WriteAdvancedSettings(CBilevelData& data);
    // Programmed settings set `setNumber` from the current settings: "@]A", then "@]B". A value
    // that is not a byte, a set number past 99 or a configuration date that cannot be written is
    // refused (106) before anything is sent.
    void SetConfigReglage(const int& setNumber, CBilevelData& data);
    // Where a programmed set's slot keeps each of the values "@]A" writes.
    static std::span<const modkit::SlotField<CBILSettings>> ProgrammedSetFields();

    void GetSample(CBilevelSample& sample) override;

    // The configuration read into a scratch data object, bilevel mode left first when it was on,
    // then online at `pressure` (tenths of cmH2O) with no ramp: 1 once the mask pressure reads it,
    // 0 when `timeout` ms went by first.
    int SetPressureAndWait(UINT pressure, DWORD timeout);
    void SetDeviceOnline(int online);
};

}  // namespace bilevel
