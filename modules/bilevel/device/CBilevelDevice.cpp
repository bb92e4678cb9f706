#include "modules/bilevel/device/CBilevelDevice.h"

#include <algorithm>
#include <memory>

#include "common/base/HeronMessages.h"
#include "modules/bilevel/screens/DebugView.h"
#include "modules/kit/device/IdentityRead.h"
#include "modules/kit/service/AccessWord.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/InfosErrorsDlg.h"

namespace bilevel {

using modkit::morvane::CMorvaneDeviceView;

IMPLEMENT_DYNCREATE_NAMED(CBilevelDevice, "CBilevelDevice", CMorvaneDeviceView)

CBilevelDevice::CBilevelDevice() {
    MapMessage(UM_GO_BACK, &CBilevelDevice::OnGoBack);
    MapCommand(ID_LEAVE_DEVICE_PAGE, &CBilevelDevice::OnShowMainPage);
    MapCommand(ID_DEBUG_VIEW, &CBilevelDevice::OnDebugView);
    MapCommand(ID_REAL_TIME_ACQ, &CBilevelDevice::OnRealTimeAcq);
    MapCommand(ID_SAMPLING, &CBilevelDevice::OnSampling);
    MapCommand(ID_CURRENT_SESSION, &CBilevelDevice::OnCurrentSession);
    MapCommand(ID_ALL_SESSIONS, &CBilevelDevice::OnBrowseStoredSessions);
    MapCommand(ID_PREVIOUS_SESSION, &CBilevelDevice::OnPreviousSession);
    MapCommand(ID_NEXT_SESSION, &CBilevelDevice::OnNextSession);
    MapCommand(ID_PRINT_SETTINGS, &CBilevelDevice::OnPrint);
}

CBilevelDevice::~CBilevelDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

CString CBilevelDevice::ModelCaption() {
    return LoadText(m_Data.GetDeviceType() == MORVANE_MAPLEST ? IDS_MAPLEST_NAME : IDS_MAPLE_NAME);
}

// ---- Life cycle -----------------------------------------------------------------------------

int CBilevelDevice::OnCreate(LPCREATESTRUCT cs) {
    return CreatePages(cs);
}

void CBilevelDevice::OnInitialUpdate() {
    ShowMainPageOnly();
}

// ---- Identification -------------------------------------------------------------------------

void CBilevelDevice::ReadIdentification() {
    modkit::ReadIdentity(m_Protocol, m_Data);
    ReadIdentifiedSettings();
}

// ---- Worker cycles --------------------------------------------------------------------------

void CBilevelDevice::RunCycle(int mode) {
    switch (mode) {
        case MODE_KEEP_ALIVE:
            if (Worker().Rest(kKeepAliveRest)) return;
            m_Protocol.Echo(kEchoTimeout);
            break;
        case MODE_DOWNLOAD:
            DownloadCycle();
            break;
        case MODE_CONFIGURATION:
            ConfigurationCycle(kPollingRest);
            break;
        case MODE_REAL_TIME:
            RealTimeCycle(ID_SYNCHRO_RECORD, kSynchroTimeout, kSynchroRest);
            break;
        case MODE_SAMPLING:
            SamplingTurn();
            break;
        case MODE_CURRENT_SESSION:
            CurrentSessionCycle();
            break;
        case MODE_STORED_SESSION:
            StoredSessionCycle();
            break;
        default:
            // Mode 4 and the parked mode read nothing; the worker rests rather than spins.
            Worker().Rest(kIdleRest);
            break;
    }
}

void CBilevelDevice::DownloadCycle() {
    m_Download.RunCycle();
}

void CBilevelDevice::PollConfiguration() {
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
    auto copy = std::make_shared<CBILSettings>(m_WorkerData.CurrentSettings());
    PostWorkerResult([this, copy] { m_Data.CurrentSettings() = *copy; });
}

void CBilevelDevice::SamplingTurn() {
    const bool streamed = m_bChannelSampleSource;
    SamplingCycle(streamed, kSamplingRest);
    if (streamed) return;
    // Converter samples come with the pressure scale the device keeps in its memory.
    CByteArray unit;
    m_Protocol.GetRAMdata(0, kPressureScaleAddress, 1, unit);
    if (unit.GetSize() < 2) return;
    const int scale = unit[1];
    PostWorkerResult([this, scale] {
        if (Page_SamplingView* page = m_Pages.SamplingPage()) page->SetPressureScaleFlag(scale);
    });
}

void CBilevelDevice::CurrentSessionCycle() {
    CDisplaySessionView* view = m_Pages.SessionView();
    // A repaint under way reads the buffer: the cycle waits for the next one.
    if (view && view->m_bUpdateGuard) {
        Worker().Rest(kCurrentSessionRest);
        return;
    }
    PollConfiguration();
    CByteArray bytes;
    m_Protocol.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, bytes);
    UINT records = 0;
    modkit::SessionRing::WordAt(bytes, kSessionRecords.recordCountByte, records);  // a short header: none
    UINT size = 0, ringStart = 0, ringLength = 0, pointer = 0;
    m_Protocol.GetSRAMSizeAdr(size, ringStart, ringLength, pointer);
    m_nCurrentSessionPointer = pointer;
    modkit::ReadRingParts(
        m_Protocol, modkit::SessionRing(ringStart, ringLength).FlowRecords(pointer, records, kSessionRecords), bytes);
    m_nRecordCount = records;
    ReplaceStreamBuffer(bytes);
    PostCommand(view, ID_UPDATE_PROGRESS);
    Worker().Rest(kCurrentSessionRest);
}

