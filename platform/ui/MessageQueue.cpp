/*
 * Carries posted messages, timers and sends from worker threads to the one user-interface thread
 * on top of Qt's event loop. A post is stored under the lock and wakes the dispatcher object with
 * a tick event, which drains the queue through Deliver into the window procedure. A worker's send
 * waits on a shared record until the UI thread has run it or the limit passes. Timers and loop
 * frames have no lock and belong to the UI thread; the innermost frame filters messages and can
 * put draining off. StartQueue has to run before posts, sends or timers are accepted.
 */
#include "platform/ui/MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/ResourceScope.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiConstants.h"
#include "platform/ui/detail/Queue.h"
#include "platform/ui/detail/WindowBase.h"

namespace platform::ui {
namespace {

using Clock = std::chrono::steady_clock;
using detail::LoopFrame;

const QEvent::Type kPostedTick = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kSendTick = static_cast<QEvent::Type>(QEvent::registerEventType());

// drop frees the payload of a message that is discarded. It is not run for a message that is
// delivered or taken by PeekMessage, as the payload then goes with the message.
struct Posted {
    MSG msg;
    std::function<void()> drop;
};

// Shared by the waiting worker and the UI thread, so the record lives until the later of the two
// lets go. State and result change only under the queue's lock: Pending, Running, Done, or Pending
// to Withdrawn.
struct PendingSend {
    enum class State { Pending, Running, Done, Withdrawn };
    MSG msg{};
    std::function<void()> call;  // a call to run on the UI thread instead of a message
    LRESULT result = 0;
    State state = State::Pending;
    // One condition for each send, waited on with the queue's lock, so that a finished send wakes
    // its own sender only.
    std::condition_variable done;
};

// A timer is known by hwnd and id together; setting the same pair again restarts it.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    // A tick moves this to the time of firing plus the period, so missed ticks are not made up: a
    // 100 ms timer held up for 350 ms ticks once, and next 100 ms later.
    Clock::time_point due;
};

class Dispatcher;

// One queue: the user-interface thread's.
struct Queue {
    std::mutex lock;
    std::condition_variable activity;  // a post or a send arrived
    std::deque<Posted> posted;
    std::deque<std::shared_ptr<PendingSend>> sends;
    // True while a drain event is on its way, so that a burst of posts costs one Qt event. Guarded
    // by the lock.
    bool tickPosted = false;
    // A tick came while a manual frame held the queue; the end of that frame posts a new one.
    bool tickDeferred = false;
    DWORD sendLimitMs = 60000;
    // UI thread only:
    std::vector<Timer> timers;
    // Nested loops, the innermost last.
    std::vector<LoopFrame*> frames;
    Dispatcher* dispatcher = nullptr;
    QTimer* timerClock = nullptr;
};

Queue& Q() {
    static Queue* q = new Queue;  // lives as long as the process: workers may post at exit
    return *q;
}

void DrainPosted();
void FireDueTimers();
void ServeSends();
void ArmTimerClock();

class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kPostedTick) {
            {
                // The flag is cleared before the drain, so a post that arrives while the drain is
                // ending brings a tick of its own and is not left lying.
                std::lock_guard g(Q().lock);
                Q().tickPosted = false;
            }
            DrainPosted();
            return true;
        }
        if (e->type() == kSendTick) {
            ServeSends();
            return true;
        }
        return QObject::event(e);
    }
};

const LoopFrame* TopFrame() {
    return Q().frames.empty() ? nullptr : Q().frames.back();
}

// Asks the innermost frame only; without a frame or a filter everything passes.
bool Keep(const MSG& m) {
    const LoopFrame* f = TopFrame();
    return !f || !f->keep || f->keep(m);
}

// The caller holds the lock, which guards tickPosted.
void PostTickLocked() {
    Queue& q = Q();
    if (q.tickPosted || !q.dispatcher) return;
    q.tickPosted = true;
    QCoreApplication::postEvent(q.dispatcher, new QEvent(kPostedTick));
}

void DrainPosted() {
    Queue& q = Q();
    // Under a manual frame the messages stay for PeekMessage to hand out. The used-up tick is
    // noted, or they would lie there until the next post.
    if (const LoopFrame* f = TopFrame(); f && f->manual) {
        q.tickDeferred = true;
        return;
    }
    for (;;) {
        Posted p;
        {
            // The lock is let go before delivery, since a handler may post and the mutex is not
            // recursive. What handlers post is drained by this same loop.
            std::lock_guard g(q.lock);
            if (q.posted.empty()) break;
            p = std::move(q.posted.front());
            q.posted.pop_front();
        }
        if (!Keep(p.msg) || !detail::WindowBase::FromHandle(p.msg.hwnd)) {
            if (p.drop) p.drop();
            continue;
        }
        detail::Deliver(p.msg.hwnd, p.msg.message, p.msg.wParam, p.msg.lParam);
    }
}

