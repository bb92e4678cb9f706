// The pressure ramp painted on a window: axes, ticks and labels where the projection puts them,
// the three kinds of ramp, the hatched bands, and repainting only on a change of value.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "common/base/CDM.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "plover/drawings/Rampe.h"
#include "tests/plover/drawings/DrawingShots.h"

namespace {

using drawing_test::Canvas;

// Paints a pressure ramp on a canvas and compares single pixels, counts along rows, or whole
// pictures with what the ramp's own projection predicts. Show sets up the ramp and gives it its
// values; X and Y then turn minutes and pressures into the pixels to look at. Pressures are in
// tenths of cmH2O, so 200 is labelled 20, and since y grows downwards the vertical scale is
// negative.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A test names only the fields it changes and the others keep these defaults; designated
// initialisers must follow the order of declaration. The repaint test repeats these values, so a
// change here has to be made there too.
struct Settings {
    int kind = Rampe::kTimeRamp;
    int rampTime = 20;
    int pressure = 100;
    int initPressure = 40;
    int maxRampTime = 30;
    int maxPressure = 0;
    int minPressure = 0;
    int deltaPressure = 0;
};

class RampeDrawing : public ::testing::Test {
protected:
    RampeDrawing() {
        heron::RegisterStringTable();
        font.CreateFontIndirect(&logFont);
        // The ramp's texts are measured and drawn in the window's font, so the canvas gets the
        // same font that Extent measures with. SetFont does not take ownership: the font is
        // declared before the canvas and so outlives the window.
        canvas.SetFont(&font);
    }

    // A ramp over 0..45 minutes and 0..20 cmH2O, displayed, then given its values.
    void Show(Rampe& r, const Settings& s, Canvas& on) {
        // The window, the limits, the captions and the kind are set before Display; the values
        // come after it, so that they pass through the setters' repainting as in normal use.
        r.CreateRamp(&on, kFrame);
        r.SetMaxRampTimeLimit(45);
        r.SetMaxPressureLimit(200);
        r.SetTextX(u"min");
        r.SetTextY(u"cmH2O");
        if (s.kind == Rampe::kOtherRamp)
            r.SetOtherRamp();
        else
            r.SetTimeRamp();
        r.Display();
        r.SetRampTime(s.rampTime);
        r.SetPressure(s.pressure);
        r.SetInitPressure(s.initPressure);
        r.SetMaxRampTime(s.maxRampTime);
        r.SetMaxPressure(s.maxPressure);
        r.SetMinPressure(s.minPressure);
        r.SetDeltaPressure(s.deltaPressure);
    }
    // The same projection as the drawing, rounded once at the end, so a tick can be looked up at
    // its exact pixel.
    int X(const Rampe& r, int t) const { return CDM::Round(static_cast<float>(t) * r.GetXScale() + r.GetXOrigin()); }
    int Y(const Rampe& r, int p) const { return CDM::Round(static_cast<float>(p) * r.GetYScale() + r.GetYOrigin()); }
    CSize Extent(const CString& text) {
        CClientDC dc(&canvas);
        CFont* old = dc.SelectObject(&font);
        const CSize s = dc.GetTextExtent(text);
        dc.SelectObject(old);
        return s;
    }

