// The titled waveform view: its defaults, the graph's operations as the view offers them (view
// limits, fills and the draw counter, channel links, bad indexes), and a pane made of it as a
// real window offscreen: resized, painted, and its cursor moved by the mouse.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <stdexcept>

#include "common/reports/CPDFDocument.h"
#include "common/waveforms/CBarTitledWaveForm.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CException.h"
#include "platform/ui/Application.h"
#include "platform/ui/CStatic.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/platform/core/ThrowsInvalidArg.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using platform::ui::TestDriver;

// A pane as the device library makes them: the graph fills the working rectangle, WM_SIZE is
// routed to OnSize, and the mouse moves the cursor.
class Pane : public CBarTitledWaveForm {
public:
    // Neither constructor delegates to the other, so both must map WM_SIZE; a pane built through
    // one without the mapping would not lay its graph out when its window is resized.
    Pane() { MapMessage(WM_SIZE, &Pane::OnSizeMessage); }
    Pane(CString title, double size, TXT_FONT_STYLE style, TXT_ALIGN h, TXT_ALIGN v)
        : CBarTitledWaveForm(std::move(title), size, style, h, v) {
        MapMessage(WM_SIZE, &Pane::OnSizeMessage);
    }

    // Counts the call before looking for a window, so layouts also grows when a layout is asked
    // for without one. The graph is placed only when there is a window, because CClientDC needs
    // one. The last argument, 0, leaves no height for a scroll strip.
    void DefineControlsRect() override {
        ++layouts;
        if (!GetSafeHwnd()) return;
        CClientDC dc(this);
        m_graph.SetDisplayRectDC(dc, GetWorkingRect(), 0);
    }
    // Does nothing but count, so a test can tell from adjusts that a fill, accepted or rejected,
    // reached this hook once.
    void AdjustControlsToData() override { ++adjusts; }
    // A true answer from MoveCursor leads to a repaint of the whole pane; FALSE skips erasing the
    // background first. The cursor line on screen therefore moves with the next paint, not inside
    // this handler.
    void OnMouseMove(UINT, CPoint point) override {
        CClientDC dc(this);
        if (m_graph.MoveCursor(dc, point)) Invalidate(FALSE);
    }

    // Writable access to the graph, with which a test can change the layout behind the view's
    // back; getWaveFormGraph is enough for reading.
    CWaveFormGraph& Graph() { return m_graph; }
    int DrawCount() const { return m_drawCount; }
    CFont* LegendFont() const { return m_legendFont; }
    using CBarTitledWaveForm::m_fontSize;
    using CBarTitledWaveForm::m_fontStyle;
    using CBarTitledWaveForm::m_hAlign;
    using CBarTitledWaveForm::m_largeFont;
    using CBarTitledWaveForm::m_smallFont;
    using CBarTitledWaveForm::m_title;
    using CBarTitledWaveForm::m_vAlign;
    using CBarTitledWaveForm::ResizeControl;

    // Tests compare this with a value read beforehand instead of a fixed number, since creating
    // the window may already have laid the pane out.
    int layouts = 0;
    int adjusts = 0;

private:
    // WM_SIZE packs the new client size into one value: for 520 by 280 pixels the low word is 520
    // and the high word 280. Passing it to OnSize ends in DefineControlsRect.
    LRESULT OnSizeMessage(WPARAM type, LPARAM size) {
        OnSize(static_cast<UINT>(type), LOWORD(size), HIWORD(size));
        return 0;
    }
};

// Parent window for the panes. Tests declare their Host before their Pane, so the child is
// destroyed before its parent.
class Host : public CWnd {
public:
    // The default size holds a pane of 600 by 300 whole. Callers assert on the result, since a
    // pane cannot be created as a child of a window that does not exist.
    BOOL Make(int width = 640, int height = 360) {
        return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    }
};

// Must stay equal to the colour AddChannels gives the pressure channel, because the pixel counts
// look for exactly this value.
constexpr COLORREF kCurveColour = RGB(200, 0, 0);

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

