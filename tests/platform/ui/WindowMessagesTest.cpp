// Windows and their messages: handler tables, sends and posts within the UI thread and from a
// worker, queue operations, timers, creation and destruction order.

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/CException.h"
#include "platform/core/Sync.h"
#include "platform/ui/Application.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageQueue.h"

namespace {

// The two messages differ in what lParam means: UM_PING carries plain numbers, while UM_PAYLOAD
// carries a pointer that its handler takes over. Sending an arbitrary number with UM_PAYLOAD would
// make the Recorder delete it as an address.
constexpr UINT UM_PING = WM_USER + 0x21;
constexpr UINT UM_PAYLOAD = WM_USER + 0x22;

// A window that turns what reaches it into lines of text, so a test can compare content and order
// in one step. The log already fills while the window is being created, which is why tests
// interested in later messages clear it first.
class Recorder : public CWnd {
public:
    Recorder() {
        MapMessage(UM_PING, &Recorder::OnPing);
        MapMessage(UM_PAYLOAD, &Recorder::OnPayload);
        MapCommand(1116, &Recorder::OnService);
        MapCommandRange(13073, 13104, &Recorder::OnRadio);
        // The notification code comes first and the control id second, here and in MapNotify
        // below: code 100 from id 7 reaches OnDayClicked.
        MapControl(EN_CHANGE, 40, &Recorder::OnEditChange);
        MapNotify(100, 7, &Recorder::OnDayClicked);
    }
    BOOL CreateChild(CWnd* parent, UINT id) {
        return Create(nullptr, u"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, id);
    }
    BOOL CreatePopup() { return CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0); }

    std::vector<std::string> log;
    // Gets one entry per ping, taken inside the handler, so it names the thread the handler ran on
    // and not the one that sent the message.
    std::vector<std::thread::id> pingThreads;
    std::unique_ptr<int> adopted;

    LRESULT OnPing(WPARAM w, LPARAM l) {
        log.push_back("ping " + std::to_string(w) + " " + std::to_string(l));
        pingThreads.push_back(std::this_thread::get_id());
        // Ten times wParam lets a sender tell the handler's own answer from the 0 of an unhandled
        // message: a ping of 2 gives 20.
        return static_cast<LRESULT>(w * 10);
    }
    LRESULT OnPayload(WPARAM, LPARAM l) {
        // The posting side has given up the pointer by now, so this is where it gets an owner
        // again. A later payload, or the end of the Recorder, frees the int.
        adopted.reset(reinterpret_cast<int*>(l));
        return 0;
    }
    void OnService() { log.push_back("service"); }
    void OnRadio(UINT id) { log.push_back("radio " + std::to_string(id)); }
    void OnEditChange() { log.push_back("edit change"); }
    void OnDayClicked(NMHDR* h, LRESULT* r) {
        log.push_back("day " + std::to_string(h->idFrom));
        *r = 5;
    }
    void PreSubclassWindow() override {
        // The text changes when the handle is not yet attached, so an expected plain "presubclass"
        // also proves that m_hWnd was set before this call.
        log.push_back(std::string("presubclass") + (m_hWnd ? "" : " without a window"));
        CWnd::PreSubclassWindow();
    }
    int OnCreate(LPCREATESTRUCT cs) override {
        log.push_back("create " + CString(cs->lpszName).ToUtf8());
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int cy) override {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnDestroy() override {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void OnTimer(UINT_PTR id) override {
        log.push_back("timer " + std::to_string(id));
        ++ticks;
    }
    int ticks = 0;
};

class WindowMessages : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the application exists before the first window is
    // created or the queue is pumped.
    void SetUp() override { platform::ui::EnsureApplication(); }
};

TEST_F(WindowMessages, HandlerTablesRouteByMessageIdAndCode) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    CWnd field;  // notifications come with the control that sends them
    ASSERT_TRUE(field.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 5, 5), &w, 40));
    // A WM_COMMAND from a control carries the control's window in lParam, with the id in the low
    // word of wParam and the code in the high word. With lParam 0 it is a menu or accelerator
    // command instead.
    const LPARAM control = reinterpret_cast<LPARAM>(field.m_hWnd);
    w.log.clear();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // Null means that no handler may run: the log must then stay empty and the result must be
        // 0.
        const char* expect;
        LRESULT result;
    };
    // The fields are the sender's window, its id and the code, so the two headers share id 7 and
    // differ only in code. Only code 100 is in the table.
    NMHDR day{nullptr, 7, 100};
    NMHDR otherCode{nullptr, 7, 101};
    const Case cases[] = {
        {UM_PING, 3, 4, "ping 3 4", 30},
        {WM_COMMAND, 1116, 0, "service", 0},
        {WM_COMMAND, 13080, 0, "radio 13080", 0},
        {WM_COMMAND, 13105, 0, nullptr, 0},  // outside the range
        {WM_COMMAND, MAKEWPARAM(40, EN_CHANGE), control, "edit change", 0},
        {WM_COMMAND, MAKEWPARAM(40, EN_UPDATE), control, nullptr, 0},
        {WM_COMMAND, MAKEWPARAM(1116, 1), 0, "service", 0},  // an accelerator's command
        {WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&day), "day 7", 5},
        {WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&otherCode), nullptr, 0},
        {WM_USER + 0x99, 1, 2, nullptr, 0},  // unhandled: 0
    };
    for (const Case& c : cases) {
        w.log.clear();
        const LRESULT r = w.SendMessage(c.message, c.wParam, c.lParam);
        SCOPED_TRACE(c.expect ? c.expect : "unhandled");
        EXPECT_EQ(r, c.result);
        if (c.expect) {
            ASSERT_EQ(w.log.size(), 1u);
            EXPECT_EQ(w.log[0], c.expect);
        } else {
            EXPECT_TRUE(w.log.empty());
        }
    }
}

