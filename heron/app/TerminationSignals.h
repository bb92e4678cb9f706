#pragma once
// SIGTERM and SIGINT (the session ending, `kill`, Ctrl+C in a terminal) end the program as the
// main window's close button would, so that the settings and the window placement are saved as
// on any close. A question open at that moment is refused first, so that the operation that asked
// it (storing a download) stops before it writes anything and the close is not held up by it.

class CWinApp;

namespace heron::app {

// Catches the two signals for `app` from now on; the handler only wakes the UI thread, which
// does the rest. Once per process; false when the signals could not be caught.
bool CatchTerminationSignals(CWinApp& app);
// Lets the signals end the process again, as before CatchTerminationSignals.
void ReleaseTerminationSignals();

}  // namespace heron::app
