#pragma once
// A Tern-platform device screen as a configuration (Gannet's auto-CPAP, Petrel's bilevel): the
// kit's device view with what the Tern screens run the same way besides, the memory download
// (the kit's download controller, with the Tern data steps) and the session display's commands
// over the kit's session feed. The worker modes are the platform's: 0 keep-alive, 1 download,
// 2 configuration polling, 6 the session in progress, 7 one stored session.
//
// Besides DeviceViewOf's, the traits give
//       static constexpr modkit::tern::SessionRing::Geometry kSessionRecords = {...};
//       // How the settings form is made as the view's child (class and window names may be
//       // null).
//       static constexpr const char16_t* kSettingsFormClass = ..., kSettingsFormWindow = ...;
//       static constexpr UINT kSettingsFormId = ...;
//       using ConfigSet = ...;    // a programmed settings set (modules/kit/device/ProgrammedSetsRoad.h)
//       using SetsDialog = ...;   // the dialog that shows them
// and may give
//       static constexpr bool kDatesSettingsOnBrowse = true;  // SessionFeedConfig's
//       static constexpr bool kSetsToldOnFour = true;         // ProgrammedSetsRoad's toldOnFour
// and Traits::SessionView is the kit's session display frame with the module's session object
// (m_pSession, m_pData). The settings form has m_bOnline, m_bAdvanced, SetDeviceSettings(current,
// defaults) and GetNewSettings(Settings&). The module's leaf gives its session display
// (SessionDisplayView), its model's name, its programmed sets' slot fields and runs its other
// modes; RunTernCycle runs the platform's.

#include <atomic>
#include <functional>
#include <memory>
#include <span>

#include "common/base/CMyOleDateTime.h"
#include "common/base/HeronMessages.h"
#include "common/base/MessageDialog.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/DownloadController.h"
#include "modules/kit/device/IdentityRead.h"
#include "modules/kit/device/ProgrammedSetsRoad.h"
#include "modules/kit/device/UpkeepCommands.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/tern/device/MemoryDownload.h"
#include "modules/kit/tern/device/SessionFeed.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"
#include "plover/dialogs/CDlgSetStreamingMode.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit::tern {

