#include "modules/shrike/device/CTernStdDevice.h"

#include "modules/shrike/screens/Page_MainView.h"

namespace shrike {

using modkit::fixed::FixedDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernStdDevice, "CTernStdDevice", FixedDeviceView)

CTernStdDevice::CTernStdDevice() = default;

CTernStdDevice::~CTernStdDevice() = default;

std::unique_ptr<CWnd> CTernStdDevice::NewMainPage() {
    return std::make_unique<Page_MainView>(&m_Data);
}

bool CTernStdDevice::ReadDeviceOnline() {
    CTernStdSettings settings;
    m_Protocol.GetDeviceSettings(settings);
    return settings.IsOnline() != 0;
}

}  // namespace shrike
