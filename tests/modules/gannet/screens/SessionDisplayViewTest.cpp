// The session display inside a small device screen of the test's own, which records what the
// display sends it and plays the device screen's part of browsing: the session buffers as the
// worker leaves them, the modes, the browse buttons, the repaint key, the guard, Cancel and the
// layout.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "platform/ui/MessageQueue.h"
#include "tests/modules/gannet/data/SessionFixtures.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using gannet::CDisplaySessionView;
using gannet_test::Bytes;
using gannet_test::Join;
using View = modkit::SessionDisplayFrame;

// The device screen: records the commands and messages it gets.
class DeviceScreen : public CWnd {
public:
    DeviceScreen() {
        MapMessage(UM_SET_PROTOCOL_THREAD, &DeviceScreen::OnProtocol);
        MapMessage(UM_GO_BACK, &DeviceScreen::OnBack);
        CreateEx(0, nullptr, u"device", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 640), nullptr, 0);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT OnProtocol(WPARAM w, LPARAM l) {
        messages.push_back({UM_SET_PROTOCOL_THREAD, w, l});
        return 7;
    }
    LRESULT OnBack(WPARAM w, LPARAM l) {
        messages.push_back({UM_GO_BACK, w, l});
        return 3;
    }
    struct Message {
        UINT id;
        WPARAM w;
        LPARAM l;
    };
    std::vector<UINT> commands;
    std::vector<Message> messages;
};

// Counts its paints.
class CountingView : public CDisplaySessionView {
public:
    void DrawSession(CDC* dc) override {
        ++paints;
        CDisplaySessionView::DrawSession(dc);
    }
    int paints = 0;
};

// A stored session as the worker hands it: the 76-byte header, then the records; the start's
// day (BCD) is the minutes' number so that each session is its own.
Bytes Stored(int hours, int minutes, bool goodChecksum = true) {
    Bytes header = gannet_test::kHeaderV0;
    header[1] = static_cast<BYTE>(((minutes % 28 + 1) / 10) << 4 | (minutes % 28 + 1) % 10);
    header[11] = static_cast<BYTE>(hours);
    header[13] = static_cast<BYTE>(minutes);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 74; i += 2) sum += header[i] << 8 | header[i + 1];
    for (BYTE b : gannet_test::kRecords3) sum += b;
    header[75] = static_cast<BYTE>(sum + (goodChecksum ? 0 : 1));
    return gannet_test::Join({header, gannet_test::kRecords3});
}

class SessionDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        data.GetCurrentSettings()->SetSessionCount(5);
        ASSERT_TRUE(view.Create(View::kClassName, View::kWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 620),
                                &screen, CDisplaySessionView::kViewId));
        view.m_pData = &data;
        feed.buffer = &buffer;
        view.AttachFeed(&feed);
        driver.Pump();
    }
    void Browse(int number) {
        view.SetCurrentSessionMode(false);
        view.m_SessionNumber = number;
        feed.parserSize = 76;
        feed.currentSessionSize = 0;
    }
    void Deliver(const Bytes& bytes) {
        buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.GetData());
        view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
        driver.Pump();
    }
    bool Enabled(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    bool Visible(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowVisible(); }

    platform::ui::TestDriver driver;
    DeviceScreen screen;
    gannet::CTernAutoData data;
    CByteArray buffer;
    modkit::FixedSessionFeed feed;
    CountingView view;
};

TEST_F(SessionDisplay, IsCreatedUnderItsNamesWithItsControlsAndTexts) {
    EXPECT_EQ(view.GetDlgCtrlID(), 10029);
    EXPECT_EQ(view.GetWindowTextString(), CString(u"WindowsSessionView"));
    EXPECT_EQ(view.GetDlgItem(IDCANCEL)->GetWindowTextString(), CString(u"Cancel"));
    EXPECT_EQ(view.GetDlgItem(10179)->GetWindowTextString(), CString(u"Export"));
    int lower = 0, upper = 0;
    view.m_Progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(view.MinPressure(), 40);
    EXPECT_EQ(view.MaxPressure(), 200);
    EXPECT_EQ(view.m_LastDisplayKey, -1);
}

TEST_F(SessionDisplay, BackgroundRunsFromItsTopColourToItsBottomColour) {
    view.Invalidate();
    const QImage image = driver.Grab(&view);
    const QColor top = image.pixelColor(1, 0);
    const QColor bottom = image.pixelColor(1, image.height() - 1);
    EXPECT_NEAR(top.red(), 228, 2);
    EXPECT_NEAR(top.green(), 233, 2);
    EXPECT_NEAR(top.blue(), 235, 2);
    EXPECT_NEAR(bottom.red(), 197, 2);
    EXPECT_NEAR(bottom.green(), 207, 2);
    EXPECT_NEAR(bottom.blue(), 219, 2);
}

