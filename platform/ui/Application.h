#pragma once
// The process's Qt application, made on first use for tests and tools; the program makes its own
// through CWinApp. Either way the window layer is set up the same: its message queue, the style,
// the default dialog font and the message-box reporter of the framework's exceptions.

class QApplication;

namespace platform::ui {

QApplication* EnsureApplication();
// Sets up the window layer over an application the caller made.
void InitializeUi();

}  // namespace platform::ui
