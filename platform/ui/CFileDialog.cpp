/*
 * Shows an open or save dialog and keeps the chosen path, from which the name, extension, title
 * and folder are cut on request. The constructor only stores its arguments; title and start folder
 * are read from m_ofn when DoModal runs, so callers set them beforehand. DoModal takes its answer
 * from an installed hook or from a QFileDialog, and both answers then go through the same steps
 * for extension and current folder. A cancelled run leaves the earlier path as it was.
 */
#include "platform/ui/CFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/ui/Application.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/detail/ModalHooks.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/Queue.h"

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;

CFileDialog::CFileDialog(BOOL openDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_open(openDialog != FALSE),
      m_defaultExt(defaultExt ? CString(defaultExt) : CString()),
      m_fileName(fileName ? CString(fileName) : CString()),
      m_filter(filter ? CString(filter) : CString()),
      m_parent(parent) {
    m_ofn.Flags = flags;
}

// Splits at the bars, then joins the pieces in pairs: "Text|*.txt;*.log||" gives the parts "Text"
// and "*.txt;*.log" and so the one entry "Text (*.txt *.log)". Qt separates patterns by spaces,
// hence the replacement. A last description without patterns is dropped by the pair loop.
std::vector<CString> CFileDialog::QtFilters(const CString& filter) {
    std::vector<CString> out;
    CString f = filter;
    int start = 0;
    std::vector<CString> parts;
    // Pieces between '|'; the empty piece of "||" ends the list.
    for (;;) {
        const int bar = f.Find(u'|', start);
        if (bar < 0) {
            if (start < f.GetLength()) parts.push_back(f.Mid(start));
            break;
        }
        parts.push_back(f.Mid(start, bar - start));
        start = bar + 1;
        if (parts.back().IsEmpty()) {
            parts.pop_back();
            break;
        }
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        CString patterns = parts[i + 1];
        patterns.Replace(u";", u" ");
        out.push_back(parts[i] + u" (" + patterns + u")");
    }
    return out;
}

CString CFileDialog::GetFileName() const {
    const int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return m_path.Mid(slash + 1);
}

// Works on the name and not on the path, so a dot in a folder does not count: "/a.b/c" has no
// extension.
CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// Cuts at the last dot: "a.tar.gz" gives "a.tar".
CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    const int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return slash < 0 ? CString() : m_path.Left(slash);
}

INT_PTR CFileDialog::DoModal() {
    if (platform::ui::ModalLoopsAbandoned()) return IDCANCEL;
    std::optional<CString> chosen;
    platform::ui::detail::FileDialogRequest request{
        m_open,      m_defaultExt, m_fileName,
        m_ofn.Flags, m_filter,     m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString()};
    // An installed hook replaces the dialog completely, so no Qt application or widget is needed
    // on this path; an empty optional from it means cancel.
    if (auto& hook = platform::ui::detail::Hooks().fileDialog; hook) {
        if (auto answer = hook(request)) chosen = *answer;
    } else {
        platform::ui::EnsureApplication();
        QFileDialog dialog(m_parent ? m_parent->GetQWidget() : nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt asks before overwriting unless told otherwise, so the missing flag has to switch the
        // question off.
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList filters;
        for (const CString& f : QtFilters(m_filter)) filters << ToQ(f);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!m_defaultExt.IsEmpty()) dialog.setDefaultSuffix(ToQ(m_defaultExt));
        if (m_ofn.lpstrInitialDir) dialog.setDirectory(ToQ(m_ofn.lpstrInitialDir));
        if (m_ofn.lpstrTitle) dialog.setWindowTitle(ToQ(m_ofn.lpstrTitle));
        if (!m_fileName.IsEmpty()) dialog.selectFile(ToQ(m_fileName));
        platform::ui::detail::LoopFrame frame;
        const platform::ui::detail::ModalWait wait;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = FromQ(dialog.selectedFiles().front());
    }
    if (!chosen || chosen->IsEmpty()) return IDCANCEL;
    m_path = *chosen;
    // Also covers answers from the hook, which never saw Qt's default suffix: "report" with "txt"
    // becomes "report.txt".
    if (!m_defaultExt.IsEmpty() && GetFileExt().IsEmpty()) m_path += u"." + m_defaultExt;
    if (!(m_ofn.Flags & OFN_NOCHANGEDIR)) {
        const CString folder = GetFolderPath();
        // The error code overload keeps a folder that cannot be entered from throwing; the choice
        // still counts as IDOK.
        std::error_code ec;
        if (!folder.IsEmpty()) std::filesystem::current_path(std::filesystem::path(folder.ToUtf8()), ec);
    }
    return IDOK;
}