TEST_F(SessionDisplay, ModeShowsOrHidesTheBrowseRow) {
    for (bool current : {true, false}) {
        view.m_LastDisplayKey = 12;
        view.SetCurrentSessionMode(current);
        for (UINT id : {10041u, 10042u, 10179u, 10040u}) EXPECT_EQ(Visible(id), !current) << id << " " << current;
        EXPECT_EQ(view.m_LastDisplayKey, -1);
    }
}

TEST_F(SessionDisplay, BrowsingDownShowsEachSessionOnceAndStopsAddingAfterTheFirst) {
    // The device screen gives the last stored session first, then steps back.
    std::vector<CString> titles;
    for (int number = 4; number >= 1; --number) {
        Browse(number);
        if (number == 4) view.SetCurrentSessionMode(false);
        view.StartSessionLoad();
        EXPECT_FALSE(Visible(10041)) << "hidden while loading";
        EXPECT_TRUE(Visible(10040));
        Deliver(Stored(7, number));
        titles.push_back(view.m_Title);
        EXPECT_TRUE(Visible(10041)) << number;
        EXPECT_EQ(Enabled(10042), number != 4) << number;
        EXPECT_EQ(Enabled(10041), number != 1) << number;
        view.GetDlgItem(10041)->EnableWindow(TRUE);
        view.GetDlgItem(10042)->EnableWindow(TRUE);
        // The browse keeps its first-session mark until the mode is set again.
        if (number > 1) view.m_bFirstSessionReached = false;
    }
    EXPECT_EQ(titles.front(), CString(u"Session4"));
    EXPECT_EQ(titles.back(), CString(u"Session1"));
    EXPECT_EQ(data.GetSessionCount(), 4);

    // Once session 1 was reached, a later session shown is not added again.
    view.m_SessionNumber = 2;
    Deliver(Stored(6, 2));
    EXPECT_EQ(data.GetSessionCount(), 4);
}

// A stored session in the room the device screen has in a main window of its default size (1024
// x 700) and its smallest on this screen: pictures to look at.
TEST_F(SessionDisplay, AStoredSessionIsDrawnAtTheDefaultWindowSize) {
    for (const CSize size : {CSize(935, 680), CSize(715, 680)}) {
        view.MoveWindow(0, 0, size.cx, size.cy);
        Browse(3);
        view.StartSessionLoad();
        Deliver(Stored(7, 3));
        view.Invalidate();
        const QImage image = driver.Grab(&view);
        EXPECT_EQ(image.width(), size.cx);
        shots::Save(image, "gannet-session-display-" + std::to_string(size.cx) + ".png");
    }
}

TEST_F(SessionDisplay, CurrentSessionTitleCarriesTheCountAndTheComplianceState) {
    const struct {
        int compliance;
        const char16_t* title;
    } cases[] = {{1, u"Session5 - Compliance ON"}, {0, u"Session5 - Compliance OFF"}};
    for (const auto& c : cases) {
        data.GetCurrentSettings()->SetComplianceActivated(c.compliance);
        view.SetCurrentSessionMode(true);
        feed.currentSessionSize = 40;  // words: a header of 80 bytes before the records
        Bytes b = Join({gannet_test::kHeaderV0, {0, 0, 0, 0}, gannet_test::kRecords3});
        Deliver(b);
        EXPECT_EQ(view.m_Title, CString(c.title));
        EXPECT_EQ(view.m_SessionNumber, 5);
    }
    EXPECT_EQ(data.GetSessionCount(), 0) << "the session in progress is never added";
}

TEST_F(SessionDisplay, OneRepaintPerMinuteOfDurationAndNoneWhilePending) {
    view.SetCurrentSessionMode(true);
    feed.currentSessionSize = 40;
    const Bytes b = Join({gannet_test::kHeaderV0, {0, 0, 0, 0}, gannet_test::kRecords3});
    Deliver(b);
    const int afterFirst = view.paints;
    EXPECT_GE(afterFirst, 1);
    Deliver(b);
    EXPECT_EQ(view.paints, afterFirst) << "same minute";
    EXPECT_FALSE(view.m_bUpdateGuard);

    // An update that arrives while the repaint is pending is ignored.
    view.m_bUpdateGuard = true;
    Bytes later = b;
    later[13] = 31;
    Deliver(later);
    EXPECT_EQ(view.m_LastDisplayKey, View::DisplayKey(5, 7, 30));
    view.m_bUpdateGuard = false;
    Deliver(later);
    EXPECT_EQ(view.m_LastDisplayKey, View::DisplayKey(5, 7, 31));
    EXPECT_GT(view.paints, afterFirst);
}

