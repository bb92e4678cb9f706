#pragma once
// Inside the window layer: what the parts of CWnd share.

#include <QPointer>
#include <QWidget>

namespace platform::ui::detail {

// Activation of a top-level window takes effect at once, so that focus set right after it
// holds (offscreen and in tests the window system answers only later).
void Activate(QWidget* top);

// The widget that holds the mouse capture, if any.
extern QPointer<QWidget> g_capture;

}  // namespace platform::ui::detail
