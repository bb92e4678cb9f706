#include "modules/gannet/device/CTernAutoDevice.h"

#include <mutex>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/tern/data/IdentityRead.h"
#include "platform/core/CException.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "wren/worker/ProtocolRSThread.h"

namespace gannet {

using modkit::tern::CTernDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernAutoDevice, "CTernAutoDevice", CTernDeviceView)

CTernAutoDevice::CTernAutoDevice() {
    MapMessage(UM_GO_BACK, &CTernAutoDevice::OnGoBack);
    MapCommand(ID_SAV_OPTIONS, &CTernAutoDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CTernAutoDevice::OnHiddenOptions);
    MapCommand(ID_LEAVE_DEVICE_PAGE, &CTernAutoDevice::OnLeaveDevicePage);
    MapCommand(ID_SETTINGS, &CTernAutoDevice::OnSettings);
    MapCommand(ID_REAL_TIME_ACQ, &CTernAutoDevice::OnRealTimeAcq);
    MapCommand(ID_SAMPLING, &CTernAutoDevice::OnSampling);
    MapCommand(ID_SAVE_SETTINGS, &CTernAutoDevice::OnSaveSettings);
    MapCommand(ID_PROGRAMMED_SETS, &CTernAutoDevice::OnProgrammedSettings);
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
    modkit::tern::ReadIdentity(m_Protocol, m_Data);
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

void CTernAutoDevice::KeepAlivePoll() {
    m_Protocol.Echo(kEchoTimeout);
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
}

void CTernAutoDevice::ShowKeepAlivePoll() {
    m_Data.CurrentSettings() = m_WorkerData.CurrentSettings();
    // Its settings as well as its display: the page shows what was read.
    m_Pages.UpdateMainPage();
}

// ---- Commands -------------------------------------------------------------------------------

LRESULT CTernAutoDevice::OnGoBack(WPARAM, LPARAM) {
    const CWnd* main = m_Pages.MainPage();
    if (main && main->IsWindowVisible()) return 2;
    OnLeaveDevicePage();
    return 0;
}

void CTernAutoDevice::OnLeaveDevicePage() {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    if (m_Pages.IsSamplingStreaming() && !RunPaused([this] {
            m_Protocol.StopStreaming();
            Worker().SetMode(MODE_CONFIGURATION);
        }))
        return;
    m_Pages.ShowSamplingPage(SW_HIDE);
    m_Pages.ShowRealTimePage(SW_HIDE);
    // A download is cancelled; its end step sets the polling mode again, without a wait here.
    const bool downloading = m_bDownloadRunning;
    if (downloading) OnEndDownload();
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
        const CWinAppProfile profile;
        if (profile.GetProfileInt(u"General", u"PrintOption", 0) != 0 &&
            common::ShowMessageDialog(IDS_CONFIRMATION, LoadText(IDS_LEAVE_SCREEN), CString(),
                                      LoadText(IDS_PRINT_SETTINGS), 1) == IDOK)
            if (CWnd* mainWnd = AfxGetMainWnd()) mainWnd->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
        if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
            m_pSettingsView->ShowWindow(SW_HIDE);
            m_pSettingsView->DestroyWindow();
        }
        m_pSettingsView = nullptr;
    }
    m_Pages.ShowSessionDisplay(SW_HIDE);
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    ShowWindow(SW_SHOW);
    m_Pages.SetStreamBuffer(nullptr);
    if (downloading) return;
    if (!PauseOrDisconnect()) return;
    // Leaving ends an armed recording too: the worker no longer waits for the outside recorder,
    // which would keep the real-time page without buffers when it is opened again.
    if (IsSynchroPortOpen()) CloseSynchroPort();
    Worker().SetMode(MODE_CONFIGURATION);
    ResumeOrDisconnect();
}

}  // namespace gannet
