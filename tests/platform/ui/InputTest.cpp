// Mouse and keyboard as the system's windows receive them: button flags, double clicks, the
// wheel, capture, leave tracking, cursors, key data words (Alt+S), the PreTranslateMessage chain
// and the frame's accelerators.

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/core/ResourceChain.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Resources.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::TestDriver;

// Feeds simulated mouse and keyboard input to windows and checks the exact messages their handlers
// receive. Pad turns each handler call into a Seen entry, packing points and key data into one
// number so that whole sequences compare with ==. A test acts through the driver, then calls Take,
// which empties the record so the next step starts fresh. Pads also serve as parents, which shows
// when input stays with a child and when it climbs.
struct Seen {
    UINT message;
    UINT a;  // flags or key
    UINT b;  // packed point or key data
    bool operator==(const Seen& o) const { return message == o.message && a == o.a && b == o.b; }
};

class Pad : public CWnd {
public:
    // The object creates its own window: a child at (10, 10), 100 by 100, when given a parent,
    // otherwise a 200 by 150 popup. The capture test's expected coordinates depend on that child
    // origin.
    explicit Pad(CWnd* parent = nullptr) {
        if (parent)
            Create(nullptr, u"pad", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), parent, 7);
        else
            CreateEx(0, nullptr, u"pad", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr, 0);
    }
    std::vector<Seen> seen;
    bool eatP = false;
    // While null, the base class chooses the cursor.
    HCURSOR cursor = nullptr;

    void OnLButtonDown(UINT f, CPoint p) override { seen.push_back({WM_LBUTTONDOWN, f, Pack(p)}); }
    void OnLButtonUp(UINT f, CPoint p) override { seen.push_back({WM_LBUTTONUP, f, Pack(p)}); }
    void OnLButtonDblClk(UINT f, CPoint p) override { seen.push_back({WM_LBUTTONDBLCLK, f, Pack(p)}); }
    void OnRButtonDown(UINT f, CPoint p) override { seen.push_back({WM_RBUTTONDOWN, f, Pack(p)}); }
    void OnMouseMove(UINT f, CPoint p) override { seen.push_back({WM_MOUSEMOVE, f, Pack(p)}); }
    void OnMouseLeave() override { seen.push_back({WM_MOUSELEAVE, 0, 0}); }
    // The delta goes through int to keep its sign, so -240 is stored as the UINT form of -240.
    // Returning TRUE marks the wheel as handled.
    BOOL OnMouseWheel(UINT f, short delta, CPoint) override {
        seen.push_back({WM_MOUSEWHEEL, f, static_cast<UINT>(static_cast<int>(delta))});
        return TRUE;
    }
    // The repeat count goes in the high word and the flags in the low word: one press of S gives
    // 0x0001001F.
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override {
        seen.push_back({WM_KEYDOWN, key, (repeat << 16) | flags});
    }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override {
        seen.push_back({WM_KEYUP, key, (repeat << 16) | flags});
    }
    // TRUE says the cursor is settled. Without one of its own the pad must call the base, which
    // puts the class cursor back.
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) override {
        if (cursor) {
            ::SetCursor(cursor);
            return TRUE;
        }
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    // Matches the press only, so the release of P still reaches its window.
    BOOL PreTranslateMessage(MSG* msg) override {
        // Eats 'P', as the system's session display does.
        return eatP && msg->message == WM_KEYDOWN && msg->wParam == 'P';
    }
    // x goes in the low word and y in the high word, so (5, 6) becomes 0x00060005.
    static UINT Pack(CPoint p) { return static_cast<UINT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }
    std::vector<Seen> Take() { return std::exchange(seen, {}); }
};

class Input : public ::testing::Test {
protected:
    TestDriver driver;
};