// A pressure curve (0-20 cmH2O, tenths) and an apnoea row.
void AddChannels(CBarTitledWaveForm& view, CFont* font) {
    // Becomes channel 0, so it takes the first array of Record::values. The scale of 0.1 turns the
    // highest sample, 200, into 20, the top of the axis.
    view.AddChannel(2, u"Pressure", CHANNEL_CURVE, Rgb(200, 0, 0), font, u"cmH2O", u"%d", true, 0, 20, 5, 0, 0.1, true);
    // Becomes channel 1. Minimum and maximum are both 0, so the events have no Y range to be drawn
    // against.
    view.AddChannel(1, u"Apnoea", CHANNEL_EVENTS, Rgb(0, 0, 200), font, u"", u"%d", true, 0, 0, 1, 0, 1, true);
}

// The seconds are added as a span and may run past 59: Second(300) is 22:00:00 and Second(1299) is
// 22:16:39.
CMyOleDateTime Second(int s) {
    return CMyOleDateTime(2026, 3, 1, 21, 55, 0) + CMyOleDateTimeSpan(0, 0, 0, s);
}

// n samples one second apart from 21:55, so that 22:00 and its label fall inside the view: the
// pressure climbs 0..200 and back every 100 samples, an apnoea flag every 50th sample.
struct Record {
    explicit Record(int n) {
        for (int i = 0; i < n; ++i) {
            times.Add(Second(i));
            enabled.Add(true);
            // Sample 25 is 100, sample 50 is (100 - 50) * 4 = 200, sample 75 is 100 again and
            // sample 99 is 4.
            pressure.Add(static_cast<UINT>((i % 100) < 50 ? (i % 100) * 4 : (100 - i % 100) * 4));
            apnoea.Add(i % 50 == 0 ? 1u : 0u);
        }
        // The order must match AddChannels: pressure first, apnoea second. The list holds
        // addresses of this object's own arrays, so the Record has to stay in place while values
        // is in use.
        values.Add(&pressure);
        values.Add(&apnoea);
    }
    CArray<CMyOleDateTime> times;
    CArray<bool> enabled;
    CArray<UINT> pressure, apnoea;
    CArray<CArray<UINT>*> values;
};

class BarTitledWaveForm : public ::testing::Test {
protected:
    // Also runs for PaneWindow, which inherits it. The application has to exist before the first
    // window is created.
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    // Channels keep the address of this font, not a copy, so it must outlive the views. Views
    // local to a test and the view member of the derived PaneWindow are both destroyed before it.
    CFont font;
    void SetUp() override {
        // A negative height asks GDI for a character height of 11 units instead of a line cell of
        // 11.
        font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, 0, u"Arial");
    }
};

TEST_F(BarTitledWaveForm, DefaultViewHasAnEmptyBoldTitleAtTenPointsAndItsTwoFonts) {
    Pane view;
    EXPECT_TRUE(view.m_title.IsEmpty());
    EXPECT_EQ(view.m_fontSize, 10.0);
    EXPECT_EQ(view.m_fontStyle, TXT_FONT_BOLD);
    EXPECT_EQ(view.m_hAlign, TXT_ALIGN_LEFT);
    EXPECT_EQ(view.m_vAlign, TXT_ALIGN_CENTER);
    EXPECT_EQ(view.LegendFont(), nullptr);
    EXPECT_EQ(view.DrawCount(), 0);
    EXPECT_EQ(view.GetChannelCount(), 0);
    const struct {
        CFont* font;
        int height;
    } fonts[] = {{&view.m_smallFont, -12}, {&view.m_largeFont, -18}};
    for (const auto& f : fonts) {
        LOGFONT lf{};
        // Ends the test on failure, since lf would still be zeroed and the comparisons below would
        // say nothing about the font.
        ASSERT_TRUE(f.font->GetLogFont(&lf)) << f.height;
        EXPECT_EQ(CString(lf.lfFaceName), CString(u"Arial")) << f.height;
        EXPECT_EQ(lf.lfHeight, f.height);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL) << f.height;
        EXPECT_EQ(lf.lfQuality, NONANTIALIASED_QUALITY) << f.height;
    }

    // Each argument differs from the default checked above, so a value that is dropped or lands in
    // the wrong member shows up.
    Pane titled(u"Flow", 12.0, TXT_FONT_NORMAL, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    EXPECT_EQ(titled.m_title, CString(u"Flow"));
    EXPECT_EQ(titled.m_fontSize, 12.0);
    EXPECT_EQ(titled.m_fontStyle, TXT_FONT_NORMAL);
    EXPECT_EQ(titled.m_hAlign, TXT_ALIGN_CENTER);
    EXPECT_EQ(titled.m_vAlign, TXT_ALIGN_TOP);
}

