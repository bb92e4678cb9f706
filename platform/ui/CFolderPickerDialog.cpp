/*
 * Lets the user pick a folder and keeps its path without trailing slashes. DoModal fills the same
 * request as the file dialog, marked as a folder request, and asks the hook if one is installed,
 * otherwise a QFileDialog limited to directories. The stored path changes only on IDOK.
 */
#include "platform/ui/CFolderPickerDialog.h"

#include <QFileDialog>

#include "platform/ui/Application.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/detail/ModalHooks.h"
#include "platform/ui/detail/QtText.h"
#include "platform/ui/detail/Queue.h"

using platform::ui::detail::FromQ;
using platform::ui::detail::ToQ;

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR folder, DWORD flags, CWnd* parent)
    : m_folder(folder ? CString(folder) : CString()), m_parent(parent) {
    m_ofn.Flags = flags;
}

INT_PTR CFolderPickerDialog::DoModal() {
    if (platform::ui::ModalLoopsAbandoned()) return IDCANCEL;
    std::optional<CString> chosen;
    platform::ui::detail::FileDialogRequest request{true, CString(), CString(), m_ofn.Flags, CString(), m_folder};
    // The hook is shared with the file dialogs; this mark is how it can tell a folder request from
    // an open request.
    request.folder = true;
    if (auto& hook = platform::ui::detail::Hooks().fileDialog; hook) {
        if (auto answer = hook(request)) chosen = *answer;
    } else {
        platform::ui::EnsureApplication();
        QFileDialog dialog(m_parent ? m_parent->GetQWidget() : nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        if (!m_folder.IsEmpty()) dialog.setDirectory(ToQ(m_folder));
        if (m_ofn.lpstrTitle) dialog.setWindowTitle(ToQ(m_ofn.lpstrTitle));
        platform::ui::detail::LoopFrame frame;
        const platform::ui::detail::ModalWait wait;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = FromQ(dialog.selectedFiles().front());
    }
    if (!chosen || chosen->IsEmpty()) return IDCANCEL;
    // Strips repeated slashes but keeps at least one character: "/home/x//" becomes "/home/x",
    // while the root "/" stays as it is.
    m_path = *chosen;
    while (m_path.GetLength() > 1 && m_path.Right(1) == u"/") m_path = m_path.Left(m_path.GetLength() - 1);
    return IDOK;
}
