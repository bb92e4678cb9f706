#pragma once
// The process's Qt application, made on first use for tests and tools; the program makes its own
// through CWinApp. Either way the window layer is set up the same: its message queue, the style,
// the default dialog font and the message-box reporter of the framework's exceptions.

class QApplication;
class QFont;
class QString;

namespace platform::ui {

QApplication* EnsureApplication();
// Sets up the window layer over an application the caller made.
void InitializeUi();
// The stretch (a percentage) at which a push button draws `text` in `font` within `width`
// pixels: 100 when it fits, else condensed to fit, never below 75.
int ButtonTextStretch(const QFont& font, const QString& text, int width);

}  // namespace platform::ui
