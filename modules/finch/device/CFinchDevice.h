#pragma once
// The Morvane fixed-pressure device's view while it is connected: the kit's fixed-pressure view
// with this device's command set, its picture page and its empty data object. It downloads
// nothing: this model's nights come on the memory card.

#include "modules/finch/data/CFinchData.h"
#include "modules/finch/link/CFinchProtocol.h"
#include "modules/finch/screens/Page_MainView.h"
#include "modules/kit/fixed/device/FixedDeviceViewOf.h"

namespace finch {

class CFinchDevice
    : public modkit::fixed::FixedDeviceViewOf<CFinchProtocol, CFinchData, Page_MainView, CFinchSettings> {
    DECLARE_DYNCREATE(CFinchDevice)

public:
    static constexpr const char16_t* kSettingsSection = u"Finch";

    CFinchDevice();
    ~CFinchDevice() override;

protected:
    CString SettingsSection() const override { return kSettingsSection; }
};

}  // namespace finch
