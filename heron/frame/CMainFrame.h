#pragma once
// The main window: it holds the program's main settings in memory, the device table and the
// loaded device module, the link worker during a connection, and it switches the one view pane
// between the patient manager and a device module's views.

#include <memory>
#include <vector>

#include "heron/frame/CIdentityWnd.h"
#include "heron/frame/CTaskWnd.h"
#include "platform/core/CString.h"
#include "platform/core/Module.h"
#include "platform/ui/CFrameWnd.h"

class CHeronMainDoc;
class CPPCData;
class ProtocolRSThread;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kTaskBarId = 31000;
    static constexpr UINT kIdentityBandId = 31001;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kFirstTickMs = 10;
    static constexpr UINT kTickMs = 500;
    static constexpr int kThreadAttempts = 50;
    static constexpr DWORD kThreadRetryMs = 100;
    static constexpr UINT kCmdPatientList = 1091;
    static constexpr UINT kCmdCardCheckList = 1115;
    static constexpr UINT kCmdServiceMenu = 1116;
    static constexpr UINT kCmdHiddenOptions = 1117;
    static constexpr UINT kCmdTechnical = 1118;
    static constexpr UINT kCmdHome = 1120;
    static constexpr int kPageHome = 0;
    static constexpr int kPagePatientList = 1;
    static constexpr int kPagePatientData = 21;
    static constexpr int kPageCardUtilities = 30;
    static constexpr int kPageCardCheckList = 35;
    static constexpr int kPageConfiguration = 49;
    static constexpr WORD kLanguageUs = 1033;
    static constexpr WORD kLanguageDutch = 1043;
    static constexpr const char16_t* kLinkSettingsName = u"wren.ini";

    enum LinkState { kLinkMade = 0, kLinkDetecting = 1, kLinkConnected = 3, kLinkFailed = 4, kLinkDisconnecting = 5 };
    // Where modules are looked for: the program folder unless a test names another.
    static void SetModuleFolder(const CString& folder);
    static CString ModuleFolder();

    CMainFrame();
    ~CMainFrame() override;

    // --- Main settings ---
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    // The rectangle moved and, where it is larger, cut to lie whole on the working area of the
    // monitor nearest to its centre.
    static CRect KeepOnMonitor(const CRect& rect);
    void LoadLanguage();
    void WriteLanguage();
    void ApplyLanguageRules();
    void LoadUnits();
    void SetUnits(int units);
    int GetUnits() const { return m_nUnits; }
    void LoadPressureUnits();
    int GetPressureUnit() const { return m_nPressureUnit; }
    void LoadComplianceCriteria();
    void WriteComplianceCriteria(int hours, int percent, int ramp, int allEvents, int withoutHypopnea,
                                 int withoutApnea);
    int GetHoursNumber() const { return m_nHoursNumber; }
    int GetTimePercent() const { return m_nTimePercent; }
    int GetActionTypeVisuRampe() const { return m_nActionTypeVisuRampe; }
    int GetToutEvenement() const { return m_nToutEvenement; }
    int GetWithoutHypopneaCNT() const { return m_nWithoutHypopneaCNT; }
    int GetWithoutApneaCNT() const { return m_nWithoutApneaCNT; }
    void LoadGeneralSettings();
    void WriteGeneralSettings(bool printOption, bool deviceErase, bool deviceAsk, bool deviceKeep, bool cardErase,
                              bool cardAsk, bool cardKeep);
    bool GetPrintOption() const { return m_bPrintOption; }
    // ask, erase, keep: exactly one is set.
    bool GetDeviceAsk() const { return m_bDeviceAsk; }
    bool GetDeviceErase() const { return m_bDeviceErase; }
    bool GetDeviceKeep() const { return m_bDeviceKeep; }
    bool GetCardAsk() const { return m_bCardAsk; }
    bool GetCardErase() const { return m_bCardErase; }
    bool GetCardKeep() const { return m_bCardKeep; }
    void ReadProviderInfo(CString& logo, CString& name, CString& freeText);
    void WriteProviderInfo(const CString& logo, const CString& name, const CString& freeText);
    void ReadPatientPaths(CString& patientPath, CString& copyPath);
    void WriteCopyUtilityPath(const CString& path);
    void SetPatientRootPath(const CString& path);
    WORD GetLanguage() const { return m_wLanguage; }
    // The title of the resources in force: text 57344, a blank and the version.
    void ResetTitle();
    int GetShowCommand() const { return m_nShowCmd; }
    const CString& GetSettingsPath() const { return m_strSettingsPath; }

    // --- Device table and modules ---
    void LoadSettings();
    void LoadDeviceTable();
    bool LoadLanguageModule();
    bool SelectModuleByDeviceCode(int deviceCode);
    int SelectModuleByLinkID(int linkId, const char* entryName);
    int LoadDeviceModule(const char* entryName);
    bool SwitchView(const CRuntimeClass* viewClass);
    void ShowPatientManager();
    int GetPortType() const { return m_nPortType; }
    const CString& GetModuleName() const { return m_strModuleName; }
    HMODULE GetModuleHandle() const { return m_hModule; }
    const std::vector<CString>& GetDeviceTable() const { return m_deviceTable; }
    CTaskWnd& GetTaskBar() { return m_wndTaskBar; }
    CIdentityWnd& GetIdentityBand() { return m_wndIdentityBand; }

    // --- Link connection ---
    int Connect();
    void StartTimer();
    int Disconnect();
    void WaitTimerTick();
    int GetLinkState() const { return m_nLinkState; }
    // A link worker is looking for a device (states 0 and 1).
    bool IsDetecting() const { return m_pLinkWorker && (m_nLinkState == kLinkMade || m_nLinkState == kLinkDetecting); }
    ProtocolRSThread* GetLinkWorker() const { return m_pLinkWorker.get(); }
    bool IsTimerRunning() const { return m_nTimer != 0; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Frame messages ---
    LRESULT OnTaskChange(UINT message, WPARAM wParam);
    LRESULT OnGoBack();
    LRESULT OnSCardError(WPARAM wParam, LPARAM lParam);
    LRESULT OnComplianceCriteria(WPARAM wParam);
    LRESULT OnShowIdentityBand(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetIdentity(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequestFrameText();
    LRESULT OnSetLanguage(LPARAM lParam);

    // --- Data, stored files, cards and notes ---
    LRESULT OnSetAnalysisData(WPARAM wParam);
    LRESULT OnOpenPatientFile();
    LRESULT OnLoadPatientFile(WPARAM wParam);
    LRESULT OnOpenDataFile();
    LRESULT OnSaveData(WPARAM wParam);
    LRESULT OnAnalyseData(WPARAM wParam);
    LRESULT OnAnalyseSettings();
    LRESULT OnEditCardSettings();
    LRESULT OnDownloadSCardData();
    LRESULT OnEditNotes();

private:
    // The frame's own message: the document's current data to the active view, once the handler
    // that asked for it has returned (a data object posted as a pointer could be gone by then).
    static constexpr UINT kMsgDeliverAnalysisData = WM_USER + 0x3F0;
    void PostAnalysisDataToView(CPPCData* data);
    LRESULT OnDeliverAnalysisData(WPARAM wParam);
    // Selects the module of a device code and loads its analysis view; false when none loaded.
    bool LoadAnalysisModule(int deviceCode);
    // The patient-manager view takes none of the messages meant for a module's views.
    CView* ActiveModuleView() const;
    CHeronMainDoc* Document() const;
    bool ActiveViewIsPatientManager() const;
    // A string key with write-back: the default is written when the key is present but empty;
    // false then, and the caller keeps its copy.
    bool ReadStringKey(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, CString& value);
    bool CreateTaskBar();
    bool CreateIdentityBand();
    void TellIdentityBandOfView(CView* view);
    void ShowIdentityBand(int showCommand, int page);
    void EndLinkWorker();

    CString m_strSettingsPath;
    int m_nShowCmd = 5;
    int m_nUnits = 1;
    int m_nPressureUnit = 0;
    WORD m_wLanguage = kLanguageUs;
    int m_nHoursNumber = 3;
    int m_nTimePercent = 90;
    int m_nActionTypeVisuRampe = 0;
    int m_nToutEvenement = 0;
    int m_nWithoutHypopneaCNT = 0;
    int m_nWithoutApneaCNT = 0;
    bool m_bPrintOption = false;
    bool m_bDeviceAsk = false, m_bDeviceErase = false, m_bDeviceKeep = true;
    bool m_bCardAsk = false, m_bCardErase = false, m_bCardKeep = true;
    CString m_strProviderLogo, m_strProviderName, m_strProviderFreeText;

    std::vector<CString> m_deviceTable;  // three strings a row
    CString m_strModuleName;
    HMODULE m_hModule = nullptr;
    int m_nLinkId = -1;
    int m_nPortType = 2;
    CTaskWnd m_wndTaskBar;
    CIdentityWnd m_wndIdentityBand;

    std::unique_ptr<ProtocolRSThread> m_pLinkWorker;
    int m_nLinkState = kLinkMade;
    UINT_PTR m_nTimer = 0;
    int m_nTickCount = 0;
    CString m_strFrameText;  // always empty
};