    static constexpr CRect kFrame{10, 10, 330, 230};
    LOGFONT logFont = platform::ui::MakeLogFont(u"Arial", -11);
    CFont font;
    Canvas canvas{340, 240};
};

// The margins come from the texts: a label's width on the left, a label's height at top and
// bottom, and the width of the time caption on the right, plus a few pixels each.
TEST_F(RampeDrawing, PlotAreaLeavesRoomForLabelsAndCaptions) {
    Rampe r;
    Show(r, {}, canvas);
    const CSize e = Extent(u" 00 ");
    const CSize c = Extent(u"min");
    const int left = kFrame.left + e.cx + 1;
    const int top = kFrame.top + e.cy + 1;
    const int right = kFrame.right - c.cx - 3;
    const int bottom = kFrame.bottom - e.cy - 3;
    EXPECT_EQ(r.GetXOrigin(), static_cast<float>(left));
    EXPECT_EQ(r.GetYOrigin(), static_cast<float>(bottom));
    // The axes run one tick step beyond their limits: 45 + 5 = 50 minutes and 200 + 10 = 210
    // tenths.
    EXPECT_FLOAT_EQ(r.GetXScale(), static_cast<float>(right - left) / 50.0f);
    EXPECT_FLOAT_EQ(r.GetYScale(), static_cast<float>(top - bottom) / 210.0f);
    // Frame, then both axes, in black.
    EXPECT_EQ(canvas.Pixel(kFrame.left, kFrame.top + 50), kBlack);
    EXPECT_EQ(canvas.Pixel(kFrame.right - 1, kFrame.top + 50), kBlack);
    EXPECT_EQ(canvas.Pixel(left, top + 1), kBlack);
    EXPECT_EQ(canvas.Pixel(right - 1, bottom), kBlack);
    EXPECT_EQ(canvas.Pixel(right + 1, bottom - 20), kWhite);
}

TEST_F(RampeDrawing, PressureTicksEveryCentimetreLabelsEveryFive) {
    Rampe r;
    // All values at zero keep the ramp, its guides and the line of the maximum time away from the
    // ticks examined.
    Show(r, {.rampTime = 0, .pressure = 0, .initPressure = 0, .maxRampTime = 0}, canvas);
    const int left = static_cast<int>(r.GetXOrigin());
    const CSize e = Extent(u" 00 ");
    for (int p = 10; p <= 200; p += 10) {
        const int y = Y(r, p);
        EXPECT_EQ(canvas.Pixel(left + 3, y), kBlack) << "short tick at " << p;
        // Three pixels in, each tick is black; eight pixels in, only the long ones at 50, 100, 150
        // and 200 are.
        EXPECT_EQ(canvas.Pixel(left + 8, y), p % 50 == 0 ? kBlack : kWhite) << "long tick at " << p;
    }
    // 210 is where the axis ends, one step past the limit of 200.
    EXPECT_EQ(canvas.Pixel(left + 3, Y(r, 210)), kWhite) << "no tick beyond the limit";

    // Each label as the same text drawn alone, bottom and right at (left, Y(p) + e.cy / 2).
    const QImage shot = canvas.Picture();
    for (int p = 50; p <= 200; p += 50) {
        // A blank canvas of the same size, so that the label can be drawn at the same coordinates
        // and compared pixel by pixel.
        Canvas reference(340, 240);
        {
            CClientDC dc(&reference);
            CFont* old = dc.SelectObject(&font);
            dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
            CString label;
            // The space at the end belongs to the right-aligned text and keeps the digits clear of
            // the axis.
            label.Format(u"%d ", p / 10);
            dc.TextOut(left, Y(r, p) + e.cy / 2, label);
            dc.SelectObject(old);
        }
        const QImage expected = reference.Picture();
        int ink = 0;
        for (int y = Y(r, p) + e.cy / 2 - e.cy; y < Y(r, p) + e.cy / 2; ++y)
            for (int x = left - e.cx; x < left - 1; ++x) {
                ASSERT_EQ(shot.pixel(x, y), expected.pixel(x, y)) << "label " << p / 10 << " at " << x << "," << y;
                // Counts the inked pixels of the expected label; without this, two blank areas
                // would compare equal and pass.
                ink += expected.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_GT(ink, 0) << p;
    }
    // Between two labels the margin holds nothing.
    for (int x = kFrame.left + 1; x < left - 1; ++x) EXPECT_EQ(canvas.Pixel(x, Y(r, 75)), kWhite) << x;
}

TEST_F(RampeDrawing, TimeTicksEveryFiveMinutes) {
    Rampe r;
    Show(r, {.rampTime = 0, .pressure = 0, .initPressure = 0, .maxRampTime = 0}, canvas);
    const int bottom = static_cast<int>(r.GetYOrigin());
    for (int t = 0; t <= 45; t += 5) EXPECT_EQ(canvas.Pixel(X(r, t), bottom - 3), kBlack) << t;
    // Two minutes lies between the ticks at 0 and 5.
    EXPECT_EQ(canvas.Pixel(X(r, 2), bottom - 3), kWhite);
    EXPECT_EQ(canvas.Pixel(X(r, 50), bottom - 3), kWhite) << "no tick beyond the limit";
}

TEST_F(RampeDrawing, TimeRampRisesToThePressureWithItsGuides) {
    Rampe r;
    Show(r, {.maxPressure = 180, .minPressure = 30}, canvas);
    drawing_test::SavePicture(canvas.Picture(), "rampe-time");
    // Key positions: the pressure of 10 cmH2O, the end of the ramp at 20 minutes, the right end of
    // the axis at 50, and the origin.
    const int yP = Y(r, 100), xR = X(r, 20), xe = X(r, 50), x0 = X(r, 0), yb = Y(r, 0);
    // The plateau from the ramp's end to the right end.
    EXPECT_EQ(canvas.Pixel(xR + 5, yP), kRed);
    EXPECT_EQ(canvas.Pixel(xe - 2, yP), kRed);
    // The slope passes through its middle.
    const int midY = (yP + Y(r, 40)) / 2;
    int redOnRow = 0;
    for (int x = x0; x < xR; ++x) redOnRow += canvas.Pixel(x, midY) == kRed;
    EXPECT_GT(redOnRow, 0);
    // Grey dotted guide level with the pressure and down to the time axis.
    int grey = 0;
    for (int x = x0 + 2; x < xR - 1; ++x) grey += canvas.Pixel(x, yP) == kGrey;
    EXPECT_GT(grey, 3);
    // A solid line would fill nearly the whole stretch, so the count must stay below its length.
    EXPECT_LT(grey, xR - x0 - 3) << "dotted";
    // Maximum ramp time: a solid black line two pixels wide.
    const int xM = X(r, 30);
    // Starts below the plateau and stops above the lower hatched band, so that neither is taken
    // for the line.
    for (int y = yP + 2; y < Y(r, 30); y += 7) {
        const bool here = canvas.Pixel(xM, y) == kBlack;
        // A two-pixel line can lie on either side of the computed column, so both neighbours are
        // accepted.
        const bool beside = canvas.Pixel(xM - 1, y) == kBlack || canvas.Pixel(xM + 1, y) == kBlack;
        EXPECT_TRUE(here && beside) << y;
    }
    // Hatched above the maximum pressure and below the minimum, grey on white only (away from
    // the ticks and the vertical lines that cross the lower band).
    for (const auto& [from, to] : {std::pair{Y(r, 210) + 1, Y(r, 180) - 1}, std::pair{Y(r, 30) + 1, yb - 7}}) {
        int hatch = 0, other = 0;
        for (int y = from; y < to; ++y)
            for (int x = x0 + 12; x < xe - 1; ++x) {
                // Leaves out the two-pixel line of the maximum ramp time and the guide at the end
                // of the ramp, which both cross the lower band.
                if (std::abs(x - xM) <= 1 || x == xR) continue;
                const COLORREF c = canvas.Pixel(x, y);
                hatch += c == kGrey;
                other += c != kGrey && c != kWhite;
            }
        // A loose lower bound of four grey pixels a row; the exact density is checked below.
        EXPECT_GT(hatch, (to - from) * 4) << from;
        EXPECT_EQ(other, 0) << from;
        // One grey pixel in eight along a row.
        int rowGrey = 0;
        // 64 columns hold eight full periods of the pattern, so the count is 8 wherever the
        // pattern starts.
        for (int x = x0 + 12; x < x0 + 12 + 64; ++x) rowGrey += canvas.Pixel(x, from + 1) == kGrey;
        EXPECT_EQ(rowGrey, 8) << from;
    }
    int hatchInside = 0;
    for (int x = x0 + 12; x < xe - 1; ++x) hatchInside += canvas.Pixel(x, Y(r, 120)) == kGrey;
    EXPECT_EQ(hatchInside, 0) << "the allowed band stays clear";
}

TEST_F(RampeDrawing, TwoLevelRampFillsTheBandBetweenThem) {
    Rampe r;
    Show(r, {.pressure = 140, .deltaPressure = 60}, canvas);
    drawing_test::SavePicture(canvas.Picture(), "rampe-two-levels");
    // Halfway between 140 and 60 is 100. The white checks at 160 and 40 lie 20 beyond either
    // level, and 40 minutes is well past the end of the ramp at 20.
    const int yMid = (Y(r, 140) + Y(r, 60)) / 2;
    EXPECT_EQ(canvas.Pixel(X(r, 40), yMid), kRed);
    EXPECT_EQ(canvas.Pixel(X(r, 40), Y(r, 160)), kWhite);
    EXPECT_EQ(canvas.Pixel(X(r, 40), Y(r, 40)), kWhite);
}

TEST_F(RampeDrawing, OtherRampDrawsTheAutomaticSchematic) {
    Rampe r;
    Show(r, {.kind = Rampe::kOtherRamp, .pressure = 100, .initPressure = 40, .maxPressure = 160, .minPressure = 60},
         canvas);
    drawing_test::SavePicture(canvas.Picture(), "rampe-other");
    // Red reaches the high level 0.7 * Y(max) + 0.3 * Y(min) right of the ramp's end.
    const int high = CDM::Round(0.7f * static_cast<float>(Y(r, 160)) + 0.3f * static_cast<float>(Y(r, 60)));
    int red = 0;
    // Counted along a single row, since the place of the step within this stretch is not fixed
    // here.
    for (int x = X(r, 20); x < X(r, 50); ++x) red += canvas.Pixel(x, high) == kRed;
    EXPECT_GE(red, 5) << "flat step at the high level";
}

TEST_F(RampeDrawing, RepaintsOnlyOnAChangeAndAsIfDrawnAfresh) {
    Rampe r;
    Show(r, {}, canvas);
    {
        CClientDC dc(&canvas);
        // A blue pixel that the ramp does not paint itself: it lasts only as long as nothing is
        // repainted.
        dc.SetPixel(100, 60, RGB(0, 0, 255));
    }
    // Pointers to the setters, so that each can be called with the value it already holds.
    const struct {
        void (Rampe::*set)(const int&);
        int same;
    } setters[] = {
        {&Rampe::SetRampTime, 20},     {&Rampe::SetPressure, 100},  {&Rampe::SetInitPressure, 40},
        {&Rampe::SetMaxRampTime, 30},  {&Rampe::SetMaxPressure, 0}, {&Rampe::SetMinPressure, 0},
        {&Rampe::SetDeltaPressure, 0},
    };
    for (const auto& s : setters) (r.*s.set)(s.same);
    EXPECT_EQ(canvas.Pixel(100, 60), RGB(0, 0, 255)) << "an unchanged value paints nothing";

    // The rows build on one another: the same ramp goes from each state to the next. Only ramp
    // time, pressure and maximum pressure are passed on below, so a row that changed another field
    // would not match its fresh picture.
    for (const Settings& next : {Settings{.pressure = 120}, Settings{.rampTime = 10, .pressure = 120},
                                 Settings{.rampTime = 10, .pressure = 120, .maxPressure = 150}}) {
        (r.*setters[0].set)(next.rampTime);
        r.SetPressure(next.pressure);
        r.SetMaxPressure(next.maxPressure);
        Canvas fresh(340, 240);
        // The fixture sets the font on its own canvas only; without it here the labels and the
        // plot area could differ.
        fresh.SetFont(&font);
        Rampe f;
        Show(f, next, fresh);
        // Whole pictures are compared, so remains of the earlier ramp, or the blue pixel, would
        // make this fail.
        EXPECT_TRUE(canvas.Picture() == fresh.Picture()) << next.rampTime << " " << next.pressure;
    }
}

// CreateRamp is not called, so there is no window and the scale stays 0. Setters, Display and
// Invert must cope with that, as must a copy of such a ramp, whose frame is empty.
TEST(Rampe, WithoutAWindowStoresAndPaintsNothing) {
    Rampe r;
    r.SetPressure(100);
    r.SetRampTime(20);
    r.Display();
    r.Invert();
    EXPECT_EQ(r.GetXScale(), 0.0f);
    Rampe copy(r);
    copy.Display();
    EXPECT_EQ(copy.GetFrame(), CRect());
}

}  // namespace
