#pragma once
// Inside the window layer: what the parts of CWnd share.

#include <QPointer>
#include <QWidget>

#include "platform/core/CString.h"

namespace platform::ui::detail {

// Activation of a top-level window takes effect at once, so that focus set right after it
// holds (offscreen and in tests the window system answers only later).
void Activate(QWidget* top);

// The title a top-level window shows the system: its own text, else the application title, so
// that no window goes by the program file's name.
CString ShownWindowTitle(const CString& text);

// The widget that holds the mouse capture, if any.
extern QPointer<QWidget> g_capture;

}  // namespace platform::ui::detail
