#include "modules/petrel/device/CTernBilDevice.h"

#include <memory>
#include <mutex>

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/tern/data/IdentityRead.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"

namespace petrel {

using modkit::tern::CTernDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CTernBilDevice, "CTernBilDevice", CTernDeviceView)

CTernBilDevice::CTernBilDevice() {
    MapMessage(UM_GO_BACK, &CTernBilDevice::OnGoBack);
    MapCommand(ID_SAV_OPTIONS, &CTernBilDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CTernBilDevice::OnHiddenOptions);
    MapCommand(ID_LEAVE_DEVICE_PAGE, &CTernBilDevice::OnLeaveDevicePage);
    MapCommand(ID_PRINT_SETTINGS, &CTernBilDevice::OnPrint);
}

CTernBilDevice::~CTernBilDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

int CTernBilDevice::OnCreate(LPCREATESTRUCT cs) {
    if (DeviceViewOf::OnCreate(cs) == -1) return -1;
    m_Pages.Create(this, GetInterfaceLanguage());
    return 0;
}

void CTernBilDevice::OnInitialUpdate() {
    DeviceViewOf::OnInitialUpdate();
    ArmKeepAliveTimer();
    m_Pages.ShowAll(SW_HIDE);
    if (Page_MainView* main = m_Pages.MainPage()) {
        main->InitPage();
        main->ShowWindow(SW_SHOW);
    }
    if (Page_RLTView* realTime = m_Pages.RealTimePage()) realTime->InitPage();
}

void CTernBilDevice::ReadIdentification() {
    modkit::tern::ReadIdentity(m_Protocol, m_Data);
    m_Protocol.GetDeviceCurrentConfiguration(m_Data);
    m_Protocol.ReadAdvancedSettings(m_Data);
    int cardType = 0;
    m_Protocol.GetCardType(cardType);  // asked as the device expects, not kept
    m_Protocol.GetDeviceUserSettings(m_Data);
    m_Protocol.GetDefaultParameters(m_Data);
}

void CTernBilDevice::RunCycle(int mode) {
    if (RunTernCycle(mode)) return;
    switch (mode) {
        case MODE_REAL_TIME:
            RealTimeCycle();
            break;
        case MODE_SAMPLING:
            SamplingCycle();
            break;
        case MODE_REAL_CURVE:
            RealCurveCycle();
            break;
        default:
            Worker().Rest(kIdleRest);
            break;
    }
}

template <class Page>
void CTernBilDevice::HandOver(Page* page, const CByteArray& block) {
    if (!page || page->m_bProcessing) return;
    const std::scoped_lock lock(page->m_StreamBufferLock, StreamBufferLock());
    StreamBuffer().Copy(block);
    PostCommand(page, ID_UPDATE_PROGRESS);
}

void CTernBilDevice::RealTimeCycle() {
    if (!IsSynchroPortOpen()) {
        CByteArray buffer;
        m_Protocol.Get10secondRealTimeBuffer(buffer);
        if (buffer.GetSize() != CTernBilProtocol::kRealTimeBufferSize) return;
        if (Page_RLTView* page = m_Pages.RealTimePage()) {
            const std::scoped_lock lock(page->m_StreamBufferLock, StreamBufferLock());
            StreamBuffer().Copy(buffer);
            PostCommand(page, ID_UPDATE_PROGRESS);
        }
        return;
    }
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
    auto copy = std::make_shared<CTernBilSettings>(m_WorkerData.CurrentSettings());
    PostWorkerResult([this, copy] { m_Data.CurrentSettings() = *copy; });
    const BYTE signal = m_SynchroPort.ReadSignal(kSynchroTimeout);
    if (signal == 'F' || signal == 'f' || signal == 'S' || signal == 's') {
        // Posted, not sent: the worker never waits on the user-interface thread.
        PostCommand(m_Pages.RealTimePage(), ID_SYNCHRO_RECORD);
        m_Protocol.Reset10secondRealTimeBufferCounter();
        CloseSynchroPort();
        return;
    }
    Worker().Rest(kSynchroRest);
}

void CTernBilDevice::SamplingCycle() {
    CByteArray block;
    if (m_bStreaming) {
        m_Protocol.GetChannelSample(block);
    } else {
        m_Protocol.GetADCSamples(block);
        CByteArray word;
        m_Protocol.GetRAMdata(0, kPressureScaleAddress, 1, word);
        if (word.GetSize() >= 2) {
            const BYTE flag = word[1];
            PostWorkerResult([this, flag] {
                if (Page_SamplingView* page = m_Pages.SamplingPage()) page->SetPressureScaleFlag(flag);
            });
        }
    }
    Worker().Rest(kSamplingRest);
    HandOver(m_Pages.SamplingPage(), block);
}

