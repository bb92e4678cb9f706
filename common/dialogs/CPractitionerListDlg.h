#pragma once
// The practitioners of the practitioner folder in a smart list: the user picks one, or deletes a
// practitioner's file with the row's icon. The owner reads the files and fills the list; the
// dialog itself only deletes files.

#include "common/controls/CSmartList2Ctrl.h"
#include "common/dialogs/CNTRDialog.h"

class CPractitionerListDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CPractitionerListDlg)
public:
    static constexpr UINT kTemplate = 6397;
    static constexpr UINT kListControlId = 100;

    CPractitionerListDlg(const CString& rootFolder, CWnd* parent = nullptr);
    ~CPractitionerListDlg() override;

    // Appends a row keyed by the identifier; called by the owner before the dialog shows.
    void AddPractitioner(const CString& id, const CString& name, const CString& speciality, const CString& address);
    // The chosen identifier after IDOK; empty when none was chosen.
    CString GetSelectedPractitioner() const { return m_selected; }
    // The list's icon click: deletes the selected practitioner's file once the user confirms.
    LRESULT OnClickListIcon(WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

    CSmartList2Ctrl& GetList() { return m_list; }
    // The file of a practitioner: <root>/PRT/<id>.ini; empty for an identifier that would leave
    // that folder.
    CString PractitionerFile(const CString& id) const;

private:
    CString m_rootFolder;
    CSmartList2Ctrl m_list;
    CString m_selected;
};
