// The device screen's writes of the therapy the device runs, the Morvane screens' own
// (modules/kit/morvane/device/DeviceWrites.h): the settings form opened on the device's settings
// (10010), the settings saved from it or as last read (10167) and the device's clock (10032).

#include "common/base/CMyOleDateTime.h"
#include "modules/bilevel/device/CBilevelDevice.h"

namespace bilevel {

using Writes = modkit::morvane::DeviceWrites<CBilevelDevice>;

void CBilevelDevice::OnSettings() {
    using F = CPAPSettingsView;
    Writes::OpenSettingsForm(
        *this, {u"SettingsView", u"WindowsSettings", F::kDeviceChildId},
        [this](F& form) {
            m_bSettingsPrintOffered = false;
            form.m_bOnline = true;
            form.SetInitCTRLDone(false);
            form.SetDispProgReg(true);
            form.m_bAdvanced = m_bDebugUnlocked;
        },
        [this](F& form) {
            form.SetDeviceSettings(m_Data.CurrentSettings(), m_Data.GetDefaultSettings());
            form.UpdateData(TRUE);
            form.UpdateCTRL();
            form.ShowWindow(SW_SHOW);
        });
}

void CBilevelDevice::OnSaveSettings() {
    // The saved record is dated when it was saved, after the form's values: a record with no
    // date would print and sort as none.
    Writes::SaveSettings(*this, CMyOleDateTime::GetTickCount(), [this] { OnShowMainPage(); });
}

void CBilevelDevice::OnSetDateHour() {
    Writes::SetDateHour(*this, modkit::morvane::ClockBox::AroundEmptyLine);
}

}  // namespace bilevel
