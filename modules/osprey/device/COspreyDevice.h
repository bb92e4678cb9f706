#pragma once
// The device screen of the Morvane-platform auto-CPAP devices (2410 Birch, 2420 Cedar): the view
// the main program shows while one is connected. It owns the command set, the data object every
// device read goes into, the pages it hosts and the worker thread (the kit's Morvane device view),
// and runs the module's device commands from its command map.
//
// The worker's modes: 0 keep-alive, 1 memory download, 2 configuration polling, 3 ten-second
// buffer or synchronised start of a recording, 5 sampling, 6 the session in progress, 7 a stored
// session, 8 parked after a failure.

#include <atomic>
#include <vector>

#include "modules/kit/device/SessionRing.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/morvane/device/MorvaneDeviceViewOf.h"
#include "modules/kit/morvane/device/SessionPages.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/osprey/device/DeviceTraits.h"

namespace osprey {

class COspreyDevice : public modkit::morvane::MorvaneDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(COspreyDevice)
    friend struct modkit::morvane::SessionPages<COspreyDevice>;

public:
    // Worker modes.
    enum WorkerMode : int {
        MODE_KEEP_ALIVE = 0,
        MODE_DOWNLOAD = 1,
        MODE_CONFIGURATION = 2,
        MODE_REAL_TIME = 3,
        MODE_SAMPLING = 5,
        MODE_CURRENT_SESSION = 6,
        MODE_STORED_SESSION = 7,
        MODE_FAILED = modkit::DeviceWorker::kModeFailed,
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
    // The ring's records: 12 units a minute of the running session from 76 units after its start
    // (two markers, 36 header fields a byte a unit, two markers), 6 a minute of a stored one, the
    // running session's record counting its minutes at byte 44.
    static constexpr modkit::SessionRecordGeometry kSessionRecords{12, 76, 6, 44};
    static constexpr std::size_t kStackRecordBytes = 24;
    // The streaming choice stays as it was when its dialog is cancelled; ">" at the newest
    // stored session reads nothing.
    static constexpr bool kSamplingSourceClearedFirst = false;
    static constexpr bool kNewestReadAgain = false;

    // Commands.
    static constexpr UINT ID_REAL_TIME_ACQ = 10025;
    static constexpr UINT ID_SAMPLING = 10026;
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_CURRENT_SESSION = 10035;
    static constexpr UINT ID_ALL_SESSIONS = 10036;
    static constexpr UINT ID_PROGRESS_BAR = 10040;
    static constexpr UINT ID_PREVIOUS_SESSION = 10041;
    static constexpr UINT ID_NEXT_SESSION = 10042;
    static constexpr UINT ID_EXPORT_SESSIONS = 10179;
    static constexpr UINT ID_SYNCHRO_RECORD = 10491;
    static constexpr UINT ID_END_DOWNLOAD = 10544;
    static constexpr UINT ID_ERASE_DATA = 10033;
    static constexpr UINT ID_SAVE_SETTINGS = 10167;
    static constexpr UINT ID_PROGRAMMED_SETS = 10168;
    static constexpr UINT ID_INVENTORY_NUMBER = 10169;
    static constexpr UINT ID_SERIAL_PORT = 10170;
    static constexpr UINT ID_PATIENT_INFORMATION = 10171;
    static constexpr UINT ID_USER_CONFIGURATION = 10172;

    // The technicians' access words: settings of section "Osprey", these words when unset.
    static constexpr const char16_t* kSettingsSection = u"Osprey";
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";

    // Texts.
    static constexpr UINT IDS_CONFIRMATION = modkit::leavetexts::kConfirmation;
    static constexpr UINT IDS_LEAVE_SCREEN = modkit::leavetexts::kLeaveScreen;
    static constexpr UINT IDS_PRINT_SETTINGS = modkit::leavetexts::kPrintSettings;
    static constexpr UINT IDS_NO_SESSION_RECORDED = 2553;

    COspreyDevice();
    ~COspreyDevice() override;

    void OnInitialUpdate() override;

    // The stored session the worker reads in mode 7: [start, end); where the one after it starts.
    UINT ShownSessionStart() const { return m_nShownSessionStart; }
    UINT ShownSessionEnd() const { return m_nShownSessionEnd; }
    UINT SessionAddress() const { return m_nSessionAddress; }

