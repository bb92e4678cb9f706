// The waveform graph on screen: the bands of its layout, the time strip and its graduation, the
// mapping of mouse positions back to stamps, the disabled spans, and cursor and selection moves
// that leave the picture as a fresh paint would draw it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/CException.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/waveforms/WaveTestSupport.h"
#include "tests/platform/core/ThrowsInvalidArg.h"
#include "tests/support/Shots.h"

namespace {

using wavetest::kLeaks;
using wavetest::kPressure;
using wavetest::kSetPressure;

// Tests compare pixels with these values exactly, so one shade of difference fails. kHourGreen is
// expected for both the long and the half-length ticks, kMinorGreen for the shortest ones, kRed
// for a block start and kMaskPen for the line of a single disabled stamp.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kHourGreen = RGB(180, 200, 180);
constexpr COLORREF kMinorGreen = RGB(200, 220, 200);
constexpr COLORREF kMaskPen = RGB(144, 144, 144);

// Widens access to the stamp-to-column mapping and derives from it where the graduation should be,
// so the tests can ask for a mark's pixel without knowing the layout. TimeStrip and MarkX depend
// on the rectangles set by SetDisplayRectDC, so they mean something only after a layout or a
// paint, and must be read again after a new one.
class TestGraph : public CWaveFormGraph {
public:
    using CWaveFormGraph::GetXDCPosFromPosInDTArray;
    // The time strip inside its frame, as the graduation draws in it.
    CRect TimeStrip() const {
        // The strip lies between the bottom of the changes band and the bottom of the display, and
        // stops where the legend column begins.
        CRect r(GetCurveLeft(), GetRectChangementsDC().bottom, GetLegendLeft(), GetRectDisplayDC().bottom);
        // One pixel of frame goes on each side. The right edge stays exclusive, so the last
        // drawable column is right - 1, the limit to which MarkX clamps.
        r.DeflateRect(1, 1, 1, 1);
        return r;
    }
    // Where the graduation puts the mark of stamp i.
    int MarkX(int i) const { return std::min(GetXDCPosFromPosInDTArray(i), TimeStrip().right - 1); }
};

// Builds a minimal channel whose type decides its band. Importance is its weight when the band is
// shared out, and 0 hides it, as the layout tests rely on. The returned channel still has to be
// passed to AddChannel, and tests then reach the graph's own one through GetChannel.
CWaveFormChannel Channel(CWaveFormGraph& g, CHANNEL_TYPE type, BYTE importance = 1, CFont* font = nullptr) {
    CWaveFormChannel c(g, u"C", type, CColor(BC_BLUE, CS_RGB), font, u"", u"%d", true, 0,
                       type == CHANNEL_CURVE ? 100 : 0, 10, 0, 1, true);
    c.SetImportance(importance);
    return c;
}

// Stamps `stepMs` apart from `first`, every channel's samples `value`, all enabled.
void Fill(CWaveFormGraph& g, const CMilliSecDateTime& first, int count, int stepMs, UINT value = 0) {
    CArray<CMilliSecDateTime> times = wavetest::Stamps(first, count, stepMs);
    CArray<bool> enabled;
    // The vector gets its full size here, before the addresses of its elements go into
    // channelValues. Growing it afterwards could move the arrays and leave those pointers
    // dangling. Channels must therefore be added to the graph before Fill is called, or they get
    // no samples.
    std::vector<CArray<UINT>> values(static_cast<size_t>(g.GetChannelCount()));
    for (int i = 0; i < count; ++i) enabled.Add(true);
    CArray<CArray<UINT>*> channelValues;
    for (auto& v : values) {
        for (int i = 0; i < count; ++i) v.Add(value);
        channelValues.Add(&v);
    }
    g.FillData(times, enabled, channelValues);
}

// A whole paint, as the panes do it.
void Paint(CWaveFormGraph& g, CDC& dc, const CRect& rect, CFont* legendFont) {
    // The layout comes first because both drawing calls work in the rectangles it computes. The 0
    // asks for no scroll bar height. Cursor and selection are not part of this paint: tests that
    // want them draw them afterwards, on top.
    g.SetDisplayRectDC(dc, rect, 0);
    g.DrawGraphContextDC(dc, legendFont);
    g.DrawGraphDataDC(dc, legendFont);
}

// The previous font is selected back before returning, so the DC is not left holding a font that
// the caller may destroy first.
CSize Extent(CDC& dc, CFont& font, const CString& text) {
    CFont* old = dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return size;
}

// Pixels that are neither white nor a graduation colour: text, in the label rows under a mark.
int LabelInk(const Canvas& canvas, const CRect& strip, int x) {
    // Starting 11 rows down skips the rows 1 to 7 in which the tests look for ticks. Five columns
    // around the mark are read instead of one, since a single column can fall into a gap between
    // two glyphs.
    int n = 0;
    for (int y = strip.top + 11; y < strip.bottom; ++y)
        for (int dx = -2; dx <= 2; ++dx) {
            const COLORREF c = canvas.dc.GetPixel(x + dx, y);
            if (c != kWhite && c != kHourGreen && c != kMinorGreen) ++n;
        }
    return n;
}

// The right and bottom edges of r are exclusive, and r must lie inside both images. A result of 0
// means the two pictures agree on every pixel of it.
int Differences(const QImage& a, const QImage& b, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

class WaveFormGraph : public GraphTexts {};

// ---- Layout --------------------------------------------------------------------------------

// A pane narrower than its legend column (a closed splitter, a minimised window) has no plotting
// column: its paint draws the frames and no data instead of failing.
TEST_F(WaveFormGraph, ADisplayNarrowerThanTheLegendColumnPaintsWithoutData) {
    // One channel of each kind, a propagation zone and the mask are all set up, so that the narrow
    // paint goes through the drawing of each of them.
    Canvas canvas(400, 300);
    TestGraph g;
    for (CHANNEL_TYPE type : {CHANNEL_CURVE, CHANNEL_EVENTS, CHANNEL_ZONE}) {
        CWaveFormChannel c = Channel(g, type);
        g.AddChannel(c);
    }
    g.AddPropagationZone(2, &g.GetChannel(0));
    g.SetDisableMask(true);
    Fill(g, CMilliSecDateTime(2026, 3, 1, 22, 0, 0, 0), 50, 1000, 0x81);
    // With the 2-pixel margins on both sides, 120 leaves less than a legend column, 4 leaves
    // nothing at all, and 0 would put the right edge left of the left one.
    for (int width : {120, 4, 0}) {
        SCOPED_TRACE(width);
        EXPECT_FALSE(ThrowsInvalidArg([&] {
            Paint(g, canvas.dc, CRect(0, 0, width, 300), nullptr);
            g.DrawCursorDC(canvas.dc, true);
            g.DrawSelectionDC(canvas.dc, true);
        }));
        // The frame takes a pixel on each side, so a distance of 2 between the curve's left edge
        // and the legend leaves 2 - 2 = 0 columns to plot in. Three would be the first width with
        // a column.
        EXPECT_LT(g.GetLegendLeft(), g.GetCurveLeft() + 3) << "no plotting column";
        EXPECT_FALSE(g.MoveCursor(canvas.dc, CPoint(width / 2, 150)));
    }
    // The same graph is painted wide afterwards, which shows that the narrow paints left no state
    // behind that would keep the data from being drawn.
    Paint(g, canvas.dc, CRect(0, 0, 400, 300), nullptr);
    EXPECT_GT(g.GetChannel(0).GetDisplayPoints().GetSize(), 0) << "wide again, the data are drawn";
}

TEST_F(WaveFormGraph, AFillWithoutAChannelsSamplesLeavesAGraphThatPaints) {
    Canvas canvas(400, 300);
    TestGraph g;
    for (CHANNEL_TYPE type : {CHANNEL_CURVE, CHANNEL_EVENTS}) {
        CWaveFormChannel c = Channel(g, type);
        g.AddChannel(c);
    }
    CArray<CMilliSecDateTime> times = wavetest::Stamps(CMilliSecDateTime(2026, 3, 1, 22, 0, 0, 0), 50, 1000);
    CArray<bool> enabled;
    CArray<UINT> events;
    for (int i = 0; i < 50; ++i) {
        enabled.Add(true);
        events.Add(1);
    }
    CArray<CArray<UINT>*> values;
    // The list keeps one entry per channel in channel order, so a channel without samples is a
    // null pointer and not a shorter list. Here the curve has none, while the events row has all
    // 50.
    values.Add(nullptr);
    values.Add(&events);
    g.FillData(times, enabled, values);
    // Only the absence of an exception is checked: the value tag's result is dropped on purpose.
    // It is asked for in the middle of the picture, where the lookup could reach the curve that
    // has no samples.
    EXPECT_FALSE(ThrowsInvalidArg([&] {
        Paint(g, canvas.dc, CRect(0, 0, 400, 300), nullptr);
        g.DrawCursorDC(canvas.dc, false);
        g.GetValueTagAt(CPoint(100, 150));
    }));
}

TEST_F(WaveFormGraph, LayoutSharesEachBandByImportance) {
    Canvas canvas(1000, 600);
    CWaveFormGraph g;
    // 0 curve (2), 1 events (1), 2 curve (1), 3 changes (2), 4 events (2), 5 overlay, 6 zone,
    // 7 hidden curve, 8 changes (1).
    for (auto [type, importance] : std::vector<std::pair<CHANNEL_TYPE, BYTE>>{{CHANNEL_CURVE, 2},
                                                                              {CHANNEL_EVENTS, 1},
                                                                              {CHANNEL_CURVE, 1},
                                                                              {CHANNEL_CHANGES, 2},
                                                                              {CHANNEL_EVENTS, 2},
                                                                              {CHANNEL_OVERLAY, 1},
                                                                              {CHANNEL_ZONE, 1},
                                                                              {CHANNEL_CURVE, 0},
                                                                              {CHANNEL_CHANGES, 1}}) {
        CWaveFormChannel c = Channel(g, type, importance);
        g.AddChannel(c);
    }
    // The overlay takes no share of the curve band. It is tied to channel 2 and must end up with
    // exactly that channel's rectangle, which the table below checks.
    g.SetTwin(5, &g.GetChannel(2));
    const CRect scroll = g.SetDisplayRectDC(canvas.dc, CRect(0, 0, 1000, 600), 15);

    const CRect events = g.GetRectEventsDC(), curves = g.GetRectCurvesDC(), changes = g.GetRectChangementsDC();
    // The visible events channels weigh 1 + 2 and the changes channels 2 + 1, so each band is
    // three rows high. The same row height is expected in both, which is why one value serves for
    // the two checks.
    const int row = events.Height() / 3;
    ASSERT_GT(row, 0);
    EXPECT_EQ(events, CRect(2, 2, 998, 2 + 3 * row));
    // 578 is 600 less the 2-pixel margin and the 20 units of the time strip. From there the layout
    // is stacked upwards: the changes band, a gap of 2, the 15 units of the scroll bar, and
    // another gap of 2 before the curves.
    EXPECT_EQ(changes, CRect(2, 578 - 3 * row, 998, 578)) << "above a 20-unit time strip";
    EXPECT_EQ(scroll, CRect(2, changes.top - 2 - 15, g.GetLegendLeft(), changes.top - 2));
    EXPECT_EQ(scroll, g.GetRectScrollDC());
    EXPECT_EQ(curves, CRect(2, events.bottom + 2, 998, scroll.top - 2));
    EXPECT_EQ(g.GetCurveLeft(), 2);
    EXPECT_EQ(g.GetDisplayRight(), 998);
    EXPECT_LT(g.GetLegendLeft(), 998 - 100) << "room for the widest time of the cursor";

    // Curves weigh 2 + 1 and the hidden one 0, so the band is divided by 3. A height of 200 would
    // give rows of 66 and a remainder of 2, which goes to the last visible curve because its strip
    // ends at the band's bottom.
    const int curveRow = curves.Height() / 3;
    const struct {
        int channel, top, bottom;
    } zones[] = {
        {0, curves.top + 2, curves.top + 2 * curveRow},    {1, events.top, events.top + row},
        {2, curves.top + 2 * curveRow + 2, curves.bottom},  // the last curve takes what division left
        {3, changes.top, changes.top + 2 * row},           {4, events.top + row, events.bottom},
        {5, curves.top + 2 * curveRow + 2, curves.bottom},  // the overlay is its twin's strip
        {7, curves.top + 3 * curveRow + 2, curves.bottom}, {8, changes.top + 2 * row, changes.bottom},
    };
    // Channel 7 has weight 0 and starts after all three rows, plus the gap of 2. Since the
    // division leaves at most 2 pixels, its rectangle has a height of 0 or less. The zone, channel
    // 6, has no expected strip in the table.
    for (const auto& z : zones) {
        const CRect r = g.GetChannel(z.channel).GetRectDisplayDC();
        EXPECT_EQ(r.top, z.top) << "channel " << z.channel;
        EXPECT_EQ(r.bottom, z.bottom) << "channel " << z.channel;
        EXPECT_EQ(r.left, 2) << "channel " << z.channel;
        EXPECT_EQ(r.right, 998) << "channel " << z.channel;
    }
}

// The only curve has importance 0, so the weights of the curve band add up to zero. A share
// computed by dividing by that sum would fail here, although the events row is perfectly
// displayable.
TEST_F(WaveFormGraph, LayoutWithoutVisibleCurveLeavesTheCurveBandUnshared) {
    Canvas canvas(600, 300);
    CWaveFormGraph g;
    CWaveFormChannel hidden = Channel(g, CHANNEL_CURVE, 0), events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(hidden);
    g.AddChannel(events);
    g.SetDisplayRectDC(canvas.dc, CRect(0, 0, 600, 300), 0);
    EXPECT_EQ(g.GetChannel(1).GetRectDisplayDC().top, 2);
    EXPECT_EQ(g.GetChannel(0).GetRectDisplayDC().bottom, g.GetRectCurvesDC().bottom);
}

TEST_F(WaveFormGraph, DisplayedRangeSpansTheTimeStrip) {
    // The graph holds stamps 0 to 999. From 950, a count of 100 runs past the end: without
    // keepStart the view moves back to 900 to keep its length, with it the view stays at 950 and
    // shrinks to 50 stamps. A count of 1500 is cut to the 1000 there are.
    const struct {
        UINT start, n;
        bool keepStart;
        int first, last;  // stamps under the first and the last column
    } cases[] = {
        {950, 100, false, 900, 999},
        {950, 100, true, 950, 999},
        {0, 1500, false, 0, 999},
        {200, 300, true, 200, 499},
    };
    wavetest::Font font;
    for (const auto& c : cases) {
        Canvas canvas(700, 200);
        TestGraph g;
        CWaveFormChannel curve = Channel(g, CHANNEL_CURVE);
        g.AddChannel(curve);
        Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 1000, 1000);
        // The start is set before the count, because keepStart speaks of the start already in
        // force when the count arrives.
        g.SetStartOfDisplayDC(c.start);
        g.SetDiplayedPointCountDC(c.n, c.keepStart);
        Paint(g, canvas.dc, CRect(0, 0, 700, 200), &font.font);
        const CArray<CMilliSecDateTime>& axis = g.GetTimeAxis();
        // A failed size check must stop the test here, since the first and last entries are read
        // next.
        ASSERT_GT(axis.GetSize(), 1) << c.start << " " << c.n;
        EXPECT_EQ(g.GetPosInDtArray(axis[0]), c.first) << c.start << " " << c.n;
        EXPECT_EQ(g.GetPosInDtArray(axis[axis.GetSize() - 1]), c.last) << c.start << " " << c.n;
        EXPECT_EQ(axis.GetSize(), g.TimeStrip().Width()) << "one time per column, up to the last";
    }
}

// Every column holds the middle stamp of the samples that fall into it, the samples past the
// strip's last column counting into it one by one (the latest stays), whatever the density.
TEST_F(WaveFormGraph, TimeAxisHoldsEachColumnsMiddleStamp) {
    Canvas canvas(600, 200);
    // The counts go from a few samples spread over many columns to dozens of samples per column.
    // Those around 440 sit near the width of the strip, where samples and columns are about one to
    // one and rounding decides which columns stay empty.
    for (int count : {2, 3, 57, 439, 440, 441, 1000, 4321, 25000}) {
        TestGraph g;
        CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
        g.AddChannel(events);
        // Ten extra stamps leave five before the view and five after it. The view thus does not
        // begin at index 0, and the position of stamp i + 1 can be asked for even at the last
        // displayed one.
        Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), count + 10, 40);
        g.SetStartOfDisplayDC(5);
        g.SetDiplayedPointCountDC(static_cast<UINT>(count), true);
        Paint(g, canvas.dc, CRect(0, 0, 600, 200), nullptr);

