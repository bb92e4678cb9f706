// The program: its application object and the message loop. A termination signal closes the
// main window as its close button would (heron/app/TerminationSignals.h).

#include "heron/app/CHeronMainApp.h"
#include "heron/app/TerminationSignals.h"

namespace {

class CHeronProgram : public CHeronMainApp {
public:
    BOOL InitInstance() override {
        if (!CHeronMainApp::InitInstance()) return FALSE;
        heron::app::CatchTerminationSignals(*this);
        return TRUE;
    }
    int ExitInstance() override {
        heron::app::ReleaseTerminationSignals();
        return CHeronMainApp::ExitInstance();
    }
};

CHeronProgram theApp;

}  // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
