#pragma once
// The device screen of the Morvane-platform bilevel devices (2430 Maple, 2440 MapleST): the view
// the main program shows while one is connected. It owns the command set, the data object every
// device read goes into, the pages it hosts and the worker thread (the kit's Morvane device view),
// and runs the module's device commands from its command map. The worker's modes are the kit's
// Morvane view's; the converter's samples come here with their pressure scale.

#include "modules/bilevel/device/DeviceTraits.h"
#include "modules/kit/device/SessionRing.h"
#include "modules/kit/device/TechnicianTools.h"
#include "modules/kit/morvane/device/DeviceWrites.h"
#include "modules/kit/morvane/device/MorvaneDeviceViewOf.h"
#include "modules/kit/morvane/device/SessionPages.h"

class CPDFDocument;

namespace modkit::morvane {
template <class Device>
struct TechnicianMenus;
}  // namespace modkit::morvane

namespace bilevel {

class CBilevelDevice : public modkit::morvane::MorvaneDeviceViewOf<DeviceTraits> {
    DECLARE_DYNCREATE(CBilevelDevice)
    friend struct modkit::morvane::SessionPages<CBilevelDevice>;
    friend struct modkit::morvane::TechnicianMenus<CBilevelDevice>;

public:
    // Converter sampling: the unit whose second byte is the sampling page's pressure scale.
    static constexpr UINT kPressureScaleAddress = 0x17FFFF;

    // Commands beside the Morvane screen's.
    static constexpr UINT ID_DEBUG_VIEW = 1118;

    // The technicians' access words are settings of section "Bilevel".
    static constexpr const char16_t* kSettingsSection = u"Bilevel";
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
    // Where mode 6 found the session in progress to begin.
    UINT CurrentSessionPointer() const { return m_nSessionAddress; }

protected:
    // The kit core's hooks.
    bool IdentifiesUnfoundDevice() const override { return false; }
    void ReadIdentification() override;
    void SamplingTurn() override;
    void ShowKeepAlivePoll() override;

    int OnCreate(LPCREATESTRUCT cs) override;

    LRESULT OnGoBack(WPARAM wParam, LPARAM lParam);
    void OnShowMainPage();
    void OnDebugView();

    // ---- Device writes (CBilevelDeviceSettings.cpp, CBilevelDeviceProgrammed.cpp,
    // CBilevelDeviceUpkeep.cpp) --------------------------------------------------------------
    // 10010, 10167, 10168 and the clock (10032); 10184 and 10185 are the kit view's, and 10033
    // and 10169 to 10172 the Morvane view's.
    friend struct modkit::morvane::DeviceWrites<CBilevelDevice>;
    void OnSettings() override;
    void OnSaveSettings() override;
    void OnProgrammedSettings() override;
    void OnSetDateHour() override;
    // 10179.
    void OnTextExport();

    // ---- Download and sessions ------------------------------------------------------------
    // The running download, when there is one: the way back ends it.
    modkit::DownloadController* DownloadSteps() { return &m_DownloadSteps; }

public:
    static constexpr UINT IDS_NO_SESSION_RECORDED = 2553;
    // The streaming choice is cleared before its dialog: a Cancel leaves it cleared.
    static constexpr bool kSamplingSourceClearedFirst = true;
    // ">" at the newest stored session reads it again.
    static constexpr bool kNewestReadAgain = true;
    static const modkit::StackLayout<CBILSettings> kSettingsStackLayout;
    // The ten records as the last-settings box lists them, under its header line.
    static CString SettingsStackText(const CBILSettings* records);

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
    // 13229 (CBilevelDevicePrint.cpp).
    void OnPrint();

    // ---- Settings writes, service menu and hidden options -----------------------------------

    // The technicians' menus (CBilevelDeviceService.cpp), run by the kit's Morvane menus: 1116
    // and its options, 1117 and its options. DeviceSetup and PrepareBeforeShipping true when
    // every step was written, EditAdvancedParameters when the menu is shown again,
    // ShowMotorParameters false once disconnected.
    void OnSAVOptions();
    void ShowInfoErrorStacks();
    void ShowCalibrationDialog();
    void ChangeSerialNumberAndCounter();
    bool DeviceSetup();
    void OnHiddenOptions();
    bool PrepareBeforeShipping();
    void SendRSCommand();
    // The records read last, in the last-settings box.
    void ShowSettingsStack();
    void LoadRAMCopy();
    bool EditAdvancedParameters();
    bool ShowMotorParameters();
    using TechnicianTools = modkit::TechnicianTools<CBilevelData, CBilevelProtocol>;
    TechnicianTools Tools();

    bool m_bDebugUnlocked = false;
};

}  // namespace bilevel