        // The stamps one by one, as the columns are first described.
        const CRect strip = g.TimeStrip();
        // There is one entry more than columns because the clamp below allows an index equal to
        // the width. -1 stands for a column into which no sample falls.
        std::vector<int> want(static_cast<size_t>(strip.Width() + 1), -1);
        int runStart = 5, runLength = 0, lastColumn = -1;
        for (int i = 5; i < 5 + count; ++i) {
            const int x = std::min(g.GetXDCPosFromPosInDTArray(i), static_cast<int>(strip.right) - 1);
            ++runLength;
            // x is clamped to the last column, but the next position is not. Once samples lie
            // beyond the strip, the two always differ, so each sample closes a run of its own and
            // overwrites the last column; that is how the latest one stays.
            if (x != g.GetXDCPosFromPosInDTArray(i + 1)) {
                lastColumn = std::clamp(x - static_cast<int>(strip.left), 0, static_cast<int>(strip.Width()));
                // For an even run this takes the earlier of the two middle stamps: stamps 5 to 8
                // give 5 + 3 / 2 = 6, and stamps 5 to 9 give 5 + 4 / 2 = 7.
                want[static_cast<size_t>(lastColumn)] = runStart + (runLength - 1) / 2;
                runLength = 0;
                runStart = i + 1;
            }
        }
        const CArray<CMilliSecDateTime>& axis = g.GetTimeAxis();
        ASSERT_EQ(axis.GetSize(), lastColumn + 1) << count;
        for (int c = 0; c <= lastColumn; ++c) {
            // A column without a sample holds an invalid time, which is turned into the same -1 as
            // in the expected list. Valid times are compared by stamp index, so a mismatch names
            // the stamps concerned.
            const int got = axis[c].IsValid() ? g.GetPosInDtArray(axis[c]) : -1;
            ASSERT_EQ(got, want[static_cast<size_t>(c)]) << count << " samples, column " << c;
        }
    }
}