TEST_F(WindowMessages, CreationSendsCreateThenSizeAndDestructionReachesChildren) {
    Recorder parent;
    ASSERT_TRUE(parent.CreatePopup());
    // A class that takes over a window meets it in PreSubclassWindow, before its creation message.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"presubclass", "create top", "size 200x100"}));
    Recorder child;
    ASSERT_TRUE(child.CreateChild(&parent, 55));
    EXPECT_EQ(child.log.front(), "presubclass");
    Recorder made, taker;
    ASSERT_TRUE(made.CreateChild(&parent, 56));
    // The window of id 56 already exists when taker attaches to it, so taker sees neither a create
    // nor a size message, and "presubclass" is its whole log.
    ASSERT_TRUE(taker.SubclassDlgItem(56, &parent));  // as a member control taking over a template's
    EXPECT_EQ(taker.log, std::vector<std::string>{"presubclass"});
    EXPECT_EQ(parent.GetDlgItem(55), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 55);
    // Only the parent is destroyed by name. The child's window must go with it, and both C++
    // objects stay alive on the stack with their handles cleared, so their logs can still be read.
    parent.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.log.back(), "destroy");
    EXPECT_EQ(parent.log.back(), "destroy");
}

TEST_F(WindowMessages, CreateRefusedByOnCreateLeavesNoWindow) {
    struct Refuser : CWnd {
        // An answer of -1 to WM_CREATE refuses the window, so CreateEx has to fail and leave no
        // handle behind in the object.
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    } w;
    EXPECT_FALSE(w.CreateEx(0, nullptr, u"x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(w.m_hWnd, nullptr);
}

// A handler that lets a framework exception out: the user is told, the program goes on, and a
// paint that failed is not tried again without end.
TEST_F(WindowMessages, AnExceptionLeftByAHandlerIsReportedAndTheWindowGoesOn) {
    // Static because the reporter below is a lambda without captures and can reach no local
    // variable. It therefore outlives one run of the test and is emptied before use.
    static std::vector<std::string> reported;
    reported.clear();
    // The reporter stays in force beyond this test, so the previous one is kept here and put back
    // at the end.
    const ExceptionReporter old = SetExceptionReporter([](const CString& text, UINT) {
        reported.push_back(text.ToUtf8());
        return IDOK;
    });
    struct Failing : Recorder {
        Failing() { MapMessage(WM_USER + 0x40, &Failing::OnFail); }
        int paints = 0;
        // Throws before a CPaintDC is made, so the handler itself never validates the update
        // region. If the dispatching side left the region invalid as well, WM_PAINT would come
        // again and again.
        void OnPaint() override {
            ++paints;
            AfxThrowInvalidArgException();
        }
        LRESULT OnFail(WPARAM, LPARAM) { AfxThrowInvalidArgException(); }
    } w;
    ASSERT_TRUE(w.CreatePopup());
    EXPECT_EQ(w.SendMessage(WM_USER + 0x40, 0, 0), 0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Encountered an improper argument.");
    w.ShowWindow(SW_SHOW);
    w.Invalidate(FALSE);
    platform::ui::PumpUntil([&] { return w.paints > 0; }, 2000);
    // A condition that never holds turns PumpUntil into a plain 200 ms of pumping, time enough for
    // a repeated paint to show up in the count.
    platform::ui::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(w.paints, 1);
    // One report comes from OnFail and one from the single paint.
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(w.SendMessage(UM_PING, 2, 0), 20) << "the window still answers";
    w.DestroyWindow();
    SetExceptionReporter(old);
}

TEST_F(WindowMessages, PostedMessagesArriveInOrderAfterTheSender) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    w.log.clear();
    w.PostMessage(UM_PING, 1, 0);
    w.PostMessage(WM_COMMAND, 1116, 0);
    w.PostMessage(UM_PING, 2, 0);
    // Posting only queues: nothing may run until the pump below, even though sender and window
    // share a thread.
    EXPECT_TRUE(w.log.empty());
    platform::ui::PumpPending();
    EXPECT_EQ(w.log, (std::vector<std::string>{"ping 1 0", "service", "ping 2 0"}));
}

TEST_F(WindowMessages, DrainDropsOneCommandAndRemovalIsPerWindow) {
    Recorder a, b;
    ASSERT_TRUE(a.CreatePopup());
    ASSERT_TRUE(b.CreatePopup());
    a.log.clear();
    b.log.clear();
    a.PostMessage(WM_COMMAND, 10028, 0);
    a.PostMessage(UM_PING, 1, 0);
    b.PostMessage(WM_COMMAND, 10028, 0);
    b.PostMessage(WM_COMMAND, 1116, 0);
    // The count covers b's queued command alone. The same command for a stays in the queue and is
    // left to the filter in the next step.
    EXPECT_EQ(platform::ui::RemovePendingCommands(b.m_hWnd, 10028), 1);
    // A message for which the filter returns false is dropped, not kept for later: a never sees
    // its 10028, while its ping and b's 1116 are delivered.
    platform::ui::PumpPending([](const MSG& m) { return !(m.message == WM_COMMAND && LOWORD(m.wParam) == 10028); });
    EXPECT_EQ(a.log, (std::vector<std::string>{"ping 1 0"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"service"}));
}

TEST_F(WindowMessages, PayloadIsAdoptedOrFreedWhenNeverDelivered) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    // Counts living objects through an outside counter, so a payload that was freed can be told
    // from one that leaked after its message is gone.
    struct Tracked {
        std::atomic<int>* alive;
        explicit Tracked(std::atomic<int>* a) : alive(a) { ++*alive; }
        ~Tracked() { --*alive; }
    };
    std::atomic<int> alive{0};
    // OnPing does not take over a pointer, so this message must not be delivered. Ownership rests
    // with the queue until the message is removed or its window is gone.
    w.PostMessage(UM_PING, 0, std::make_unique<Tracked>(&alive));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(platform::ui::RemovePendingMessages(w.m_hWnd, UM_PING, UM_PING), 1);
    EXPECT_EQ(alive, 0);  // removed: freed
    w.PostMessage(UM_PING, 0, std::make_unique<Tracked>(&alive));
    w.DestroyWindow();
    platform::ui::PumpPending();
    EXPECT_EQ(alive, 0);  // window gone: freed
    Recorder r;
    ASSERT_TRUE(r.CreatePopup());
    r.PostMessage(UM_PAYLOAD, 0, std::make_unique<int>(42));
    platform::ui::PumpPending();
    ASSERT_TRUE(r.adopted);
    EXPECT_EQ(*r.adopted, 42);
}

TEST_F(WindowMessages, WorkerPostAndSendRunOnTheUiThread) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    w.log.clear();
    LRESULT sent = 0;
    std::thread worker([&] {
        w.PostMessage(UM_PING, 1, 0);
        sent = w.SendMessage(UM_PING, 2, 0);  // blocks until the UI thread handled it
        w.PostMessage(UM_PING, 3, 0);
    });
    // The UI thread has to pump before it joins: the worker's SendMessage waits for this thread,
    // and a join here first would leave both waiting for each other. The condition runs on the UI
    // thread, as the handlers do, so the log needs no lock.
    ASSERT_TRUE(platform::ui::PumpUntil([&] { return w.log.size() == 3; }, 5000));
    worker.join();
    EXPECT_EQ(sent, 20);
    // A message sent from another thread is served before posted ones still waiting, as on the
    // original platform: the first post may come before or after it, the last one after it.
    ASSERT_EQ(w.log.size(), 3u);
    EXPECT_EQ(std::set<std::string>(w.log.begin(), w.log.begin() + 2), (std::set<std::string>{"ping 1 0", "ping 2 0"}));
    EXPECT_EQ(w.log[2], "ping 3 0");
    for (auto id : w.pingThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(WindowMessages, UiThreadWaitingForWorkerStillServesItsSend) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    CEvent acknowledged;
    std::thread worker([&] {
        w.SendMessage(UM_PING, 7, 0);
        // Set only after SendMessage has returned. The wait on the UI thread can therefore succeed
        // in time only if it serves the send while it waits.
        acknowledged.SetEvent();
    });
    // A plain event wait of the UI thread serves the worker's send meanwhile.
    EXPECT_TRUE(acknowledged.Lock(5000));
    worker.join();
    ASSERT_EQ(w.log.back(), "ping 7 0");
    std::atomic<bool> done{false};
    std::thread again([&] {
        w.SendMessage(UM_PING, 8, 0);
        done = true;
    });
    // The same check with a condition in place of an event: sends from the worker are served
    // between looks at the flag, which is atomic because two threads use it.
    EXPECT_TRUE(platform::ui::WaitPumpingSends([&] { return done.load(); }, 5000));
    again.join();
    EXPECT_EQ(w.log.back(), "ping 8 0");
}

TEST_F(WindowMessages, WorkerSendToVanishedWindowReturnsZero) {
    auto w = std::make_unique<Recorder>();
    ASSERT_TRUE(w->CreatePopup());
    // The bare handle value is kept because the object, and its window with it, is gone before the
    // worker sends.
    const HWND h = w->m_hWnd;
    w.reset();
    // Starts at 1 so that the 0 of a send to a missing window can be seen to have arrived.
    LRESULT r = 1;
    std::thread worker([&] { r = ::SendMessage(h, UM_PING, 1, 0); });
    platform::ui::PumpUntil([&] { return r == 0; }, 2000);
    worker.join();
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(WindowMessages, AWorkerGivesUpOnAHandlerThatDoesNotComeBack) {
    class Stuck : public CWnd {
    public:
        Stuck() { MapMessage(UM_PING, &Stuck::OnPing); }
        LRESULT OnPing(WPARAM, LPARAM) {
            // Holds the UI thread until the worker has given up (bounded for the test's sake).
            for (int i = 0; i < 500 && !workerBack.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return 99;
        }
        std::atomic<bool> workerBack{false};
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"stuck", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // With 300 ms the worker gives up long before the handler's own bound of 500 rounds of 10 ms,
    // about 5 seconds. The handler's 99 thus comes too late, and the send yields 0.
    platform::ui::SetSendLimit(300);
    LRESULT r = 1;
    std::thread worker([&] {
        r = w.SendMessage(UM_PING, 1, 0);
        // Set after the result is stored: it releases the handler's loop and ends the pumping
        // below.
        w.workerBack = true;
    });
    platform::ui::PumpUntil([&] { return w.workerBack.load(); }, 5000);
    worker.join();
    // The limit is not tied to this window, so a long one is set again; otherwise sends in later
    // tests would also give up after 300 ms.
    platform::ui::SetSendLimit(60000);
    EXPECT_TRUE(w.workerBack.load());
    EXPECT_EQ(r, 0);
}

TEST_F(WindowMessages, TimerTicksUntilKilledAndReplacesSameId) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    EXPECT_EQ(w.SetTimer(1, 20), 1u);
    ASSERT_TRUE(platform::ui::PumpUntil([&] { return w.ticks >= 3; }, 3000));
    EXPECT_TRUE(w.KillTimer(1));
    EXPECT_FALSE(w.KillTimer(1));
    const int after = w.ticks;
    // 100 ms is five periods of the 20 ms timer, so a timer that was still running would raise the
    // count.
    platform::ui::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(w.ticks, after);
    CWnd none;
    EXPECT_EQ(none.SetTimer(1, 20), 0u);  // refused without a window
}

TEST_F(WindowMessages, WaitTimerTickTakesTheNextTickInsteadOfDelivering) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    w.SetTimer(2, 30);
    EXPECT_TRUE(platform::ui::WaitTimerTick(w.m_hWnd, 2, 2000));
    // The tick was consumed by the wait, so OnTimer did not run for it.
    EXPECT_EQ(w.ticks, 0);
    EXPECT_FALSE(platform::ui::WaitTimerTick(w.m_hWnd, 3, 100));  // no such timer
    w.KillTimer(2);
}

TEST_F(WindowMessages, PeekMessageFiltersAndRemoves) {
    Recorder w;
    ASSERT_TRUE(w.CreatePopup());
    w.log.clear();
    w.PostMessage(WM_COMMAND, 10028, 0);
    w.PostMessage(UM_PING, 5, 0);
    MSG m{};
    // The filter passes over the command posted earlier and finds the ping. PM_NOREMOVE leaves it
    // queued, so the loop below still meets it.
    ASSERT_TRUE(PeekMessage(&m, w.m_hWnd, UM_PING, UM_PING, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 5u);
    int dropped = 0;
    // No window and a range of 0 to 0 mean no filter, and the loop ends when the queue is empty.
    // Each message is already off the queue here, so skipping its dispatch is what drops it.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_COMMAND && LOWORD(m.wParam) == 10028) {
            ++dropped;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"ping 5 0"}));
}