TEST_F(Input, ButtonsCarryTheirFlagsAndDoubleClicksArriveAsSuch) {
    Pad pad;
    driver.Click(&pad, CPoint(5, 6), MK_LBUTTON, MK_CONTROL);
    driver.DoubleClick(&pad, CPoint(7, 8));
    driver.Press(&pad, CPoint(1, 2), MK_RBUTTON, MK_SHIFT);
    // A press includes its own button's flag and a release no longer does, so the first release
    // carries MK_CONTROL alone. A double click is four messages, with the second press replaced by
    // WM_LBUTTONDBLCLK.
    const std::vector<Seen> expected{
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Pad::Pack({5, 6})},
        {WM_LBUTTONUP, MK_CONTROL, Pad::Pack({5, 6})},
        {WM_LBUTTONDOWN, MK_LBUTTON, Pad::Pack({7, 8})},
        {WM_LBUTTONUP, 0, Pad::Pack({7, 8})},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, Pad::Pack({7, 8})},
        {WM_LBUTTONUP, 0, Pad::Pack({7, 8})},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, Pad::Pack({1, 2})},
    };
    EXPECT_EQ(pad.Take(), expected);
}

TEST_F(Input, MouseGoesToTheWindowUnderItOrToTheCaptureOnly) {
    Pad top;
    Pad child(&top);
    driver.Click(&child, CPoint(3, 3));
    EXPECT_EQ(child.Take().size(), 2u);
    EXPECT_TRUE(top.Take().empty());  // never passed on to the parent
    child.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &child);
    // The child starts at (10, 10), so (150, 120) in the parent becomes (140, 110), beyond the
    // child's 100 by 100 area.
    driver.Move(&top, CPoint(150, 120));  // outside the child: still the child's, in its coordinates
    ASSERT_FALSE(child.seen.empty());
    EXPECT_EQ(child.seen.back(), (Seen{WM_MOUSEMOVE, 0, Pad::Pack({140, 110})}));
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Input, LeaveArrivesOnlyWhenAskedForOnce) {
    Pad pad;
    driver.Leave(&pad);
    EXPECT_TRUE(pad.Take().empty());
    // One request buys one notice: of the two leaves that follow, only the first is recorded.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, pad.m_hWnd, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    driver.Leave(&pad);
    driver.Leave(&pad);
    EXPECT_EQ(pad.Take(), (std::vector<Seen>{{WM_MOUSELEAVE, 0, 0}}));
}

TEST_F(Input, WheelTurnsAWindowLeavesGoUpToItsParent) {
    // It overrides no handler, so the wheel gets the framework's default treatment.
    struct Plain : CWnd {
        explicit Plain(CWnd* p) { Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), p, 3); }
    };
    Pad top;
    Plain child(&top);
    driver.Wheel(&child, 120, CPoint(5, 5));  // unhandled by the child: the parent hears it
    driver.Wheel(&top, -240);
    const std::vector<Seen> expected{{WM_MOUSEWHEEL, 0, 120}, {WM_MOUSEWHEEL, 0, static_cast<UINT>(-240)}};
    EXPECT_EQ(top.Take(), expected);
}

TEST_F(Input, KeyDataWordsAsTheOriginalReportsThem) {
    Pad pad;
    pad.SetFocus();
    struct Case {
        UINT key;
        UINT modifiers;
        bool up;
        UINT flags;
    };
    // The flags are the low word of the key data. For Alt+S released, 0xE01F is scan code 0x1F
    // plus 0x2000 for Alt, 0x4000 for previously down and 0x8000 for the release. VK_UP adds
    // 0x100, the extended bit, to scan code 0x48.
    const Case cases[] = {
        {'S', TestDriver::kAlt, true, 0xE01F},  // Alt+S released: scan 0x1F, Alt, previous, up
        {'S', 0, false, 0x001F},
        {VK_ESCAPE, 0, false, 0x0001},
        {VK_UP, 0, false, 0x0148},        // an extended key
        {VK_MULTIPLY, 0, false, 0x0037},  // keypad *
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.up)
            driver.KeyUp(&pad, c.key, c.modifiers);
        else
            driver.KeyDown(&pad, c.key, c.modifiers);
        const std::vector<Seen> got = pad.Take();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], (Seen{c.up ? WM_KEYUP : WM_KEYDOWN, c.key, (1u << 16) | c.flags}));
    }
    // The last argument makes this press a repeat. The mask removes the repeat count, leaving
    // 0x4000 plus scan code 0x1E.
    driver.KeyDown(&pad, 'A', 0, true);  // a repeat carries the previous-state bit
    EXPECT_EQ(pad.Take().at(0).b & 0xFFFF, 0x4000u | 0x1E);
}