// ---- Graduation ----------------------------------------------------------------------------

struct DensityCase {
    // Each case fixes a density and says which kinds of mark survive it. The limits are inclusive,
    // so a limit is tested twice: exactly on it, and with a single sample more.
    const char* name;
    int density;                                       // displayed samples per 10 pixels
    bool above;                                        // one sample more than that
    bool fiveMinutes, halfHours, evenHours, oddHours;  // the hours at every density
};

class Graduation : public ::testing::TestWithParam<DensityCase> {
protected:
    // This fixture derives from gtest's parameter class and not from GraphTexts, so it registers
    // the string table itself, once before its first test. The block label's format is loaded from
    // that table.
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// Stamps 10 s apart from 21:00; after the first half they jump by 5 minutes more (a new block).
TEST_P(Graduation, DensityDecidesWhichMarksAppear) {
    const DensityCase& t = GetParam();
    wavetest::Font font;
    Canvas canvas(800, 200);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    // A layout without a paint comes first, because the number of samples for a given density
    // depends on the width of the strip.
    g.SetDisplayRectDC(canvas.dc, CRect(0, 0, 800, 200), 0);
    const int width = g.TimeStrip().Width();
    // The density is divided before multiplying, so it has to be a multiple of 10: 30 gives 3
    // samples per pixel, while 35 would silently give 3 as well.
    const int count = t.density / 10 * width + (t.above ? 1 : 0);
    // The first stamp is 20:50, ten minutes before an odd hour and seventy before an even one, so
    // both kinds of hour come early in the data.
    CArray<CMilliSecDateTime> times = wavetest::Stamps(CMilliSecDateTime(2013, 6, 14, 20, 50, 0, 0), count, 10000);
    // The jump makes a gap of 310 s, well over the 61 s that start a block. Being a whole number
    // of minutes, it keeps the later stamps on the same 10-second grid, so they still hit full
    // minutes.
    for (int i = count / 2; i < count; ++i) times[i].IncMilliSeconds(300000);
    CArray<bool> enabled;
    CArray<UINT> zeros;
    for (int i = 0; i < count; ++i) {
        enabled.Add(true);
        zeros.Add(0);
    }
    CArray<CArray<UINT>*> values;
    values.Add(&zeros);
    ASSERT_FALSE(g.FillData(times, enabled, values));
    Paint(g, canvas.dc, CRect(0, 0, 800, 200), &font.font);

    const CRect strip = g.TimeStrip();
    const CRect plot = g.GetChannel(0).GetRectDrawDC();
    const int blockX = g.MarkX(count / 2);
    int seen[4] = {}, wanted[4] = {};
    // Stamp 0 is left out: 20:50:00 would count as a 5-minute mark, but the view's first stamp is
    // a special case that the broken-axis tests cover.
    for (int i = 1; i < count; ++i) {
        const int minute = times[i].GetMinute(), hour = times[i].GetHour();
        if (times[i].GetSecond() != 0 || minute % 5 != 0) continue;
        const int x = g.MarkX(i);
        if (std::abs(x - blockX) <= 1) continue;  // under the block's tick
        // The kinds index seen, wanted, expected and names alike: 0 for 21:05, 1 for 21:30, 2 for
        // 22:00 and 3 for 21:00.
        const int kind = minute == 0 ? (hour % 2 == 0 ? 2 : 3) : minute == 30 ? 1 : 0;
        ++wanted[kind];
        bool marked = false;
        // Ticks are told apart by colour and length. The minor one is probed in row 1, the
        // half-hour one must reach row 3 but end before row 7, and an hour's tick must still be
        // there in row 7.
        switch (kind) {
            case 0:
                marked = canvas.dc.GetPixel(x, strip.top + 1) == kMinorGreen;
                break;
            case 1:
                marked = canvas.dc.GetPixel(x, strip.top + 3) == kHourGreen &&
                         canvas.dc.GetPixel(x, strip.top + 7) == kWhite;
                break;
            default:
                marked = canvas.dc.GetPixel(x, strip.top + 7) == kHourGreen;
                break;
        }
        if (marked) {
            ++seen[kind];
            EXPECT_NE(canvas.dc.GetPixel(x, (plot.top + plot.bottom) / 2), kWhite) << "a line through the channel";
        } else {
            EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 1), kWhite) << "no tick at stamp " << i;
        }
    }
    const bool expected[4] = {t.fiveMinutes, t.halfHours, t.evenHours, t.oddHours};
    const char* names[4] = {"5-minute", "half-hour", "even-hour", "odd-hour"};
    for (int k = 0; k < 4; ++k) {
        // Without at least one stamp of each kind the next check would compare 0 with 0 and prove
        // nothing.
        ASSERT_GT(wanted[k], 0) << names[k];
        // Marks of a kind appear all together or not at all, so a partly drawn graduation fails as
        // well.
        EXPECT_EQ(seen[k], expected[k] ? wanted[k] : 0) << names[k] << " marks";
    }
    // The block start is marked at every density, in red, without a line through the channels.
    EXPECT_EQ(canvas.dc.GetPixel(blockX, strip.top + 1), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(blockX, (plot.top + plot.bottom) / 2), kWhite);
}

