#pragma once
// The device screen of the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST): the view
// the main program shows while one is connected. It owns the command set, the data object every
// device read goes into, the pages it hosts and the worker thread (the kit's Morvane device view),
// and runs the module's device commands from its command map.
//
// The worker's modes: 0 keep-alive, 1 memory download, 2 configuration polling, 3 ten-second
// buffer or synchronised start of a recording, 5 sampling, 6 the session in progress, 7 a stored
// session, 8 parked after a failure.

#include <atomic>

#include "modules/bilevel/device/DeviceTraits.h"
#include "modules/kit/device/SessionRing.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/morvane/device/MorvaneDeviceViewOf.h"
#include "modules/kit/morvane/device/SessionPages.h"

class CPDFDocument;

namespace bilevel {

class CBilevelDevice : public modkit::morvane::MorvaneDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(CBilevelDevice)
    friend struct modkit::morvane::SessionPages<CBilevelDevice>;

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
    static constexpr DWORD kDownloadRest = 100;        // ms, mode 1
    static constexpr DWORD kPollingRest = 500;         // ms, mode 2
    static constexpr DWORD kSynchroTimeout = 100;      // ms, one byte of the synchro port
    static constexpr DWORD kSynchroRest = 2;           // ms
    static constexpr DWORD kSamplingRest = 1;          // ms, mode 5
    static constexpr DWORD kCurrentSessionRest = 200;  // ms, mode 6
    static constexpr DWORD kStoredSessionRest = 2;     // ms, mode 7
    static constexpr DWORD kSessionReadRest = 100;     // ms, mode 7 once the session is read
    static constexpr DWORD kIdleRest = 100;            // ms, other modes
    // The running session's records: 14 units a minute (its 14 bytes a byte a unit) from 86 units
    // after its start (the start marker, then the 84 header bytes a byte a unit; no end marker while
    // it runs), 7 a minute of a stored one, its header counting its minutes at bytes 0x32-0x33.
    static constexpr modkit::SessionRecordGeometry kSessionRecords{14, 86, 7, 0x32};
    // Converter sampling: the unit whose second byte is the sampling page's pressure scale.
    static constexpr UINT kPressureScaleAddress = 0x17FFFF;

    // Commands.
    static constexpr UINT ID_DEBUG_VIEW = 1118;
    static constexpr UINT ID_REAL_TIME_ACQ = 10025;
    static constexpr UINT ID_SAMPLING = 10026;
    static constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
    static constexpr UINT ID_CURRENT_SESSION = 10035;
    static constexpr UINT ID_ALL_SESSIONS = 10036;
    static constexpr UINT ID_PROGRESS_BAR = 10040;
    static constexpr UINT ID_PREVIOUS_SESSION = 10041;
    static constexpr UINT ID_NEXT_SESSION = 10042;
    static constexpr UINT ID_END_DOWNLOAD = 10544;

    // The technicians' access words: settings of section "Bilevel", these words when unset.
    static constexpr const char16_t* kSettingsSection = u"Bilevel";
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";
    static constexpr const char16_t* kDebugUnlockedText = u"CBilevelDevice::OnHiddenOptions activée!";

    // Texts.
    static constexpr UINT IDS_MAPLE_NAME = 2082;
    static constexpr UINT IDS_MAPLEST_NAME = 2089;

    CBilevelDevice();
    ~CBilevelDevice() override;

    void OnInitialUpdate() override;

    Page_MainView* GetMainView() const { return m_Pages.MainPage(); }
    Page_RLTView* GetRLTView() const { return m_Pages.RealTimePage(); }
    Page_SamplingView* GetSamplingView() const { return m_Pages.SamplingPage(); }
    CDisplaySessionView* GetSessionView() const { return m_Pages.SessionView(); }

    // The connected model's name, the caption of the boxes that name the device.
    CString ModelCaption();
    // "MS Mincho" for Japanese, "Arial" otherwise; 0.
    int GetLanguageFont(CString& face) const { return GetPrintFontFace(face); }
    // Text 2566 with the connected model's caption.
    void ShowSetupFinishedBox() { ShowSetupFinishedMessage(ModelCaption()); }
    // The information and error stacks of the data object, shown.
    void ShowInfosErrorsDialog();

    bool IsDebugUnlocked() const { return m_bDebugUnlocked; }
    bool IsChannelSampleSource() const { return m_bChannelSampleSource; }