TEST_F(BarTitledWaveForm, ViewLimitsKeepTheStartAndStayInsideTheRecord) {
    Pane view;
    AddChannels(view, &font);
    Record record(100);
    view.FillData(record.times, record.values, record.enabled);
    EXPECT_EQ(view.GetStartOfDisplayDC(), 0);
    EXPECT_EQ(view.GetDisplayedPointCountDC(), 100);

    view.SetStartOfDisplayDC(80);
    // From 80 there are 100 - 80 = 20 samples left, so the 50 asked for is cut to 20. The 10 asked
    // for next fits and is kept.
    view.SetDiplayedPointCountDC(50);
    EXPECT_EQ(view.GetStartOfDisplayDC(), 80) << "the start never moves for the count";
    EXPECT_EQ(view.GetDisplayedPointCountDC(), 20);
    view.SetDiplayedPointCountDC(10);
    EXPECT_EQ(view.GetDisplayedPointCountDC(), 10);

    // A start may reach the sample count, 100, but not pass it. The last two values would be
    // negative if read as signed 32-bit integers; they must end at 100 like other starts that are
    // too large, not at 0.
    const struct {
        UINT start;
        int expected;
    } starts[] = {{150, 100}, {100, 100}, {99, 99}, {0x80000000u, 100}, {0xFFFFFFFFu, 100}};
    for (const auto& s : starts) {
        view.SetStartOfDisplayDC(s.start);
        EXPECT_EQ(view.GetStartOfDisplayDC(), s.expected) << s.start;
    }
}

TEST_F(BarTitledWaveForm, FillsTakeTheirArgumentsInTheirOwnOrderAndOnlyWholeSecondsResetTheDrawCounter) {
    Host host;
    ASSERT_TRUE(host.Make());
    Pane view;
    ASSERT_TRUE(view.Create(CRect(0, 0, 600, 300), &host, 1, nullptr));
    AddChannels(view, &font);
    CClientDC dc(&view);

    Record record(100);
    // One stamp with an invalid status does not make the fill fail, and the status must come back
    // unchanged.
    record.times[3].SetStatus(COleDateTime::invalid);
    // FALSE means the fill was accepted; the rejected fill at the end of this test returns TRUE.
    EXPECT_FALSE(view.FillData(record.times, record.values, record.enabled));
    EXPECT_EQ(view.adjusts, 1);
    EXPECT_EQ(view.GetTotalValueCount(), 100);
    EXPECT_EQ(view.GetChannel(0).GetAt(25), 100u);
    EXPECT_EQ(view.GetChannel(1).GetAt(50), 1u);
    EXPECT_EQ(view.GetTimeAt(7), Second(7));
    EXPECT_EQ(view.Graph().GetMilliSecTimeAt(7).GetMilliSecond(), 0);
    EXPECT_EQ(view.Graph().GetMilliSecTimeAt(3).GetDt().GetStatus(), COleDateTime::invalid)
        << "a stamp keeps its status";
    // An accepted fill puts the cursor in the middle: 100 / 2 = 50.
    EXPECT_EQ(view.GetCursorPosInDtArray(), 50);

    // Two draws bring the counter to 2, so the fills below can show whether they reset it or leave
    // it alone.
    view.DrawContent(dc, view.GetWorkingRect());
    view.DrawContent(dc, view.GetWorkingRect());
    EXPECT_EQ(view.DrawCount(), 2);

    // Times with milliseconds: the counter stays.
    CArray<CMilliSecDateTime> stamps;
    // Four stamps to the second: stamp 5 has second 5 / 4 = 1 and millisecond (5 % 4) * 250 = 250.
    for (int i = 0; i < 100; ++i) stamps.Add(CMilliSecDateTime(2026, 3, 1, 23, 0, i / 4, (i % 4) * 250));
    // This overload takes the enabled flags before the values, the whole-second one after them.
    EXPECT_FALSE(view.FillData(stamps, record.enabled, record.values));
    EXPECT_EQ(view.adjusts, 2);
    EXPECT_EQ(view.DrawCount(), 2);
    EXPECT_EQ(view.Graph().GetMilliSecTimeAt(5).GetMilliSecond(), 250);
    // The date part only.
    EXPECT_EQ(view.GetTimeAt(5), CMyOleDateTime(2026, 3, 1, 23, 0, 1));

    // A rejected fill still adjusts the controls and, by whole seconds, still resets the counter.
    record.enabled.RemoveAt(99);
    EXPECT_TRUE(view.FillData(record.times, record.values, record.enabled));
    EXPECT_EQ(view.adjusts, 3);
    EXPECT_EQ(view.DrawCount(), 0);
    EXPECT_EQ(view.GetTotalValueCount(), 0);
    EXPECT_EQ(view.GetChannel(0).GetDataCount(), 0);
    EXPECT_EQ(view.GetCursorPosInDtArray(), 0);
}

