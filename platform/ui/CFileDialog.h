#pragma once
// The open and save dialogs with the framework's filter strings: "Text (*.txt)|*.txt||" (pairs
// of description and patterns, ';' between patterns). A chosen name without an extension gets
// the default one; OFN_OVERWRITEPROMPT asks before replacing; the folder of the chosen file
// becomes the current folder unless OFN_NOCHANGEDIR.

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"

constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_CREATEPROMPT = 0x2000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x8000;
constexpr DWORD OFN_EXPLORER = 0x80000;
constexpr DWORD OFN_LONGNAMES = 0x200000;
constexpr DWORD OFN_ENABLESIZING = 0x800000;

struct OPENFILENAME {
    DWORD Flags = 0;
    const char16_t* lpstrInitialDir = nullptr;
    const char16_t* lpstrTitle = nullptr;
    DWORD nFilterIndex = 1;
};

class CFileDialog {
public:
    CFileDialog(BOOL openDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    // IDOK with a chosen file, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    OPENFILENAME m_ofn;

    // "Text (*.txt)|*.txt||" as Qt's filter list (tests).
    static std::vector<CString> QtFilters(const CString& filter);

private:
    bool m_open;
    CString m_defaultExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_parent;
    CString m_path;
    CString m_initialDir;
    CString m_title;
};
