// The bilevel real-curve page in a stand-in device view, fed real-curve samples as the worker
// feeds them: the four values, the zones, the fast points kept inside their zones, the slow
// columns by the zoom factor, leaving the page, and its picture.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/Page_RealCurveView.h"
#include "platform/core/ResourceScope.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using pages_test::PageHost;
using petrel::Page_RealCurveView;

// Fixture with a page held by value in its own host. Member order matters: the page is built last,
// from the address of the data object, and destroyed first, so the data and the host outlive it.
class PetrelRealCurvePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        ASSERT_TRUE(m_host.Make());
        ASSERT_TRUE(m_page.Create(nullptr, u"RealCurveView", WS_CHILD | WS_VISIBLE, CRect(), &m_host, 1266));
        // Created with an empty rectangle and then given 915 x 630, the client size for which the
        // zone test lists its positions.
        m_page.MoveWindow(0, 0, 915, 630);
        // The page reads its samples from the host's buffer, so the two are joined before anything
        // is fed.
        m_page.SetStreamBuffer(&m_host.buffer);
        m_page.UpdateWindow();
        m_driver.Pump();
    }
    void TearDown() override {
        // Destroys the window while the host still exists, and skips this if a test has already
        // done it.
        if (m_page.GetSafeHwnd()) m_page.DestroyWindow();
    }
    void Feed(BYTE frequency, BYTE pressure, BYTE flow, BYTE leak) {
        m_host.Feed(m_page, {frequency, pressure, flow, leak});
    }

    const platform::ResourceScope m_scope{"petrel"};
    platform::ui::TestDriver m_driver;
    petrel::CTernBilData m_data;
    PageHost m_host;
    Page_RealCurveView m_page{&m_data};
};

// Frequency passes unchanged, pressure is the byte divided by 5, flow is (byte - 100) * 1.8 and
// leak is byte * 0.6. So 200 gives 40 as pressure and 180 as flow, and 255 gives a leak of 153.
// Flow and leak are compared with a tolerance because their factors are not exact in binary.
TEST(PetrelRealCurveValues, BytesBecomeTheFourValues) {
    const struct {
        BYTE bytes[4];
        double frequency, pressure, flow, leak;
    } cases[] = {
        {{15, 50, 100, 0}, 15, 10.0, 0, 0},
        {{0, 0, 0, 255}, 0, 0, -180, 153},
        {{40, 200, 200, 100}, 40, 40.0, 180, 60},
    };
    for (const auto& c : cases) {
        const auto v = Page_RealCurveView::Values(c.bytes);
        EXPECT_DOUBLE_EQ(v[0], c.frequency);
        EXPECT_DOUBLE_EQ(v[1], c.pressure);
        EXPECT_NEAR(v[2], c.flow, 1e-9);
        EXPECT_NEAR(v[3], c.leak, 1e-9);
    }
}

