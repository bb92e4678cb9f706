#pragma once
// A Morvane module's device view from its traits (Osprey, Bilevel): the kit's device view with the
// Morvane memory download (modules/kit/morvane/device/MemoryDownload), what its preparation reads
// (DownloadValues) and its screen (the kit's DownloadController: shown only once the preparation
// went through), the ten records of the device's settings history, and the commands of the
// download mapped here: 10034, 10544, 10028 and UM_DEVICE_DATA_STORED; and the worker these
// devices share, mode for mode: 0 keep-alive, 1 memory download, 2 configuration polling, 3
// ten-second buffer or synchronised start of a recording, 5 sampling, 6 the session in progress,
// 7 a stored session, 8 parked after a failure; with the session display's feed. Beside
// DeviceViewOf's, the traits give:
//
//   // Where the running session's record keeps its previous-session pointer.
//   static constexpr auto kPreviousPointer = ...;
//   // Where the devices keep a session's records in their ring.
//   static constexpr modkit::SessionRecordGeometry kSessionRecords{...};
//   // A stored session of no length read as one that cannot be read (zeros for its header),
//   // rather than leaving the session display the session it showed before.
//   static constexpr bool kEmptySessionIsUnreadable = ...;
//
// The leaf gives ReadDownloadValues, the worker's reads before the head, what its main page
// shows after a keep-alive poll, and may add to mode 5's turn (SamplingTurn). It stops the worker
// in its own destructor, while the cycles it overrides are still there.
//
// The device writes are mapped here too: the settings form (10010), its save (10167) and the
// programmed sets (10168), which the leaf gives (modules/kit/morvane/device/DeviceWrites.h runs
// them), and what the device keeps for itself, run here through the kit's UpkeepCommands: the
// erasures (10033), the inventory number (10169; the traits' kInventoryConfirmedFirst asks the
// warning before the edit too), the link speed (10170), the patient information (10171) and the
// user configuration with the humidifier (10172).

#include <algorithm>
#include <atomic>
#include <memory>

#include "common/base/HeronMessages.h"
#include "modules/kit/device/DeviceViewOf.h"
#include "modules/kit/device/DownloadController.h"
#include "modules/kit/device/SessionRing.h"
#include "modules/kit/device/UpkeepCommands.h"
#include "modules/kit/morvane/device/DownloadValues.h"
#include "modules/kit/morvane/device/MemoryDownload.h"
#include "modules/kit/morvane/screens/UserConfigDlg.h"

