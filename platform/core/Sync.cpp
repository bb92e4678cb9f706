#include "platform/core/Sync.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

thread_local WaitPump t_pump = nullptr;

// How long a pumping wait blocks between two calls of its pump.
constexpr std::chrono::milliseconds kPumpSlice{5};

}  // namespace

DWORD CSyncObject::Wait(DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const bool limited = milliseconds != INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? milliseconds : 0);
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_signalled) {
            if (!m_manualReset) m_signalled = false;
            return WAIT_OBJECT_0;
        }
        const Clock::time_point now = Clock::now();
        if (limited && now >= deadline) return WAIT_TIMEOUT;
        if (t_pump) {
            const Clock::time_point sliceEnd = now + kPumpSlice;
            m_changed.wait_until(lock, limited ? std::min(deadline, sliceEnd) : sliceEnd);
            if (m_signalled) continue;
            // The pump may wait on other objects or send to other threads: never under our lock.
            lock.unlock();
            t_pump();
            lock.lock();
        } else if (limited) {
            m_changed.wait_until(lock, deadline);
        } else {
            m_changed.wait(lock);
        }
    }
}

void CSyncObject::Signal() {
    // Notified under the lock: a waiter that wakes may destroy the object at once.
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void CSyncObject::Clear() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

CEvent::CEvent(BOOL initiallySignalled, BOOL manualReset) {
    m_manualReset = manualReset != FALSE;
    if (initiallySignalled) Signal();
}

BOOL CEvent::SetEvent() {
    // Taken before the Set: once set, a waiter may destroy the event.
    std::function<void()> notify;
    {
        std::lock_guard lock(m_notifyMutex);
        notify = m_notify;
    }
    Signal();
    if (notify) notify();
    return TRUE;
}

BOOL CEvent::ResetEvent() {
    Clear();
    return TRUE;
}

void CEvent::OnSet(std::function<void()> notify) {
    std::lock_guard lock(m_notifyMutex);
    m_notify = std::move(notify);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    if (!object) return WAIT_FAILED;
    return object->Wait(milliseconds);
}

void SetThreadWaitPump(WaitPump pump) {
    t_pump = pump;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
}