TEST(PetrelRealCurveZones, SixZonesWithTheirRangesHeightsAndTops) {
    // Client 915 x 630: H = 606, every zone from x 35, 774 wide.
    const auto z = Page_RealCurveView::PlaceZones(915, 630);
    // Listed from top to bottom, which is not the order of the zone numbers; the lookup below goes
    // by number.
    const struct {
        int zone, top, height;
        double low, high;
    } cases[] = {
        {2, 4, 30, 0, 40},    {3, 35, 60, 0, 40},   {4, 96, 60, -100, 150},
        {5, 159, 30, 0, 150}, {1, 191, 181, 0, 40}, {0, 383, 242, -100, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const auto& zone = z[static_cast<std::size_t>(c.zone)];
        EXPECT_EQ(zone.rect.left, 35);
        EXPECT_EQ(zone.rect.Width(), 774);
        EXPECT_EQ(zone.rect.top, c.top);
        EXPECT_EQ(zone.rect.Height(), c.height);
        EXPECT_EQ(zone.low, c.low);
        EXPECT_EQ(zone.high, c.high);
        // Values are scaled between margins of 3 pixels. Zone 2, with top 4 and height 30, puts 40
        // at y 7 and 0 at y 31.
        EXPECT_DOUBLE_EQ(zone.Y(c.high), zone.rect.top + 3);
        EXPECT_DOUBLE_EQ(zone.Y(c.low), zone.rect.bottom - 3);
    }
}

TEST_F(PetrelRealCurvePageTest, ZoomStepsThroughItsFourFactors) {
    EXPECT_EQ(m_page.ZoomLabel().GetWindowTextString(), CString(u"x 1"));
    std::vector<CString> shown;
    for (int i = 0; i < 4; ++i) {
        m_driver.Click(&m_page.ZoomButton());
        m_driver.Pump();
        shown.push_back(m_page.ZoomLabel().GetWindowTextString());
    }
    EXPECT_EQ(shown, (std::vector<CString>{u"x 2", u"x 3", u"x 4", u"x 1"}));
    // The fourth press wraps round to the first step, so the label x 1 goes with a factor of 9,
    // not 1.
    EXPECT_EQ(m_page.ZoomFactor(), 9);
}

TEST_F(PetrelRealCurvePageTest, FastPointsStayInsideTheirZones) {
    Feed(15, 50, 100, 0);
    // Flow 0 gives -180, leak 255 gives 153: both outside zone 0's range.
    Feed(15, 50, 0, 255);
    const auto& zone0 = m_page.ZoneAt(0).rect;
    // A flow of -180 lies far below the range's -100 and is held one pixel above the bottom edge.
    // The leak of 153 would fall at about top + 0.2, above the first row allowed, so it is held
    // there too.
    EXPECT_EQ(m_page.LastFastY(2), zone0.bottom - 1);
    EXPECT_GE(m_page.LastFastY(3), zone0.top + 1);
    EXPECT_LT(m_page.LastFastY(3), zone0.top + 3);
    // Two samples, each moving the fast trace on by one step from the left edge.
    EXPECT_EQ(m_page.FastX(), zone0.left + 2 * Page_RealCurveView::kFastStep);
}

TEST_F(PetrelRealCurvePageTest, SlowColumnsFollowTheZoomFactor) {
    // The page is kept between the cases, so the three presses start from x 1 and reach x 4. There
    // each sample draws a column, while at x 1 twenty samples draw two.
    const struct {
        int presses;  // of ZOOM
        int samples;
        int columns;  // slow columns drawn after them
    } cases[] = {{0, 20, 2}, {3, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        for (int i = 0; i < c.presses; ++i) m_page.SendMessage(WM_COMMAND, Page_RealCurveView::kZoomCommand, 0);
        // After the size message and a repaint the slow trace must be back at the left edge, which
        // the assertion below confirms before columns are counted.
        m_page.SendMessage(WM_SIZE, 0, MAKELPARAM(915, 630));
        m_page.Invalidate();
        m_page.UpdateWindow();
        const int start = m_page.SlowX();
        ASSERT_EQ(start, m_page.ZoneAt(2).rect.left);
        for (int n = 0; n < c.samples; ++n) Feed(15, 50, 100, 50);
        EXPECT_EQ(m_page.SlowX() - start, c.columns);
        // Leak 50 is 30 l/min in strip 5 (0..150), its column's middle on that value.
        const auto& strip = m_page.ZoneAt(5);
        // Strip 5 has 24 usable pixels for 0 to 150, so 30 lies 4.8 pixels above its low line; the
        // tolerance of 1 covers rounding to whole pixels.
        EXPECT_NEAR(m_page.LastSlowMiddle(3), strip.Y(30), 1);
    }
}

TEST_F(PetrelRealCurvePageTest, QuitDropsQueuedRefreshesAndLeavesThePage) {
    m_host.buffer.RemoveAll();
    // The sample is put into the buffer by hand, so a refresh that was still handled would find
    // four valid bytes and move the trace.
    for (BYTE b : {15, 50, 100, 0}) m_host.buffer.Add(b);
    const int before = m_page.FastX();
    m_page.PostMessage(WM_COMMAND, 10028, 0);
    // Sent, not posted, so quitting is handled at once while the refresh posted before it still
    // waits in the queue.
    m_page.SendMessage(WM_COMMAND, 10001, 0);
    m_driver.Pump();
    EXPECT_EQ(m_page.FastX(), before);
    EXPECT_EQ(m_host.Commands(), std::vector<UINT>{10001});
    // A buffer shorter than the four values is not a sample.
    m_host.Feed(m_page, {1, 2, 3});
    EXPECT_EQ(m_page.FastX(), before);
}

TEST_F(PetrelRealCurvePageTest, CurvesAfterAFewSweeps) {
    // Forty seconds at ten samples a second, with a breath every 4 s. The flow byte swings from 40
    // to 160, that is -108 to 108 l/min, so its troughs also pass the lower end of zone 0.
    for (int n = 0; n < 400; ++n) {
        const double t = n / 10.0;
        const double breath = std::sin(t * 2 * 3.14159 / 4.0);
        Feed(static_cast<BYTE>(15 + 2 * std::sin(t / 9)), static_cast<BYTE>(breath > 0 ? 70 : 40),
             static_cast<BYTE>(100 + 60 * breath), static_cast<BYTE>(40 + 5 * std::sin(t / 13)));
        // The zones a sweep's end invalidated are painted before the next sample, as on screen.
        m_driver.Pump();
    }
    const QImage image = m_driver.Grab(&m_page);
    ASSERT_FALSE(image.isNull());
    shots::Save(image, "petrel_real_curve_page.png");
    // Counts pure red in zone 0 only. The limit shows that a curve is there and does not pin down
    // its shape.
    int red = 0;
    const CRect z = m_page.ZoneAt(0).rect;
    for (int y = z.top; y < z.bottom; ++y)
        for (int x = z.left; x < z.right; ++x)
            if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0xFF0000u) ++red;
    EXPECT_GT(red, 100);
}

}  // namespace