void CTernBilDevice::RealCurveCycle() {
    CByteArray block;
    if (!m_bStreaming) m_Protocol.GetADCRealCurve(block);
    Worker().Rest(kRealCurveRest);
    HandOver(m_Pages.RealCurvePage(), block);
}

void CTernBilDevice::KeepAlivePoll() {
    m_Protocol.Echo(kEchoTimeout);
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
}

void CTernBilDevice::ShowKeepAlivePoll() {
    m_Data.CurrentSettings() = m_WorkerData.CurrentSettings();
    if (Page_MainView* main = m_Pages.MainPage()) main->DrawDeviceDisplay();
}

void CTernBilDevice::OnCurrentSession() {
    CDisplaySessionView* display = SessionDisplayView();
    if (!display) return;
    const CTernBilSettings& s = m_Data.CurrentSettings();
    if (static_cast<int>(s.GetSessionCount()) != display->m_SessionNumber || !s.IsOnline())
        m_bCurrentSessionAsked = false;
    if (!s.IsComplianceActivated()) {
        if (!m_bCurrentSessionAsked) {
            CString question = LoadText(IDS_RECORDING_NOT_STARTED);
            question += u"\n";
            question += LoadText(IDS_REDUCE_WAITING);
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                m_bCurrentSessionAsked = true;
                return;
            }
            const bool removed = RunPaused([this] {
                m_bStartDelayRemoved = true;
                m_bCurrentSessionAsked = true;
                m_Protocol.GetDeviceCurrentConfiguration(m_Data);
                // The wait goes with the ramp: the session starts at the prescribed pressure.
                m_Data.CurrentSettings().SetRampActivated(false);
                m_Protocol.SetConfiguration(m_Data);
                m_Protocol.SetComplianceStartDelay(0);
            });
            if (!removed) return;
        } else if (!m_bStartDelayRemoved) {
            CString wait = LoadText(IDS_RECORDING_NOT_STARTED);
            wait += u"\n";
            wait += LoadText(IDS_PLEASE_WAIT);
            AfxMessageBox(wait, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    TernDeviceViewOf::OnCurrentSession();
}

void CTernBilDevice::ShowSetupFinished() {
    ShowSetupFinishedMessage(m_Data.GetDeviceType() == SOMNIVALE_MAPLEST ? u"Somnivale MapleST" : u"Somnivale Maple");
}

LRESULT CTernBilDevice::OnGoBack(WPARAM, LPARAM) {
    const CWnd* main = m_Pages.MainPage();
    if (main && main->IsWindowVisible()) return 2;
    OnLeaveDevicePage();
    return 0;
}

void CTernBilDevice::OnLeaveDevicePage() {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    if (m_Pages.SamplingPage() && m_Pages.IsSamplingStreaming() && !RunPaused([this] {
            m_Protocol.StopStreaming();
            m_Pages.SetSamplingStreaming(false);
            Worker().SetMode(MODE_CONFIGURATION);
        }))
        return;
    m_Pages.ShowAll(SW_HIDE);
    // A download is cancelled; its end step sets the polling mode again, without a wait here.
    const bool downloading = m_bDownloadRunning;
    if (downloading) OnEndDownload();
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
        const CWinAppProfile profile;
        if (!m_bSettingsPrintOffered && profile.GetProfileInt(u"General", u"PrintOption", 0) != 0 &&
            common::ShowMessageDialog(IDS_CONFIRMATION, LoadText(IDS_LEAVE_SCREEN), CString(),
                                      LoadText(IDS_PRINT_SETTINGS), 1) == IDOK)
            if (CWnd* mainWnd = AfxGetMainWnd()) mainWnd->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
        if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
            m_pSettingsView->ShowWindow(SW_HIDE);
            m_pSettingsView->DestroyWindow();
        }
    }
    m_pSettingsView = nullptr;
    if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
    ShowWindow(SW_SHOW);
    m_Pages.SetStreamBuffer(nullptr);
    if (downloading) return;
    if (!PauseOrDisconnect()) return;
    if (IsSynchroPortOpen()) CloseSynchroPort();
    Worker().SetMode(MODE_CONFIGURATION);
    ResumeOrDisconnect();
}

}  // namespace petrel
