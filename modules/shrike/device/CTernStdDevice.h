#pragma once
// The fixed-pressure device's view while it is connected: the kit's fixed-pressure view with this
// device's command set, its picture page and its empty data object.

#include <memory>

#include "modules/kit/fixed/device/FixedDeviceView.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/link/CTernStdProtocol.h"

namespace shrike {

class CTernStdDevice : public modkit::fixed::FixedDeviceView {
    DECLARE_DYNCREATE(CTernStdDevice)

public:
    static constexpr const char16_t* kSettingsSection = u"Shrike";

    CTernStdDevice();
    ~CTernStdDevice() override;

    CTernStdProtocol& GetProtocol() { return m_Protocol; }

protected:
    NewProtocol& CommandSet() override { return m_Protocol; }
    std::unique_ptr<CWnd> NewMainPage() override;
    bool ReadDeviceOnline() override;
    CString SettingsSection() const override { return kSettingsSection; }

private:
    CTernStdProtocol m_Protocol;
    CTernStdData m_Data;
};

}  // namespace shrike