TEST_F(BarTitledWaveForm, AddingAChannelAfterAFillEmptiesEveryChannel) {
    Pane view;
    AddChannels(view, &font);
    Record record(40);
    view.FillData(record.times, record.values, record.enabled);
    ASSERT_EQ(view.GetChannel(1).GetDataCount(), 40);

    // The arguments for range, step, offset and scale are all different, so two of them swapped on
    // the way to the channel would be noticed below.
    view.AddChannel(0, u"Leak", CHANNEL_OVERLAY, Rgb(0, 150, 0), &font, u"l/min", u"%d", false, 0, 60, 10, 2, 0.5,
                    false);
    EXPECT_EQ(view.GetChannelCount(), 3);
    EXPECT_EQ(view.GetTotalValueCount(), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(view.GetChannel(k).GetDataCount(), 0) << k;

    // The definition reaches the channel in order, with its importance and its place as ID.
    const CWaveFormChannel& leak = view.GetChannel(2);
    EXPECT_EQ(leak.GetID(), 2u);
    EXPECT_EQ(leak.GetImportance(), 0);
    // Channels stay in the order they were added; a different importance does not move them.
    EXPECT_EQ(view.GetChannel(0).GetImportance(), 2);
    EXPECT_EQ(leak.GetName(), CString(u"Leak"));
    EXPECT_EQ(leak.GetType(), CHANNEL_OVERLAY);
    EXPECT_EQ(leak.GetFont(), &font);
    EXPECT_EQ(leak.GetUnit(), CString(u"l/min"));
    EXPECT_FALSE(leak.IsYLegendInt());
    EXPECT_EQ(leak.GetYAxisMin(), 0);
    EXPECT_EQ(leak.GetYAxisMax(), 60);
    EXPECT_EQ(leak.GetYAxisStep(), 10);
    EXPECT_EQ(leak.GetOffset(), 2);
    EXPECT_EQ(leak.GetScale(), 0.5);
    EXPECT_FALSE(leak.IsEmpty());
}

TEST_F(BarTitledWaveForm, LinksBetweenChannels) {
    Pane view;
    AddChannels(view, &font);
    view.AddChannel(1, u"Leak", CHANNEL_OVERLAY, Rgb(0, 150, 0), &font, u"l/min", u"%d", true, 0, 60, 10, 0, 1, true);
    view.AddChannel(1, u"Ramp", CHANNEL_ZONE, Rgb(220, 220, 220), &font, u"", u"%d", true, 0, 0, 1, 0, 1, true);

    // A twin is kept as the sole entry of the propagation zone list, so the second call replaces
    // the first and leaves a count of 1.
    view.SetTwinChannel(2, 0);
    view.SetTwinChannel(2, 1);
    ASSERT_EQ(view.GetChannel(2).GetPropagationZoneCount(), 1) << "only the last twin";
    EXPECT_EQ(view.GetChannel(2).GetTwin(), &view.GetChannel(1));

    // AddPropagationZone appends instead, so the list grows to two until SetTwinChannel cuts it
    // down to the new twin.
    view.AddPropagationZone(3, &view.GetChannel(0));
    view.AddPropagationZone(3, &view.GetChannel(1));
    EXPECT_EQ(view.GetChannel(3).GetPropagationZoneCount(), 2);
    view.SetTwinChannel(3, 0);
    ASSERT_EQ(view.GetChannel(3).GetPropagationZoneCount(), 1) << "the previous list goes";
    EXPECT_EQ(view.GetChannel(3).GetPropagationZoneAt(0), &view.GetChannel(0));
    view.ClearPropagationZone(3);
    EXPECT_EQ(view.GetChannel(3).GetPropagationZoneCount(), 0);

    // The factor converts the first unit to the second: 60 l/min times 1/60 is 1 l/s.
    view.AddSecondUnit(2, u"l/s", u"%.2f", 1.0 / 60);
    EXPECT_EQ(view.GetChannel(2).GetSecondUnit(), CString(u"l/s"));
    EXPECT_EQ(view.GetChannel(2).GetSecondUnitValueFormat(), CString(u"%.2f"));
    EXPECT_DOUBLE_EQ(view.GetChannel(2).GetSecondUnitFactor(), 1.0 / 60);
    EXPECT_TRUE(view.GetChannel(2).HaveChannelSecondUnit());
}

TEST_F(BarTitledWaveForm, ChannelIndexesOutsideTheChannelsAreRefused) {
    Pane view;
    AddChannels(view, &font);
    // Gives channel 1 a twin beforehand, so that the check after the loop can show that the
    // refused SetTwinChannel(1, 2) left it in place.
    view.SetTwinChannel(1, 0);
    // With two channels the valid indexes are 0 and 1, so 2 is the first one past the end.
    const struct {
        const char* what;
        std::function<void()> call;
    } calls[] = {
        {"AddPropagationZone", [&] { view.AddPropagationZone(2, &view.GetChannel(0)); }},
        {"AddSecondUnit", [&] { view.AddSecondUnit(-1, u"l/s", u"%.0f", 1); }},
        {"ClearPropagationZone", [&] { view.ClearPropagationZone(2); }},
        {"GetChannel", [&] { (void)view.GetChannel(2); }},
        {"GetChannel negative", [&] { (void)view.GetChannel(-1); }},
        {"SetTwinChannel channel", [&] { view.SetTwinChannel(2, 0); }},
        {"SetTwinChannel twin", [&] { view.SetTwinChannel(1, 2); }},
    };
    // A call that throws nothing is recorded and the loop goes on; an exception of another type is
    // not caught here and fails the test.
    for (const auto& c : calls) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " accepted a bad index";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript") << c.what;
        }
    }
    // The twin is checked before anything changes.
    ASSERT_EQ(view.GetChannel(1).GetPropagationZoneCount(), 1);
    EXPECT_EQ(view.GetChannel(1).GetTwin(), &view.GetChannel(0));

    Record record(10);
    view.FillData(record.times, record.values, record.enabled);
    EXPECT_TRUE(ThrowsInvalidArg([&] { view.GetTimeAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { view.GetTimeAt(10); }));
    // Cut to 32 bits, 0x100000000 would become 0, a valid index, and the first time would be
    // returned instead of an error.
    EXPECT_TRUE(ThrowsInvalidArg([&] { view.GetTimeAt(0x100000000L); })) << "never cut to an int";
    EXPECT_EQ(view.GetTimeAt(9), Second(9));
}

