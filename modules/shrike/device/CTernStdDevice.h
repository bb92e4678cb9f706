#pragma once
// The fixed-pressure device's view while it is connected: the kit's fixed-pressure view with this
// device's command set, its picture page and its empty data object.

#include "modules/kit/fixed/device/FixedDeviceViewOf.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/link/CTernStdProtocol.h"
#include "modules/shrike/screens/Page_MainView.h"

namespace shrike {

class CTernStdDevice
    : public modkit::fixed::FixedDeviceViewOf<CTernStdProtocol, CTernStdData, Page_MainView, CTernStdSettings> {
    DECLARE_DYNCREATE(CTernStdDevice)

public:
    static constexpr const char16_t* kSettingsSection = u"Shrike";

    CTernStdDevice();
    ~CTernStdDevice() override;

protected:
    CString SettingsSection() const override { return kSettingsSection; }
};

}  // namespace shrike
