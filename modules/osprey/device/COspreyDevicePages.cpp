// The device screen's page switching: the real-time and sampling pages, the settings form, and
// the session display's current and stored sessions with the worker's ring pointers.

#include "modules/osprey/device/COspreyDevice.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"

namespace osprey {

using Pages = modkit::morvane::SessionPages<COspreyDevice>;

void COspreyDevice::OnRealTimeAcq() {
    Pages::RealTimeAcq(*this);
}

void COspreyDevice::OnSampling() {
    Pages::Sampling(*this);
}

void COspreyDevice::OnSettings() {
    using F = CPAPSettingsView;
    modkit::morvane::DeviceWrites<COspreyDevice>::OpenSettingsForm(
        *this, {F::kClassName, F::kWindowName, F::kChildId},
        [this](F& form) {
            form.SetHostedByDevice(true);
            form.SetHiddenOptions(m_bHiddenOptionsUnlocked);
        },
        [this](F& form) {
            const COspreySettings current = m_Data.CurrentSettings();
            form.SetDeviceSettings(current, m_Data.GetDefaultSettings());
            form.UpdateCTRL();
            form.ShowWindow(SW_SHOW);
            form.SendMessage(WM_COMMAND, F::kShownCommand, 0);
        });
}

// ---- Session display ------------------------------------------------------------------------

void COspreyDevice::OnCurrentSession() {
    Pages::CurrentSession(*this);
}

void COspreyDevice::OnAllSessions() {
    Pages::StoredSessions(*this);
}

void COspreyDevice::OnPreviousSession() {
    Pages::PreviousSession(*this);
}

void COspreyDevice::OnNextSession() {
    Pages::NextSession(*this);
}

}  // namespace osprey