// 5-minute marks last up to 10 samples per 10 pixels and half-hours up to 30. Crossing 60 or 120
// removes none of the four kinds, and those rows make sure that the hours survive there.
const DensityCase kDensities[] = {
    {"At10", 10, false, true, true, true, true},     {"Above10", 10, true, false, true, true, true},
    {"At30", 30, false, false, true, true, true},    {"Above30", 30, true, false, false, true, true},
    {"At60", 60, false, false, false, true, true},   {"Above60", 60, true, false, false, true, true},
    {"At120", 120, false, false, false, true, true}, {"Above120", 120, true, false, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(WaveFormGraph, Graduation, ::testing::ValuesIn(kDensities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveFormGraph, PerMinuteMarksFallOnFiveSecondsAndLabelsOnMinutes) {
    wavetest::Font font;
    Canvas canvas(800, 200);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    g.SetAbsGradEachMinute();
    // 4 stamps a second from 10:00:00: only the whole seconds graduate.
    Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 4 * 150, 250);
    Paint(g, canvas.dc, CRect(0, 0, 800, 200), &font.font);
    const CRect strip = g.TimeStrip();
    // Every fourth stamp is a whole second: i = 120 gives 30 and so the half-minute tick, i = 240
    // gives 60 % 60 = 0 and so a labelled minute. Stamp 0 is skipped as the first of the view.
    for (int i = 4; i < 600; i += 4) {
        const int second = (i / 4) % 60;
        const int x = g.MarkX(i);
        if (second == 0) {
            EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 7), kHourGreen) << "minute tick at " << i;
            EXPECT_GT(LabelInk(canvas, strip, x), 0) << "minute label at " << i;
        } else if (second == 30) {
            EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 3), kHourGreen) << "half-minute tick at " << i;
            EXPECT_EQ(LabelInk(canvas, strip, x), 0) << "no label at " << i;
        } else if (second % 5 == 0) {
            EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 1), kMinorGreen) << "5-second tick at " << i;
        } else {
            EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 1), kWhite) << "no tick at " << i;
        }
        // The stamp a quarter of a second later must leave its own column blank. This catches a
        // graduation that looks at the second only and ignores the milliseconds.
        EXPECT_EQ(canvas.dc.GetPixel(g.MarkX(i + 1), strip.top + 1), kWhite) << "a quarter second";
    }
}

// Every whole second of 22:00 has minute 0, but only the first of them marks the hour: a band of
// 60 ticks and labels once zoomed in would hide the time strip.
TEST_F(WaveFormGraph, AMinuteIsMarkedOnceWhateverTheStampsInIt) {
    wavetest::Font font;
    Canvas canvas(800, 200);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    // The data run from 21:59:30 to 22:02:00, so 22:00:00 is stamp 25 * 30 = 750 and the 1500
    // stamps of its minute follow it. No other multiple of five minutes lies in the range.
    Fill(g, CMilliSecDateTime(2013, 6, 14, 21, 59, 30, 0), 25 * 150, 40);  // 25 Hz, 2.5 minutes
    Paint(g, canvas.dc, CRect(0, 0, 800, 200), &font.font);
    const CRect strip = g.TimeStrip();
    std::vector<int> ticks;
    // Row 7 is reached by the long ticks alone, so the scan collects every hour mark in the strip,
    // wherever it is, and not just the expected one.
    for (int x = strip.left; x < strip.right; ++x)
        if (canvas.dc.GetPixel(x, strip.top + 7) == kHourGreen) ticks.push_back(x);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], g.MarkX(25 * 30));
}

TEST_F(WaveFormGraph, BlockStartsWhenStampsAreMoreThan61SecondsApart) {
    wavetest::Font font;
    for (int gap : {61, 62}) {
        Canvas canvas(600, 200);
        TestGraph g;
        CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
        g.AddChannel(events);
        // The second stamp is 10:01:01 or 10:01:02. Neither falls on a 5-minute mark, so a tick or
        // label found there can come only from the block start.
        Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 2, gap * 1000);
        Paint(g, canvas.dc, CRect(0, 0, 600, 200), &font.font);
        const CRect strip = g.TimeStrip();
        const int x = g.MarkX(1);
        EXPECT_EQ(canvas.Count(kRed, strip) > 0, gap == 62) << gap << " s";
        EXPECT_EQ(canvas.dc.GetPixel(x, strip.top + 1) == kRed, gap == 62) << gap << " s";
        EXPECT_EQ(LabelInk(canvas, strip, x) > 0, gap == 62) << "the date label, " << gap << " s";
    }
}

// One stamp a second from 10:00:00 over 10 minutes, broken as a recording can be: the ticks
// are at the view's first stamp (in minute 0, the hour) and at the stamps listed.
struct BrokenAxisCase {
    // Names a defect in the time axis and the stamps that must be ticked in spite of it. The ticks
    // are stamp indices in rising order, since they are compared with columns collected from left
    // to right.
    const char* name;
    int from;          // stamps from here on are shifted ...
    int shiftSeconds;  // ... by this much
    int invalid;       // this stamp is not a date (-1: none)
    std::vector<int> ticks;
};

