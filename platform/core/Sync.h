#pragma once
// Waitable objects and the waits on them, with the platform's results: events (auto- or
// manual-reset), the end of a thread (Thread.h), Sleep and the millisecond tick count.

#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/core/WinTypes.h"

class CSyncObject;

// What a wait is given: any waitable object (an event, a thread's m_hThread).
using HANDLE = CSyncObject*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // WAIT_OBJECT_0 once the object is signalled (an auto-reset event is taken by the wait),
    // WAIT_TIMEOUT after `milliseconds` (INFINITE: no limit; 0: a test that does not block).
    DWORD Wait(DWORD milliseconds);
    BOOL Lock(DWORD milliseconds = INFINITE) { return Wait(milliseconds) == WAIT_OBJECT_0; }
    virtual BOOL Unlock() { return TRUE; }

    operator HANDLE() { return this; }  // NOLINT: the framework's object-to-handle conversion

protected:
    // Signals the object: an auto-reset one wakes one waiter, a manual-reset one all of them.
    void Signal();
    void Clear();

    bool m_manualReset = true;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
};

// An unnamed event. An auto-reset event stays set until exactly one wait takes it, even when
// no thread was waiting at the Set.
class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE);

    BOOL SetEvent();
    BOOL ResetEvent();

    // Card reads blocked in an outside library are interrupted through this: `notify` runs on
    // the setting thread after every SetEvent, until it is replaced (empty: none).
    void OnSet(std::function<void()> notify);

private:
    std::mutex m_notifyMutex;
    std::function<void()> m_notify;
};

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// A thread that must keep serving other threads while it waits (the UI thread answers the
// messages workers send it and wait for) installs a pump: every wait of that thread calls it
// at least every few milliseconds until the wait ends, so that a worker blocked on the UI is
// served while the UI waits for that worker's acknowledgement. nullptr removes it.
using WaitPump = void (*)();
void SetThreadWaitPump(WaitPump pump);

void Sleep(DWORD milliseconds);

// Milliseconds since an arbitrary start, wrapping after 49.7 days as a DWORD does: compare
// ticks by difference, never by order.
DWORD GetTickCount();
