/*
 * Builds the main window, loads its settings and swaps the view pane between the patient manager
 * and the views that device modules supply. A device code or link id is first turned into a module
 * name in m_strModuleName; LoadDeviceModule then opens that library, asks an exported entry for a
 * view class and hands it to SwitchView. The current document has no pointer of its own here: it
 * is reached through the active view, so a switch must pass it on before the old view goes.
 * Language changes run through the same steps as at start-up, then are stored and shown in the
 * title.
 */
#include "heron/frame/CMainFrame.h"

#include <thread>

#include "common/base/CommonLibrary.h"
#include "common/base/HeronMessages.h"
#include "common/base/LinkSettingsFile.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Profile.h"
#include "platform/core/ResourceScope.h"
#include "platform/core/TextParse.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/detail/WindowBase.h"
#include "wren/worker/ProtocolRSThread.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

constexpr UINT kTextNotManaged = 2027;
constexpr UINT kTextFunctionNotFound = 2026;
constexpr UINT kTextTitle = 57344;
// Control id of the single view pane. SwitchView passes it from the old view to the new one, so
// two views must not hold it together.
constexpr UINT kPaneFirst = 0xE900;
constexpr const char* kEntryLanguage = "SetDLLLanguage";

// One supported device. The module names match those in SelectModuleByDeviceCode apart from case,
// so a new device needs both a row here and a case there.
struct DeviceRow {
    int linkId;
    const char16_t* module;
    int deviceCode;
};
constexpr DeviceRow kDeviceRows[] = {
    {34, u"finch", 2400},  {35, u"osprey", 2410}, {36, u"osprey", 2420}, {37, u"bilevel", 2430}, {38, u"bilevel", 2440},
    {39, u"shrike", 2450}, {40, u"gannet", 2460}, {41, u"gannet", 2470}, {42, u"petrel", 2480},  {43, u"petrel", 2490},
};

// A static inside the function is built on first use, and the returned reference lets
// SetModuleFolder write to the copy ModuleFolder reads.
CString& ModuleFolderOverride() {
    static CString folder;
    return folder;
}

// The library of a module base name in `folder`, matched without regard to case; empty when the
// folder holds none. Modules open by absolute path only, never through the library search order.
CString FindModuleFile(const CString& folder, const CString& baseName) {
    // Case must not matter: device codes give "Finch" and the table gives "finch", and both have
    // to find the same libfinch.so.
    return platform::FindCaseInsensitive(folder, CString(u"lib") + baseName + u".so");
}

}  // namespace

void CMainFrame::SetModuleFolder(const CString& folder) {
    ModuleFolderOverride() = folder;
}

CString CMainFrame::ModuleFolder() {
    CString folder = ModuleFolderOverride().IsEmpty() ? platform::ProgramFolder() : ModuleFolderOverride();
    // Callers append a file name directly, so the slash is added when absent. An empty folder
    // stays empty, as a lone slash would mean the root directory.
    if (!folder.IsEmpty() && folder.Right(1) != u"/") folder += u"/";
    return folder;
}

CMainFrame::CMainFrame() {
    // Known before the window exists, so that the settings it writes go to the one file.
    if (CHeronMainApp* app = HeronApp()) m_strSettingsPath = app->GetProfilePath();
}

CMainFrame::~CMainFrame() = default;

// Null when no view is active or the view's document is of another class, so callers have to
// check.
CHeronMainDoc* CMainFrame::Document() const {
    CView* view = GetActiveView();
    return view ? dynamic_cast<CHeronMainDoc*>(view->GetDocument()) : nullptr;
}

bool CMainFrame::ActiveViewIsPatientManager() const {
    CView* view = GetActiveView();
    return view && view->IsKindOf(RUNTIME_CLASS(PatientMgrView));
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The base class goes first, so that a menu it may put into cs is cleared as well.
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // No menu bar: the task bar carries the commands.
    cs.hMenu = nullptr;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!CreateTaskBar()) return -1;
    // A frame constructed while HeronApp() still gave null gets its path here, ahead of
    // LoadSettings.
    if (CHeronMainApp* app = HeronApp()) m_strSettingsPath = app->GetProfilePath();
    LoadSettings();
    if (!CreateIdentityBand()) return -1;
    // Linux desktops take Ctrl+Alt+F-keys for switching consoles; with Shift they leave them to
    // the program, so the service menu has Ctrl+Alt+Shift+F9 as well.
    SetAccelerators({{FVIRTKEY | FCONTROL | FALT, VK_F9, static_cast<WORD>(kCmdServiceMenu)},
                     {FVIRTKEY | FCONTROL | FALT | FSHIFT, VK_F9, static_cast<WORD>(kCmdServiceMenu)},
                     {FVIRTKEY | FCONTROL | FALT | FSHIFT, VK_F2, static_cast<WORD>(kCmdHiddenOptions)},
                     {FVIRTKEY | FCONTROL | FALT | FSHIFT, VK_F3, static_cast<WORD>(kCmdTechnical)}});
    return 0;
}