class BrokenAxis : public ::testing::TestWithParam<BrokenAxisCase> {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

TEST_P(BrokenAxis, TicksWhereTheStampsSayWhateverTheViewsStart) {
    const BrokenAxisCase& t = GetParam();
    wavetest::Font font;
    constexpr int kCount = 600;
    CArray<CMilliSecDateTime> times;
    for (int i = 0; i < kCount; ++i) {
        CMilliSecDateTime stamp(2013, 6, 14, 9, 50, 0, 0);
        // The 600 s added to 9:50 put stamp 0 at 10:00:00, after which stamp i is i seconds later,
        // plus the shift from t.from onwards.
        stamp.IncMilliSeconds((600 + i + (i >= t.from ? t.shiftSeconds : 0)) * 1000);
        times.Add(stamp);
    }
    // Only the status changes, so the stamp keeps its old value underneath. Code that reads the
    // time without checking validity would take it for an ordinary second.
    if (t.invalid >= 0) times[t.invalid].Dt().SetStatus(COleDateTime::invalid);
    CArray<bool> enabled;
    CArray<UINT> zeros;
    for (int i = 0; i < kCount; ++i) {
        enabled.Add(true);
        zeros.Add(0);
    }
    CArray<CArray<UINT>*> values;
    values.Add(&zeros);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    ASSERT_FALSE(g.FillData(times, enabled, values));
    // The later views are drawn after the first, from what it left.
    for (int start : {0, 7, 0}) {
        Canvas canvas(800, 200);
        g.SetStartOfDisplayDC(static_cast<UINT>(start));
        g.SetDiplayedPointCountDC(static_cast<UINT>(kCount - start), true);
        Paint(g, canvas.dc, CRect(0, 0, 800, 200), &font.font);
        const CRect strip = g.TimeStrip();
        std::vector<int> wanted{g.MarkX(start)}, seen;
        for (int i : t.ticks) wanted.push_back(g.MarkX(i));
        // Row 1 is crossed by every kind of tick, so any pixel that is not white counts. Comparing
        // whole lists catches surplus ticks as well as missing ones.
        for (int x = strip.left; x < strip.right; ++x)
            if (canvas.dc.GetPixel(x, strip.top + 1) != kWhite) seen.push_back(x);
        EXPECT_EQ(seen, wanted) << "view from stamp " << start;
    }
}

// An index becomes a time by adding the shift. In Gap, stamp 180 is 180 + 120 = 300 s, or 10:05.
// In Backwards, stamp 200 is 20 s and stamp 480 is 300 s, so 10:05 is reached once, because the
// clock went back at 10:03:19.
const BrokenAxisCase kBrokenAxes[] = {
    {"Whole", 0, 0, -1, {300}},
    // 10:01:40 is followed by 10:03:40: a new block, then 10:05 and 10:10.
    {"Gap", 100, 120, -1, {100, 180, 480}},
    // 10:03:19 is followed by 10:00:20: minute 0 again (the hour), then 10:05 once.
    {"Backwards", 200, -180, -1, {200, 480}},
    // After a stamp that is no date, 10:05:02 starts a minute of its own.
    {"NotADate", 0, 0, 301, {300, 302}},
};

INSTANTIATE_TEST_SUITE_P(WaveFormGraph, BrokenAxis, ::testing::ValuesIn(kBrokenAxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Stamps added after a paint are graduated by the next one: a block that starts in them is marked.
TEST_F(WaveFormGraph, StampsAddedAfterAPaintAreGraduated) {
    wavetest::Font font;
    Canvas canvas(600, 200);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    CArray<UINT> values;
    values.Add(0);
    CMilliSecDateTime t(2013, 6, 14, 10, 0, 0, 0);
    for (int i = 0; i < 3; ++i, t.IncMilliSeconds(1000)) g.AddBloc(t, values, true);
    // The displayed count does not follow the data by itself here. It is set again after the
    // second batch too, or the new stamps could lie outside the view.
    g.SetDiplayedPointCountDC(static_cast<UINT>(g.GetTotalValueCount()), true);
    Paint(g, canvas.dc, CRect(0, 0, 600, 200), &font.font);
    // The very first stamp does not count as a block start, so there is no red before the gap.
    EXPECT_EQ(canvas.Count(kRed, g.TimeStrip()), 0);
    // The loop left t at 10:00:03, so stamp 3 becomes 10:02:03, 121 s after stamp 2 and past the
    // 61 s limit.
    t.IncMilliSeconds(120 * 1000);
    for (int i = 0; i < 3; ++i, t.IncMilliSeconds(1000)) g.AddBloc(t, values, true);
    g.SetDiplayedPointCountDC(static_cast<UINT>(g.GetTotalValueCount()), true);
    Paint(g, canvas.dc, CRect(0, 0, 600, 200), &font.font);
    EXPECT_EQ(canvas.dc.GetPixel(g.MarkX(3), g.TimeStrip().top + 1), kRed);
}

TEST_F(WaveFormGraph, BlockLabelFormatIsALibraryText) {
    CString text;
    // The text is read once directly by its identifier and once through the accessor, so a missing
    // table entry and an accessor that returns something else are told apart.
    ASSERT_TRUE(text.LoadString(CWaveFormGraph::kBlockLabelFormatId));
    EXPECT_EQ(text, u"%m/%d %H:%M");
    EXPECT_EQ(CWaveFormGraph::GetBlockLabelFormat(), u"%m/%d %H:%M");
}

TEST_F(WaveFormGraph, LabelIsSkippedWithinOneLabelWidthOfThePrevious) {
    wavetest::Font font;
    Canvas canvas(1000, 200);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    g.SetDisplayRectDC(canvas.dc, CRect(0, 0, 1000, 200), 0);
    // "88:88" stands in for any hour label, as its digits are all the same; the spacing rule is
    // expressed in this width.
    const int hm = Extent(canvas.dc, font.font, u"88:88").cx;
    // A stamp a minute, hours about 0.7 label widths apart: each has a labelled tick.
    const int count = g.TimeStrip().Width() * 600 / (7 * hm) + 1;
    Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), count, 60 * 1000);
    Paint(g, canvas.dc, CRect(0, 0, 1000, 200), &font.font);
    const CRect strip = g.TimeStrip();
    // A label is centred on its mark, so the edge is treated as if a label had ended there: a mark
    // closer than about half a label to the left side gets none and is not cut off.
    int lastLabel = g.GetRectDisplayDC().left - hm / 2;
    int drawn = 0, skipped = 0;
    for (int i = 0; i < count; i += 60) {
        const int x = g.MarkX(i);
        const bool fits = x - lastLabel > hm;
        EXPECT_EQ(LabelInk(canvas, strip, x) > 0, fits) << "label of hour " << i;
        // The reference moves on only when a label is drawn. At 0.7 widths apart, the next hour is
        // too close and the one after it, at 1.4, fits, so labels and gaps alternate.
        if (fits) {
            lastLabel = x;
            ++drawn;
        } else {
            ++skipped;
        }
    }
    EXPECT_GT(drawn, 3);
    EXPECT_GT(skipped, 3);
}

// ---- Mouse mapping -------------------------------------------------------------------------

TEST_F(WaveFormGraph, PointerColumnGoesToTheNearestSampledColumnRightFirst) {
    wavetest::Font font;
    Canvas canvas(600, 200);
    TestGraph g;
    CWaveFormChannel curve = Channel(g, CHANNEL_CURVE);
    g.AddChannel(curve);
    // 60 stamps over some 440 columns: most columns hold no sample.
    Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 60, 1000);
    Paint(g, canvas.dc, CRect(0, 0, 600, 200), &font.font);
    const CArray<CMilliSecDateTime>& axis = g.GetTimeAxis();
    const int n = static_cast<int>(axis.GetSize());
    // Column 0 of the time axis is the first pixel inside the frame, one to the right of the
    // curve's left edge.
    const int origin = g.GetCurveLeft() + 1;
    int ties = 0;
    // Five columns beyond the end of the axis are tried too; they must resolve to the last sampled
    // column.
    for (int c = 0; c < n + 5; ++c) {
        int want = -1;
        // The search widens one step at a time and looks right before left. With samples in
        // columns 10 and 16, column 12 goes to 10 and column 13, 3 away from both, goes to 16. It
        // ends only because the axis holds at least one valid time.
        for (int d = 0; want < 0; ++d) {
            if (c + d < n && axis[c + d].IsValid())
                want = c + d;
            else if (c - d >= 0 && c - d < n && axis[c - d].IsValid())
                want = c - d;
        }
        // Counts the columns whose nearest samples on both sides are equally far. Without such a
        // case the right-first rule would never have been put to the test.
        for (int d = 1; c + d < n && c - d >= 0; ++d) {
            if (axis[c + d].IsValid() && axis[c - d].IsValid() && !axis[c].IsValid()) ++ties;
            if (axis[c + d].IsValid() || axis[c - d].IsValid()) break;
        }
        EXPECT_EQ(g.GetPosInTimeAxisFromX(static_cast<UINT>(origin + c)), static_cast<UINT>(want)) << "column " << c;
    }
    EXPECT_GT(ties, 0) << "columns halfway between two samples were tried";

