/*
 * Binds the device screen's messages and commands to their handlers and moves device values into
 * the data the pages show. Identification reads through the command set into the current settings,
 * and the keep-alive poll later replaces those settings with the worker's and redraws the main
 * page. The go-back message and the leave command share one exit routine. The worker thread uses
 * members of this object, so it is stopped before they are destroyed.
 */
#include "modules/osprey/device/COspreyDevice.h"

#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"

namespace osprey {

namespace {

constexpr UINT kBirchNameText = 2080;
constexpr UINT kCedarNameText = 2081;

}  // namespace

using modkit::morvane::CMorvaneDeviceView;

IMPLEMENT_DYNCREATE_NAMED(COspreyDevice, "COspreyDevice", CMorvaneDeviceView)

COspreyDevice::COspreyDevice() {
    MapMessage(UM_GO_BACK, &COspreyDevice::OnGoBack);
    MapCommand(ID_LEAVE_DEVICE_PAGE, &COspreyDevice::OnLeaveDevicePage);
    MapCommand(ID_REAL_TIME_ACQ, &COspreyDevice::OnRealTimeAcq);
    MapCommand(ID_SAMPLING, &COspreyDevice::OnSampling);
    MapCommand(ID_CURRENT_SESSION, &COspreyDevice::OnCurrentSession);
    MapCommand(ID_ALL_SESSIONS, &COspreyDevice::OnAllSessions);
    MapCommand(ID_PREVIOUS_SESSION, &COspreyDevice::OnPreviousSession);
    MapCommand(ID_NEXT_SESSION, &COspreyDevice::OnNextSession);
    MapCommand(ID_PRINT_SETTINGS, &COspreyDevice::OnPrint);
    MapCommand(ID_EXPORT_SESSIONS, &COspreyDevice::OnExportSessions);
    MapCommand(ID_SAV_OPTIONS, &COspreyDevice::OnSAVOptions);
    MapCommand(ID_HIDDEN_OPTIONS, &COspreyDevice::OnHiddenOptions);
}

CString COspreyDevice::ModelCaption() {
    // Any type other than Birch gets the Cedar name, in line with the default type of a settings
    // record.
    return LoadText(m_Data.GetDeviceType() == MORVANE_BIRCH ? kBirchNameText : kCedarNameText);
}

COspreyDevice::~COspreyDevice() {
    // Before the members the worker's cycles use go.
    StopWorkerThread();
}

// ---- Life cycle -----------------------------------------------------------------------------

int COspreyDevice::OnCreate(LPCREATESTRUCT cs) {
    return CreatePages(cs);
}

void COspreyDevice::OnInitialUpdate() {
    ShowMainPageOnly();
}

// ---- Identification -------------------------------------------------------------------------

void COspreyDevice::ReadIdentification() {
    COspreySettings& s = m_Data.CurrentSettings();
    s.SetSoftVersion(m_Protocol.GetEmbeddedSoftwareVersion());
    s.SetPatientReference(m_Protocol.GetPatientReference());
    const CString serial = m_Protocol.GetSerialNumber();
    s.SetSerialNumber(serial);
    // The serial number is kept both in the settings record and in the data object; one read feeds
    // both, so the two agree.
    m_Data.SetSerialNumber(serial);
    CString inventory;
    m_Protocol.GetInventoryNumber(inventory);
    s.SetClientNumber(inventory);
    int hours = 0;
    int minutes = 0;
    m_Protocol.GetHourMeter(hours, minutes);
    s.SetTimeCounterHour(hours);
    s.SetTimeCounterMinute(minutes);
    ReadIdentifiedSettings();
}

// ---- Keep-alive poll ------------------------------------------------------------------------

void COspreyDevice::ShowKeepAlivePoll() {
    // The assignment replaces the whole record except its loaded version, so a value changed only
    // in the screen's current settings is lost at the next poll.
    m_Data.CurrentSettings() = m_WorkerData.CurrentSettings();
    // Without a main page only the redraw is skipped; the settings have already been taken over.
    if (Page_MainView* main = m_Pages.MainPage()) main->DrawDeviceDisplay();
}

// ---- Way back -------------------------------------------------------------------------------

LRESULT COspreyDevice::OnGoBack(WPARAM, LPARAM) {
    const CWnd* main = m_Pages.MainPage();
    // With the main page showing, the message changes nothing and 2 tells the sender so. In other
    // cases, including when there is no main page, the leave routine runs and the answer is 0.
    if (main && main->IsWindowVisible()) return 2;
    OnLeaveDevicePage();
    return 0;
}

// The printout goes to the parent window, which routes it back to the active device view.
void COspreyDevice::OnLeaveDevicePage() {
    LeaveDevicePage(m_DownloadSteps, GetParent());
}

}  // namespace osprey