bool CMainFrame::CreateTaskBar() {
    return m_wndTaskBar.Create(nullptr, u"TaskWnd", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTaskBarId) !=
           FALSE;
}

bool CMainFrame::CreateIdentityBand() {
    // It docks at its own height: collapsed at first.
    return m_wndIdentityBand.Create(nullptr, u"IdentityWnd", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 130), this,
                                    kIdentityBandId) != FALSE;
}

// Order matters at the start: LoadLanguageModule may replace m_wLanguage, so the language rules
// and the graphics language come after it and see the language really in force.
void CMainFrame::LoadSettings() {
    LoadDeviceTable();
    LoadLanguage();
    LoadLanguageModule();
    ApplyLanguageRules();
    SetGraphicsNTRLanguage(m_wLanguage);
    LoadUnits();
    LoadPressureUnits();
    LoadComplianceCriteria();
    LoadGeneralSettings();
    ReadProviderInfo(m_strProviderLogo, m_strProviderName, m_strProviderFreeText);
}

// Rebuilds the table as a flat list of three strings a row (link id, module, device code), then
// reads the port type from the link settings.
void CMainFrame::LoadDeviceTable() {
    m_deviceTable.clear();
    for (const DeviceRow& row : kDeviceRows) {
        CString id, code;
        id.Format(u"%d", row.linkId);
        code.Format(u"%d", row.deviceCode);
        m_deviceTable.push_back(id);
        m_deviceTable.push_back(CString(row.module));
        m_deviceTable.push_back(code);
    }
    namespace link = common::linksettings;
    const CString file = link::FilePath();
    // The default of -1 marks a missing key; a stored value of 0 or more is taken as it is.
    const int type = GetPrivateProfileInt(link::kSection, link::kPortType, -1, file);
    if (type < 0) {
        m_nPortType = 1;
        if (!WritePrivateProfileString(link::kSection, link::kPortType, u"2", file)) {
            // Fetched at once, before another call can replace the error code. The failure is only
            // shown; loading goes on.
            const DWORD error = GetLastError();
            CString text;
            text.Format(u"%s failed with error %d: %s", u"GetFrom ini file", static_cast<int>(error),
                        platform::SystemErrorText(error));
            platform::ui::ShowMessageBox(nullptr, text, u"Error", MB_OK);
        }
    } else {
        m_nPortType = type;
    }
}

bool CMainFrame::LoadLanguageModule() {
    // The program's own resources stay loaded for the whole run: only the current module changes.
    const platform::LanguageChoice choice =
        platform::ChooseLanguageModule(m_wLanguage, heron::ProgramResources(), platform::LanguageModules::Instance());
    platform::ResourceChain::Instance().SetCurrent(choice.module);
    // The choice may settle on another language than the one asked for; later steps and
    // GetLanguage() must agree with the module chosen.
    m_wLanguage = choice.language;
    return choice.loaded;
}

// Sets only the name; LoadDeviceModule does the loading. Codes 2410 and 2420 both give "Osprey".
// An unknown code leaves the name empty and returns false, and the earlier name is lost.
bool CMainFrame::SelectModuleByDeviceCode(int deviceCode) {
    m_strModuleName.Empty();
    switch (deviceCode) {
        case 2400:
            m_strModuleName = u"Finch";
            break;
        case 2410:
        case 2420:
            m_strModuleName = u"Osprey";
            break;
        case 2430:
        case 2440:
            m_strModuleName = u"Bilevel";
            break;
        case 2450:
            m_strModuleName = u"Shrike";
            break;
        case 2460:
        case 2470:
            m_strModuleName = u"Gannet";
            break;
        case 2480:
        case 2490:
            m_strModuleName = u"Petrel";
            break;
        default:
            break;
    }
    return !m_strModuleName.IsEmpty();
}

int CMainFrame::SelectModuleByLinkID(int linkId, const char* entryName) {
    // With no link id nothing is tried: the 0 comes back with the module name and the view
    // unchanged.
    if (linkId == -1) return 0;
    m_strModuleName.Empty();
    // Steps by whole rows; the bound keeps row + 2 inside the list. Link id 37 is found at index
    // 9, so the module is read from index 10: "bilevel". An unknown id leaves the name empty,
    // which LoadDeviceModule reports as a device not managed.
    for (size_t row = 0; row + 2 < m_deviceTable.size(); row += 3)
        if (_wtoi(m_deviceTable[row]) == linkId) {
            m_strModuleName = m_deviceTable[row + 1];
            break;
        }
    return LoadDeviceModule(entryName);
}