TEST_F(Input, PreTranslateMessageEatsKeysBeforeTheWindowSeesThem) {
    Pad top;
    // Only the parent filters P; the child's own filter lets it pass, so a missing press proves
    // that the parent was consulted.
    top.eatP = true;
    Pad child(&top);
    driver.Key(&child, 'P');
    EXPECT_EQ(child.Take(),
              (std::vector<Seen>{{WM_KEYUP, 'P', (1u << 16) | 0xC019}}));  // the press went to the parent's filter
    driver.Key(&child, 'Q');
    EXPECT_EQ(child.Take().size(), 2u);
}

TEST_F(Input, FrameAcceleratorsTurnKeysIntoCommands) {
    // Both shortcuts fall in the mapped range 1116 to 1118, so one handler collects their ids in
    // the order pressed.
    struct Frame : CFrameWnd {
        std::vector<UINT> commands;
        Frame() {
            MapCommandRange(1116, 1118, &Frame::OnService);
            SetAccelerators(
                {{FVIRTKEY | FCONTROL | FALT, VK_F9, 1116}, {FVIRTKEY | FCONTROL | FALT | FSHIFT, VK_F2, 1117}});
        }
        void OnService(UINT id) { commands.push_back(id); }
    };
    auto* frame = new Frame;  // frames delete themselves with their window
    ASSERT_TRUE(frame->Create(nullptr, u"Heron"));
    frame->ShowWindow(SW_SHOW);
    Pad pane(frame);
    driver.Key(&pane, VK_F9, MK_CONTROL | TestDriver::kAlt);
    driver.Key(&pane, VK_F2, MK_CONTROL | MK_SHIFT | TestDriver::kAlt);
    // Modifiers must match exactly: F9 is registered with Control and Alt, and here Alt is
    // missing.
    driver.Key(&pane, VK_F9, MK_CONTROL);  // not a shortcut: reaches the pane
    EXPECT_EQ(frame->commands, (std::vector<UINT>{1116, 1117}));
    // The releases of the shortcuts and the plain F9's press and release reach the pane.
    EXPECT_EQ(pane.Take().size(), 4u);
    frame->DestroyWindow();
}

TEST_F(Input, CursorFromResourcesHoldsOnlyWhileHandlersSetIt) {
    // A 2 x 2 cursor file: directory with hot spot (1, 1), then a 32-bit picture.
    std::vector<BYTE> cur{0,  0,  2, 0, 1, 0, 2, 2, 0, 0, 1, 0, 1, 0, 64, 0,  0, 0, 22, 0, 0,
                          0,  40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0,  32, 0, 0, 0,  0, 0,
                          16, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0,  0};
    // Adds the picture's data: 2 x 2 pixels at 4 bytes make 16, and two mask rows padded to 4
    // bytes each make 8.
    cur.resize(cur.size() + 16 + 8, 0xFF);
    platform::ResourceTable table("cursors");
    table.AddData(platform::ResourceType::Cursor, 6157, cur);
    // The chain is given the address of a local table, so the table is unregistered before it goes
    // out of scope.
    platform::ResourceChain::Instance().Register(&table);
    HCURSOR hand = platform::ui::LoadCursorResource(6157);
    EXPECT_EQ(platform::ui::LoadCursorResource(6157), hand);  // shared: loaded once
    // The handle is still used below, so a loaded cursor must outlast the registration of its
    // table.
    platform::ResourceChain::Instance().Unregister(&table);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(platform::ui::CursorResourceId(hand), 6157u);
    Pad top;
    Pad pad(&top);
    pad.cursor = hand;
    // A move makes the window ask for its cursor, which runs OnSetCursor.
    driver.Move(&pad, CPoint(5, 5));
    EXPECT_EQ(platform::ui::LastCursor(), hand);
    EXPECT_TRUE(pad.GetQWidget()->testAttribute(Qt::WA_SetCursor));
    pad.cursor = nullptr;
    driver.Move(&pad, CPoint(6, 6));
    EXPECT_FALSE(pad.GetQWidget()->testAttribute(Qt::WA_SetCursor));  // back to the class cursor
    // The test's table is already unregistered, so this standard cursor cannot come from it.
    EXPECT_NE(platform::ui::LoadCursorResource(IDC_WAIT), nullptr);
}

}  // namespace