// Runs the waiting sends in order of arrival. Each is taken off the queue before it runs, so a
// handler that pumps and comes back in here does not run it twice.
void ServeSends() {
    Queue& q = Q();
    for (;;) {
        std::shared_ptr<PendingSend> s;
        {
            std::lock_guard g(q.lock);
            if (q.sends.empty()) return;
            s = q.sends.front();
            q.sends.pop_front();
            // Set under the lock before the call: a sender withdraws only a Pending send, so from
            // here on it can no longer be withdrawn.
            s->state = PendingSend::State::Running;
        }
        LRESULT r = 0;
        if (s->call)
            s->call();
        else
            r = detail::Deliver(s->msg.hwnd, s->msg.message, s->msg.wParam, s->msg.lParam);
        {
            std::lock_guard g(q.lock);
            s->result = r;
            s->state = PendingSend::State::Done;
        }
        s->done.notify_all();
    }
}

// Collects the due timers first and delivers afterwards, because a handler may set or kill timers
// and so change the vector.
void FireDueTimers() {
    Queue& q = Q();
    const auto now = Clock::now();
    std::vector<std::pair<HWND, UINT_PTR>> due;
    for (Timer& t : q.timers)
        if (t.due <= now) {
            due.emplace_back(t.hwnd, t.id);
            // Moved on before any handler runs, so a handler that pumps does not get the same tick
            // again.
            t.due = now + std::chrono::milliseconds(t.period);
        }
    for (const auto& entry : due) {
        const HWND hwnd = entry.first;
        const UINT_PTR id = entry.second;
        // A handler before this one may have killed the timer.
        const bool alive =
            std::any_of(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (!alive) continue;
        const MSG m{hwnd, WM_TIMER, id, 0, 0, {0, 0}};
        // A tick refused by the filter is lost, as its due time has already moved on.
        if (!Keep(m)) continue;
        detail::Deliver(hwnd, WM_TIMER, id, 0);
    }
    ArmTimerClock();
}

// Sets the one single-shot clock to the earliest due time, so it has to be called after each
// change to the timers. With timers due in 40 and 15 ms the clock runs 15 ms; an overdue one gives
// 0.
void ArmTimerClock() {
    Queue& q = Q();
    if (!q.timerClock) return;
    if (q.timers.empty()) {
        q.timerClock->stop();
        return;
    }
    auto next = q.timers.front().due;
    for (const Timer& t : q.timers) next = std::min(next, t.due);
    // Cut to whole milliseconds, so 15.7 ms left gives 15. The clock may then fire a little early;
    // FireDueTimers finds nothing due and arms it again.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    q.timerClock->start(static_cast<int>(std::max<long long>(0, wait)));
}

}  // namespace
namespace detail {
LRESULT WaitForSend(const std::shared_ptr<PendingSend>& s);
}
namespace {

// Sleeps until a post or send arrives, at most ms. Sends already queued are looked for under the
// lock first, so their wake-up is not missed. It may return early; the callers test their
// condition again in a loop.
void WaitForActivity(int ms) {
    std::unique_lock g(Q().lock);
    if (!Q().sends.empty()) return;
    Q().activity.wait_for(g, std::chrono::milliseconds(ms));
}

}  // namespace

namespace detail {

// To be called on the UI thread, since Qt delivers the dispatcher's events on the thread that made
// it. A second call does nothing.
void StartQueue() {
    Queue& q = Q();
    if (q.dispatcher) return;
    q.dispatcher = new Dispatcher;
    q.timerClock = new QTimer(q.dispatcher);
    q.timerClock->setSingleShot(true);
    q.timerClock->setTimerType(Qt::PreciseTimer);
    QObject::connect(q.timerClock, &QTimer::timeout, [] {
        if (const LoopFrame* f = TopFrame(); f && f->manual) {
            ArmTimerClock();  // PeekMessage synthesises the ticks itself
            return;
        }
        FireDueTimers();
    });
    std::lock_guard g(q.lock);
    if (!q.posted.empty()) PostTickLocked();
}

// Takes over the payload in either case: before StartQueue it is freed at once and the answer is
// false.
bool QueuePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> dropPayload) {
    Queue& q = Q();
    {
        std::lock_guard g(q.lock);
        if (!q.dispatcher) {
            if (dropPayload) dropPayload();
            return false;
        }
        q.posted.push_back({MSG{hwnd, message, wParam, lParam, 0, {0, 0}}, std::move(dropPayload)});
        PostTickLocked();
    }
    // Wakes a UI thread asleep in WaitForActivity; one inside Qt's loop is woken by the tick
    // event.
    q.activity.notify_all();
    return true;
}