TEST_F(BarTitledWaveForm, ControlsAreMovedOnlyWhenTheyHaveAWindow) {
    Host host;
    ASSERT_TRUE(host.Make());
    Pane view;
    ASSERT_TRUE(view.Create(CRect(0, 0, 400, 200), &host, 1, nullptr));
    CStatic label;
    view.ResizeControl(label, 10, 40, 110, 60, true);  // no window yet: nothing
    ASSERT_TRUE(label.Create(u"signal", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &view, 3));
    // The bottom of 62 differs from the 60 of the call made without a window, so the final
    // position can come only from this call.
    view.ResizeControl(label, 10, 40, 110, 62, false);
    CRect placed;
    label.GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates; the expected rectangle is in the pane's.
    view.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(10, 40, 110, 62));
}

// The pane as a window: painted by the titled view through its working rectangle.
class PaneWindow : public BarTitledWaveForm {
protected:
    Host host;
    Pane view;
    // Ten minutes of samples, 21:55:00 to 22:04:59, which puts the cursor at 300.
    Record record{600};
    TestDriver driver;

    // Only the most derived SetUp is called by the framework, so the base one has to be called
    // here to create the font. A failed assertion in SetUp keeps the test body from running.
    void SetUp() override {
        BarTitledWaveForm::SetUp();
        ASSERT_TRUE(host.Make());
        AddChannels(view, &font);
        view.FillData(record.times, record.values, record.enabled);
        ASSERT_TRUE(view.Create(CRect(0, 0, 600, 300), &host, 1, nullptr));
    }
    QImage Painted() { return driver.Grab(&view); }
    // Qt stores red in the high colour byte and COLORREF in the low one, so the raw values cannot
    // be compared; the alpha is dropped.
    static COLORREF Pixel(const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    // Right and bottom are exclusive, as in CRect, and an empty rectangle counts 0.
    static int Count(const QImage& image, const CRect& r, const std::function<bool(COLORREF)>& match) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += match(Pixel(image, x, y));
        return n;
    }
    // The columns of the pressure strip that are black from top to bottom: the cursor line.
    std::vector<int> CursorColumns(const QImage& image) {
        // One column at each side and three rows at top and bottom are left out to stay clear of
        // the frame. Nine tenths of the rest must be black, which lets the curve cross the line:
        // in a plot 100 high, 85 of 94 pixels are enough.
        const CRect plot = view.GetChannel(0).GetRectDrawDC();
        std::vector<int> columns;
        for (int x = plot.left + 1; x < plot.right - 1; ++x) {
            const int black =
                Count(image, CRect(x, plot.top + 3, x + 1, plot.bottom - 3), [](COLORREF c) { return c == 0; });
            if (black * 10 >= (plot.Height() - 6) * 9) columns.push_back(x);
        }
        return columns;
    }
    // The time strip under the channels, inside its frame.
    CRect TimeStrip() const {
        const CWaveFormGraph& g = *view.getWaveFormGraph();
        return CRect(g.GetCurveLeft() + 1, g.GetRectChangementsDC().bottom + 1, g.GetLegendLeft() - 1,
                     g.GetRectDisplayDC().bottom - 1);
    }
};

