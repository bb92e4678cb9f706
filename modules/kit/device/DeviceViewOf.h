#pragma once
// A module's device view as a configuration: DeviceViewOf<Traits> derives from the platform's
// view (modkit::tern::CTernDeviceView, or the Morvane one) and owns, through the traits, what
// every such view owns (the command set, the data object and the worker's copy of it, the pages,
// the settings form while it is open, the synchro port) and runs the commands every such view
// runs the same way. The module's leaf class derives from it, keeps its name, its run-time class
// and the commands of its own, and gives the hooks the platform's view asks for.
//
// What a module's traits give:
//
//   struct MyDeviceTraits {
//       using BaseView = modkit::tern::CTernDeviceView;  // the platform's view
//       using Data = ...;          // the data object: SetDeviceType, GetDeviceType,
//                                  // CurrentSettings() (IsOnline, SetOnline, SetDeviceType)
//       using Settings = ...;      // the settings record of CurrentSettings()
//       using Protocol = ...;      // the command set, a NewProtocol: GetDeviceCurrentConfiguration
//                                  // and SetConfiguration on Data
//       using SettingsForm = ...;  // the settings form the view hosts (a CWnd, frees itself)
//       using SessionView = ...;   // the session display among the pages
//       using SamplingPage = ...;  // the sampling page (m_bFrozen: the user's pause)
//       static constexpr const char16_t* kViewName = u"CMyDevice";  // the leaf class's name
//       using Pages = ...;         // the page set: Pages(Data&, int channelMask), Move(CRect),
//                                  // Destroy(), MainPage(), SamplingPage(), GetDisplayChannelMask()
//       // The model bytes of "@g" the module serves, and the device code of each.
//       static constexpr modkit::ModelCode kModels[] = {{'(', 2460}, {')', 2470}};
//       // Where the running session's header keeps the previous-session pointer (the platform's
//       // layout type: modkit::tern::DownloadImage::PointerLayout on the Tern platform).
//       static constexpr auto kPreviousPointer = ...;
//   };
//
// The shared commands (1033, 10030, 10031, 10032, 10184, 10185, 10489, 10490 and
// UM_REFRESH_CONFIGURATION) are mapped here; they are virtual, for a module whose device
// differs. The table maps the first handler it is given, so a module's own handler for one of
// these ids must be an override, not a second mapping.
//
// The life cycle of a view with pages is here too, run from the leaf's own OnCreate,
// OnInitialUpdate and OnLeaveDevicePage: CreatePages, ShowMainPageOnly and LeaveDevicePage.

#include <memory>
#include <mutex>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/DownloadController.h"
#include "modules/kit/device/SynchroPort.h"
#include "modules/kit/device/ToolHost.h"
#include "modules/kit/service/AccessWord.h"
#include "modules/kit/service/MenuLoop.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/SetHourDlg.h"
#include "plover/model/DeviceType.h"
#include "wren/protocol/NewProtocol.h"

namespace modkit {

struct ModelCode {
    int modelByte;
    int deviceCode;
};

// The sampling page's channel mask, kept in the application profile between two device views.
int ReadDisplayChannelMask();
void WriteDisplayChannelMask(int mask);

// The texts of the device clock's boxes.
namespace clocktexts {
inline constexpr UINT kWarningKind = 2628;
inline constexpr UINT kDateTimeText = 2617;
inline constexpr UINT kPCDateText = 2530;
inline constexpr UINT kDeviceDateText = 2536;
inline constexpr UINT kDateFormatText = 2351;
inline constexpr UINT kChangeSettingsText = 2127;
inline constexpr UINT kContinueText = 2128;
}  // namespace clocktexts

// The texts of the way back's printout offer.
namespace leavetexts {
inline constexpr UINT kConfirmation = 2629;
inline constexpr UINT kLeaveScreen = 2625;
inline constexpr UINT kPrintSettings = 2274;
}  // namespace leavetexts

template <class Traits>
class DeviceViewOf : public Traits::BaseView {
public:
    using Base = typename Traits::BaseView;
    using Data = typename Traits::Data;
    using Settings = typename Traits::Settings;
    using Protocol = typename Traits::Protocol;
    using PageSet = typename Traits::Pages;
    using SettingsForm = typename Traits::SettingsForm;
    using SessionView = typename Traits::SessionView;

