#include "heron/app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <memory>

#include "platform/ui/CDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiConstants.h"

namespace {

int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
CWinApp* g_app = nullptr;

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
}

// Once no question is open any more, the main window is closed; when it refuses (a page that
// may not be left), the program goes on as before, its dialogs working again.
void CloseWhenNoQuestionIsOpen() {
    if (platform::ui::ModalLoopDepth() > 0) {
        QTimer::singleShot(1, [] { CloseWhenNoQuestionIsOpen(); });
        return;
    }
    if (g_app && g_app->m_pMainWnd) g_app->m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
    platform::ui::ResumeModalLoops();
}

void OnWoken() {
    char byte = 0;
    while (read(g_pipe[0], &byte, 1) == 1) {
    }
    if (platform::ui::ModalLoopDepth() > 0) platform::ui::AbandonModalLoops();
    // Out of the notifier's own call: the loops being left unwind first.
    QTimer::singleShot(0, [] { CloseWhenNoQuestionIsOpen(); });
}

}  // namespace

bool heron::app::CatchTerminationSignals(CWinApp& app) {
    g_app = &app;
    if (g_pipe[0] < 0) {
        if (pipe(g_pipe) != 0) return false;
        for (int end : g_pipe) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    if (!g_notifier) {
        g_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] { OnWoken(); });
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

void heron::app::ReleaseTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    g_notifier.reset();
    g_app = nullptr;
}
