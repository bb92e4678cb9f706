#include "common/dialogs/DialogSizing.h"

#include <QWidget>

namespace common::dialogs {

void SetDialogWindowPos(CWnd& dialog, const CRect& window) {
    QWidget* widget = dialog.GetQWidget();
    if (!widget) return;
    // The frame around the client area stays what it is; the client takes the difference.
    CRect before;
    dialog.GetWindowRect(&before);
    const QSize client = widget->size() + QSize(window.Width() - before.Width(), window.Height() - before.Height());
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog.SetWindowPos(nullptr, window.left, window.top, client.width(), client.height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    widget->setFixedSize(widget->size());
}

}  // namespace common::dialogs
