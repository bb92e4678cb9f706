#pragma once
// The device screen of the Tern-platform bilevel devices (2480 Maple, 2490 MapleST): the kit's
// Tern device view configured with Petrel's records, command set and pages. It takes the link
// over, identifies the device by the reads the bilevel devices expect, and polls its
// configuration from its worker; once the worker has parked itself after a failure, the link is
// kept alive every second instead. The memory download, the session display's feed and the
// shared commands are the kit's; the screen's page commands come with the issues of their pages.

#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/tern/device/TernDeviceViewOf.h"
#include "modules/petrel/device/DeviceTraits.h"

class CPDFDocument;

namespace petrel {

class CTernBilDevice : public modkit::tern::TernDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(CTernBilDevice)

public:
    // Worker modes.
    enum : int {
        MODE_KEEP_ALIVE = 0,
        MODE_DOWNLOAD = 1,
        MODE_CONFIGURATION = 2,
        MODE_REAL_TIME = 3,
        MODE_SAMPLING = 5,
        MODE_CURRENT_SESSION = 6,
        MODE_STORED_SESSION = 7,
        MODE_FAILED = modkit::DeviceWorker::kModeFailed,
        MODE_REAL_CURVE = 9,
    };
    static constexpr DWORD kIdleRest = 100;        // ms, other modes
    static constexpr DWORD kSamplingRest = 1;      // ms, mode 5
    static constexpr DWORD kRealCurveRest = 100;   // ms, mode 9
    static constexpr DWORD kSynchroTimeout = 100;  // ms, one byte of the synchro port
    static constexpr DWORD kSynchroRest = 2;       // ms
    // The word whose value byte tells the sampling page the pressure scale of converter samples.
    static constexpr UINT kPressureScaleAddress = 0x17FFFF;

    static constexpr UINT ID_DEBUG_VIEW = 1118;
    static constexpr UINT ID_REAL_CURVE = 1266;

    static constexpr UINT ID_SAV_OPTIONS = 1116;
    static constexpr UINT ID_HIDDEN_OPTIONS = 1117;

    // The session in progress's questions.
    static constexpr UINT IDS_RECORDING_NOT_STARTED = 2785;
    static constexpr UINT IDS_REDUCE_WAITING = 2811;
    static constexpr UINT IDS_PLEASE_WAIT = 2589;

    CTernBilDevice();
    ~CTernBilDevice() override;

    Page_SamplingView* GetSamplingView() const { return m_Pages.SamplingPage(); }
    Page_RealCurveView* GetRealCurveView() const { return m_Pages.RealCurvePage(); }
    Page_RLTView* GetRLTView() const { return m_Pages.RealTimePage(); }
    CDisplaySessionView* GetDisplaySessionView() const { return m_Pages.SessionView(); }
    // The box after a complete device setup, captioned with the identified model's name.
    void ShowSetupFinished();

    // 1116 and 1117: the technician menus behind their access words, kept in the settings file
    // (section "Petrel"; these defaults until a word is set).
    static constexpr const char16_t* kServiceWordKey = u"ServiceAccessWord";
    static constexpr const char16_t* kServiceWordDefault = u"quillet";
    static constexpr const char16_t* kHiddenWordKey = u"HiddenOptionsAccessWord";
    static constexpr const char16_t* kHiddenWordDefault = u"marzipan";
    void OnSAVOptions();
    void OnHiddenOptions();
    // The menus' actions. OnDeviceSetup is true only for a setup that ran to its end, and
    // PrepareBeforeShipping when the hidden options come back after it.
    void ReadInfoErrorStacks();
    void ShowInfoErrorStacks();
    // The information and error stacks the device data holds, in their dialog.
    void ShowInfosErrorsDialog();
    void ShowDeviceVoltages();
    void OnSerialNumberAndCounter();
    bool OnDeviceSetup();
    bool PrepareBeforeShipping();
    void OnCommandSending();
    void ReadLastSettingsBuffer();
    void OnSendRAMCopy();
    // The device's last settings, newest first: `count` records on the device from record
    // `newest` back and round, at most the screen's ten.
    static constexpr int kSettingsStackSize = 10;
    static void ParseProgrammedSets(CTernBilSettings* sets, int count, const CByteArray& bytes, int newest);
    CString ProgrammedSetsTableText() const;
    void ShowProgrammedSetsTable();
    const CTernBilSettings& GetSettingsStack(int i) const { return m_SettingsStack[i]; }
    bool IsHiddenOptionsUnlocked() const { return m_bHiddenOptionsUnlocked; }

    // Command 13229: the settings sheet printed through a private temporary PDF file.
    void OnPrint();
    // The sheet as a PDF file at `path`: 1 when written, 0 when not (told to the user).
    int MakeSettingsPDF(const CString& path, int protect);
    // The sheet on the document's current page from `y` (0 the top of the page).
    void DrawSettingsPDF(CPDFDocument& document, double& y);
    // The sheet's font for the interface language ("MS Mincho" for Japanese, else "Arial").
    void GetLanguageFont(CString& font) const;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnInitialUpdate() override;

    void ReadIdentification() override;
    void RunCycle(int mode) override;
    CDisplaySessionView* SessionDisplayView() override { return m_Pages.SessionView(); }
    // 10035: the session in progress, once its recording has started or the user had the wait
    // before it removed.
    void OnCurrentSession() override;
    // 1118: the hidden-options word (once), then the debug view with the worker paused.
    void OnDebugView();
    // 1266: the real-curve page, the worker reading the converter's real curve.
    void OnRealCurve();

    // The programmed sets' slot: the date, then 24 values in the record's order.
    std::span<const modkit::SlotField<CTernBilSettings>> ProgrammedSetFields() const override;

    // 10169 asks before the edit too, and the edit has no label.
    Upkeep::InventoryQuestions InventoryQuestions() const override {
        return Upkeep::InventoryQuestions::ConfirmEditConfirm;
    }

private:
    void SamplingCycle();
    void RealCurveCycle();
    // The block replaces the stream buffer for `page`, which is told, unless it is drawing.
    template <class Page>
    void HandOver(Page* page, const CByteArray& block);

    using TechnicianTools = modkit::TechnicianTools<CTernBilData, CTernBilProtocol>;
    TechnicianTools Tools();
    CString ModelCaption() override;
    static const modkit::StackLayout<CTernBilSettings> kSettingsStackLayout;

    CTernBilSettings m_SettingsStack[kSettingsStackSize];
    // The question before the session in progress: answered, and the compliance start delay
    // removed by it.
    bool m_bCurrentSessionAsked = false;
    bool m_bStartDelayRemoved = false;
};

}  // namespace petrel