    TestGraph empty;
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.GetPosInTimeAxisFromX(10); }));
}

TEST_F(WaveFormGraph, StampsAreFoundByBinarySearch) {
    TestGraph g;
    CWaveFormChannel curve = Channel(g, CHANNEL_CURVE);
    g.AddChannel(curve);
    // An empty graph answers 0, not the -1 of a stamp that is not found. A caller that uses the
    // result as an index has to check separately that there are stamps.
    EXPECT_EQ(g.GetPosInDtArray(CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0)), 0) << "no stamps";
    // 25 stamps a second: the milliseconds tell stamps of one second apart.
    Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 1001, 40);
    for (int i = 0; i < 1001; ++i) ASSERT_EQ(g.GetPosInDtArray(g.GetMilliSecTimeAt(i)), i);
    // Only an exact match counts: 20 ms lies midway between the stamps at 0 and 40 ms and is not
    // rounded to either.
    EXPECT_EQ(g.GetPosInDtArray(CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 20)), -1) << "between two stamps";
    EXPECT_EQ(g.GetPosInDtArray(CMilliSecDateTime(2013, 6, 14, 9, 0, 0, 0)), -1) << "before the first";
    EXPECT_EQ(g.GetPosInDtArray(CMilliSecDateTime(2013, 6, 14, 11, 0, 0, 0)), -1) << "after the last";
}

TEST_F(WaveFormGraph, MoveCursorOnlyOverAPlottingArea) {
    wavetest::Font font;
    Canvas canvas(800, 300);
    TestGraph g;
    CWaveFormChannel curve = Channel(g, CHANNEL_CURVE), events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(curve);
    g.AddChannel(events);
    Fill(g, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 200, 1000, 3);
    Paint(g, canvas.dc, CRect(0, 0, 800, 300), &font.font);
    g.DrawCursorDC(canvas.dc, false);
    const int before = g.GetCursorPosInDtArray();

    const CRect plot = g.GetChannel(0).GetRectDrawDC();
    // The four points are the frame's own column at the left edge of the plot, the legend column,
    // the time strip, and a row above the first band. A refused move must also leave the cursor
    // index alone.
    for (CPoint outside : {CPoint(plot.left, plot.top + 5), CPoint(g.GetLegendLeft() + 5, plot.top + 5),
                           CPoint(plot.left + 50, g.TimeStrip().top + 5), CPoint(plot.left + 50, 1)}) {
        EXPECT_FALSE(g.MoveCursor(canvas.dc, outside)) << outside.x << "," << outside.y;
        EXPECT_EQ(g.GetCursorPosInDtArray(), before);
        EXPECT_EQ(g.GetValueTagAt(outside), u"NODATA");
    }

    // With 200 stamps in a strip several hundred pixels wide, each stamp has its own column, so
    // mapping 50 to x and back gives exactly 50.
    const int x = g.GetXDCPosFromPosInDTArray(50);
    EXPECT_TRUE(g.MoveCursor(canvas.dc, CPoint(x, (plot.top + plot.bottom) / 2)));
    EXPECT_EQ(g.GetCursorPosInDtArray(), 50);
    EXPECT_EQ(g.GetValueTagAt(CPoint(x, (plot.top + plot.bottom) / 2)), u"NODATA") << "a curve has no tag";
    const CRect row = g.GetChannel(1).GetRectDrawDC();
    EXPECT_EQ(g.GetValueTagAt(CPoint(x, (row.top + row.bottom) / 2)), u"3") << "the events row counts";

    TestGraph unpainted;
    CWaveFormChannel c = Channel(unpainted, CHANNEL_CURVE);
    unpainted.AddChannel(c);
    Fill(unpainted, CMilliSecDateTime(2013, 6, 14, 10, 0, 0, 0), 200, 1000);
    // A layout alone does not build the time axis; painting does. The move is then refused with
    // false, whereas GetPosInTimeAxisFromX throws when it is asked directly on an empty graph.
    unpainted.SetDisplayRectDC(canvas.dc, CRect(0, 0, 800, 300), 0);
    EXPECT_FALSE(unpainted.MoveCursor(canvas.dc, CPoint(x, (plot.top + plot.bottom) / 2))) << "no time axis yet";
}

// ---- Disabled spans ------------------------------------------------------------------------

TEST_F(WaveFormGraph, DisabledSpanIsHatchedAndASingleIndexIsALine) {
    wavetest::Font font;
    Canvas canvas(700, 300);
    TestGraph g;
    // Rows without a grid, so that only the mask marks them.
    CWaveFormChannel first = Channel(g, CHANNEL_EVENTS), second = Channel(g, CHANNEL_EVENTS, 2);
    CWaveFormChannel hidden = Channel(g, CHANNEL_CURVE, 0);
    g.AddChannel(first);
    g.AddChannel(second);
    g.AddChannel(hidden);
    // The stamps run from 10:01:01 to 10:02:40 and hit no 5-minute mark, so no graduation line
    // crosses the rows and gets mistaken for the mask.
    CArray<CMilliSecDateTime> times = wavetest::Stamps(CMilliSecDateTime(2013, 6, 14, 10, 1, 1, 0), 100, 1000);
    CArray<bool> enabled;
    // Stamps 10 to 19 form a span with two edges, while 50 stands alone between enabled neighbours
    // and has to become a line of one pixel.
    for (int i = 0; i < 100; ++i) enabled.Add(!(i >= 10 && i <= 19) && i != 50);
    // No channel gets samples, so nothing is plotted over the mask in the rows that are examined.
    CArray<CArray<UINT>*> none;
    g.FillData(times, enabled, none);
    g.SetDisableMask(true);
    Paint(g, canvas.dc, CRect(0, 0, 700, 300), nullptr);

    const int x10 = g.GetXDCPosFromPosInDTArray(10), x19 = g.GetXDCPosFromPosInDTArray(19);
    const int x50 = g.GetXDCPosFromPosInDTArray(50);
    for (int ch : {0, 1}) {
        const CRect r = g.GetChannel(ch).GetRectDrawDC();
        // The edges in the pen, darker still where the hatch crosses them.
        for (int x : {x10, x19})
            EXPECT_EQ(canvas.Count(kWhite, CRect(x, r.top, x + 1, r.bottom + 1)), 0) << "edge " << x << ", " << ch;
        // The columns just outside the span must be untouched. The drawing rectangle includes its
        // bottom row here, so a full column has Height() + 1 pixels.
        EXPECT_EQ(canvas.Count(kWhite, CRect(x10 - 1, r.top, x10, r.bottom + 1)), r.Height() + 1) << ch;
        EXPECT_EQ(canvas.Count(kWhite, CRect(x19 + 1, r.top, x19 + 2, r.bottom + 1)), r.Height() + 1) << ch;
        EXPECT_GT(canvas.Count(RGB(160, 160, 160), CRect(x10 + 1, r.top + 1, x19, r.bottom)), 10) << "hatch";
        // The line is counted from the row below the top down to the bottom row, which makes
        // exactly Height() pixels. The neighbouring columns are then checked to hold none.
        EXPECT_EQ(canvas.Count(kMaskPen, CRect(x50, r.top + 1, x50 + 1, r.bottom + 1)), r.Height()) << ch;
        EXPECT_EQ(canvas.Count(kMaskPen, CRect(x50 - 1, r.top, x50, r.bottom)), 0) << ch;
        EXPECT_EQ(canvas.Count(kMaskPen, CRect(x50 + 1, r.top, x50 + 2, r.bottom)), 0) << ch;
        EXPECT_EQ(canvas.Count(kMaskPen, CRect(x19 + 2, r.top, x50 - 1, r.bottom)), 0) << ch;
    }

    // Off, the same flags hatch nothing.
    Canvas plain(700, 300);
    // The flags stay in the graph and only the switch changes. A second canvas is used so that
    // nothing from the hatched picture can be counted.
    g.SetDisableMask(false);
    Paint(g, plain.dc, CRect(0, 0, 700, 300), nullptr);
    EXPECT_EQ(plain.Count(kMaskPen, CRect(0, 0, 700, 300)), 0);
}

