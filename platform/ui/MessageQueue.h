#pragma once
// The user-interface thread's message queue: posted messages, timers, messages sent from other
// threads, and the pumping loops the system runs while it waits.
//
// PostMessage may be called from any thread; SendMessage from a worker blocks until the UI
// thread has handled the message. The UI thread serves such sends in every event loop and in
// WaitPumpingSends, so a UI thread that waits for a worker while the worker sends to it does not
// deadlock; a send that the UI thread does not take up within the send limit is withdrawn (the
// sender gets 0 and a trace).

#include <functional>

#include "platform/core/WinTypes.h"
#include "platform/ui/MessageTypes.h"

namespace platform::ui {

// True on the thread that runs the windows (the Qt application's thread).
bool IsUiThread();

// Waits until ready() or the time-out, serving the messages other threads send meanwhile (and
// nothing else). True when ready() became true.
bool WaitPumpingSends(const std::function<bool()>& ready, DWORD timeoutMs);

// Serves, on the UI thread, the messages other threads sent that wait for it; nothing else.
void ServePendingSends();
// Runs `call` on the UI thread and waits for it (at once when called there); as a send, served by
// every loop and pumping wait of the UI thread.
void RunOnUiThread(const std::function<void()>& call);

// Processes what is waiting now: input, painting, posted messages and due timer ticks. `keep`,
// when given, sees each posted message and timer tick first; false drops it (its payload freed).
void PumpPending(const std::function<bool(const MSG&)>& keep = {});

// Pumps as PumpPending until done() or the time-out; true when done() became true.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, const std::function<bool(const MSG&)>& keep = {});

// Removes pending posted messages for `hwnd` (nullptr: any window) numbered first..last for which
// match() holds (all when not given); their payloads are freed. Returns how many went.
int RemovePendingMessages(HWND hwnd, UINT first, UINT last, const std::function<bool(const MSG&)>& match = {});
// Removes the pending WM_COMMAND messages with this command id for `hwnd` (nullptr: any window).
int RemovePendingCommands(HWND hwnd, UINT commandId);
// Waits for the next tick of timer `id` of `hwnd` and removes it instead of delivering it. False
// when the timer does not run or the time-out passed first.
bool WaitTimerTick(HWND hwnd, UINT_PTR id, DWORD timeoutMs);

// How long a worker's SendMessage waits for the UI thread to take the message up (default 60 s).
void SetSendLimit(DWORD ms);

// Counts of what is queued (tests).
int PendingPostedCount();

}  // namespace platform::ui

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
