#include "heron/app/CHeronMainApp.h"

#include <array>
#include <utility>

#include "common/records/RecordFiles.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"
#include "platform/ui/MessageBox.h"

IMPLEMENT_DYNAMIC(CHeronMainApp, CWinApp)

namespace {

constexpr const char16_t* kFolderFailure = u"Directory creation failed! Exit application";
constexpr const char16_t* kDebugCaption = u"Heron debug MSG";

// Interface languages and the text numbers of their names.
constexpr std::array<std::pair<int, UINT>, 18> kLanguageNames{{
    {1029, 2109}, {1030, 2104}, {1031, 2099}, {1032, 2113}, {1033, 2111}, {1034, 2101},
    {1035, 2105}, {1036, 2097}, {1038, 2110}, {1040, 2100}, {1041, 2114}, {1043, 2103},
    {1044, 2106}, {1045, 2108}, {1053, 2107}, {1055, 2112}, {2057, 2098}, {2070, 2102},
}};

void EnsureDefaultFolder(const CString& folder) {
    if (platform::Exists(folder)) return;
    // Patient folders hold health data: readable by their owner only.
    if (!platform::CreateFolder(folder, 0700))
        platform::ui::ShowMessageBox(nullptr, folder + kFolderFailure, kDebugCaption, MB_OK | MB_ICONWARNING);
}

bool EndsWithSeparator(const CString& path) {
    return !path.IsEmpty() && (path.Right(1) == u"/" || path.Right(1) == u"\\");
}

}  // namespace

CHeronMainApp::CHeronMainApp() : CWinApp(u"Heron") {}

CString CHeronMainApp::GetDefaultRoot() const {
    return m_strDataFolder + kDefaultRootName;
}

void CHeronMainApp::InitFolders() {
    m_strProgramFolder = platform::ProgramFolder();
    m_strDataFolder = platform::DataFolder();
    m_strProfilePath = m_strDataFolder + kProfileName;
    SetProfileFile(m_strProfilePath);
    // The practitioner and insurance records (PHYSDIR, INS) are written files too.
    records::SetRecordsFolder(m_strDataFolder);
    const CString defaultRoot = GetDefaultRoot();
    EnsureDefaultFolder(defaultRoot);
    EnsureDefaultFolder(defaultRoot + u"/" + kPractitionerFolderName);
    TakePatientRoot();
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
