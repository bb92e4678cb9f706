#include "heron/app/CHeronMainApp.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <utility>

#include "common/base/CEncodedFile.h"
#include "common/controls/CLanguageButton.h"
#include "common/dialogs/CAboutDlg.h"
#include "common/records/RecordFiles.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/resources/ProgramResources.h"
#include "heron/views/CEnhancedView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Process.h"
#include "platform/core/Profile.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNAMIC(CHeronMainApp, CWinApp)

namespace {

constexpr const char16_t* kFolderFailure = u"Directory creation failed! Exit application";
constexpr const char16_t* kDebugCaption = u"Heron debug MSG";

// Interface languages and the text numbers of their names.
constexpr std::array<std::pair<int, UINT>, 18> kLanguageNames{{
    {1029, 2109},
    {1030, 2104},
    {1031, 2099},
    {1032, 2113},
    {1033, 2111},
    {1034, 2101},
    {1035, 2105},
    {1036, 2097},
    {1038, 2110},
    {1040, 2100},
    {1041, 2114},
    {1043, 2103},
    {1044, 2106},
    {1045, 2108},
    {1053, 2107},
    {1055, 2112},
    {2057, 2098},
    {2070, 2102},
}};

bool EnsureDefaultFolder(const CString& folder) {
    if (platform::Exists(folder)) return true;
    // Patient folders hold health data: readable by their owner only.
    if (platform::CreateFolder(folder, 0700)) return true;
    platform::ui::ShowMessageBox(nullptr, folder + kFolderFailure, kDebugCaption, MB_OK | MB_ICONWARNING);
    return false;
}

bool EndsWithSeparator(const CString& path) {
    return !path.IsEmpty() && (path.Right(1) == u"/" || path.Right(1) == u"\\");
}

}  // namespace

CHeronMainApp::CHeronMainApp() : CWinApp(u"Heron") {}

CHeronMainApp::~CHeronMainApp() = default;

BOOL CHeronMainApp::InitInstance() {
    if (!CWinApp::InitInstance()) return FALSE;
    heron::RegisterStringTable();
    // Every file the program keeps goes into the data folder: one that cannot hold them ends the
    // start before anything is written elsewhere or fails later.
    if (const CString problem = DataFolderProblem(); !problem.IsEmpty()) {
        platform::ui::ShowMessageBox(nullptr, problem, kDebugCaption, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!InitFolders()) return FALSE;
    platform::LanguageModules::Instance().SetFolder(std::filesystem::path(m_strProgramFolder.ToUtf8()));
    // The language page's buttons are framed with the pictures of the program's image folder.
    CLanguageButton::SetBmpFilesPath(CEnhancedView::ImageFolder());
    // Replacement files made outside the two swept folders are noted for the next start's sweep.
    platform::SetTemporaryJournal(StartupSweep::JournalPath(m_strDataFolder), {m_strDataFolder, m_strPatientRoot});
    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(kDocTemplateId, RUNTIME_CLASS(CHeronMainDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(PatientMgrView));
    CDocument* document = m_pDocTemplate->OpenDocumentFile(nullptr, FALSE);
    if (!document) return FALSE;
    auto* frame = dynamic_cast<CMainFrame*>(m_pDocTemplate->GetFrame());
    if (!frame) return FALSE;
    m_pMainWnd = frame;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(u'-')) continue;
        OpenDocumentFile(CString(reinterpret_cast<const char16_t*>(arguments[i].utf16())));
        break;
    }
    frame->ResetTitle();
    frame->SetMenu(nullptr);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // A data file dropped on the window becomes the document's, as one named on the command line.
    frame->DragAcceptFiles();
    frame->RestoreWindowPlacement();
    // What writes cut short by a crash left behind goes once the window is up, in the background.
    m_sweep = std::make_unique<StartupSweep>(m_strDataFolder, m_strPatientRoot);
    m_sweep->Start();
    return TRUE;
}

CDocument* CHeronMainApp::OpenDocumentFile(LPCTSTR path) {
    auto* doc = m_pDocTemplate ? dynamic_cast<CHeronMainDoc*>(m_pDocTemplate->GetDocument()) : nullptr;
    if (!doc || !path) return nullptr;
    return doc->OnOpenDocument(path) ? doc : nullptr;
}

int CHeronMainApp::ExitInstance() {
    if (m_sweep) m_sweep->Stop();
    return CWinApp::ExitInstance();
}

CString CHeronMainApp::ManualFileName(int language) {
    static constexpr std::pair<int, const char16_t*> kManuals[] = {
        {1029, u"TernDFU0070A.pdf"}, {1031, u"TernDFU0040C.pdf"}, {1032, u"TernDFU0030C.pdf"},
        {1034, u"TernDFU0110C.pdf"}, {1036, u"TernDFU0010F.pdf"}, {1040, u"TernDFU0090C.pdf"},
        {1041, u"TernDFU0020E.pdf"}, {1043, u"TernDFU0050C.pdf"}, {1045, u"TernDFU0120B.pdf"},
        {1053, u"TernDFU0080B.pdf"}, {1055, u"TernDFU0060C.pdf"}, {2057, u"TernDFU0020E.pdf"},
        {2070, u"TernDFU0100C.pdf"},
    };
    for (const auto& [id, file] : kManuals)
        if (id == language) return CString(file);
    return CString();
}

void CHeronMainApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd);
    dialog.SetVersion(kVersion);
    if (dialog.DoModal() == IDCANCEL) return;
    if (dialog.GetCreateDemoPatients()) CreateDemoPatients();
    const CString file = ManualFileName(GetPrivateProfileInt(u"UI", u"Lang", 0, m_strProfilePath));
    if (file.IsEmpty()) return;
    const CString path = m_strProgramFolder + u"help/" + file;
    if (!platform::Exists(path)) {
        AfxMessageBox(u"Help File not found!");
        return;
    }
    // An argument vector: the path reaches the opener as one argument, never through a shell.
    int status = 0;
    if (!platform::RunProgram({"xdg-open", platform::MapPath(path).ToUtf8()}, true, &status) || status != 0)
        AfxMessageBox(u"Can not Run Acrobat Reader!");
}

CString CHeronMainApp::GetDefaultRoot() const {
    return m_strDataFolder + kDefaultRootName;
}

CString CHeronMainApp::DataFolderProblem() {
    const char* named = ::getenv(platform::kDataFolderVariable);
    if (!named || !*named) return CString();
    const CString folder = CString::FromUtf8(named);
    const CString variable = CString::FromUtf8(platform::kDataFolderVariable);
    const CString quoted = u"\"" + folder + u"\"";
    CString why;
    if (named[0] != '/')
        why = u"is a relative path. Name the data folder by its absolute path (beginning with \"/\").";
    else if (!platform::Exists(folder))
        why = u"does not exist. Create the folder, or name an existing one.";
    else if (!platform::IsFolder(folder))
        why = u"is a file, not a folder. Name a folder.";
    else if (::access(named, W_OK | X_OK) != 0)
        why = u"cannot be written by this user. Give the user write access, or name another folder.";
    else
        return CString();
    return u"The data folder " + quoted + u" named by " + variable + u" " + why + u"\nHeron ends.";
}

bool CHeronMainApp::InitFolders() {
    m_strProgramFolder = platform::ProgramFolder();
    m_strDataFolder = platform::DataFolder();
    m_strProfilePath = m_strDataFolder + kProfileName;
    SetProfileFile(m_strProfilePath);
    // The practitioner and insurance records (PHYSDIR, INS) are written files too.
    records::SetRecordsFolder(m_strDataFolder);
    const CString defaultRoot = GetDefaultRoot();
    // One box for the first folder that fails: the next lies inside it.
    if (!EnsureDefaultFolder(defaultRoot) || !EnsureDefaultFolder(defaultRoot + u"/" + kPractitionerFolderName))
        return false;
    TakePatientRoot();
    TakeFileMask();
    return true;
}

void CHeronMainApp::TakeFileMask() {
    // Only an installation whose files were written with another mask names one; anything but a
    // byte other than zero (which would leave the files plain) keeps the shared default.
    const int mask = GetPrivateProfileInt(kPatientSection, kFileMaskKey, CEncodedFile::kDefaultMask, m_strProfilePath);
    CEncodedFile::SetMask(mask > 0 && mask <= 0xFF ? static_cast<BYTE>(mask) : CEncodedFile::kDefaultMask);
}

void CHeronMainApp::ReloadPatientRoot() {
    TakePatientRoot();
}

void CHeronMainApp::TakePatientRoot() {
    TCHAR buffer[kPatientPathBuffer] = {};
    GetPrivateProfileString(kPatientSection, kPatientPathKey, u"", buffer, kPatientPathBuffer, m_strProfilePath);
    CString root(buffer);
    // Only a folder can be the patient root; a configured file is replaced like a missing folder.
    if (root.IsEmpty() || !platform::IsFolder(root)) {
        root = GetDefaultRoot();
        WritePrivateProfileString(kPatientSection, kPatientPathKey, root, m_strProfilePath);
    }
    if (!EndsWithSeparator(root)) root += u"/";
    m_strPatientRoot = root;
}

void CHeronMainApp::FindPatientPicture(CString& picture, const CString& puid) const {
    CString folder;
    if (!records::JoinInside(m_strPatientRoot, puid, CString(), folder)) return;
    for (const char16_t* extension : {u".jpg", u".gif", u".bmp"}) {
        const CString named = folder + u"/" + puid + extension;
        if (platform::CanOpenForReading(named)) {
            picture = platform::ResolvePath(named);
            return;
        }
    }
    // Any picture of the folder will do; its ending may be in either case.
    platform::FileFinder finder;
    if (!finder.FindFirst(folder + u"/*")) return;
    CString found;
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (entry.IsFolder() || entry.name.GetLength() < 4) continue;
        const CString ending = entry.name.Right(4);
        if (ending.CompareNoCase(u".jpg") == 0 || ending.CompareNoCase(u".gif") == 0 ||
            ending.CompareNoCase(u".bmp") == 0)
            found = entry.name;
    } while (finder.FindNext());
    if (!found.IsEmpty()) picture = finder.FolderPath() + found;
}

CString CHeronMainApp::GetLanguageName() const {
    const int language = GetPrivateProfileInt(u"UI", u"Lang", 0, m_strProfilePath);
    for (const auto& [id, text] : kLanguageNames) {
        if (id != language) continue;
        CString name;
        name.LoadString(text);
        return name;
    }
    return CString();
}

CHeronMainApp* HeronApp() {
    return dynamic_cast<CHeronMainApp*>(AfxGetApp());
}
