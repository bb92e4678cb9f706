#pragma once
// The command set of the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST): the kit's
// shared and Morvane commands in Bilevel's configuration (answer lengths, model bytes '%' and '&',
// the 27-byte stream frame) and the device's sample. One caller at a time.

#include "modules/kit/data/DeviceSample.h"
#include "modules/kit/link/DeviceVariables.h"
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

    CBilevelProtocol();

    void GetSample(modkit::DeviceSample& sample) override;
};

}  // namespace bilevel