    // The session the worker reads in mode 7, [start, end) in ring units, and the header size
    // in words it is checked with.
    void SetShownSession(UINT start, UINT end) {
        m_nShownSessionStart = start;
        m_nShownSessionEnd = end;
    }
    void SetSessionHeaderWords(UINT words) { m_nSessionHeaderWords = words; }
    // The header of the session in progress that mode 6 reads.
    void SetCurrentSessionHeader(UINT address, UINT size) {
        m_nCurrentSessionAddress = address;
        m_nCurrentSessionSize = size;
    }
    UINT CurrentSessionPointer() const { return m_nCurrentSessionPointer; }
    UINT CurrentSessionRecordCount() const { return m_nRecordCount; }

protected:
    // The kit core's hooks.
    bool IdentifiesUnfoundDevice() const override { return false; }
    void ReadIdentification() override;
    void RunCycle(int mode) override;
    void KeepAlivePoll() override;
    void ShowKeepAlivePoll() override;

    int OnCreate(LPCREATESTRUCT cs) override;

    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    void OnShowMainPage();
    void OnDebugView();

    // Worker cycles.
    void SamplingTurn();
    void CurrentSessionCycle();
    void StoredSessionCycle();
    // The configuration read into the worker's copy, handed to the screen.
    void PollConfiguration();

    // ---- Download and sessions ------------------------------------------------------------
    // Mode 1's turn; the download's counters are set up by its command.
    void DownloadCycle();
    // The running download, when there is one: the way back ends it.
    modkit::DownloadController* DownloadSteps() { return &m_DownloadSteps; }

public:
    static constexpr UINT IDS_NO_SESSION_RECORDED = 2553;
    // The streaming choice is cleared before its dialog: a Cancel leaves it cleared.
    static constexpr bool kSamplingSourceClearedFirst = true;
    // ">" at the newest stored session reads it again.
    static constexpr bool kNewestReadAgain = true;
    static const modkit::StackLayout<CBILSettings> kSettingsStackLayout;

    UINT ShownSessionStart() const { return m_nShownSessionStart; }
    UINT ShownSessionEnd() const { return m_nShownSessionEnd; }

    // The settings stack into the ten records, newest first, at the entry size and count the
    // device reports (a descriptor the records cannot be decoded from is a link failure before
    // any read; a link failure leaves it); which records hold an entry the device wrote.
    static StackHeld ReadSettingsStack(CBilevelProtocol& protocol, CBILSettings* records);
    // The information, error and humidifier stacks read again into the data object; a failure
    // is told, the screen disconnects and the stacks stay empty.
    void ReadInfoErrorStacks();

    // The settings sheet (command 13229) as a PDF file at `path`: 1 when written, 0 when not
    // (told to the user; no file is left).
    int MakeSettingsPDF(const CString& path, int protect);
    // The sheet on the document's current page from `y` (0: the top).
    void DrawSettingsPage(CPDFDocument& document, double& y);

protected:
    // The download's reads before the image head, in the worker (the Morvane download's
    // preparation; 10034, 10544, 10028 and the store's message are the kit's).
    void ReadDownloadValues() override;
    // The pages (CBilevelDeviceSessions.cpp): 10025, 10026, 10035, 10036, 10041, 10042.
    void OnRealTimeAcq();
    void OnSampling();
    void OnCurrentSession();
    void OnBrowseStoredSessions();
    void OnPreviousSession();
    void OnNextSession();
    std::atomic<bool>& SamplingSource() { return m_bChannelSampleSource; }
    // 13229 (CBilevelDevicePrint.cpp).
    void OnPrint();

    // ---- Settings writes, service menu and hidden options -----------------------------------

    bool m_bDebugUnlocked = false;
    // True: sampling reads streamed channel frames; false: converter samples.
    std::atomic<bool> m_bChannelSampleSource{true};
    // The session display's feed: the header of the session in progress and where its records
    // start in the ring, the record count, the stored session to read and its header size.
    std::atomic<UINT> m_nCurrentSessionSize{0};
    std::atomic<UINT> m_nCurrentSessionAddress{0};
    std::atomic<UINT> m_nCurrentSessionPointer{0};
    std::atomic<UINT> m_nRecordCount{0};
    std::atomic<UINT> m_nShownSessionStart{0};
    std::atomic<UINT> m_nShownSessionEnd{0};
    std::atomic<UINT> m_nSessionHeaderWords{0};
    // Where the newer stored session ends, for ">".
    std::atomic<UINT> m_nSessionAddress{0};
};

}  // namespace bilevel