namespace modkit::morvane {

template <class Traits>
class MorvaneDeviceViewOf : public DeviceViewOf<Traits>,
                            protected modkit::MemoryDownload::Host,
                            protected DownloadController::Host {
public:
    using Data = typename Traits::Data;
    using Settings = typename Traits::Settings;
    static constexpr int kSettingsStackSize = 10;
    using Values = DownloadValues<Data, Settings, kSettingsStackSize>;
    using StackHeld = typename Values::StackHeld;

    // The screen's commands every Morvane model answers.
    static constexpr UINT ID_REAL_TIME_ACQ = 10025;
    static constexpr UINT ID_SAMPLING = 10026;
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_CURRENT_SESSION = 10035;
    static constexpr UINT ID_ALL_SESSIONS = 10036;
    static constexpr UINT ID_PROGRESS_BAR = 10040;
    static constexpr UINT ID_PREVIOUS_SESSION = 10041;
    static constexpr UINT ID_NEXT_SESSION = 10042;
    static constexpr UINT ID_EXPORT_SESSIONS = 10179;
    static constexpr UINT ID_END_DOWNLOAD = 10544;

    // The technicians' access words: keys of the module's settings section, these words when unset.
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";

    // The device writes.
    static constexpr UINT ID_ERASE_DATA = 10033;
    static constexpr UINT ID_SAVE_SETTINGS = 10167;
    static constexpr UINT ID_PROGRAMMED_SETS = 10168;
    static constexpr UINT ID_INVENTORY_NUMBER = 10169;
    static constexpr UINT ID_SERIAL_PORT = 10170;
    static constexpr UINT ID_PATIENT_INFORMATION = 10171;
    static constexpr UINT ID_USER_CONFIGURATION = 10172;

    bool IsDownloadRunning() const { return m_DownloadSteps.IsRunning(); }
    const MemoryDownload& Download() const { return m_Download; }
    const Settings& StackRecord(int i) const { return m_SettingsStack[i]; }

    // ---- The worker ---------------------------------------------------------------------------
    // Its modes, run one way for both devices.
    enum WorkerMode : int {
        MODE_KEEP_ALIVE = 0,
        MODE_DOWNLOAD = 1,
        MODE_CONFIGURATION = 2,
        MODE_REAL_TIME = 3,
        MODE_SAMPLING = 5,
        MODE_CURRENT_SESSION = 6,
        MODE_STORED_SESSION = 7,
        MODE_FAILED = DeviceWorker::kModeFailed,
    };
    static constexpr DWORD kKeepAliveRest = 1000;      // ms, mode 0
    static constexpr DWORD kPollingRest = 500;         // ms, mode 2
    static constexpr DWORD kSynchroTimeout = 100;      // ms, one byte of the synchro port
    static constexpr DWORD kSynchroRest = 2;           // ms
    static constexpr DWORD kSamplingRest = 1;          // ms, mode 5
    static constexpr DWORD kCurrentSessionRest = 200;  // ms, mode 6
    static constexpr DWORD kStoredSessionRest = 2;     // ms, mode 7
    static constexpr DWORD kSessionReadRest = 100;     // ms, mode 7 once the session is read
    static constexpr DWORD kIdleRest = 100;            // ms, other modes
    static constexpr SessionRecordGeometry kSessionRecords = Traits::kSessionRecords;

    // The session display's feed, set with the worker paused: the header of the session in
    // progress (mode 6), the stored session [start, end) and its header's size in fields (mode 7).
    void SetCurrentSessionHeader(UINT address, UINT size) {
        m_nCurrentSessionAddress = address;
        m_nCurrentSessionSize = size;
    }
    void SetShownSession(UINT start, UINT end) {
        m_nShownSessionStart = start;
        m_nShownSessionEnd = end;
    }
    void SetSessionHeaderWords(UINT words) { m_nSessionHeaderWords = static_cast<int>(words); }
    UINT ShownSessionStart() const { return m_nShownSessionStart; }
    UINT ShownSessionEnd() const { return m_nShownSessionEnd; }
    // Where the newer stored session ends; mode 6 sets it to where the session in progress
    // begins, the end of the newest stored one.
    UINT SessionAddress() const { return m_nSessionAddress; }
    // The minutes mode 6 read last.
    UINT CurrentSessionRecordCount() const { return m_nMinuteCount; }
    // True: sampling reads streamed channel frames; false: converter samples.
    bool IsChannelSampleSource() const { return m_bStreaming; }

protected:
    MorvaneDeviceViewOf() {
        this->MapMessage(UM_DEVICE_DATA_STORED, &MorvaneDeviceViewOf::OnDeviceDataStored);
        this->MapCommand(DownloadController::ID_DOWNLOAD_COMPLIANCE, &MorvaneDeviceViewOf::OnDownloadCompliance);
        this->MapCommand(DownloadController::ID_END_DOWNLOAD, &MorvaneDeviceViewOf::OnEndOfDownload);
        this->MapCommand(DeviceViewOf<Traits>::ID_UPDATE_PROGRESS, &MorvaneDeviceViewOf::OnUpdateProgress);
        this->MapCommand(DeviceViewOf<Traits>::ID_SETTINGS, &MorvaneDeviceViewOf::OnSettings);
        this->MapCommand(ID_SAVE_SETTINGS, &MorvaneDeviceViewOf::OnSaveSettings);
        this->MapCommand(ID_PROGRAMMED_SETS, &MorvaneDeviceViewOf::OnProgrammedSettings);
        this->MapCommand(ID_ERASE_DATA, &MorvaneDeviceViewOf::OnEraseData);
        this->MapCommand(ID_INVENTORY_NUMBER, &MorvaneDeviceViewOf::OnInventoryNumber);
        this->MapCommand(ID_SERIAL_PORT, &MorvaneDeviceViewOf::OnSerialPort);
        this->MapCommand(ID_PATIENT_INFORMATION, &MorvaneDeviceViewOf::OnPatientInformation);
        this->MapCommand(ID_USER_CONFIGURATION, &MorvaneDeviceViewOf::OnUserConfiguration);
    }

    // 10010, 10167 and 10168, the leaf's.
    virtual void OnSettings() = 0;
    virtual void OnSaveSettings() = 0;
    virtual void OnProgrammedSettings() = 0;

    // 10033, 10169, 10170, 10171 and 10172.
    using Upkeep = UpkeepCommands<Data, typename Traits::Protocol>;
    Upkeep UpkeepOf() { return Upkeep(this->MakeToolHost(), this->m_Protocol, this->m_Data); }
    void OnEraseData() { UpkeepOf().EraseData(); }
    void OnInventoryNumber() {
        constexpr bool confirmedFirst = [] {
            if constexpr (requires { Traits::kInventoryConfirmedFirst; })
                return Traits::kInventoryConfirmedFirst;
            else
                return false;
        }();
        UpkeepOf().InventoryNumber(confirmedFirst ? Upkeep::InventoryQuestions::ConfirmEditConfirm
                                                  : Upkeep::InventoryQuestions::EditThenConfirm);
    }
    void OnSerialPort() { UpkeepOf().SerialPort(); }
    void OnPatientInformation() { UpkeepOf().PatientInformation(); }
    void OnUserConfiguration() { UpkeepOf().template UserConfiguration<UserConfigDlg>(); }

    // The download's hooks: the worker's side, then the screen's.
    void ReplaceImage(const CByteArray& head) override { this->ReplaceStreamBuffer(head); }
    void AppendToImage(const CByteArray& block) override { this->AppendToStreamBuffer(block); }
    void PostToView(UINT command) override { this->PostCommand(this, command); }
    void BeginDownloadData() override { m_DownloadValues.Begin(this->m_Data); }
    void KeepDownloadValues() override { m_DownloadValues.Keep(this->m_Data, m_SettingsStack); }
    int ParseDownloadImage(const CByteArray& image) override { return ParseDownloadInto(this->m_Data, image); }
    int DownloadedSessionCount() override { return this->m_Data.GetSessionCount(); }
    int PostDownloadedData() override { return PostDownloadCopy(this->m_Data); }
    void OnDownloadEnding() override { m_DownloadValues.TellFailure(); }
    CWnd* DownloadMainPage() override { return this->m_Pages.MainPage(); }
    void OnKeepAliveTick() override { m_DownloadSteps.OnKeepAliveTick(); }
    void OnWorkerFailed() override { m_DownloadSteps.OnWorkerFailed(); }

    // 10034 (a download starts, or the running one ends), its preparation, 10544 (the worker's
    // end, Cancel) and 10028 (the bar).
    void OnDownloadCompliance() { m_DownloadSteps.OnDownloadCompliance(); }
    void DownloadCompliance() { m_DownloadSteps.DownloadCompliance(); }
    void OnEndOfDownload() { m_DownloadSteps.OnEndDownload(); }
    void OnUpdateProgress() { m_DownloadSteps.OnUpdateProgress(); }
    LRESULT OnDeviceDataStored(WPARAM, LPARAM) { return m_DownloadSteps.OnDeviceDataStored(); }

    // ---- The worker's turns (on its thread) ----------------------------------------------------
    void RunCycle(int mode) override {
        switch (mode) {
            case MODE_KEEP_ALIVE:
                if (this->Worker().Rest(kKeepAliveRest)) return;
                this->m_Protocol.Echo(DeviceViewOf<Traits>::kEchoTimeout);
                break;
            case MODE_DOWNLOAD:
                m_Download.RunCycle();
                break;
            case MODE_CONFIGURATION:
                this->ConfigurationCycle(kPollingRest);
                break;
            case MODE_REAL_TIME:
                this->RealTimeCycle(DeviceViewOf<Traits>::ID_SYNCHRO_RECORD, kSynchroTimeout, kSynchroRest);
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
                this->Worker().Rest(kIdleRest);
                break;
        }
    }
    void KeepAlivePoll() override {
        this->m_Protocol.Echo(DeviceViewOf<Traits>::kEchoTimeout);
        this->m_Protocol.GetDeviceCurrentConfiguration(this->m_WorkerData);
    }

    // Mode 5: one stream frame, or converter samples, for the sampling page.
    virtual void SamplingTurn() { this->SamplingCycle(m_bStreaming, kSamplingRest); }
    // The flag the sampling page's command sets (the kit's session pages).
    std::atomic<bool>& SamplingSource() { return m_bStreaming; }

    // The configuration read into the worker's copy, handed to the screen.
    void PollConfiguration() {
        this->m_Protocol.GetDeviceCurrentConfiguration(this->m_WorkerData);
        auto copy = std::make_shared<Settings>(this->m_WorkerData.CurrentSettings());
        this->PostWorkerResult([this, copy] { this->m_Data.CurrentSettings() = *copy; });
    }

    // Mode 6: the configuration, the running session's header, then its records from the ring
    // (crossing its end in two reads), for the session display; none while it repaints.
    void CurrentSessionCycle() {
        auto* view = this->m_Pages.SessionView();
        // A repaint under way reads the buffer: the cycle waits for the next one.
        if (view && view->m_bUpdateGuard) {
            this->Worker().Rest(kCurrentSessionRest);
            return;
        }
        PollConfiguration();
        CByteArray bytes;
        this->m_Protocol.GetRAMdata(0, m_nCurrentSessionAddress, m_nCurrentSessionSize, bytes);
        UINT minutes = 0;
        SessionRing::WordAt(bytes, kSessionRecords.recordCountByte, minutes);  // a short header: none
        UINT size = 0, ringStart = 0, ringLength = 0, newest = 0;
        this->m_Protocol.GetSRAMSizeAdr(size, ringStart, ringLength, newest);
        m_nSessionAddress = newest;
        ReadRingParts(this->m_Protocol,
                      SessionRing(ringStart, ringLength).FlowRecords(newest, minutes, kSessionRecords), bytes);
        m_nMinuteCount = minutes;
        this->ReplaceStreamBuffer(bytes);
        this->PostCommand(view, DeviceViewOf<Traits>::ID_UPDATE_PROGRESS);
        this->Worker().Rest(kCurrentSessionRest);
    }

    // Mode 7: the stored session [start, end) read once (in two reads when it wraps) and handed to
    // the session display as its header and records; one without its markers is zeros for its
    // header. Once the display has it, the configuration is kept polled until it asks for another.
    void StoredSessionCycle() {
        auto* view = this->m_Pages.SessionView();
        if (view && view->m_bSessionLoaded) {
            PollConfiguration();
            if (this->Worker().Rest(kSessionReadRest)) return;
            this->Worker().Rest(kStoredSessionRest);
            return;
        }
        const UINT start = m_nShownSessionStart;
        const UINT end = m_nShownSessionEnd;
        if (end != start || Traits::kEmptySessionIsUnreadable) {
            CByteArray data;
            if (end != start) {
                UINT size = 0, ringStart = 0, ringLength = 0, newest = 0;
                this->m_Protocol.GetSRAMSizeAdr(size, ringStart, ringLength, newest);
                ReadRingParts(this->m_Protocol, SessionRing(ringStart, ringLength).StoredSession(start, end), data);
            }
            CByteArray out;
            SessionRing::ExtractValueSession(data, static_cast<UINT>(std::max(0, m_nSessionHeaderWords.load())), out);
            this->ReplaceStreamBuffer(out);
        }
        if (view) view->m_bSessionLoaded = true;
        this->PostCommand(view, DeviceViewOf<Traits>::ID_UPDATE_PROGRESS);
        this->Worker().Rest(kStoredSessionRest);
    }

    // The ten records of the device's settings history, newest first.
    Settings m_SettingsStack[kSettingsStackSize];
    MemoryDownload m_Download{*this, this->m_Protocol, this->Worker(), {Traits::kPreviousPointer}};
    // What the worker's preparation reads, taken by the end step.
    Values m_DownloadValues;
    DownloadController m_DownloadSteps{
        *this, *this, m_Download, this->m_Protocol, {.screenOnPrepared = true, .controlStyle = WS_TABSTOP}};

    // True: sampling reads streamed channel frames; false: converter samples.
    std::atomic<bool> m_bStreaming{true};
    // The session display's feed: the running session's header (its size and address), where the
    // newer stored session ends (mode 6: where the session in progress begins) and how many
    // minutes mode 6 read; the stored session to read and its header's size in fields ("@T").
    std::atomic<UINT> m_nCurrentSessionSize{0};
    std::atomic<UINT> m_nCurrentSessionAddress{0};
    std::atomic<UINT> m_nSessionAddress{0};
    std::atomic<UINT> m_nMinuteCount{0};
    std::atomic<UINT> m_nShownSessionStart{0};
    std::atomic<UINT> m_nShownSessionEnd{0};
    std::atomic<int> m_nSessionHeaderWords{0};
};

}  // namespace modkit::morvane
