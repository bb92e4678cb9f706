// A device module of the tests: its view takes the link worker over as a device view does (the
// worker paused and idle while the view holds it) and lets it go on UM_SET_PROTOCOL_THREAD 0.
// It links only libraries the program has loaded already, so that a copy of it loads from any
// folder.

#include "common/base/HeronMessages.h"
#include "modules/kit/ModuleExport.h"
#include "platform/ui/CView.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

ProtocolRSThread* g_held = nullptr;
int g_handOvers = 0;

class CTestDeviceView : public CView {
    DECLARE_DYNCREATE(CTestDeviceView)
public:
    CTestDeviceView() {
        AddMessage(UM_SET_PROTOCOL_THREAD, [](WPARAM wParam, LPARAM) {
            ++g_handOvers;
            g_held = reinterpret_cast<ProtocolRSThread*>(wParam);
            if (g_held) {
                g_held->Stop();
                g_held->SetType(ProtocolRSThread::THREAD_IDLE);
            }
            return LRESULT(0);
        });
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTestDeviceView, CView)

}  // namespace

HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(RUNTIME_CLASS(CTestDeviceView));
    return 0;
}

HERON_MODULE_EXPORT int InitDllAnalysis(CRuntimeClass** out) {
    return InitDll(out);
}

// What the tests ask: the worker the view holds now, and how many hand-overs it heard.
HERON_MODULE_EXPORT ProtocolRSThread* HeronTestHeldWorker() {
    return g_held;
}

HERON_MODULE_EXPORT int HeronTestHandOvers() {
    return g_handOvers;
}