LRESULT QueueSendFromWorker(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto s = std::make_shared<PendingSend>();
    s->msg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    return WaitForSend(s);
}

// Must not run on the UI thread, which would wait for itself. Gives 0 without a queue or after the
// limit, which the sender cannot tell from a handler's own 0.
LRESULT WaitForSend(const std::shared_ptr<PendingSend>& s) {
    Queue& q = Q();
    const UINT message = s->msg.message;
    std::unique_lock g(q.lock);
    if (!q.dispatcher) return 0;
    q.sends.push_back(s);
    QCoreApplication::postEvent(q.dispatcher, new QEvent(kSendTick));
    q.activity.notify_all();
    const auto start = Clock::now();
    const auto limit = std::chrono::milliseconds(q.sendLimitMs);
    for (;;) {
        const auto waited = Clock::now() - start;
        // Waits in slices of at most 10 s with a trace after each, the last cut to the time left:
        // a limit of 25 s gives slices of 10, 10 and 5 s.
        const auto slice = std::min<Clock::duration>(std::chrono::seconds(10), limit - waited);
        if (slice > Clock::duration::zero()) s->done.wait_for(g, slice);
        // Tested before the limit, so an answer that comes just as time runs out is still
        // returned.
        if (s->state == PendingSend::State::Done) return s->result;
        const auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waitedMs >= static_cast<long long>(q.sendLimitMs)) {
            if (s->state == PendingSend::State::Pending) {
                // The UI thread never took it up: withdraw it so that the sender's pointers are
                // not used after it gave up.
                q.sends.erase(std::remove(q.sends.begin(), q.sends.end(), s), q.sends.end());
                s->state = PendingSend::State::Withdrawn;
                std::fprintf(stderr, "SendMessage 0x%X withdrawn: the UI thread did not take it up in %u ms\n", message,
                             static_cast<unsigned>(q.sendLimitMs));
            } else {
                // A handler that does not come back would hold the worker for ever. The record
                // is shared, so a late end writes into it harmlessly; the handler must not use
                // what the sender pointed it at once it has run this long.
                std::fprintf(stderr, "SendMessage 0x%X abandoned: its handler has not returned in %u ms\n", message,
                             static_cast<unsigned>(q.sendLimitMs));
            }
            return 0;
        }
        std::fprintf(stderr, "SendMessage 0x%X still waiting for the UI thread (%lld ms)\n", message,
                     static_cast<long long>(waitedMs));
    }
}

// An existing timer of this window and id takes the new period and starts over. Periods below 10
// ms are raised, so 1 becomes 10. Gives 0 before StartQueue or without a window.
UINT_PTR QueueSetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    Queue& q = Q();
    if (!q.dispatcher || !hwnd) return 0;
    elapseMs = std::max<UINT>(elapseMs, 10);  // the platform's shortest period
    const auto due = Clock::now() + std::chrono::milliseconds(elapseMs);
    auto it =
        std::find_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q.timers.end()) {
        it->period = elapseMs;
        it->due = due;
    } else {
        q.timers.push_back({hwnd, id, elapseMs, due});
    }
    ArmTimerClock();
    return id ? id : 1;
}

// Ticks are not kept among the posted messages, so only the timer itself has to go. False when
// there was none.
bool QueueKillTimer(HWND hwnd, UINT_PTR id) {
    Queue& q = Q();
    const auto before = q.timers.size();
    q.timers.erase(
        std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
        q.timers.end());
    ArmTimerClock();
    return q.timers.size() != before;
}

// Sends still waiting for the window are left in place; Deliver answers them with 0 once the
// handle finds no window.
void QueueForgetWindow(HWND hwnd) {
    Queue& q = Q();
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   q.timers.end());
    ArmTimerClock();
    // The payloads are freed after the lock is released, as a drop call that touched the queue
    // would otherwise lock the mutex a second time.
    std::vector<std::function<void()>> drops;
    {
        std::lock_guard g(q.lock);
        for (auto it = q.posted.begin(); it != q.posted.end();) {
            if (it->msg.hwnd == hwnd) {
                if (it->drop) drops.push_back(std::move(it->drop));
                it = q.posted.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& d : drops) d();
}

// The handle is looked up at the moment of delivery, so a message for a window that has gone since
// gives 0.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* w = WindowBase::FromHandle(hwnd);
    if (!w || !w->owner) return 0;
    return CallWindowProc(*w->owner, message, wParam, lParam);
}