void CBilevelDevice::StoredSessionCycle() {
    CDisplaySessionView* view = m_Pages.SessionView();
    if (view && view->m_bSessionLoaded) {
        // The page has its session: the configuration is kept polled until it asks for another.
        PollConfiguration();
        Worker().Rest(kSessionReadRest);
        return;
    }
    const UINT start = m_nShownSessionStart;
    const UINT end = m_nShownSessionEnd;
    CByteArray data;
    if (end != start) {
        UINT size = 0, ringStart = 0, ringLength = 0, pointer = 0;
        m_Protocol.GetSRAMSizeAdr(size, ringStart, ringLength, pointer);
        modkit::ReadRingParts(m_Protocol, modkit::SessionRing(ringStart, ringLength).StoredSession(start, end), data);
    }
    // An empty span is a session that cannot be read, as one without its markers: the page gets
    // zeros for its header, never the session it showed before under the new index.
    CByteArray out;
    modkit::SessionRing::ExtractValueSession(data, m_nSessionHeaderWords, out);
    ReplaceStreamBuffer(out);
    if (view) view->m_bSessionLoaded = true;
    PostCommand(view, ID_UPDATE_PROGRESS);
    Worker().Rest(kStoredSessionRest);
}

void CBilevelDevice::KeepAlivePoll() {
    m_Protocol.Echo(kEchoTimeout);
    m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
}

void CBilevelDevice::ShowKeepAlivePoll() {
    m_Data.CurrentSettings() = m_WorkerData.CurrentSettings();
    if (Page_MainView* main = m_Pages.MainPage()) main->DrawLCD();
}

// ---- Way back -------------------------------------------------------------------------------

LRESULT CBilevelDevice::OnGoBack(WPARAM, LPARAM) {
    const CWnd* main = m_Pages.MainPage();
    if (main && main->IsWindowVisible()) return 2;
    OnShowMainPage();
    return 0;
}

// The printout goes to the parent window, which routes it back to the active device view.
void CBilevelDevice::OnShowMainPage() {
    LeaveDevicePage(DownloadSteps(), GetParent());
    if (Page_RLTView* page = m_Pages.RealTimePage()) page->m_bActive = false;
    if (Page_SamplingView* page = m_Pages.SamplingPage()) page->m_bActive = false;
}

// ---- Shared operations ----------------------------------------------------------------------

void CBilevelDevice::ShowInfosErrorsDialog() {
    InfosErrorsDlg dialog(this);
    dialog.LoadData(m_Data);
    dialog.DoModal();
}

void CBilevelDevice::OnDebugView() {
    OpenDebugView<DebugView>(modkit::service::AccessWord(kSettingsSection, kHiddenWordKey, kHiddenWordDefault),
                             kDebugUnlockedText, m_bDebugUnlocked);
}

}  // namespace bilevel