    // Commands every device view maps.
    static constexpr UINT ID_SETTINGS = 10010;
    static constexpr UINT ID_EMPTY_10030 = 10030;
    static constexpr UINT ID_CLOSE_SYNCHRO_PORT = 10031;
    static constexpr UINT ID_SET_DATE_HOUR = 10032;
    static constexpr UINT ID_TOGGLE_ONLINE = 10184;
    static constexpr UINT ID_SETTINGS_KEY = 10185;
    static constexpr UINT ID_SAMPLING_PAUSE = 10489;
    static constexpr UINT ID_SYNCHRO_PORT = 10490;
    // To the real-time page: the outside recorder asked for a synchronised recording.
    static constexpr UINT ID_SYNCHRO_RECORD = 10491;
    static constexpr UINT ID_LEAVE_DEVICE_PAGE = 10001;
    static constexpr UINT ID_PRINT_SETTINGS = 13229;
    // The worker's configuration polling, on either platform.
    static constexpr int kModeConfiguration = 2;

    Data& GetData() { return m_Data; }
    Protocol& GetProtocol() { return m_Protocol; }
    PageSet& Pages() { return m_Pages; }
    // The settings form while it exists (it frees itself with its window).
    SettingsForm* GetSettingsForm() const { return m_pSettingsView; }
    bool IsSynchroPortOpen() const { return m_SynchroPort.IsOpen(); }
    void CloseSynchroPort() { m_SynchroPort.Close(); }

    // The device code of a model byte of the traits' table, or -1.
    static int DeviceCodeOf(int modelByte) {
        for (const ModelCode& m : Traits::kModels)
            if (m.modelByte == modelByte) return m.deviceCode;
        return -1;
    }

protected:
    DeviceViewOf() : m_nDisplayChannelMask(ReadDisplayChannelMask()), m_Pages(m_Data, m_nDisplayChannelMask) {
        m_nDisplayChannelMask = m_Pages.GetDisplayChannelMask();
        this->MapMessage(UM_REFRESH_CONFIGURATION, &DeviceViewOf::OnRefreshConfiguration);
        this->MapCommand(Base::ID_EMPTY_1033, &DeviceViewOf::OnEmptyCommand);
        this->MapCommand(ID_EMPTY_10030, &DeviceViewOf::OnEmptyCommand);
        this->MapCommand(ID_CLOSE_SYNCHRO_PORT, &DeviceViewOf::OnCloseSynchroPort);
        this->MapCommand(ID_SET_DATE_HOUR, &DeviceViewOf::OnSetDateHour);
        this->MapCommand(ID_TOGGLE_ONLINE, &DeviceViewOf::OnToggleOnline);
        this->MapCommand(ID_SETTINGS_KEY, &DeviceViewOf::OnSettingsKey);
        this->MapCommand(ID_SAMPLING_PAUSE, &DeviceViewOf::OnSamplingPause);
        this->MapCommand(ID_SYNCHRO_PORT, &DeviceViewOf::OnSynchroPort);
    }
    ~DeviceViewOf() override {
        // Before the members the worker's cycles use go.
        this->StopWorkerThread();
    }

    // The platform view's hooks that are the same for every module.
    NewProtocol& CommandSet() override { return m_Protocol; }
    const char16_t* ViewName() const override { return Traits::kViewName; }
    int DeviceCodeFromModel(int modelByte) const override { return DeviceCodeOf(modelByte); }
    void SetIdentifiedDeviceCode(int code) override {
        const auto type = static_cast<DeviceType>(code);
        m_Data.SetDeviceType(type);
        m_Data.CurrentSettings().SetDeviceType(type);
    }
    void SyncWorkerData() override {
        m_WorkerData.SetDeviceType(m_Data.GetDeviceType());
        m_WorkerData.CurrentSettings() = m_Data.CurrentSettings();
    }
    void MovePages(const CRect& page) override {
        m_Pages.Move(page);
        if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) m_pSettingsView->MoveWindow(&page, TRUE);
    }
    void OnDestroy() override {
        Base::OnDestroy();
        m_nDisplayChannelMask = m_Pages.GetDisplayChannelMask();
        WriteDisplayChannelMask(m_nDisplayChannelMask);
        m_Pages.Destroy();
        m_pSettingsView = nullptr;
        this->EmptyStreamBuffer();
        if (IsSynchroPortOpen()) CloseSynchroPort();
    }

