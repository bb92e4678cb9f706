#pragma once
// The command set of the Tern-platform bilevel devices (2480 Maple and 2490 MapleST): the shared
// '@' commands in Petrel's configuration (answer lengths, model bytes, the 28-byte stream frame)
// and the device's own: configuration, defaults, user settings, the detection settings, live
// variables, samples and programmed settings sets. One caller at a time.

#include "modules/kit/link/DeviceVariables.h"
#include "modules/kit/tern/link/TernCommandSet.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSample.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace petrel {

using DEVICE_VAR = modkit::DEVICE_VAR;
using DEBUG_VAR = modkit::DEBUG_VAR;

class CTernBilProtocol : public modkit::tern::TernCommandSet {
public:
    static constexpr BYTE kModelMaple = '*';
    static constexpr BYTE kModelMapleST = '+';

    CTernBilProtocol();

    // Identification and configuration.
    void GetDeviceCurrentConfiguration(CTernBilData& data);
    void SetConfiguration(CTernBilData& data);
    void GetDefaultParameters(CTernBilData& data);
    void GetDeviceUserSettings(CTernBilData& data);
    void SetUserConfig(CTernBilData& data);
    void ReadAdvancedSettings(CTernBilData& data);
    void WriteAdvancedSettings(CTernBilData& data);
    void SetDeviceOnline(int online);
    // 1 once the mask pressure reads `pressure`, 0 when `timeout` ms went by first.
    int SetPressureAndWait(UINT pressure, DWORD timeout);

    void GetSample(CTernBilSample& sample) override;

    // One programmed settings set from the current settings: "@]A", then "@]B". A date that is
    // not valid is refused (106) before anything is sent.
    void SetConfigReglage(const int& setNumber, CTernBilData& data);
};

}  // namespace petrel