TEST_F(WaveFormGraph, DisabledSpanToTheEndIsHatchedToTheRightEdge) {
    Canvas canvas(700, 300);
    TestGraph g;
    CWaveFormChannel events = Channel(g, CHANNEL_EVENTS);
    g.AddChannel(events);
    CArray<CMilliSecDateTime> times = wavetest::Stamps(CMilliSecDateTime(2013, 6, 14, 10, 1, 1, 0), 100, 1000);
    CArray<bool> enabled;
    for (int i = 0; i < 100; ++i) enabled.Add(i < 90);
    CArray<CArray<UINT>*> none;
    g.FillData(times, enabled, none);
    g.SetDisableMask(true);
    Paint(g, canvas.dc, CRect(0, 0, 700, 300), nullptr);
    const CRect r = g.GetChannel(0).GetRectDrawDC();
    // No enabled stamp follows 89, so nothing closes the span. It has to run on to the edge of the
    // drawing rectangle, past the column of the last stamp.
    for (int x : {g.GetXDCPosFromPosInDTArray(90), static_cast<int>(r.right)})
        EXPECT_EQ(canvas.Count(kWhite, CRect(x, r.top, x + 1, r.bottom + 1)), 0) << x;
    EXPECT_EQ(canvas.Count(kWhite, CRect(r.left, r.top, g.GetXDCPosFromPosInDTArray(90), r.bottom + 1)),
              (g.GetXDCPosFromPosInDTArray(90) - r.left) * (r.Height() + 1));
}

// ---- Without legends -----------------------------------------------------------------------

TEST_F(WaveFormGraph, DrawWithoutLegendHasNoLegendColumnTimeStripOrCursorTime) {
    wavetest::Font font;
    Canvas withLegend(800, 300), without(800, 300);
    const CRect rect(0, 0, 800, 300);
    for (bool off : {false, true}) {
        Canvas& canvas = off ? without : withLegend;
        TestGraph g;
        wavetest::DefineNightChannels(g, &font.font);
        wavetest::FillNight(g, 3600, 1, 600);
        // The switch is set before the paint because it changes the layout itself: the legend
        // column and the 20 units of the time strip disappear, and the bands take their room.
        g.SetDrawWithoutLegend(off);
        Paint(g, canvas.dc, rect, &font.font);
        g.DrawCursorDC(canvas.dc, false);
        if (off) {
            EXPECT_EQ(g.GetLegendLeft(), g.GetDisplayRight());
            EXPECT_EQ(g.GetRectChangementsDC().bottom, rect.bottom - 2) << "no time strip";
            EXPECT_FALSE(g.GetTimeAxis().IsEmpty()) << "the pointer still maps to stamps";
        } else {
            EXPECT_EQ(g.GetRectChangementsDC().bottom, rect.bottom - 22);
        }
        // This is the corner to the right of the time strip and under the legends, without its
        // frame. The time of the cursor is the only black text expected in it.
        const CRect below(g.GetLegendLeft() + 1, g.GetRectChangementsDC().bottom + 1, g.GetDisplayRight(),
                          rect.bottom - 1);
        // Without a legend column the corner has no width, so it is taken as free of ink instead
        // of being counted.
        const int ink = below.IsRectEmpty() ? 0 : canvas.Count(RGB(0, 0, 0), below);
        EXPECT_EQ(ink > 0, !off) << "the cursor time under the legend column";
        EXPECT_EQ(canvas.Count(kHourGreen, rect) > 0, !off) << "the graduation";
        EXPECT_EQ(canvas.Count(kRed, g.TimeStrip()) > 0, !off) << "the block start";
    }
}

// ---- Cursor and selection moves --------------------------------------------------------------

// Two night graphs, one moved about and one painted once with the final state.
class Moves : public WaveFormGraph {
protected:
    static constexpr int kWidth = 1000, kHeight = 420;
    void SetUp() override {
        // Both graphs get the same channels, samples and mask. Any pixel that differs later must
        // therefore come from the way the cursor or the selection was moved.
        for (TestGraph* g : {&moved, &fresh}) {
            wavetest::DefineNightChannels(*g, &font.font);
            // A disabled stretch, so that the mask is part of what a repaint restores.
            wavetest::FillNight(*g, 3600, 25, 600, 40000, 46000);
            g->SetDisableMask(true);
        }
    }
    // Positions are set before the paint, and the cursor is drawn after the selection so that its
    // line lies on top. Moves must end with that same order on screen. The false tells both calls
    // that the fresh picture holds no earlier mark to remove.
    void PaintWith(TestGraph& g, Canvas& canvas, int cursor, int selStart, int selCount) {
        g.SetCursorPosInDtArray(cursor);
        g.SetSelectionInDtArray(selStart, selCount);
        Paint(g, canvas.dc, CRect(0, 0, kWidth, kHeight), &font.font);
        g.DrawSelectionDC(canvas.dc, false);
        g.DrawCursorDC(canvas.dc, false);
    }
    // Columns of the strip where the cursor pen left a full-height line.
    static int CursorColumns(const Canvas& canvas, const CRect& strip) {
        int n = 0;
        for (int x = strip.left + 1; x < strip.right - 1; ++x) {
            int black = 0;
            for (int y = strip.top + 2; y < strip.bottom - 2; ++y)
                if (canvas.dc.GetPixel(x, y) == RGB(0, 0, 0)) ++black;
            // Half the height is enough, so that a column still counts where other things are
            // drawn over the line. The margins left out above keep the frame from being taken for
            // a cursor.
            if (black >= strip.Height() / 2) ++n;
        }
        return n;
    }

    // The font is declared before the graphs whose channels were given its address. Members are
    // destroyed in reverse order, so it outlives them.
    wavetest::Font font;
    TestGraph moved, fresh;
    Canvas a{kWidth, kHeight}, b{kWidth, kHeight};
};

TEST_F(Moves, CursorMovesLeaveOneLineOverIntactCurves) {
    PaintWith(moved, a, 10000, 20000, 30000);
    // The stops lie inside the selection, before it, after it, and at 44000 inside both the
    // selection and the disabled stretch. Each kind of background has to be restored when the
    // cursor leaves.
    for (int index : {30000, 5000, 60000, 44000}) {
        moved.SetCursorPosInDtArray(index);
        moved.DrawCursorDC(a.dc, true);
    }
    // And by the pointer, over the pressure strip.
    const CRect plot = moved.GetChannel(kPressure).GetRectDrawDC();
    ASSERT_TRUE(moved.MoveCursor(a.dc, CPoint(moved.GetXDCPosFromPosInDTArray(70000), plot.top + 10)));
    // Many stamps share one column at this density, so the pointer selects the column's middle
    // stamp, which need not be 70000. The index is read back for the fresh graph to be painted
    // with the same one.
    const int cursor = moved.GetCursorPosInDtArray();

    PaintWith(fresh, b, cursor, 20000, 30000);
    EXPECT_EQ(Differences(a.Image(), b.Image(), CRect(0, 0, kWidth, kHeight)), 0);
    for (int ch : {wavetest::kApneas, kLeaks, kPressure, wavetest::kSettings})
        EXPECT_EQ(CursorColumns(a, moved.GetChannel(ch).GetRectDrawDC()), 3) << "one 3-pixel line, channel " << ch;
}