TEST_F(WindowMessages, GeometryOfChildIsInParentClientCoordinates) {
    Recorder parent;
    ASSERT_TRUE(parent.CreatePopup());
    Recorder child;
    ASSERT_TRUE(child.CreateChild(&parent, 1));
    child.log.clear();
    child.MoveWindow(10, 20, 30, 40);
    EXPECT_EQ(child.log, (std::vector<std::string>{"size 30x40"}));
    child.MoveWindow(12, 20, 30, 40);  // a move alone sends no size
    EXPECT_EQ(child.log.size(), 1u);
    CRect r;
    child.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 30, 40));
    CRect wr;
    child.GetWindowRect(&wr);
    parent.ScreenToClient(&wr);
    // The size is added to the position: 12 + 30 = 42 and 20 + 40 = 60.
    EXPECT_EQ(wr, CRect(12, 20, 42, 60));
    CPoint p(1, 2);
    child.MapWindowPoints(&parent, &p, 1);
    // The child's origin (12, 20) is added to the point (1, 2).
    EXPECT_EQ(p, CPoint(13, 22));
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded:
    // TRUE for the hide and FALSE for the show that follows.
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(child.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    // EnableWindow returns whether the window was disabled before: FALSE for the first call and
    // TRUE for the one that enables it again.
    EXPECT_FALSE(child.EnableWindow(FALSE));
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.EnableWindow(TRUE));
}

}  // namespace