TEST_F(SessionDisplay, EmptyOrShortBufferShowsNothingNewAndNeverStalls) {
    Browse(3);
    view.StartSessionLoad();
    Deliver({});
    EXPECT_FALSE(view.m_bUpdateGuard) << "an empty buffer must not leave the guard set";
    EXPECT_EQ(view.m_pSession, nullptr);
    EXPECT_TRUE(Visible(10041)) << "the load ended";

    // The header counts three records; the buffer holds two.
    Bytes shortBuffer = Stored(7, 30);
    shortBuffer.resize(shortBuffer.size() - 6);
    Deliver(shortBuffer);
    EXPECT_EQ(view.m_pSession, nullptr);
    EXPECT_FALSE(view.m_bUpdateGuard);
    Deliver(Stored(7, 30));
    ASSERT_NE(view.m_pSession, nullptr);
    EXPECT_EQ(view.m_pSession->Get1mnBlocNumber(), 3u);
}

TEST_F(SessionDisplay, PreviousAndNextAskTheDeviceScreenAndDropPendingUpdates) {
    Browse(3);
    view.OnPreviousSession();
    EXPECT_TRUE(screen.commands.empty()) << "no session shown yet";

    Deliver(Stored(7, 30));
    view.m_bSessionLoaded = true;
    view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    driver.ClickDlgItem(&view, 10041);
    EXPECT_EQ(platform::ui::PendingPostedCount(), 0);
    EXPECT_EQ(screen.commands, std::vector<UINT>{10041});
    EXPECT_FALSE(view.m_bSessionLoaded);

    view.m_bSessionLoaded = true;
    driver.ClickDlgItem(&view, 10042);
    EXPECT_EQ(screen.commands.back(), 10042u);
    EXPECT_FALSE(view.m_bSessionLoaded);

    driver.ClickDlgItem(&view, 10179);
    EXPECT_EQ(screen.commands.back(), 10179u);
}

TEST_F(SessionDisplay, BackFromAnUnverifiedSessionOnlyWhenItKnowsThePreviousOne) {
    // Its checksum failed but it came whole: its previous-session pointer is still the device's.
    Browse(3);
    Deliver(Stored(7, 30, false));
    ASSERT_EQ(view.m_pSession->GetState(), SESSION_BAD_CHECKSUM);
    EXPECT_TRUE(Enabled(10041));
    driver.ClickDlgItem(&view, 10041);
    EXPECT_EQ(screen.commands, std::vector<UINT>{10041});

    // Markers missing: the worker hands zero bytes, which know nothing of a previous session.
    Browse(2);
    Deliver(Bytes(76, 0));
    EXPECT_FALSE(Enabled(10041));
    view.GetDlgItem(10041)->EnableWindow(TRUE);
    driver.ClickDlgItem(&view, 10041);
    EXPECT_EQ(screen.commands.size(), 1u);
    EXPECT_FALSE(Enabled(10041));
}

TEST_F(SessionDisplay, CancelDropsOnlyTheUpdatesAndLeavesThePage) {
    Browse(3);
    view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    view.PostMessage(WM_COMMAND, 10179, 0);
    driver.ClickDlgItem(&view, IDCANCEL);
    driver.Pump();
    EXPECT_EQ(view.m_pSession, nullptr) << "the update was dropped";
    EXPECT_EQ(screen.commands, (std::vector<UINT>{10179, 10001}));
}

TEST_F(SessionDisplay, LinkAndGoBackGoToTheDeviceScreen) {
    EXPECT_EQ(view.SendMessage(UM_SET_PROTOCOL_THREAD, 0x1234, 5), 7);
    EXPECT_EQ(view.SendMessage(UM_GO_BACK, 4, 6), 3);
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0].w, 0u) << "always: the link is closed";
    EXPECT_EQ(screen.messages[0].l, 0);
    EXPECT_EQ(screen.messages[1].w, 4u);
    EXPECT_EQ(screen.messages[1].l, 6);
}