// Ends a CException thrown by a handler here, so that it does not travel on through Qt's event
// loop; exceptions of other types pass.
LRESULT CallWindowProc(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before the call, as the handler may destroy the window; the catch branch looks the
    // window up again by this handle.
    const HWND hwnd = window.GetSafeHwnd();
    // A module's window handles its messages with the module's resources and classes, as the
    // original's window procedure switches to the module's resource handle.
    const platform::ResourceScope scope(ResourceScopeOf(window));
    try {
        return window.WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        // A cancelled data exchange has told the user already.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        // An area left invalid by a failed paint would be painted again, with the same error each
        // time.
        if (message == WM_PAINT)
            if (WindowBase* w = WindowBase::FromHandle(hwnd); w && w->owner) w->owner->ValidateRect(nullptr);
        // -1 from WM_CREATE refuses the window's creation.
        return message == WM_CREATE ? -1 : 0;
    }
}

// Registered by address, so the frame has to stay where it was built until it ends.
LoopFrame::LoopFrame(std::function<bool(const MSG&)> k, bool m) : keep(std::move(k)), manual(m) {
    Q().frames.push_back(this);
}

LoopFrame::~LoopFrame() {
    auto& frames = Q().frames;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    // Posted messages that arrived while a manual frame held the queue need a new tick.
    if (Q().tickDeferred && (frames.empty() || !frames.back()->manual)) {
        Q().tickDeferred = false;
        std::lock_guard g(Q().lock);
        if (!Q().posted.empty()) {
            // Forces a new tick. If one is still on its way, the extra one merely finds the queue
            // empty.
            Q().tickPosted = false;
            PostTickLocked();
        }
    }
}

}  // namespace detail

// False on every thread while there is no application object.
bool IsUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ServePendingSends() {
    if (IsUiThread()) ServeSends();
}

// Without an application object the call runs on the calling thread. Otherwise the record holds
// its own copy of the function, but what that refers to must outlive a wait given up at the send
// limit.
void RunOnUiThread(const std::function<void()>& call) {
    if (IsUiThread() || !QCoreApplication::instance()) {
        call();
        return;
    }
    auto s = std::make_shared<PendingSend>();
    s->call = call;
    detail::WaitForSend(s);
}

// ready() is tested before the deadline, so a time-out of 0 still gives it one chance.
bool WaitPumpingSends(const std::function<bool()>& ready, DWORD timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (IsUiThread()) ServeSends();
        if (ready()) return true;
        if (Clock::now() >= end) return false;
        // A short sleep, since ready() may depend on something that does not signal the queue.
        WaitForActivity(2);
    }
}

void PumpPending(const std::function<bool(const MSG&)>& keep) {
    if (!IsUiThread()) return;
    // Makes keep the innermost filter for all that runs below, and takes it off again on return.
    LoopFrame frame(keep);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ServeSends();
    // Drained and fired directly, so nothing waits for a tick event or the Qt clock to come round.
    DrainPosted();
    FireDueTimers();
}

// Pumps at least once, even with a time-out of 0. Off the UI thread PumpPending returns at once,
// and this only waits for done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, const std::function<bool(const MSG&)>& keep) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        PumpPending(keep);
        if (done()) return true;
        if (Clock::now() >= end) return false;
        WaitForActivity(2);
    }
}