TEST_F(PaneWindow, EveryResizeLaysThePaneOutAndEveryPaintDrawsTheGraph) {
    const int layouts = view.layouts;
    view.MoveWindow(0, 0, 520, 280, TRUE);
    EXPECT_EQ(view.layouts, layouts + 1) << "WM_SIZE reaches OnSize";
    EXPECT_EQ(view.getWaveFormGraph()->GetRectDisplayDC(), view.GetWorkingRect());
    // For 520 by 280 the working rectangle leaves 2 pixels at the left, 32 at the top for the
    // title, and 3 at the right and bottom.
    EXPECT_EQ(view.GetWorkingRect(), CRect(2, 32, 517, 277));

    view.SetLegendFont(&font);
    const int draws = view.DrawCount();
    const QImage image = Painted();
    EXPECT_GT(view.DrawCount(), draws);
    driver.GrabToPng(&view, shots::Path("heron-titled-waveform.png"));
    // The curve in its colour inside its strip, the cursor line where FillData put it (the middle).
    const CRect plot = view.GetChannel(0).GetRectDrawDC();
    EXPECT_GT(Count(image, plot, [](COLORREF c) { return c == kCurveColour; }), 100);
    const std::vector<int> cursor = CursorColumns(image);
    ASSERT_FALSE(cursor.empty());
    // A spread of at most 2 means a single line no more than three pixels wide.
    EXPECT_LE(cursor.back() - cursor.front(), 2);
    EXPECT_NEAR(cursor[cursor.size() / 2], (plot.left + plot.right) / 2, 3);
}

