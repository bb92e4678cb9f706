// A device module of the tests: its device view takes the link worker over as a device view does
// (the worker paused and idle while the view holds it) and lets it go on UM_SET_PROTOCOL_THREAD 0;
// its analysis view asks for a stored file, reads a card and shows data as a module's analysis
// view does, and names its device family's analysis buttons to the task bar; its settings view
// only is. What the views heard is kept for the tests. It links only libraries the program has
// loaded already, so that a copy of it loads from any folder.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/base/HeronMessages.h"
#include "modules/kit/ModuleExport.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CView.h"
#include "plover/model/CPPCData.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using DataFactory = CPPCData* (*)();
using Heard = std::array<std::uintptr_t, 3>;  // message, wParam, lParam

ProtocolRSThread* g_held = nullptr;
int g_handOvers = 0;
int g_storedHeard = 0;
DataFactory g_factory = nullptr;
// The card read's outcome: -1 data posted back to the frame, else the error kind sent.
int g_cardAnswer = -1;
int g_deviceCode = 2470;
std::vector<Heard> g_heard;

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
        AddMessage(UM_DEVICE_DATA_STORED, [](WPARAM, LPARAM) {
            ++g_storedHeard;
            return LRESULT(0);
        });
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTestDeviceView, CView)

class CTestAnalysisView : public CView {
    DECLARE_DYNCREATE(CTestAnalysisView)
public:
    void OnDraw(CDC* dc) override {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(236, 242, 246));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 70, 140));
        CString text = u"Analysis view of the test module";
        if (m_data) text += u": data shown";
        dc->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message < WM_USER) return CView::WindowProc(message, wParam, lParam);
        // What an analysis view is asked to do (not the hand-over every new view gets).
        if (message == UM_OPEN_PATIENT_FILE || message == UM_SET_ANALYSIS_DATA || message == UM_DOWNLOAD_SCARD_DATA ||
            message == UM_ANALYSE_SETTINGS || message == UM_EDIT_NOTE_PAT)
            g_heard.push_back({message, wParam, static_cast<std::uintptr_t>(lParam)});
        CWnd* frame = GetParent();
        switch (message) {
            case UM_OPEN_PATIENT_FILE:
                // An empty object of the module's class, the view's own until it comes back filled.
                m_pending.reset(g_factory ? g_factory() : nullptr);
                if (frame && m_pending)
                    frame->SendMessage(UM_LOAD_PATIENT_FILE, reinterpret_cast<WPARAM>(m_pending.get()), 0);
                return 0;
            case UM_SET_ANALYSIS_DATA:
                if (reinterpret_cast<CPPCData*>(wParam) == m_pending.get()) (void)m_pending.release();
                m_data = reinterpret_cast<CPPCData*>(wParam);
                Invalidate();
                if (frame) frame->SendMessage(UM_SET_DEVICE_TASKS, static_cast<WPARAM>(g_deviceCode), 961);
                return 0;
            case UM_DOWNLOAD_SCARD_DATA:
                if (!frame) return 0;
                if (g_cardAnswer < 0) {
                    // A new object the frame adopts (the view does not keep it).
                    if (g_factory) frame->PostMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(g_factory()), 0);
                } else {
                    frame->SendMessage(UM_SCARD_ERROR, 0, g_cardAnswer);
                }
                return 0;
            case UM_GO_BACK:
                return 3;
            default:
                return 0;
        }
    }

private:
    CPPCData* m_data = nullptr;  // the document's
    std::unique_ptr<CPPCData> m_pending;
};
IMPLEMENT_DYNCREATE(CTestAnalysisView, CView)

class CTestSettingsView : public CView {
    DECLARE_DYNCREATE(CTestSettingsView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTestSettingsView, CView)

}  // namespace

HERON_MODULE_EXPORT int InitDll(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(RUNTIME_CLASS(CTestDeviceView));
    return 0;
}

HERON_MODULE_EXPORT int InitDllAnalysis(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(RUNTIME_CLASS(CTestAnalysisView));
    return 0;
}

HERON_MODULE_EXPORT int InitDllSettings(CRuntimeClass** out) {
    HERON_MODULE_SCOPE();
    if (out) *out = const_cast<CRuntimeClass*>(RUNTIME_CLASS(CTestSettingsView));
    return 0;
}

// What the tests ask: the worker the view holds now, and how many hand-overs it heard.
HERON_MODULE_EXPORT ProtocolRSThread* HeronTestHeldWorker() {
    return g_held;
}

HERON_MODULE_EXPORT int HeronTestHandOvers() {
    return g_handOvers;
}

// How often the device view heard that its download was stored.
HERON_MODULE_EXPORT int HeronTestStoredHeard() {
    return g_storedHeard;
}

// How the analysis view makes its data objects (the tests' data class), how a card read ends,
// and which device family's buttons it names.
HERON_MODULE_EXPORT void HeronTestSetAnalysis(DataFactory factory, int cardAnswer, int deviceCode) {
    g_factory = factory;
    g_cardAnswer = cardAnswer;
    g_deviceCode = deviceCode;
}

// What the analysis view was asked to do, oldest first.
HERON_MODULE_EXPORT const std::vector<Heard>* HeronTestAnalysisHeard() {
    return &g_heard;
}
