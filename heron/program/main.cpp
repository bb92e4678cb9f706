// The program: its application object and the message loop. A termination signal (the session
// ending, `kill`) closes the main window as its close button would, so that the settings and
// window placement are saved as on any close.

#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <memory>

#include "heron/app/CHeronMainApp.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/UiConstants.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
}

class CHeronProgram : public CHeronMainApp {
public:
    BOOL InitInstance() override {
        if (!CHeronMainApp::InitInstance()) return FALSE;
        if (g_signalPipe[0] >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
                char byte = 0;
                [[maybe_unused]] const ssize_t got = read(g_signalPipe[0], &byte, 1);
                if (m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
            });
        }
        return TRUE;
    }
    int ExitInstance() override {
        m_notifier.reset();
        return CHeronMainApp::ExitInstance();
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

CHeronProgram theApp;

}  // namespace

int main(int argc, char** argv) {
    if (pipe(g_signalPipe) == 0) {
        struct sigaction action {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    return AfxWinMain(argc, argv);
}