TEST_F(PaneWindow, TheZeroRectangleLeavesTheLayoutToThePane) {
    CClientDC dc(&view);
    const int layouts = view.layouts;
    const int draws = view.DrawCount();
    view.DrawContent(dc, CRect(10, 40, 300, 200));
    EXPECT_EQ(view.layouts, layouts);
    EXPECT_EQ(view.getWaveFormGraph()->GetRectDisplayDC(), CRect(10, 40, 300, 200));
    // Without a scroll strip: the curves reach down as a layout with none leaves them.
    CWaveFormGraph scrolled = *view.getWaveFormGraph();
    scrolled.SetDisplayRectDC(dc, CRect(10, 40, 300, 200), 15);
    EXPECT_GT(view.getWaveFormGraph()->GetRectCurvesDC().bottom, scrolled.GetRectCurvesDC().bottom + 15);

    // Puts the graph in a wrong place first; without this the comparison below could pass even if
    // the zero rectangle led to no new layout.
    view.Graph().SetDisplayRectDC(dc, CRect(0, 0, 50, 50), 0);
    view.DrawContent(dc, CRect(0, 0, 0, 0));
    EXPECT_EQ(view.layouts, layouts + 1);
    EXPECT_EQ(view.getWaveFormGraph()->GetRectDisplayDC(), view.GetWorkingRect()) << "the pane's layout is kept";
    // Data (which rebuild the time axis) and the cursor are drawn all the same.
    EXPECT_FALSE(view.getWaveFormGraph()->GetTimeAxis().IsEmpty());
    EXPECT_TRUE(view.GetChannel(0).IsCursorOnScreen());
    // Two DrawContent calls since draws was read, one with a rectangle and one without, and both
    // are counted.
    EXPECT_EQ(view.DrawCount(), draws + 2);
}

TEST_F(PaneWindow, WithoutALegendFontTheTimeStripStaysBlank) {
    const QImage bare = Painted();
    const auto notWhite = [](COLORREF c) { return c != RGB(255, 255, 255); };
    EXPECT_EQ(Count(bare, TimeStrip(), notWhite), 0) << "no ticks, no labels";
    EXPECT_GT(Count(bare, view.GetChannel(0).GetRectDrawDC(), [](COLORREF c) { return c == kCurveColour; }), 100);
    EXPECT_FALSE(CursorColumns(bare).empty());

    view.SetLegendFont(&font);
    view.Invalidate(FALSE);
    const QImage ticked = Painted();
    EXPECT_GT(Count(ticked, TimeStrip(), notWhite), 20) << "ticks and labels with the font";
}