// Opens the library named by m_strModuleName and shows the view of its entryName export, which
// must have the ViewEntry signature, since the cast checks nothing. An empty name, a missing file
// and a failed load all end in the same message and -1.
int CMainFrame::LoadDeviceModule(const char* entryName) {
    CWaitCursor wait;
    HMODULE module = nullptr;
    if (!m_strModuleName.IsEmpty()) {
        platform::ResourceChain::Instance().SetCurrent(&heron::ProgramResources());
        const CString file = FindModuleFile(ModuleFolder(), m_strModuleName);
        if (!file.IsEmpty()) module = LoadLibrary(file);
    }
    if (!module) {
        if (CHeronMainDoc* doc = Document())
            doc->MessageBoxByID(kTextNotManaged, 0, CHeronMainDoc::kPictureDeviceNotManaged, false);
        else
            AfxMessageBox(kTextNotManaged);
        return -1;
    }
    m_hModule = module;
    using LanguageEntry = void (*)(LANGID);
    using ViewEntry = int (*)(CRuntimeClass**);
    // The module learns the language before its view is created. The export is optional: a module
    // without it is simply not told.
    if (auto language = reinterpret_cast<LanguageEntry>(GetProcAddress(module, kEntryLanguage))) language(m_wLanguage);
    if (auto entry = reinterpret_cast<ViewEntry>(GetProcAddress(module, entryName))) {
        CRuntimeClass* viewClass = nullptr;
        entry(&viewClass);
        SwitchView(viewClass);
        return 0;
    }
    platform::ui::ShowMessageBox(this, LoadText(kTextFunctionNotFound), CString(), MB_OK);
    // Without the entry no view of this load was created, so the reference just taken can be given
    // back.
    FreeLibrary(module);
    m_hModule = nullptr;
    return -1;
}

// Creates the new view beside the old one and destroys the old one only after the new one is
// active and laid out. On failure the old view stays in place and false is returned.
bool CMainFrame::SwitchView(const CRuntimeClass* viewClass) {
    CWaitCursor wait;
    CView* oldView = GetActiveView();
    if (!viewClass) return false;
    // Frees the pane id for the new view; if creation fails, the old view gets it back below.
    if (oldView) oldView->SetDlgCtrlID(0);
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    // The new view joins the old one's document; with no old view there is none, and the settings
    // and card below are sent as null.
    context.m_pCurrentDoc = oldView ? oldView->GetDocument() : nullptr;
    context.m_pLastView = oldView;
    context.m_pCurrentFrame = this;
    auto* view = dynamic_cast<CView*>(CreateView(&context, kPaneFirst));
    if (!view) {
        if (oldView) oldView->SetDlgCtrlID(static_cast<int>(kPaneFirst));
        return false;
    }
    CHeronMainDoc* doc = dynamic_cast<CHeronMainDoc*>(context.m_pCurrentDoc);
    // The view gets its worker, settings and card before OnInitialUpdate, which may already use
    // them. The worker stays owned by the frame and is null outside a connection.
    view->SendMessage(UM_SET_PROTOCOL_THREAD, reinterpret_cast<WPARAM>(m_pLinkWorker.get()), 0);
    view->SendMessage(UM_SHOW_PAGE, static_cast<WPARAM>(-1), 0);
    view->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(doc ? doc->GetSettings() : nullptr), 0);
    view->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(doc ? doc->GetCard() : nullptr), 0);
    view->ShowWindow(SW_SHOW);
    {
        // The view's own resource scope is in force just for its first update and ends with this
        // block.
        const platform::ResourceScope scope(platform::ui::detail::ResourceScopeOf(*view));
        view->OnInitialUpdate();
    }
    SetActiveView(view);
    RecalcLayout();
    if (oldView) oldView->DestroyWindow();
    TellIdentityBandOfView(view);
    return true;
}

void CMainFrame::TellIdentityBandOfView(CView* view) {
    // OnCreate makes the band last, so a view switch can come before it has a window.
    if (m_wndIdentityBand.GetSafeHwnd()) m_wndIdentityBand.OnViewChanged(view);
}

void CMainFrame::ShowPatientManager() {
    // Already on screen: the view is kept rather than built anew, and the module name stays.
    if (ActiveViewIsPatientManager()) return;
    m_strModuleName.Empty();
    SwitchView(RUNTIME_CLASS(PatientMgrView));
}

void CMainFrame::ResetTitle() {
    SetWindowText(LoadText(kTextTitle) + u" " + CHeronMainApp::kVersion);
}

// The module is loaded before the language is written, so the settings store the language actually
// chosen, and before ResetTitle, so the title text comes from the new resources.
LRESULT CMainFrame::OnSetLanguage(LPARAM lParam) {
    m_wLanguage = static_cast<WORD>(lParam);
    LoadLanguageModule();
    ApplyLanguageRules();
    WriteLanguage();
    SetGraphicsNTRLanguage(m_wLanguage);
    ResetTitle();
    return 0;
}
