/*
 * Joins the bilevel device screen's messages and commands to their handlers and supplies the steps
 * the kit's Morvane view leaves to the module. Identification fills the data object. The worker's
 * sampling turn and keep-alive poll then bring fresh values to the pages, each page being looked
 * up and tested for null at the moment of use. The way back ends a running download and marks the
 * acquisition pages inactive.
 */
#include "modules/bilevel/device/CBilevelDevice.h"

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
    MapCommand(ID_SAV_OPTIONS, &CBilevelDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &CBilevelDevice::OnHiddenOptions);
    MapCommand(ID_EXPORT_SESSIONS, &CBilevelDevice::OnTextExport);
}

CBilevelDevice::~CBilevelDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

CString CBilevelDevice::ModelCaption() {
    // Any type but MORVANE_MAPLEST gets the Maple's name, so the caption can be relied on only
    // once the device type is in m_Data.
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

void CBilevelDevice::SamplingTurn() {
    // Read once, so that the cycle and the test after it act on the same choice even if the flag
    // changes meanwhile.
    const bool streamed = m_bStreaming;
    SamplingCycle(streamed, kSamplingRest);
    if (streamed) return;
    // Converter samples come with the pressure scale the device keeps in its memory.
    CByteArray unit;
    // One word of memory 0, two bytes, with the scale in the second. A shorter answer leaves the
    // page's scale as it was.
    m_Protocol.GetRAMdata(0, kPressureScaleAddress, 1, unit);
    if (unit.GetSize() < 2) return;
    const int scale = unit[1];
    // The lambda keeps its own copy of the scale, as the local is gone once this turn returns.
    PostWorkerResult([this, scale] {
        if (Page_SamplingView* page = m_Pages.SamplingPage()) page->SetPressureScaleFlag(scale);
    });
}

void CBilevelDevice::ShowKeepAlivePoll() {
    // Copied before the redraw, and even when there is no main page to draw.
    m_Data.CurrentSettings() = m_WorkerData.CurrentSettings();
    if (Page_MainView* main = m_Pages.MainPage()) main->DrawLCD();
}

// ---- Way back -------------------------------------------------------------------------------

LRESULT CBilevelDevice::OnGoBack(WPARAM, LPARAM) {
    // 2 tells the sender that the main page was already showing and nothing was done; 0 that the
    // screen went back to it.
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
    // Loaded before DoModal, which returns only when the box closes. No device read happens here:
    // ShowInfoErrorStacks refreshes the stacks first.
    dialog.LoadData(m_Data);
    dialog.DoModal();
}

void CBilevelDevice::OnDebugView() {
    // The flag is the one OnHiddenOptions hands to its menu, so both share one unlocked state.
    OpenDebugView<DebugView>(modkit::service::AccessWord(kSettingsSection, kHiddenWordKey, kHiddenWordDefault),
                             kDebugUnlockedText, m_bDebugUnlocked);
}

}  // namespace bilevel
