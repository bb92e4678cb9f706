/*
 * Stands in for the main frame in the strips' tests. Handlers registered in the constructors
 * append what they hear to a list in order of arrival, and task messages are answered from a map
 * the test fills beforehand. Make creates the window and with it the strips and the view; Start
 * comes after it, for the first update and the layout. Messages about device tasks, identity and
 * the band's page are passed on to the strips and not recorded.
 */
#pragma once
// A main frame for the strips' tests: it makes the task bar and the identity band as the
// program's frame does, forwards them the frame's messages, records every private message and
// command it hears (and those of its view) and answers the task messages as the test says.

#include <QCursor>
#include <QGuiApplication>
#include <map>
#include <memory>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/frame/CIdentityWnd.h"
#include "heron/frame/CTaskWnd.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

namespace frame_test {

// The defaulted comparison lets a test compare whole lists, so order and number count as well.
// Parameters are kept as plain numbers, whatever they pointed to.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Heard&) const = default;
};

// The active view: records the commands and messages the strips send it.
class RecordingView : public CView {
    DECLARE_DYNCREATE(RecordingView)
public:
    RecordingView() {
        // m is captured by value, so each handler records the message it was registered for.
        for (UINT m : {UM_NEW_PATIENT, UM_REMOVE_PATIENT, UM_SHOW_PAGE})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                return LRESULT(0);
            });
    }
    void OnDraw(CDC*) override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        heard.push_back({WM_COMMAND, wParam, lParam});
        // TRUE ends the command here, so it is not routed any further.
        return TRUE;
    }
    std::vector<Heard> heard;
};

class TestFrame : public CFrameWnd {
public:
    TestFrame() {
        for (UINT m : {UM_GO_BACK, UM_TASK_CONFIGURATION, UM_TASK_PATIENTS, UM_TASK_MEMORY_CARD, UM_TASK_DEVICE,
                       UM_EDIT_NOTE_PAT})
            AddMessage(m, [this, m](WPARAM w, LPARAM l) {
                heard.push_back({m, w, l});
                // Sampled inside the handler, because the cursor is expected only while this call
                // runs.
                if (m == UM_TASK_DEVICE) waitCursorWhileHandled = WaitCursorShown();
                const auto answer = answers.find(m);
                // A message without an entry gets 0, which the task bar takes as accepted.
                return answer == answers.end() ? LRESULT(0) : answer->second;
            });
        AddMessage(UM_SET_DEVICE_TASKS, [this](WPARAM w, LPARAM l) {
            taskBar.SetDeviceTasks(static_cast<int>(w), static_cast<int>(l));
            return LRESULT(0);
        });
        AddMessage(UM_SET_IDENTITY, [this](WPARAM w, LPARAM l) {
            // The sender must pass a CObject pointer. The cast checks the real class, and null or
            // another class leaves the band as it is.
            auto* identity = dynamic_cast<CPUIDIdentity*>(reinterpret_cast<CObject*>(w));
            if (!identity) return LRESULT(0);
            const CPUIDIdentity copy(*identity);
            band.SetIdentity(copy, reinterpret_cast<CQLDataPatient*>(l), language);
            return LRESULT(0);
        });
        AddMessage(UM_SHOW_IDENTITY_BAND, [this](WPARAM w, LPARAM l) {
            // Shown or hidden first, so that the layout gives the band its space or takes it back
            // before the page is set.
            band.ShowWindow(static_cast<int>(w));
            RecalcLayout();
            band.SetPage(static_cast<int>(l));
            return LRESULT(0);
        });
    }

    static bool WaitCursorShown() {
        // Null when no override cursor is set, which counts as not shown.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }

    BOOL Make(int width = 1100, int height = 720, const CRuntimeClass* viewClass = RUNTIME_CLASS(RecordingView),
              CDocument* document = nullptr) {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = document;
        return Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height), nullptr, nullptr, 0,
                      &context);
    }
    void Start() {
        InitialUpdateFrame(nullptr, TRUE);
        RecalcLayout();
    }
    // Null when Make was given a view class that does not derive from RecordingView.
    RecordingView* View() { return dynamic_cast<RecordingView*>(GetActiveView()); }

    // Commands the task bar posts back.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Recorded before the base class routes it, so a command is noted whether or not it finds
        // a handler.
        heard.push_back({WM_COMMAND, wParam, lParam});
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<Heard> Of(UINT message) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.message == message) out.push_back(h);
        return out;
    }

    CTaskWnd taskBar;
    CIdentityWnd band;
    std::map<UINT, LRESULT> answers;
    std::vector<Heard> heard;
    bool waitCursorWhileHandled = false;
    LANGID language = 1033;

protected:
    // The program's frame makes the task bar first, then the band.
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override {
        taskBar.Create(nullptr, u"TaskWnd", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CTaskWnd::kChildId);
        band.Create(nullptr, u"IdentityWnd", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 130), this, CIdentityWnd::kChildId);
        // Called last: the base class makes the view, and both strips must exist by then.
        return CFrameWnd::OnCreateClient(cs, context);
    }
};

IMPLEMENT_DYNCREATE(RecordingView, CView)

}  // namespace frame_test
