#pragma once
// The dialog in which the user chooses a folder (only existing folders can be chosen). The
// chosen folder's path has no separator at its end.

#include "platform/core/CString.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWnd.h"

class CFolderPickerDialog {
public:
    // `folder`: where the dialog opens (nothing: the current folder).
    explicit CFolderPickerDialog(LPCTSTR folder = nullptr, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CFolderPickerDialog() = default;
    // IDOK with a chosen folder, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFolderPath() const { return m_path; }

    // lpstrTitle is the dialog's caption.
    OPENFILENAME m_ofn;

private:
    CString m_folder;
    CWnd* m_parent;
    CString m_path;
};