    // The identification's reads after the identity: the configuration, the advanced settings,
    // the card type (asked as the device expects, not kept), the user settings and the defaults.
    void ReadIdentifiedSettings() {
        m_Protocol.GetDeviceCurrentConfiguration(m_Data);
        m_Protocol.ReadAdvancedSettings(m_Data);
        int cardType = -1;
        m_Protocol.GetCardType(cardType);
        m_Protocol.GetDeviceUserSettings(m_Data);
        m_Protocol.GetDefaultParameters(m_Data);
    }

    // OnCreate of a view with pages: the pages made as its children once it exists.
    int CreatePages(LPCREATESTRUCT cs) {
        if (Base::OnCreate(cs) == -1) return -1;
        m_Pages.Create(this, this->m_wLanguage);
        return 0;
    }

    // OnInitialUpdate of a view with pages: the keep-alive timer armed and only the main page
    // shown, the others hidden (the real-time page initialised first).
    void ShowMainPageOnly() {
        Base::OnInitialUpdate();
        this->ArmKeepAliveTimer();
        m_Pages.RefreshMainPage();
        m_Pages.ShowRealTimePage(SW_HIDE);
        m_Pages.RefreshRealTimePage();
        m_Pages.ShowSamplingPage(SW_HIDE);
        m_Pages.ShowRealCurvePage(SW_HIDE);
        if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) m_pSettingsView->ShowWindow(SW_HIDE);
        m_Pages.ShowSessionDisplay(SW_HIDE);
    }

    // 10001 and the way back: the streaming stopped, the service pages hidden, a download
    // cancelled, the settings form closed (its printout offered, to `printTo`, when the print
    // option is set and the settings write has not offered it already), the main page shown and
    // the worker back to its configuration polling.
    void LeaveDevicePage(DownloadController& download, CWnd* printTo) { LeaveDevicePage(&download, printTo); }
    // The same for a view without a download controller (none runs).
    void LeaveDevicePage(DownloadController* download, CWnd* printTo) {
        if (CFrameWnd* frame = this->GetParentFrame()) frame->SetActiveView(this);
        if (m_Pages.SamplingPage() && m_Pages.IsSamplingStreaming() && !this->RunPaused([this] {
                m_Protocol.StopStreaming();
                m_Pages.SetSamplingStreaming(false);
                this->Worker().SetMode(kModeConfiguration);
            }))
            return;
        m_Pages.ShowSamplingPage(SW_HIDE);
        m_Pages.ShowRealTimePage(SW_HIDE);
        m_Pages.ShowRealCurvePage(SW_HIDE);
        // A download is cancelled; its end step sets the polling mode again, without a wait here.
        const bool downloading = download && download->IsRunning();
        if (downloading) download->OnEndDownload();
        if (CWnd* form = m_pSettingsView; form && form->GetSafeHwnd()) {
            namespace t = leavetexts;
            const CWinAppProfile profile;
            if (!m_bSettingsPrintOffered && profile.GetProfileInt(u"General", u"PrintOption", 0) != 0 &&
                common::ShowMessageDialog(t::kConfirmation, LoadText(t::kLeaveScreen), CString(),
                                          LoadText(t::kPrintSettings), 1) == IDOK &&
                printTo)
                printTo->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
            if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) {
                m_pSettingsView->ShowWindow(SW_HIDE);
                m_pSettingsView->DestroyWindow();
            }
        }
        m_pSettingsView = nullptr;
        m_bSettingsPrintOffered = false;
        m_Pages.ShowSessionDisplay(SW_HIDE);
        if (CWnd* main = m_Pages.MainPage()) main->ShowWindow(SW_SHOW);
        this->ShowWindow(SW_SHOW);
        m_Pages.SetStreamBuffer(nullptr);
        if (downloading) return;
        if (!this->PauseOrDisconnect()) return;
        // Leaving ends an armed recording too: the worker no longer waits for the outside
        // recorder, which would keep the real-time page without buffers when it is opened again.
        if (IsSynchroPortOpen()) CloseSynchroPort();
        this->Worker().SetMode(kModeConfiguration);
        this->ResumeOrDisconnect();
    }

    // Worker: the configuration and the hour meter read into the worker's copy; the screen takes
    // the settings and its main page shows them. Then the worker rests `rest` ms.
    void ConfigurationCycle(DWORD rest) {
        m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
        int hours = 0;
        int minutes = 0;
        m_Protocol.GetHourMeter(hours, minutes);
        Settings& polled = m_WorkerData.CurrentSettings();
        polled.SetTimeCounterHour(hours);
        polled.SetTimeCounterMinute(minutes);
        auto copy = std::make_shared<Settings>(polled);
        this->PostWorkerResult([this, copy] {
            m_Data.CurrentSettings() = *copy;
            if (CWnd* main = m_Pages.MainPage()) main->SendMessage(WM_COMMAND, Base::ID_UPDATE_PROGRESS, 0);
        });
        this->Worker().Rest(rest);
    }

    // Worker: the ten-second buffer for the real-time page (a whole one only). With the synchro
    // port open, the configuration is kept polled instead and the port watched for the outside
    // recorder's start character ('F', 'f', 'S' or 's'): the page is told with `recordCommand`
    // (posted: the worker never waits on the user-interface thread), the device's buffer counter
    // reset and the port closed; anything else, or nothing within `synchroTimeout` ms, rests
    // `synchroRest` ms.
    void RealTimeCycle(UINT recordCommand, DWORD synchroTimeout, DWORD synchroRest) {
        if (!IsSynchroPortOpen()) {
            CByteArray buffer;
            m_Protocol.Get10secondRealTimeBuffer(buffer);
            if (buffer.GetSize() == Protocol::kRealTimeBufferSize) {
                const std::scoped_lock lock(m_Pages.RealTimeBufferLock(), this->StreamBufferLock());
                this->StreamBuffer().Copy(buffer);
                this->PostCommand(m_Pages.RealTimePage(), Base::ID_UPDATE_PROGRESS);
            }
            return;
        }
        m_Protocol.GetDeviceCurrentConfiguration(m_WorkerData);
        auto copy = std::make_shared<Settings>(m_WorkerData.CurrentSettings());
        this->PostWorkerResult([this, copy] { m_Data.CurrentSettings() = *copy; });
        const BYTE signal = m_SynchroPort.ReadSignal(synchroTimeout);
        if (signal == 'F' || signal == 'f' || signal == 'S' || signal == 's') {
            this->PostCommand(m_Pages.RealTimePage(), recordCommand);
            m_Protocol.Reset10secondRealTimeBufferCounter();
            CloseSynchroPort();
            return;
        }
        this->Worker().Rest(synchroRest);
    }
    // Worker: one stream frame (`streaming`) or converter sample, handed to the sampling page
    // unless it is drawing the last one; then `rest` ms.
    void SamplingCycle(bool streaming, DWORD rest) {
        CByteArray block;
        if (streaming)
            m_Protocol.GetChannelSample(block);
        else
            m_Protocol.GetADCSamples(block);
        if (rest != 0 && this->Worker().Rest(rest)) return;
        if (!m_Pages.IsSamplingProcessing()) {
            const std::scoped_lock lock(m_Pages.SamplingBufferLock(), this->StreamBufferLock());
            this->StreamBuffer().Copy(block);
            this->PostCommand(m_Pages.SamplingPage(), Base::ID_UPDATE_PROGRESS);
        }
    }

    // What the screen lends the kit's tools and commands that talk to the device from a dialog.
    ToolHost MakeToolHost() {
        ToolHost host;
        host.parent = this;
        host.runPaused = [this](const std::function<void()>& commands) { return this->RunPaused(commands); };
        host.pause = [this] { return this->PauseOrDisconnect(); };
        host.resume = [this] { return this->ResumeOrDisconnect(); };
        host.disconnect = [this] { this->OnDeviceDisconnection(); };
        host.isDisconnected = [this] { return this->IsDisconnected(); };
        return host;
    }

    // What the screen gives its technician menus.
    service::MenuHost MakeMenuHost() {
        service::MenuHost host;
        host.parent = this;
        host.reportFailure = [this](ProtocolException* e) { this->DisplayProtocolErrorMessage(e); };
        host.isDisconnected = [this] { return this->IsDisconnected(); };
        return host;
    }

    // Command 1118: the hidden-options word asked at every command; once it is accepted (its box,
    // `unlockedText`) the screen stays unlocked for the connection, and a cancelled prompt then
    // still opens the view. The view (`Dialog`, on this screen's command set) runs with the worker
    // paused; one that lost the link (it said so) disconnects the screen.
    template <class Dialog>
    void OpenDebugView(const service::AccessWord& word, const CString& unlockedText, bool& unlocked) {
        if (word.Ask(this)) {
            AfxMessageBox(unlockedText, MB_OK);
            unlocked = true;
        }
        if (!unlocked || !this->PauseOrDisconnect()) return;
        Dialog view(this);
        view.m_pProtocol = &m_Protocol;
        if (view.DoModal() == Dialog::kLostDevice) {
            this->OnDeviceDisconnection();
            return;
        }
        this->ResumeOrDisconnect();
    }

    // The shared commands.
    void OnEmptyCommand() {}
    virtual LRESULT OnRefreshConfiguration(WPARAM, LPARAM) {
        this->RunPaused([this] { m_Protocol.GetDeviceCurrentConfiguration(m_Data); });
        return 0;
    }
    // The device's online flag inverted.
    virtual void OnToggleOnline() {
        this->RunPaused([this] {
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
            Settings& s = m_Data.CurrentSettings();
            s.SetOnline(!s.IsOnline());
            m_Protocol.SetConfiguration(m_Data);
        });
    }
    // The configuration refreshed; the settings opened when the device is offline.
    virtual void OnSettingsKey() {
        if (!this->RunPaused([this] { m_Protocol.GetDeviceCurrentConfiguration(m_Data); })) return;
        if (!this->IsDisconnected() && !m_Data.CurrentSettings().IsOnline())
            this->SendMessage(WM_COMMAND, ID_SETTINGS, 0);
    }
    // The device clock: shown while the device is online, set (confirmed) while it is offline.
    virtual void OnSetDateHour() {
        this->RunPaused([this] {
            namespace t = clocktexts;
            CMyOleDateTime device;
            m_Protocol.GetDeviceDateTime(device);
            m_Protocol.GetDeviceCurrentConfiguration(m_Data);
            if (m_Data.CurrentSettings().IsOnline()) {
                const CString format = LoadText(t::kDateFormatText);
                const CString pc =
                    LoadText(t::kPCDateText) + u" : " + COleDateTime::GetCurrentTime().Format(format.GetString());
                const CString dev = LoadText(t::kDeviceDateText) + u" : " + device.Format(format.GetString());
                common::ShowMessageDialog(t::kWarningKind, LoadText(t::kDateTimeText), pc, dev, 0);
                return;
            }
            SetHourDlg dialog(this);
            dialog.m_DateTime = device;
            if (dialog.DoModal() == IDOK && common::ShowMessageDialog(t::kWarningKind, LoadText(t::kChangeSettingsText),
                                                                      CString(), LoadText(t::kContinueText), 1) == IDOK)
                m_Protocol.SetDeviceDateTime(dialog.m_DateTime);
        });
    }
    virtual void OnSynchroPort() {
        if (IsSynchroPortOpen()) {
            OnCloseSynchroPort();
            return;
        }
        const int port = SynchroPort::ConfiguredPort(*this);
        if (!this->PauseOrDisconnect()) return;
        m_SynchroPort.Open(port);
        this->ResumeOrDisconnect();
    }
    virtual void OnCloseSynchroPort() {
        if (!this->PauseOrDisconnect()) return;
        CloseSynchroPort();
        this->ResumeOrDisconnect();
    }
    // The worker paused or resumed as the sampling page's pause asks.
    virtual void OnSamplingPause() {
        const auto* page = dynamic_cast<const typename Traits::SamplingPage*>(m_Pages.SamplingPage());
        if (page && page->m_bFrozen)
            this->PauseOrDisconnect();
        else
            this->ResumeOrDisconnect();
    }

    Protocol m_Protocol;
    Data m_Data;
    // The worker's own copy of the data object, which it reads the device into; what it read
    // reaches m_Data on the user-interface thread (PostWorkerResult).
    Data m_WorkerData;
    int m_nDisplayChannelMask;
    PageSet m_Pages;
    SettingsForm* m_pSettingsView = nullptr;  // frees itself with its window
    // Set once the settings write has offered the printout; the way back then does not ask again.
    bool m_bSettingsPrintOffered = false;
    SynchroPort m_SynchroPort;
};

}  // namespace modkit
