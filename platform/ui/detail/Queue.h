#pragma once
// Inside the window layer: the queue operations behind CWnd's messages and timers.

#include <functional>

#include "platform/ui/MessageTypes.h"

class CWnd;

namespace platform::ui::detail {

// Creates the queue's dispatcher on the UI thread (done when the application is made).
void StartQueue();

bool QueuePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> dropPayload);
// A send from a thread other than the UI thread.
LRESULT QueueSendFromWorker(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
UINT_PTR QueueSetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool QueueKillTimer(HWND hwnd, UINT_PTR id);
void QueueForgetWindow(HWND hwnd);
// Delivers a message to a live window on the UI thread; 0 for a dead one.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window procedure as the framework calls it: a CException* that a handler lets out is
// reported to the user and deleted instead of ending the program (a paint that failed counts
// as done, so that it is not repeated without end; a failed creation answers -1).
LRESULT CallWindowProc(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam);

// The program's message loop (CWinApp::Run): until PostQuitMessage, at once when that came before.
int RunApplicationLoop();

// A nested loop's view of the queue while it runs: posted messages and timer ticks pass `keep`
// (all pass when empty). A manual frame (PeekMessage) takes posted messages itself.
class LoopFrame {
public:
    explicit LoopFrame(std::function<bool(const MSG&)> keep = {}, bool manual = false);
    ~LoopFrame();
    LoopFrame(const LoopFrame&) = delete;
    LoopFrame& operator=(const LoopFrame&) = delete;
    std::function<bool(const MSG&)> keep;
    bool manual;
};

}  // namespace platform::ui::detail