// match runs under the lock, so it must not post or call back into the queue. Timer ticks are not
// among the posted messages and are not touched.
int RemovePendingMessages(HWND hwnd, UINT first, UINT last, const std::function<bool(const MSG&)>& match) {
    Queue& q = Q();
    std::vector<std::function<void()>> drops;
    int removed = 0;
    {
        std::lock_guard g(q.lock);
        for (auto it = q.posted.begin(); it != q.posted.end();) {
            const MSG& m = it->msg;
            // Both ends count, and 0 with 0 stands for every message number.
            const bool inRange = (first == 0 && last == 0) || (m.message >= first && m.message <= last);
            if ((!hwnd || m.hwnd == hwnd) && inRange && (!match || match(m))) {
                if (it->drop) drops.push_back(std::move(it->drop));
                it = q.posted.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
    }
    for (auto& d : drops) d();
    return removed;
}

// Compares the low word of wParam only, so a control's notification with the same id goes too,
// whatever its high word.
int RemovePendingCommands(HWND hwnd, UINT commandId) {
    return RemovePendingMessages(hwnd, WM_COMMAND, WM_COMMAND,
                                 [commandId](const MSG& m) { return LOWORD(m.wParam) == commandId; });
}

bool WaitTimerTick(HWND hwnd, UINT_PTR id, DWORD timeoutMs) {
    Queue& q = Q();
    const auto running = [&] {
        return std::find_if(q.timers.begin(), q.timers.end(),
                            [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    };
    auto it = running();
    if (it == q.timers.end()) return false;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looked up afresh in each round: a send served below may have killed the timer or moved
        // the vector's contents.
        it = running();
        if (it == q.timers.end()) return false;
        const auto now = Clock::now();
        if (it->due <= now) {
            // Moving the due time on is what uses up the tick; FireDueTimers then no longer sees
            // it as due.
            it->due = now + std::chrono::milliseconds(it->period);
            ArmTimerClock();
            return true;
        }
        if (now >= end) return false;
        // Sleeps to the nearer of tick and deadline, at least 1 ms so that a smaller remainder
        // does not spin.
        const auto wait = std::min(it->due, end) - now;
        if (IsUiThread()) ServeSends();
        WaitForActivity(static_cast<int>(
            std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())));
    }
}

void SetSendLimit(DWORD ms) {
    std::lock_guard g(Q().lock);
    Q().sendLimitMs = ms;
}

int PendingPostedCount() {
    std::lock_guard g(Q().lock);
    return static_cast<int>(Q().posted.size());
}

}  // namespace platform::ui

using platform::ui::Q;

// Lets Qt work under a manual frame, then looks through the posted messages, oldest first, and
// last at the due timers. Messages not taken go out with the tick that the frame's end posts if
// one was put off.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
    using namespace platform::ui;
    if (!IsUiThread() || !msg) return FALSE;
    {
        // Input and painting go on as in the platform's PeekMessage; posted messages wait for us.
        detail::LoopFrame frame({}, true);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ServeSends();
    }
    const auto matches = [&](const MSG& m) {
        const bool inRange = (first == 0 && last == 0) || (m.message >= first && m.message <= last);
        return (!hwnd || m.hwnd == hwnd) && inRange;
    };
    {
        // Without PM_REMOVE the message keeps its place and is still delivered by a later drain.
        std::lock_guard g(Q().lock);
        for (auto it = Q().posted.begin(); it != Q().posted.end(); ++it) {
            if (!matches(it->msg)) continue;
            *msg = it->msg;
            // Taken by the caller: the payload, if any, is the caller's to dispatch.
            if (removeFlags & PM_REMOVE) Q().posted.erase(it);
            return TRUE;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    // A tick is made up on the spot from a due timer; unless it is removed, the timer stays due
    // and the next call finds it again.
    for (auto& t : Q().timers) {
        const MSG m{t.hwnd, WM_TIMER, t.id, 0, 0, {0, 0}};
        if (t.due > now || !matches(m)) continue;
        *msg = m;
        if (removeFlags & PM_REMOVE) t.due = now + std::chrono::milliseconds(t.period);
        ArmTimerClock();
        return TRUE;
    }
    return FALSE;
}

// Makes no character messages; the usual loop of peek, translate and dispatch can call it without
// effect.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

// Goes straight to the window; no frame's filter is asked.
LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    return platform::ui::detail::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace {

// The program's message loop and a quit asked for while it did not run. Qt's own exit outside
// its loop would be kept by Qt and end every later modal loop at once (a dialog shown after a
// main window went, as the tests show them one program after another, would never run).
struct QuitState {
    bool loopRunning = false;
    // Kept until the next RunApplicationLoop, which clears it and returns exitCode without
    // starting Qt's loop.
    bool pending = false;
    int exitCode = 0;
};

QuitState& Quit() {
    static QuitState state;
    return state;
}

}  // namespace

int platform::ui::detail::RunApplicationLoop() {
    QuitState& quit = Quit();
    if (quit.pending) {
        // The main window went before the loop began: the loop ends as soon as it would start.
        quit.pending = false;
        return quit.exitCode;
    }
    quit.loopRunning = true;
    const int code = QCoreApplication::exec();
    quit.loopRunning = false;
    return code;
}

// Outside the loop a later quit replaces an earlier one: codes 1 and then 2 make the loop return
// 2. Without an application object the request is dropped.
void PostQuitMessage(int exitCode) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QuitState& quit = Quit();
    if (quit.loopRunning) {
        app->exit(exitCode);
        return;
    }
    quit.pending = true;
    quit.exitCode = exitCode;
}