TEST_F(Moves, SelectionMovesKeepTheCursor) {
    PaintWith(moved, a, 33000, 1000, 2000);
    // The selection goes from a wide one to 100 stamps inside the disabled stretch and then to a
    // wide one near the end. None of them covers the cursor at 33000, whose line has to survive
    // each repaint.
    for (auto [start, count] : {std::pair{5000, 20000}, {40000, 100}, {60000, 12000}}) {
        moved.SetSelectionInDtArray(start, count);
        moved.DrawSelectionDC(a.dc, true);
    }
    PaintWith(fresh, b, 33000, 60000, 12000);
    EXPECT_EQ(Differences(a.Image(), b.Image(), CRect(0, 0, kWidth, kHeight)), 0);
}

// A report window may make its time-strip font for one paint only: the cursor moves that follow
// repaint the strips with the time strip as that paint drew it, long after the font has gone.
TEST_F(Moves, ARepaintOutlivesThePaintsLegendFont) {
    auto paintFont = std::make_unique<wavetest::Font>();
    moved.SetCursorPosInDtArray(10000);
    moved.SetSelectionInDtArray(20000, 30000);
    Paint(moved, a.dc, CRect(0, 0, kWidth, kHeight), &paintFont->font);
    moved.DrawSelectionDC(a.dc, false);
    moved.DrawCursorDC(a.dc, false);
    // The font is destroyed between the paint and the move. From here on, a repaint that still
    // used it would work with a dead object.
    paintFont.reset();
    // A font made in between takes the place (and often the handle) the paint's font had.
    wavetest::Font other;
    LOGFONT bold{};
    other.font.GetLogFont(&bold);
    // The replacement is larger and bold, so if a repaint picked it up through a reused handle,
    // the time strip would visibly differ from the fresh picture.
    bold.lfHeight = -20;
    bold.lfWeight = FW_BOLD;
    CFont wide;
    wide.CreateFontIndirect(&bold);
    moved.SetCursorPosInDtArray(30000);
    moved.DrawCursorDC(a.dc, true);

    PaintWith(fresh, b, 30000, 20000, 30000);
    EXPECT_EQ(Differences(a.Image(), b.Image(), CRect(0, 0, kWidth, kHeight)), 0);
}

// A channel that moves its own mark has only its strip painted again: the other strips, and the
// zone and settings markers drawn across them, stay as they were.
TEST_F(Moves, ChannelMovesRepaintOnlyTheirStrip) {
    PaintWith(moved, a, 36000, 20000, 30000);
    const QImage before = a.Image();
    CWaveFormChannel& pressure = moved.GetChannel(kPressure);
    moved.SetCursorPosInDtArray(50000);  // the stamp whose values the cursor tags show
    // The channel is called directly and not through the graph's DrawCursorDC, which would move
    // the cursor in all the strips. The column and the stamp index have to describe the same
    // position.
    pressure.UpdateCursorPosDC(a.dc, moved.GetXDCPosFromPosInDTArray(50000), 50000, true);
    // The selection is passed as the columns of its first and last stamp, both included: 1000 to
    // 5999 is the start of 1000 and count of 5000 given to the fresh graph below.
    pressure.UpdateSelectionDC(a.dc, moved.GetXDCPosFromPosInDTArray(1000), moved.GetXDCPosFromPosInDTArray(5999),
                               true);

    PaintWith(fresh, b, 50000, 1000, 5000);
    const CRect strip = pressure.GetRectDisplayDC();
    EXPECT_EQ(Differences(a.Image(), b.Image(), strip), 0) << "the strip as a fresh paint draws it";
    const QImage after = a.Image();
    EXPECT_EQ(Differences(after, before, CRect(0, 0, kWidth, strip.top)), 0) << "strips above";
    // The comparison resumes one row after the strip's bottom, so the row on the border itself is
    // not checked by either side.
    EXPECT_EQ(Differences(after, before, CRect(0, strip.bottom + 1, kWidth, kHeight)), 0) << "strips below";
    EXPECT_EQ(CursorColumns(a, pressure.GetRectDrawDC()), 3);
    // The other strips still show their line at stamp 36000, although the graph's own position is
    // already 50000. A whole cursor move is needed to bring them together again.
    EXPECT_EQ(CursorColumns(a, moved.GetChannel(kLeaks).GetRectDrawDC()), 3) << "the leak cursor stays";
}

// ---- Pictures ------------------------------------------------------------------------------

// A night as the panes show it, and 50 seconds of its second block as the zoomed pane shows them
// (a mark every 5 seconds, a disabled stretch), written where the test's temporary files go, to be
// looked at.
TEST_F(WaveFormGraph, NightPictures) {
    wavetest::Font font;
    const CRect rect(0, 0, 1600, 600);
    for (bool zoom : {false, true}) {
        Canvas canvas(1600, 600);
        TestGraph g;
        wavetest::DefineNightChannels(g, &font.font);
        // 8 hours at 25 stamps a second are 720000 stamps, so this is stamp 240000, where the
        // second block starts.
        const int third = 8 * 3600 * 25 / 3;
        if (zoom) {
            wavetest::FillNight(g, 8 * 3600, 25, 600, third + 25 * 5, third + 25 * 12);
            g.SetAbsGradEachMinute();
            g.SetDisableMask(true);
            // The view begins 20 s before the block and lasts 50 s, so the red mark lies inside
            // it. The disabled stretch from 5 to 12 s after it, the selection from 14 to 20 s and
            // the cursor at 25 s follow each other without overlapping.
            g.SetStartOfDisplayDC(static_cast<UINT>(third - 25 * 20));
            g.SetDiplayedPointCountDC(25 * 50, true);
            g.SetCursorPosInDtArray(third + 25 * 25);
            g.SetSelectionInDtArray(third + 25 * 14, 25 * 6);
        } else {
            wavetest::FillNight(g, 8 * 3600, 25, 600);
            g.SetCursorPosInDtArray(3 * third / 2);
            g.SetSelectionInDtArray(third / 2, third / 4);
        }
        Paint(g, canvas.dc, rect, &font.font);
        g.DrawSelectionDC(canvas.dc, false);
        g.DrawCursorDC(canvas.dc, false);
        const std::string file = zoom ? "waveform-zoom.png" : "waveform-night.png";
        ASSERT_TRUE(shots::Save(canvas.Image(), file)) << file;
        EXPECT_GT(canvas.Count(kRed, g.TimeStrip()), 0) << "the second block's start";
        // The zoomed view is graduated by minutes, so the hour count below applies to the whole
        // night only.
        if (zoom) continue;
        // The whole night keeps its hours, 23:00 to 06:00, each a tick in the strip.
        const CRect strip = g.TimeStrip();
        int hours = 0;
        // Each hour tick is one pixel wide, so the number of green pixels in a row is the number
        // of hours: 23:00, midnight, and 01:00 to 06:00 make 8. At this density the half-hours are
        // no longer drawn and cannot add to it.
        for (int x = strip.left; x < strip.right; ++x)
            if (canvas.dc.GetPixel(x, strip.top + 5) == kHourGreen) ++hours;
        EXPECT_EQ(hours, 8);
    }
}

}  // namespace