    // The settings sheet of command 13229 as a PDF file at `path`: 1 when written, 0 when not
    // (told to the user).
    int MakeSettingsPDF(const CString& path, int protect);
    // Its rows: the device's identity, then the settings by mode.
    std::vector<modkit::SettingsSheet::Row> SettingsSheetRows();

    // The ten settings records of a stack read from its `newest` record backwards (after 0
    // comes 9); record k lies at byte 24 x k of `bytes`, its values in its units' second bytes.
    // A record the bytes do not hold whole stays clear.
    // `recordBytes` is the stride of the records in `bytes` (two bytes a unit).
    static void DecodeSettingsStack(const CByteArray& bytes, int newest, COspreySettings* records,
                                    std::size_t recordBytes = kStackRecordBytes);
    // The ten records as the last-settings box lists them.
    static CString SettingsStackText(const COspreySettings* records);

    // The connected model's name, the caption of the boxes that name the device.
    CString ModelCaption();
    bool IsHiddenOptionsUnlocked() const { return m_bHiddenOptionsUnlocked; }

protected:
    // The kit core's hooks.
    void ReadIdentification() override;
    void RunCycle(int mode) override;
    void KeepAlivePoll() override;
    void ShowKeepAlivePoll() override;

    // The download's reads before the image head, in the worker.
    void ReadDownloadValues() override;

    int OnCreate(LPCREATESTRUCT cs) override;

    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    void OnLeaveDevicePage();
    void OnRealTimeAcq();
    void OnSampling();
    void OnSettings();
    void OnCurrentSession();
    void OnAllSessions();
    void OnPreviousSession();
    void OnNextSession();
    void OnPrint();
    void OnExportSessions();

    // The clock, shown in the Part's own format.
    void OnSetDateHour() override;

    // The technicians' menus (COspreyDeviceService.cpp).
    void OnSAVOptions();
    void OnHiddenOptions();
    // Each true when the menu is shown again.
    bool ShowErrorStacks();
    bool PrepareBeforeShipping();
    bool EditAdvancedParameters();
    bool ListLastSettings();
    using TechnicianTools = modkit::TechnicianTools<COspreyData, COspreyProtocol>;
    TechnicianTools Tools();

    // The device writes (COspreyDeviceSettings.cpp).
    void OnSaveSettings();
    // Inside a pause: the form's settings (`fromForm`) become the current ones, the online and
    // ramp flags staying the device's, and are written.
    void WriteDeviceSettings(bool fromForm);
    // True when every step was written; false on a Cancel or once disconnected.
    bool PrepareBeforeExpedition();
    bool DeviceSetup();
    // The identity, configuration and advanced settings read again after a setup; false once
    // disconnected.
    bool ReadBackSetup();

    // The programmed settings sets (COspreyDeviceProgrammed.cpp).
    void OnProgrammedSettings();

    // What the device keeps for itself (COspreyDeviceUpkeep.cpp): 10169, 10170, 10171, 10172
    // and 10033.
    void OnInventoryNumber();
    void OnSerialPort();
    void OnPatientInformation();
    void OnUserConfiguration();
    void OnEraseData();

    std::atomic<bool>& SamplingSource() { return m_bStreaming; }

    // Worker cycles.
    void CurrentSessionCycle();
    void StoredSessionCycle();

    // The settings stack into the ten records, at the record size the device reports (a
    // descriptor the records cannot be decoded from is a link failure before any read; a link
    // failure leaves it).
    void ReadSettingsStack(COspreyProtocol& protocol, COspreySettings* records);
    std::atomic<bool> m_bStreaming{true};
    // The session display's feed.
    UINT m_nCurrentSessionSize = 0;
    UINT m_nCurrentSessionAddress = 0;
    std::atomic<UINT> m_nSessionAddress{0};
    std::atomic<UINT> m_nMinuteCount{0};
    std::atomic<UINT> m_nShownSessionStart{0};
    std::atomic<UINT> m_nShownSessionEnd{0};
    std::atomic<int> m_nSessionHeaderWords{0};

    bool m_bHiddenOptionsUnlocked = false;
};

}  // namespace osprey