TEST_F(SessionDisplay, LayoutPutsTheButtonRowAtTheBottomAndTheChartInTheLowerLeft) {
    const struct { int cx, cy; } sizes[] = {{880, 620}, {600, 400}};
    for (const auto& s : sizes) {
        view.MoveWindow(0, 0, s.cx, s.cy);
        CRect cancel;
        view.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        view.ScreenToClient(&cancel);
        const int h = cancel.Height();
        EXPECT_EQ(cancel.top, s.cy - 3 - h) << s.cx;
        for (int id : {10041, 10042, 10179}) {
            CRect r;
            view.GetDlgItem(id)->GetWindowRect(&r);
            view.ScreenToClient(&r);
            EXPECT_EQ(r.top, cancel.top) << id;
        }
        const CRect draw(3, 3, s.cx - 3, s.cy - 3 - h - 4);
        EXPECT_EQ(view.m_DrawRect, draw);
        CRect chart;
        view.m_ChartFrame.GetWindowRect(&chart);
        view.ScreenToClient(&chart);
        EXPECT_EQ(chart, CRect(draw.left, draw.top + draw.Height() / 2 + 50, draw.right - (draw.Width() * 6 / 9) / 2,
                               draw.bottom - 50));
    }
    const CRect before = view.m_DrawRect;
    view.OnSize(SIZE_RESTORED, 0, 300);
    EXPECT_EQ(view.m_DrawRect, before) << "a zero size changes nothing";
}

TEST_F(SessionDisplay, ProgressSweepsWhileAStoredSessionLoads) {
    Browse(3);
    view.StartSessionLoad();
    driver.PumpFor(150);
    EXPECT_GT(view.m_Progress.GetPos(), 0);
    view.EndSessionLoad();
    EXPECT_EQ(view.m_Progress.GetPos(), 0);
}

TEST(SessionDisplayParserInput, LaysTheBufferOutForTheRecordVersionItIsParsedAs) {
    const Bytes header = gannet_test::kHeaderV0;
    const Bytes& records = gannet_test::kRecords3;
    const struct {
        int headerBytes;
        bool current;
        unsigned long version;
        int recordsAt;
    } cases[] = {
        {76, false, 0, 76},  // a stored session: checked against its checksum
        {80, false, 0, 76},  // a longer stored header: its records still where version 0 reads them
        {80, true, 1, 80},   // the session in progress: not checked
        {76, true, 1, 80},   {100, true, 2, 100},  // with the extended header
        {104, true, 2, 100},
    };
    for (const auto& c : cases) {
        Bytes in = header;
        in.resize(static_cast<std::size_t>(c.headerBytes), 0xEE);
        in.insert(in.end(), records.begin(), records.end());
        CByteArray buffer, out;
        buffer.SetSize(static_cast<INT_PTR>(in.size()));
        std::copy(in.begin(), in.end(), buffer.GetData());
        unsigned long version = 99;
        ASSERT_TRUE(CDisplaySessionView::ParserInput(buffer, c.headerBytes, c.current, out, version)) << c.headerBytes;
        EXPECT_EQ(version, c.version) << c.headerBytes;
        ASSERT_EQ(out.GetSize(), c.recordsAt + 18) << c.headerBytes;
        EXPECT_TRUE(std::equal(records.begin(), records.end(), out.GetData() + c.recordsAt)) << c.headerBytes;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), out.GetData())) << c.headerBytes;
    }
    CByteArray tooShort, out;
    tooShort.SetSize(60);
    unsigned long version = 0;
    EXPECT_FALSE(CDisplaySessionView::ParserInput(tooShort, 76, false, out, version));
}

}  // namespace

namespace {

// The two graphs' labels share a column: a label that would overlap one written is left out,
// while labels one text height apart both stay.
TEST(SessionDisplayGrid, ALabelOverlappingOneWrittenIsLeftOut) {
    const std::vector<int> pressure = {200, 170, 140, 110};  // bottoms, 13 pixels high
    const struct {
        int bottom;
        bool fits;
    } cases[] = {{110, false}, {115, false}, {123, true}, {97, true}, {98, false}, {155, true}, {300, true}};
    for (const auto& c : cases)
        EXPECT_EQ(gannet::CDisplaySessionView::GridLabelFits(pressure, c.bottom, 13), c.fits) << c.bottom;
    EXPECT_TRUE(gannet::CDisplaySessionView::GridLabelFits({}, 50, 13));
}

// One date order in the whole program: the language's date format of the text table, which for
// US English puts the month first.
TEST(SessionDisplayDates, FollowTheLanguagesDateFormat) {
    heron::RegisterStringTable();
    const CMyOleDateTime start(2024, 3, 14, 23, 5, 0);
    EXPECT_EQ(gannet::CDisplaySessionView::StartDateText(start), start.FormatDate());
    EXPECT_EQ(gannet::CDisplaySessionView::StartDateText(start), CString(u"03/14/2024"));
}

}  // namespace
