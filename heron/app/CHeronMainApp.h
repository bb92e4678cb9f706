#pragma once
// The application object: it owns the paths every other part of the program works from (the
// program folder, the data folder of the files the program writes, the main settings file and
// the patient root) and finds a patient's picture.
//
// The writable files (the main settings file, the practitioner folder "PRT", the default patient
// root) lie in the data folder (platform::DataFolder): the program folder unless the environment
// names another, so that an installed program folder may stay read-only and every test has a
// folder of its own.

#include <memory>

#include "heron/app/StartupSweep.h"
#include "platform/core/CString.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CWinApp.h"

class CHeronMainApp : public CWinApp {
    DECLARE_DYNAMIC(CHeronMainApp)
public:
    static constexpr const char16_t* kVersion = u"2.9.0";
    static constexpr const char16_t* kProfileName = u"cfmain.ini";
    static constexpr const char16_t* kDefaultRootName = u"Patient";
    static constexpr const char16_t* kPractitionerFolderName = u"PRT";
    static constexpr const char16_t* kPatientSection = u"Patient";
    static constexpr const char16_t* kPatientPathKey = u"file path";
    // The byte the patient files are scrambled with, in decimal; absent for the default.
    static constexpr const char16_t* kFileMaskKey = u"file mask";
    // [Patient] "file path" is read into a buffer of this many characters.
    static constexpr DWORD kPatientPathBuffer = 259;

    static constexpr UINT kDocTemplateId = 101;
    static constexpr UINT kIdAppAbout = 57664;

    CHeronMainApp();
    ~CHeronMainApp() override;

    // Start-up: the folders, the document with its frame and home view, the title, the saved
    // placement. A data file named on the command line becomes the document's data-file path.
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The file becomes the document's data-file path when the document opens it.
    CDocument* OpenDocumentFile(LPCTSTR path) override;
    // About, then the demonstration patients when asked for, then the manual of [UI] Lang.
    void OnAppAbout();
    void CreateDemoPatients();
    // The manual of a language in the program's "help" folder; empty for one without a manual.
    static CString ManualFileName(int language);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    // The sweep of what crashes left behind, started once the window shows; null before.
    StartupSweep* GetStartupSweep() const { return m_sweep.get(); }

    // Fills the paths, makes the profile the framework's, and creates the default patient root
    // and its "PRT" folder (owner-only) when missing. A folder that cannot be created is told in
    // a warning box, and the result is false: start-up ends, as the box says.
    bool InitFolders();
    // Why the data folder that HERON_DATA_DIR names cannot serve (relative, missing, not a
    // folder, not writable), naming it; empty when it can, or when none is named.
    static CString DataFolderProblem();
    // [Patient] "file path" again: an existing folder becomes the patient root; otherwise the
    // default root does and is written back.
    void ReloadPatientRoot();
    // The picture of patient `puid`: "<puid>.jpg", ".gif" or ".bmp" in the patient folder, else
    // the last picture file of that folder; `picture` is left as given when there is none.
    void FindPatientPicture(CString& picture, const CString& puid) const;
    // The display name of [UI] Lang, or empty for a language the program does not name.
    CString GetLanguageName() const;

    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    const CString& GetDataFolder() const { return m_strDataFolder; }
    const CString& GetProfilePath() const { return m_strProfilePath; }
    // Ends with a separator.
    const CString& GetPatientRoot() const { return m_strPatientRoot; }
    CString GetDefaultRoot() const;

private:
    // The configured root when it names an existing folder, else the default root, which is
    // then written back as [Patient] "file path".
    void TakePatientRoot();
    void TakeFileMask();

    CString m_strProgramFolder;
    CString m_strDataFolder;
    CString m_strProfilePath;
    CString m_strPatientRoot;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<StartupSweep> m_sweep;  // started once the window shows
};

// The running application object, or null when there is none or it is of another class.
CHeronMainApp* HeronApp();
