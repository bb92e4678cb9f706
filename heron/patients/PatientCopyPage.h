#pragma once
// Pages 38 and 39: copying patient folders between the local patient root and another folder
// ([CopyUtility] RightPath, kept through the frame). The export lists the local root's patients
// and copies them into the folder; the import lists the patient folders of the folder and copies
// them into the local root. The selection or all are copied.

#include <vector>

#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientFolderCopier.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"

class CMainFrame;

class PatientCopyPage : public PatientPage {
public:
    static constexpr UINT kTextImport = 2702;       // "Import of patient files"
    static constexpr UINT kTextExport = 2703;       // "Export of patient files"
    static constexpr UINT kTextLocalTarget = 2704;  // "Local target directory of copy"
    static constexpr UINT kTextSource = 2705;       // "Source directory of copy"
    static constexpr UINT kTextLocalSource = 2706;  // "Local source directory of copy"
    static constexpr UINT kTextTarget = 2707;       // "Target directory of copy"
    static constexpr UINT kTextCopySelection = 2708;
    static constexpr UINT kTextCopyAll = 2191;
    static constexpr UINT kTextSelectAll = 2192;
    static constexpr UINT kTextBrowse = 2648;   // "Browse..."
    static constexpr UINT kTextPurpose = 2207;  // "Use this interface to safely copy patients folders ..."

    PatientCopyPage(PatientMgrView& view, bool import);

    void Create() override;
    bool Enter() override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    // The patients listed, in list order.
    const std::vector<CString>& Listed() const { return m_puids; }
    void SelectAll();
    // As the buttons: the results, one a patient copied (none when the folder is refused).
    std::vector<PatientFolderCopier::Result> CopySelection();
    std::vector<PatientFolderCopier::Result> CopyAll();
    CListBox& List() { return m_list; }
    CEdit& Folder() { return m_folder; }
    CButton& BrowseButton() { return m_browse; }

private:
    UINT Id(UINT control) const;
    CMainFrame* Frame() const;
    void Fill();
    // The folder typed, when it is an existing folder other than the local root.
    bool OtherFolder(CString& folder);
    std::vector<PatientFolderCopier::Result> Copy(const std::vector<CString>& puids);
    // What a copy did, in one box once it is done.
    void TellResults(const std::vector<PatientFolderCopier::Result>& results, const CString& folder) const;
    // The other folder chosen in the folder picker instead of typed.
    void Browse();

    bool m_import;
    CTitleCtrl m_titleCtrl;
    CStatic* m_localLabel = nullptr;
    CStatic* m_localPath = nullptr;
    CStatic* m_folderLabel = nullptr;
    CStatic* m_purpose = nullptr;
    CEdit m_folder;
    CListBox m_list;
    CButton m_browse;
    CButton m_selectAll;
    CButton m_copySelection;
    CButton m_copyAll;
    std::vector<CString> m_puids;
};