template <class Traits>
class TernDeviceViewOf : public DeviceViewOf<Traits>,
                         protected MemoryDownload::Host,
                         protected DownloadController::Host,
                         protected SessionFeed<Traits>::Host {
public:
    using ViewOf = DeviceViewOf<Traits>;
    using Data = typename Traits::Data;
    using SessionView = typename Traits::SessionView;
    using Settings = typename Traits::Settings;

    // The platform's worker modes.
    static constexpr int kModeKeepAlive = 0;
    static constexpr int kModeDownload = 1;
    static constexpr int kModeConfiguration = ViewOf::kModeConfiguration;
    static constexpr int kModeRealTime = 3;
    static constexpr int kModeSampling = 5;
    static constexpr int kModeCurrentSession = 6;
    static constexpr int kModeStoredSession = 7;
    static constexpr DWORD kKeepAliveRest = 1000;  // ms, mode 0
    static constexpr DWORD kPollingRest = 500;     // ms, mode 2
    static constexpr UINT kDownloadBlockWords = 0x4000;

    // Commands.
    static constexpr UINT ID_REAL_TIME_ACQ = 10025;
    static constexpr UINT ID_SAMPLING = 10026;
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_CURRENT_SESSION = 10035;
    static constexpr UINT ID_ALL_SESSIONS = 10036;
    static constexpr UINT ID_PREVIOUS_SESSION = 10041;
    static constexpr UINT ID_NEXT_SESSION = 10042;
    static constexpr UINT ID_EXPORT_SESSIONS = 10179;
    static constexpr UINT ID_ERASE_DATA = 10033;
    static constexpr UINT ID_INVENTORY_NUMBER = 10169;
    static constexpr UINT ID_SERIAL_PORT = 10170;
    static constexpr UINT ID_PATIENT_INFORMATION = 10171;
    static constexpr UINT ID_USER_CONFIGURATION = 10172;
    static constexpr UINT ID_END_DOWNLOAD = 10544;
    static constexpr UINT ID_LEAVE_DEVICE_PAGE = ViewOf::ID_LEAVE_DEVICE_PAGE;
    static constexpr UINT ID_SAVE_SETTINGS = 10167;
    static constexpr UINT ID_PROGRAMMED_SETS = 10168;
    static constexpr UINT ID_PRINT_SETTINGS = ViewOf::ID_PRINT_SETTINGS;

    // Texts of the way back.
    static constexpr UINT IDS_CONFIRMATION = leavetexts::kConfirmation;
    static constexpr UINT IDS_LEAVE_SCREEN = leavetexts::kLeaveScreen;
    static constexpr UINT IDS_PRINT_SETTINGS = leavetexts::kPrintSettings;
    // Texts of the settings write.
    static constexpr UINT IDS_SUCCESSFUL = 2517;
    static constexpr UINT IDS_OPERATION_DONE = 2348;
    static constexpr UINT IDS_MODIFICATION = 2607;
    static constexpr UINT IDS_SETTINGS = 2448;
    static constexpr UINT IDS_SAVE_QUESTION = 2175;

    static constexpr UINT kWarningKind = 2628;

    bool IsDownloadRunning() const { return m_DownloadSteps.IsRunning(); }
    // Set while the worker is paused: true, the sampling mode takes the streamed channel frames;
    // false, the converter's samples.
    void SetStreaming(bool streaming) { m_bStreaming = streaming; }
    const MemoryDownload& Download() const { return m_Download; }

protected:
    TernDeviceViewOf() {
        this->MapMessage(UM_DEVICE_DATA_STORED, &TernDeviceViewOf::OnDeviceDataStored);
        this->MapMessage(UM_GO_BACK, &TernDeviceViewOf::OnGoBack);
        this->MapCommand(ID_LEAVE_DEVICE_PAGE, &TernDeviceViewOf::OnLeaveDevicePage);
        this->MapCommand(ViewOf::ID_UPDATE_PROGRESS, &TernDeviceViewOf::OnUpdateProgress);
        this->MapCommand(ID_REAL_TIME_ACQ, &TernDeviceViewOf::OnRealTimeAcq);
        this->MapCommand(ID_SAMPLING, &TernDeviceViewOf::OnSampling);
        this->MapCommand(ID_DOWNLOAD_COMPLIANCE, &TernDeviceViewOf::OnDownloadCompliance);
        this->MapCommand(ID_END_DOWNLOAD, &TernDeviceViewOf::OnEndDownload);
        this->MapCommand(ID_CURRENT_SESSION, &TernDeviceViewOf::OnCurrentSession);
        this->MapCommand(ID_ALL_SESSIONS, &TernDeviceViewOf::OnAllSessions);
        this->MapCommand(ID_PREVIOUS_SESSION, &TernDeviceViewOf::OnPreviousSession);
        this->MapCommand(ID_NEXT_SESSION, &TernDeviceViewOf::OnNextSession);
        this->MapCommand(ID_EXPORT_SESSIONS, &TernDeviceViewOf::OnExportSessions);
        this->MapCommand(ID_ERASE_DATA, &TernDeviceViewOf::OnEraseData);
        this->MapCommand(ID_INVENTORY_NUMBER, &TernDeviceViewOf::OnInventoryNumber);
        this->MapCommand(ID_SERIAL_PORT, &TernDeviceViewOf::OnSerialPort);
        this->MapCommand(ID_PATIENT_INFORMATION, &TernDeviceViewOf::OnPatientInformation);
        this->MapCommand(ID_USER_CONFIGURATION, &TernDeviceViewOf::OnUserConfiguration);
        this->MapCommand(ViewOf::ID_SETTINGS, &TernDeviceViewOf::OnSettings);
        this->MapCommand(ID_SAVE_SETTINGS, &TernDeviceViewOf::OnSaveSettings);
        this->MapCommand(ID_PROGRAMMED_SETS, &TernDeviceViewOf::OnProgrammedSettings);
    }
    ~TernDeviceViewOf() override {
        // Before the download and the feed the worker's cycles use go.
        this->StopWorkerThread();
    }

    // The module's session display, when it exists.
    virtual SessionView* SessionDisplayView() = 0;
    // The connected model's name: the caption of the screen's boxes.
    virtual CString ModelCaption() = 0;
    // The programmed sets' slot, and what the module's table keeps in another form than its
    // record: a set's record once read from its slot, and before it is written.
    virtual std::span<const SlotField<Settings>> ProgrammedSetFields() const = 0;
    virtual void SetReadFromSlot(const BYTE* slot, Settings& s) { (void)slot, (void)s; }
    virtual void SetSentToDevice(Settings& s) { (void)s; }

    // What the device keeps for itself: 10169 inventory number, 10170 link speed, 10171 patient
    // information, 10172 user configuration, 10033 erasure.
    using Upkeep = UpkeepCommands<Data, typename Traits::Protocol>;
    // How the screen asks for the inventory number.
    virtual typename Upkeep::InventoryQuestions InventoryQuestions() const {
        return Upkeep::InventoryQuestions::EditThenConfirm;
    }
    virtual void OnInventoryNumber() {
        Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data).InventoryNumber(InventoryQuestions());
    }
    virtual void OnSerialPort() { Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data).SerialPort(); }
    virtual void OnPatientInformation() {
        Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data).PatientInformation();
    }
    virtual void OnUserConfiguration() {
        Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data).UserConfiguration();
    }
    virtual void OnEraseData() { Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data).EraseData(); }

    // 10010: the settings form over the page rectangle in place of the main page, given the
    // device's settings as they are now; once.
    virtual void OnSettings() {
        this->RunPaused([this] {
            if (this->m_pSettingsView) return;
            this->m_bSettingsPrintOffered = false;
            auto* form = new typename Traits::SettingsForm;
            // Inside the device screen: the programmed sets are offered.
            form->m_bOnline = true;
            form->m_bAdvanced = m_bHiddenOptionsUnlocked;
            if (!form->Create(Traits::kSettingsFormClass, Traits::kSettingsFormWindow, WS_CHILD | WS_VISIBLE,
                              this->GetPageRect(), this, Traits::kSettingsFormId)) {
                delete form;
                MessageBeep(MB_OK);
                return;
            }
            this->m_pSettingsView = form;
            if (CWnd* main = this->m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
            auto& p = this->m_Protocol;
            p.GetDeviceCurrentConfiguration(this->m_Data);
            p.ReadAdvancedSettings(this->m_Data);
            p.GetDeviceUserSettings(this->m_Data);
            const Settings current = this->m_Data.CurrentSettings();
            form->SetDeviceSettings(current, this->m_Data.GetDefaultSettings());
            form->OnInitialUpdate();
            form->ShowWindow(SW_SHOW);
            form->SetFocus();
        });
    }

    // 10167: with the form open, its settings written with the user configuration, "Operation
    // Done!" (the printout offered when the print option is set), and back to the main page;
    // without it, the configuration and advanced settings written again. Either way the device
    // keeps its online and ramp flags.
    virtual void OnSaveSettings() {
        const bool withForm = this->m_pSettingsView && this->m_pSettingsView->GetSafeHwnd();
        if (!this->RunPaused([&] { WriteDeviceSettings(withForm, withForm); })) return;
        if (!withForm) return;
        this->m_Pages.RefreshMainPage();
        const CWinAppProfile profile;
        if (profile.GetProfileInt(u"General", u"PrintOption", 0) != 0) {
            if (common::ShowMessageDialog(IDS_SUCCESSFUL, LoadText(IDS_OPERATION_DONE), u" ",
                                          LoadText(IDS_PRINT_SETTINGS), 1) == IDOK)
                if (CWnd* mainWnd = AfxGetMainWnd()) mainWnd->SendMessage(WM_COMMAND, ID_PRINT_SETTINGS, 0);
            this->m_bSettingsPrintOffered = true;
        } else {
            common::ShowMessageDialog(IDS_SUCCESSFUL, LoadText(IDS_OPERATION_DONE), u" ", u" ", 0);
        }
        if (this->m_pSettingsView && this->m_pSettingsView->GetSafeHwnd()) {
            this->m_pSettingsView->ShowWindow(SW_HIDE);
            this->m_pSettingsView->DestroyWindow();
        }
        this->m_pSettingsView = nullptr;
        OnLeaveDevicePage();
    }

    // Inside a pause: the form's settings (`fromForm`) become the device's, the online state and
    // the ramp staying the device's; `withUserConfig` reads and writes the user configuration
    // too, the dates cleared first.
    void WriteDeviceSettings(bool fromForm, bool withUserConfig) {
        Data device;
        device.SetDeviceType(this->m_Data.GetDeviceType());
        device.CurrentSettings().SetDeviceType(this->m_Data.CurrentSettings().GetDeviceType());
        auto& p = this->m_Protocol;
        p.GetDeviceCurrentConfiguration(device);
        p.ReadAdvancedSettings(device);
        Settings& s = this->m_Data.CurrentSettings();
        if (withUserConfig) {
            p.GetDeviceUserSettings(device);
            CMyOleDateTime none(0, 0, 0, 0, 0, 0);
            none.SetStatus(COleDateTime::invalid);
            s.SetDate(none);
            s.SetConfigDateTime(none);
        }
        if (fromForm) this->m_pSettingsView->GetNewSettings(s);
        // What the form shows of these two is not the user's to change here.
        s.SetOnline(device.CurrentSettings().IsOnline());
        s.SetRampActivated(device.CurrentSettings().IsRampActivated());
        p.WriteAdvancedSettings(this->m_Data);
        p.SetConfiguration(this->m_Data);
        if (withUserConfig) p.SetUserConfig(this->m_Data);
    }

    // The form's edits saved first when they differ from the device's settings and the user
    // wants them: false once the screen has disconnected.
    bool SaveFormBeforeSets() {
        Settings edited = this->m_Data.CurrentSettings();
        this->m_pSettingsView->GetNewSettings(edited);
        if (edited == this->m_Data.CurrentSettings()) return true;
        if (common::ShowMessageDialog(kWarningKind, LoadText(IDS_MODIFICATION), LoadText(IDS_SETTINGS),
                                      LoadText(IDS_SAVE_QUESTION), 1) != IDOK)
            return true;
        return this->RunPaused([this] { WriteDeviceSettings(true, false); });
    }

    // 10168, with the form open: its edits saved first if the user wants, then the device's
    // programmed sets read, shown, and written back as the user changed them; the worker quiet
    // meanwhile, polling again afterwards, the form focused.
    virtual void OnProgrammedSettings() {
        if (!this->m_pSettingsView || !this->m_pSettingsView->GetSafeHwnd()) return;
        if (!SaveFormBeforeSets()) return;
        using Road = ProgrammedSetsRoad<Data, typename Traits::Protocol, typename Traits::ConfigSet,
                                        typename Traits::SetsDialog>;
        typename Road::Module module;
        module.fields = ProgrammedSetFields();
        module.fromSlot = [this](const BYTE* slot, Settings& s) { SetReadFromSlot(slot, s); };
        module.toDevice = [this](Settings& s) { SetSentToDevice(s); };
        module.caption = ModelCaption();
        module.setWorkerMode = [this](int mode) { this->Worker().SetMode(mode); };
        module.quietMode = kModeKeepAlive;
        module.toldOnFour = SetsToldOnFour();
        if (!Road(this->MakeToolHost(), this->m_Protocol, this->m_Data, std::move(module)).Run()) return;
        if (!this->RunPaused([this] { this->Worker().SetMode(kModeConfiguration); })) return;
        if (this->m_pSettingsView && this->m_pSettingsView->GetSafeHwnd()) this->m_pSettingsView->SetFocus();
    }

    // Worker: the platform's modes; false for a mode the module runs itself.
    bool RunTernCycle(int mode) {
        switch (mode) {
            case kModeKeepAlive:
                if (this->Worker().Rest(kKeepAliveRest)) return true;
                this->m_Protocol.Echo(ViewOf::kEchoTimeout);
                return true;
            case kModeDownload:
                m_Download.RunCycle();
                return true;
            case kModeConfiguration:
                this->ConfigurationCycle(kPollingRest);
                return true;
            case kModeCurrentSession:
                m_Sessions.CurrentSessionCycle(SessionDisplayView());
                return true;
            case kModeStoredSession:
                m_Sessions.StoredSessionCycle(SessionDisplayView());
                return true;
            default:
                return false;
        }
    }

    // The keep-alive poll while the worker is parked: the echo and the configuration, into the
    // worker's copy; the main page then shows what it read.
    void KeepAlivePoll() override {
        this->m_Protocol.Echo(ViewOf::kEchoTimeout);
        this->m_Protocol.GetDeviceCurrentConfiguration(this->m_WorkerData);
    }
    void ShowKeepAlivePoll() override {
        this->m_Data.CurrentSettings() = this->m_WorkerData.CurrentSettings();
        this->m_Pages.UpdateMainPage();
    }

    // The kit view's hooks the download takes.
    void OnKeepAliveTick() override { m_DownloadSteps.OnKeepAliveTick(); }
    void OnWorkerFailed() override { m_DownloadSteps.OnWorkerFailed(); }

    // The download's hooks. On the worker thread, before the image head: the identity,
    // configuration, advanced and user settings, global compliance and first compliance.
    void ReadDownloadValues() override {
        auto& p = this->m_Protocol;
        Data& d = m_DownloadData;
        ReadIdentity(p, d);
        p.GetDeviceCurrentConfiguration(d);
        p.ReadAdvancedSettings(d);
        p.GetDeviceUserSettings(d);
        ReadComplianceCounters(p, d);
    }
    void ReplaceImage(const CByteArray& head) override { this->ReplaceStreamBuffer(head); }
    void AppendToImage(const CByteArray& block) override { this->AppendToStreamBuffer(block); }
    void PostToView(UINT command) override { ViewOf::PostCommand(this, command); }

    // The session feed's hooks.
    CWnd* FeedMainPage() override { return this->m_Pages.MainPage(); }
    void PostFeedResult(std::function<void()> apply) override { this->PostWorkerResult(std::move(apply)); }

    // 10025: the real-time page, its buffer counter reset on the device, the worker reading
    // ten-second buffers.
    virtual void OnRealTimeAcq() {
        if (CWnd* main = this->m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        this->m_Pages.ShowRealTimePage(SW_SHOW);
        this->RunPaused([this] {
            this->m_Protocol.Reset10secondRealTimeBufferCounter();
            this->EmptyStreamBuffer();
            this->m_Pages.SetStreamBuffer(&this->StreamBuffer());
            this->Worker().SetMode(kModeRealTime);
        });
    }
    // 10026: the streaming question, then the sampling page and the worker sampling.
    virtual void OnSampling() {
        m_bStreaming = false;
        CDlgSetStreamingMode dialog(this);
        if (dialog.DoModal() != IDOK) return;
        m_bStreaming = dialog.m_Streaming != 0;
        this->m_Pages.SetSamplingStreaming(m_bStreaming);
        if (CWnd* main = this->m_Pages.MainPage()) main->ShowWindow(SW_HIDE);
        this->m_Pages.ShowSamplingPage(SW_SHOW);
        this->RunPaused([this] {
            this->Worker().SetMode(kModeSampling);
            this->EmptyStreamBuffer();
            this->m_Pages.SetStreamBuffer(&this->StreamBuffer());
            if (m_bStreaming) this->m_Protocol.StartStreaming();
        });
    }

    // The download's commands: 10034 starts or ends it, 10544 asks for its end, 10028 its
    // progress.
    virtual void OnDownloadCompliance() { m_DownloadSteps.OnDownloadCompliance(); }
    virtual void OnEndDownload() { m_DownloadSteps.OnEndDownload(); }
    virtual void OnUpdateProgress() { m_DownloadSteps.OnUpdateProgress(); }

    // The session display's commands.
    virtual void OnCurrentSession() {
        SessionView* display = SessionDisplayView();
        if (!display) return;
        this->RunPaused([&] { m_Sessions.ShowCurrentSession(*display); });
    }
    virtual void OnAllSessions() {
        SessionView* display = SessionDisplayView();
        if (!display) return;
        this->RunPaused([&] { m_Sessions.ShowStoredSessions(*display); });
    }
    virtual void OnPreviousSession() {
        SessionView* display = SessionDisplayView();
        if (!display) return;
        this->RunPaused([&] { m_Sessions.PreviousSession(*display); });
    }
    virtual void OnNextSession() {
        SessionView* display = SessionDisplayView();
        if (!display) return;
        this->RunPaused([&] { m_Sessions.NextSession(*display); });
    }
    // The sessions read so far, with the browsed ones the display added, as a text table.
    virtual void OnExportSessions() {
        SaveTextExport(this->m_Data, this->m_Data.CurrentSettings().GetPatientReference(), this);
    }

    // UM_GO_BACK: 2 on the main page (the frame then leaves the device screen); elsewhere the
    // screen goes back to its main page.
    LRESULT OnGoBack(WPARAM, LPARAM) {
        const CWnd* main = this->m_Pages.MainPage();
        if (main && main->IsWindowVisible()) return 2;
        OnLeaveDevicePage();
        return 0;
    }

    // 10001 and the way back (the kit's; the printout goes to the main window).
    virtual void OnLeaveDevicePage() { this->LeaveDevicePage(m_DownloadSteps, AfxGetMainWnd()); }

    LRESULT OnDeviceDataStored(WPARAM, LPARAM) { return m_DownloadSteps.OnDeviceDataStored(); }

    // Read by the worker's sampling cycles.
    std::atomic<bool> m_bStreaming{true};
    // The memory download; its worker-side reads go into m_DownloadData, which the end step takes.
    MemoryDownload m_Download{*this, this->m_Protocol, this->Worker(), {Traits::kPreviousPointer}};
    Data m_DownloadData;
    DownloadController m_DownloadSteps{*this, *this, m_Download, this->m_Protocol, {}};
    // Set once the hidden-options word was typed: the settings form then shows its technician
    // buttons, for the screen's life.
    bool m_bHiddenOptionsUnlocked = false;
    // The session display's feed: the session in progress and the stored sessions.
    SessionFeed<Traits> m_Sessions{*this,
                                   *this,
                                   this->m_Protocol,
                                   this->m_Data,
                                   this->m_WorkerData,
                                   {.previousPointer = Traits::kPreviousPointer,
                                    .records = Traits::kSessionRecords,
                                    .blockWords = kDownloadBlockWords,
                                    .currentMode = kModeCurrentSession,
                                    .storedMode = kModeStoredSession,
                                    .datesSettingsOnBrowse = DatesSettingsOnBrowse()}};
    static constexpr bool SetsToldOnFour() {
        if constexpr (requires { Traits::kSetsToldOnFour; })
            return Traits::kSetsToldOnFour;
        else
            return false;
    }
    static constexpr bool DatesSettingsOnBrowse() {
        if constexpr (requires { Traits::kDatesSettingsOnBrowse; })
            return Traits::kDatesSettingsOnBrowse;
        else
            return false;
    }

    // The start: a copy of the screen's data takes what the preparation reads.
    void DownloadCompliance() { m_DownloadSteps.DownloadCompliance(); }
    void BeginDownloadData() override { m_DownloadData = this->m_Data; }
    // What the preparation read is the device's as it is now, also for a cancelled download.
    void KeepDownloadValues() override { this->m_Data = m_DownloadData; }
    int ParseDownloadImage(const CByteArray& image) override {
        // What an earlier download of this screen parsed is not the device's memory of now.
        Data& data = this->m_Data;
        data.DestroySessions();
        data.DestroySettings();
        data.ClearInfoErrorStacks();
        return ParseDownloadInto(data, image);
    }
    int DownloadedSessionCount() override { return this->m_Data.GetSessionCount(); }
    int PostDownloadedData() override { return PostDownloadCopy(this->m_Data); }
    CWnd* DownloadMainPage() override { return this->m_Pages.MainPage(); }
};

}  // namespace modkit::tern