TEST_F(PaneWindow, AMouseOverACurveMovesTheCursorToTheSampleUnderIt) {
    view.SetLegendFont(&font);
    // Paints once before the mouse moves, so the plot has been laid out and its columns drawn.
    Painted();
    ASSERT_EQ(view.GetCursorPosInDtArray(), 300);
    const CRect plot = view.GetChannel(0).GetRectDrawDC();
    const CWaveFormGraph& g = *view.getWaveFormGraph();
    const int left = g.GetCurveLeft() + 1;
    const int right = g.GetLegendLeft() - 1;
    // A quarter and three quarters of the width are near samples 150 and 449, both far from the
    // starting 300.
    for (const int x : {plot.left + plot.Width() / 4, plot.left + 3 * plot.Width() / 4}) {
        SCOPED_TRACE(x);
        driver.Move(&view, CPoint(x, plot.CenterPoint().y));
        // Sample k lies at left + k / 599 of the width.
        const double expected = double(x - left) * 599 / (right - left);
        // The plot has fewer columns than the record has samples, so one pixel covers more than
        // one sample and an exact match cannot be asked for.
        EXPECT_NEAR(view.GetCursorPosInDtArray(), expected, 2.0);
        const std::vector<int> cursor = CursorColumns(Painted());
        ASSERT_FALSE(cursor.empty());
        EXPECT_LE(cursor.back() - cursor.front(), 2) << "one cursor line";
        EXPECT_NEAR(cursor[cursor.size() / 2], x, 2);
    }
}

TEST_F(PaneWindow, AMouseOutsideEveryPlotLeavesTheCursor) {
    view.SetLegendFont(&font);
    Painted();
    const int before = view.GetCursorPosInDtArray();
    const CWaveFormGraph& g = *view.getWaveFormGraph();
    const CRect plot = view.GetChannel(0).GetRectDrawDC();
    // The points near the left edge would move the cursor far from 300 if they were taken as hits.
    const CPoint outside[] = {
        CPoint(plot.left + 50, 10),                           // the title bar
        CPoint(g.GetLegendLeft() + 5, plot.CenterPoint().y),  // the legend column
        CPoint(plot.left + 50, TimeStrip().CenterPoint().y),  // the time strip
        CPoint(plot.left, plot.CenterPoint().y),              // on the strip's edge
    };
    for (const CPoint& p : outside) {
        driver.Move(&view, p);
        EXPECT_EQ(view.GetCursorPosInDtArray(), before) << p.x << "," << p.y;
    }
    const std::vector<int> cursor = CursorColumns(Painted());
    ASSERT_FALSE(cursor.empty());
    EXPECT_LE(cursor.back() - cursor.front(), 2);
}

class PanePdf : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
    std::string file = dir.File("waveform.pdf");
    CPDFDocument doc;
};

TEST_F(PanePdf, TheDisplayedPartIsDrawnAtTheScaleOfTheDisplayedCount) {
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    Pane view;
    // Channels without a screen font still reach the paper.
    AddChannels(view, nullptr);
    Record record(1400);
    view.FillData(record.times, record.values, record.enabled);
    // The page limit of 1000 is larger than the 300 samples displayed, and the scale must follow
    // the displayed count.
    view.SetPDFMaxPageSize(1000);
    view.SetStartOfDisplayDC(1000);
    view.SetDiplayedPointCountDC(300);
    view.DrawWaveFormPartPDF(doc);
    EXPECT_EQ(view.getWaveFormGraph()->GetPDFMaxPageSize(), 300u);
    EXPECT_EQ(doc.GetPageCount(), 1) << "the current page only";
    // The file is read back below, so it has to be finished and closed first.
    doc.Close();
    // The title spans the first and the last displayed sample.
    const std::string text = pdfprobe::Text(file, 1);
    // Start 1000 and count 300 end at sample 1299, that is 22:11:40 to 22:16:39.
    for (const int k : {1000, 1299}) {
        const CString when = view.GetTimeAt(k).FormatDateTime();
        // Keeps what follows the last space, the time. Without a space ReverseFind gives -1 and
        // the whole text is kept.
        const std::string time = when.Mid(when.ReverseFind(u' ') + 1).ToUtf8();
        // An empty string is found in any text, so the search below would pass without proving
        // anything.
        ASSERT_FALSE(time.empty()) << when.ToUtf8();
        EXPECT_NE(text.find(time), std::string::npos) << time << " in " << text;
    }
}

}  // namespace
