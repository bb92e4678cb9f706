#include "modules/gannet/device/CTernAutoDevice.h"

#include <mutex>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/IdentityRead.h"
#include "platform/core/CException.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "wren/worker/ProtocolRSThread.h"

namespace gannet {

using modkit::tern::CTernDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernAutoDevice, "CTernAutoDevice", CTernDeviceView)

CTernAutoDevice::CTernAutoDevice() {
    MapCommand(ID_SAV_OPTIONS, &CTernAutoDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CTernAutoDevice::OnHiddenOptions);
    MapCommand(ID_PRINT_SETTINGS, &CTernAutoDevice::OnPrint);
}

CTernAutoDevice::~CTernAutoDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

// ---- Life cycle -----------------------------------------------------------------------------

int CTernAutoDevice::OnCreate(LPCREATESTRUCT cs) {
    if (DeviceViewOf::OnCreate(cs) == -1) return -1;
    m_Pages.Create(this, m_wLanguage);
    return 0;
}

void CTernAutoDevice::OnInitialUpdate() {
    DeviceViewOf::OnInitialUpdate();
    ArmKeepAliveTimer();
    m_Pages.RefreshMainPage();
    m_Pages.ShowRealTimePage(SW_HIDE);
    m_Pages.RefreshRealTimePage();
    m_Pages.ShowSamplingPage(SW_HIDE);
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) m_pSettingsView->ShowWindow(SW_HIDE);
    m_Pages.ShowSessionDisplay(SW_HIDE);
}

// ---- Identification -------------------------------------------------------------------------

void CTernAutoDevice::ReadIdentification() {
    modkit::ReadIdentity(m_Protocol, m_Data);
    m_Protocol.GetDeviceCurrentConfiguration(m_Data);
    m_Protocol.ReadAdvancedSettings(m_Data);
    int cardType = 0;
    m_Protocol.GetCardType(cardType);  // asked as the device expects, not kept
    m_Protocol.GetDeviceUserSettings(m_Data);
    m_Protocol.GetDefaultParameters(m_Data);
}

// ---- Worker cycles --------------------------------------------------------------------------

void CTernAutoDevice::RunCycle(int mode) {
    if (RunTernCycle(mode)) return;
    switch (mode) {
        case MODE_REAL_TIME:
            RealTimeCycle(ID_SYNCHRO_RECORD, kSynchroTimeout, kSynchroRest);
            break;
        case MODE_SAMPLING:
            SamplingCycle(m_bStreaming, 0);
            break;
        default:
            Worker().Rest(kIdleRest);
            break;
    }
}

}  // namespace gannet
