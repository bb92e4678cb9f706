// The histogram drawer as pixels: what it refuses to draw, bar outlines, value labels, overlays,
// graduation labels and their spacing, and the tools it hands back.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/graphs/Histo.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/support/Shots.h"

namespace {

// The canvas starts in exactly kWhite and pixels are compared for exact equality, so a blended
// edge pixel counts neither as white nor as one of the bar colours.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// The usual picture: a 480 x 360 canvas, the plot from (40, 20) to (440, 320).
const CRect kPlot(40, 20, 440, 320);

// Picks the overload of Histo::Display that Show calls: without texts, with an array of texts for
// the bars, or with one text for each end of the axis.
enum class Form { Full, BarTexts, EndTexts };

// One expected label. `at` is a canvas pixel and `align` says which part of the text sits on it:
// TA_TOP | TA_CENTER at (240, 320) hangs the text centred below row 320.
struct Text {
    CString text;
    CPoint at;
    UINT align;
};

// The tests draw with Show and then either probe single pixels or write the expected labels with
// Write on a second canvas and compare the two with Diff. Both canvases use the same font, so the
// expectations hold whatever shapes the installed font gives the digits.
class HistoDraw : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        const LOGFONT lf = platform::ui::MakeLogFont(u"Arial", -12);
        font.CreateFontIndirect(&lf);
    }

    // Missing texts are allowed: BarTexts then passes a count of 0, and EndTexts passes an empty
    // string for each end that has no entry. Texts past the second are ignored by EndTexts.
    void Show(Histo& h, Canvas& c, Form form, const CRect& plot = kPlot, int shift = 0, int divisor = 1,
              int outline = 1, const std::vector<CString>& texts = {}) {
        switch (form) {
            case Form::Full:
                h.Display(&c.dc, plot, &font, shift, divisor, outline);
                break;
            case Form::BarTexts:
                h.Display(&c.dc, plot, &font, shift, divisor, outline, texts.data(), static_cast<int>(texts.size()));
                break;
            case Form::EndTexts:
                h.Display(&c.dc, plot, &font, shift, divisor, outline, texts.empty() ? CString() : texts[0],
                          texts.size() < 2 ? CString() : texts[1]);
                break;
        }
    }

    // These texts alone, written the way the drawer writes its labels.
    void Write(Canvas& c, const std::vector<Text>& texts) {
        CFont* old = c.dc.SelectObject(&font);
        // With an opaque background the text would also fill its box, and the comparison would
        // then see more than the glyphs.
        c.dc.SetBkMode(TRANSPARENT);
        for (const Text& t : texts) {
            c.dc.SetTextAlign(t.align);
            c.dc.TextOut(t.at.x, t.at.y, t.text);
        }
        c.dc.SelectObject(old);
    }

    // "" when both pictures agree inside the area, else the first pixel that differs.
    static std::string Diff(const Canvas& a, const Canvas& b, const CRect& area) {
        // Scans row by row, right and bottom excluded, so the pixel named is the leftmost one of
        // the topmost differing row. Returning text instead of a bool lets a failed EXPECT_EQ
        // print the place.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (a.dc.GetPixel(x, y) != b.dc.GetPixel(x, y))
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        return "";
    }

    // Whatever is not pure white is ink, including the grey edges of smoothed text.
    static int Ink(const Canvas& c, const CRect& r) { return r.Width() * r.Height() - c.Count(kWhite, r); }

    CFont font;
};

// One blue bar from 3 to 5, value `top`, over x 0..8 (50 pixels a unit, x step 8 so that no
// tick stands between) and y 0..120 (2.5 pixels a unit).
Histo OneBar(int top, const CRect* overlay = nullptr) {
    // A bar is a CRect in axis units, not pixels: left and right are its x values, top its value,
    // bottom 0. On kPlot this one spans columns 190 to 290, and a value of 60 puts its top at 320
    // - 150 = row 170. The addresses passed are those of locals, so the returned histogram must
    // hold its own values by the time it is drawn.
    const CRect bar(3, top, 5, 0);
    const COLORREF color = kBlue;
    return Histo(CPoint(0, 8), CPoint(0, 120), CPoint(8, 10), &color, &bar, 1, overlay);
}

// Each case makes one extent zero, which leaves no usable scale of pixels per unit. The drawer has
// to give up before it inks a pixel or leaves a tool of its own selected.
TEST_F(HistoDraw, DegenerateRangesDrawAndSelectNothing) {
    const struct {
        const char* what;
        CRect plot;
        CPoint xRange, yRange;
    } cases[] = {
        {"no width", CRect(40, 20, 40, 320), CPoint(0, 8), CPoint(0, 120)},
        {"no height", CRect(40, 20, 440, 20), CPoint(0, 8), CPoint(0, 120)},
        {"empty x range", kPlot, CPoint(5, 5), CPoint(0, 120)},
        {"empty y range", kPlot, CPoint(0, 8), CPoint(7, 7)},
    };
    const CRect bar(3, 60, 5, 0);
    const COLORREF color = kBlue;
    for (const auto& c : cases)
        for (const Form form : {Form::Full, Form::BarTexts, Form::EndTexts}) {
            // A fresh canvas for each pair of case and form, so ink or a tool left by one draw
            // cannot be blamed on the next.
            Canvas canvas(480, 360);
            Histo h(c.xRange, c.yRange, CPoint(1, 10), &color, &bar, 1);
            const HGDIOBJ pen = canvas.dc.GetCurrentPen()->GetSafeHandle();
            const HGDIOBJ brush = canvas.dc.GetCurrentBrush()->GetSafeHandle();
            const HGDIOBJ oldFont = canvas.dc.GetCurrentFont()->GetSafeHandle();
            const int bkMode = canvas.dc.GetBkMode();
            // Shift, divisor, outline and texts are ordinary values that would produce labels, so
            // the blank picture can only come from the degenerate range.
            Show(h, canvas, form, c.plot, 1, 1, 1, {u"a", u"b"});
            EXPECT_EQ(Ink(canvas, CRect(0, 0, 480, 360)), 0) << c.what;
            EXPECT_EQ(canvas.dc.GetCurrentPen()->GetSafeHandle(), pen) << c.what;
            EXPECT_EQ(canvas.dc.GetCurrentBrush()->GetSafeHandle(), brush) << c.what;
            EXPECT_EQ(canvas.dc.GetCurrentFont()->GetSafeHandle(), oldFont) << c.what;
            EXPECT_EQ(canvas.dc.GetBkMode(), bkMode) << c.what;
        }
}

// The caller's pen, brush and alignment are deliberately not the defaults: a drawer that put back
// stock tools instead of the ones it found would fail here.
TEST_F(HistoDraw, EveryFormHandsBackItsToolsAndAlignment) {
    const CRect bars[] = {CRect(1, 60, 3, 0), CRect(3, 90, 4, 0)};
    const CRect overlays[] = {CRect(1, 30, 3, 0), CRect(3, 40, 4, 0)};
    const COLORREF colors[] = {kBlue, kGreen};
    for (const Form form : {Form::Full, Form::BarTexts, Form::EndTexts}) {
        // Declared before the canvas so that they are destroyed after it: they are still selected
        // into its context when the block ends.
        CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
        CBrush brush(RGB(0, 200, 0));
        Canvas canvas(480, 360);
        canvas.dc.SelectObject(&pen);
        canvas.dc.SelectObject(&brush);
        canvas.dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        const HGDIOBJ oldFont = canvas.dc.GetCurrentFont()->GetSafeHandle();
        Histo h(CPoint(0, 8), CPoint(0, 120), CPoint(1, 10), colors, bars, 2, overlays);
        // Both bars, 60 and 90, lie above 50, so the full form also goes through its label for
        // values over the highest shown.
        h.SetYMaxValueDisplay(50);
        Show(h, canvas, form, kPlot, 1, 1, 2, {u"a", u"b"});
        // Proof that bars were drawn at all. Without it, a draw that returned early would pass the
        // checks on the tools.
        EXPECT_GT(canvas.Count(kBlue, kPlot), 1000) << static_cast<int>(form);
        EXPECT_EQ(canvas.dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle()) << static_cast<int>(form);
        EXPECT_EQ(canvas.dc.GetCurrentBrush()->GetSafeHandle(), brush.GetSafeHandle()) << static_cast<int>(form);
        EXPECT_EQ(canvas.dc.GetCurrentFont()->GetSafeHandle(), oldFont) << static_cast<int>(form);
        EXPECT_EQ(canvas.dc.GetTextAlign(), TA_CENTER | TA_BASELINE) << static_cast<int>(form);
    }
}

TEST_F(HistoDraw, BarsAreOutlinedInBlackOnlyWhenWiderThanTwoPixels) {
    // x 0..400 over 400 pixels: one pixel a unit, so a bar's pixel width is its width in units
    // plus one. Row 205 is clear of the base ticks and the y ticks.
    const struct {
        const char* what;
        int right;
        int outline;
        int blackColumns;  // in row 200, across the bar
    } cases[] = {
        {"one pixel", 10, 1, 0},
        {"two pixels", 11, 1, 0},
        {"two pixels, thick outline", 11, 3, 0},
        {"three pixels", 12, 1, 2},
        {"wide, outline 0 still draws 1 pixel", 30, 0, 2},
        {"wide, outline 1", 30, 1, 2},
    };
    for (const auto& c : cases) {
        Canvas canvas(480, 360);
        // At 3 pixels a unit a value of 80 reaches up to row 320 - 240 = 80, so the rows 100 to
        // 299 examined below lie within the bar's height.
        const CRect bar(10, 80, c.right, 0);
        const COLORREF color = kBlue;
        Histo h(CPoint(0, 400), CPoint(0, 100), CPoint(400, 10), &color, &bar, 1);
        h.Display(&canvas.dc, kPlot, &font, 0, 1, c.outline);
        // Three columns of margin on each side catch an outline that spills outwards. For the bar
        // from 10 to 12 the area runs from column 47 up to, but not including, 56.
        const CRect barArea(kPlot.left + 10 - 3, 100, kPlot.left + c.right + 4, 300);
        EXPECT_GT(canvas.Count(kBlue, barArea), 0) << c.what;
        // The strip is one row high, so the number of black pixels is the number of black columns.
        // Three pixels give two edges with one blue column between them.
        EXPECT_EQ(canvas.Count(kBlack, CRect(barArea.left, 205, barArea.right, 206)), c.blackColumns) << c.what;
        if (c.blackColumns > 0) {
            EXPECT_EQ(canvas.dc.GetPixel(kPlot.left + 10, 205), kBlack) << c.what;
            EXPECT_EQ(canvas.dc.GetPixel(kPlot.left + c.right, 205), kBlack) << c.what << ": the right value is inside";
        }
    }
}

// Row 250 crosses the bar well below its top at row 170, so the black found there belongs to the
// two side edges at columns 190 and 290. An outline of 1 gives 2 pixels, and one of 3 must give at
// least 2 x 3 = 6.
TEST_F(HistoDraw, ThickOutlineWidensTheBlackEdges) {
    int thin = 0, thick = 0;
    for (int* black : {&thin, &thick}) {
        Canvas canvas(480, 360);
        Histo h = OneBar(60);
        h.Display(&canvas.dc, kPlot, &font, 0, 1, black == &thin ? 1 : 3);
        *black = canvas.Count(kBlack, CRect(150, 250, 330, 251));
    }
    EXPECT_EQ(thin, 2);
    EXPECT_GE(thick, 6);
}

// From 0 the edges are 12.5 and 37.5, rounded to 13 and 38. From -100 they are -87.5 and -62.5,
// rounded to -88 and -63. Adding a half and taking the floor would give -87 and -62 instead, one
// column off, which the negative case would show.
TEST_F(HistoDraw, BarEdgesRoundHalvesAwayFromZero) {
    // x 0..8 over 100 pixels: 12.5 pixels a unit, so the edges of a bar from 1 to 3 fall on
    // halves; with the origin moved, the plot starts at -100 and the halves are negative.
    const struct {
        const char* what;
        int origin;
        CRect plot;
        int left, right;  // expected black columns on the canvas
    } cases[] = {
        {"positive", 0, CRect(0, 20, 100, 320), 13, 38},
        {"negative", 200, CRect(-100, 20, 0, 320), 200 - 88, 200 - 63},
    };
    for (const auto& c : cases) {
        Canvas canvas(480, 360);
        canvas.dc.SetViewportOrg(c.origin, 0);
        const CRect bar(1, 60, 3, 0);
        const COLORREF color = kBlue;
        Histo h(CPoint(0, 8), CPoint(0, 100), CPoint(8, 10), &color, &bar, 1);
        h.Display(&canvas.dc, c.plot, &font, 0, 1, 1);
        // The origin goes back to 0 before the pixels are read, so the expected columns are plain
        // canvas columns: -88 drawn with an origin of 200 is read at 112.
        canvas.dc.SetViewportOrg(0, 0);
        EXPECT_EQ(canvas.dc.GetPixel(c.left - 1, 200), kWhite) << c.what;
        EXPECT_EQ(canvas.dc.GetPixel(c.left, 200), kBlack) << c.what;
        EXPECT_EQ(canvas.dc.GetPixel(c.left + 1, 200), kBlue) << c.what;
        EXPECT_EQ(canvas.dc.GetPixel(c.right, 200), kBlack) << c.what;
        EXPECT_EQ(canvas.dc.GetPixel(c.right + 1, 200), kWhite) << c.what;
    }
}

// The highest value shown is 100, and only the full form applies it: 101 becomes ">100" there,
// while the other two forms print 101. An outline of 0 also switches the labels off.
TEST_F(HistoDraw, ValueLabelsSayTheValueOrTheHighestValueShown) {
    // The bar's centre is at x 240; its top at 320 - 2.5 * value. The label stands above it.
    const struct {
        const char* what;
        Form form;
        int value;
        int outline;
        const char16_t* label;  // nullptr: none
    } cases[] = {
        {"over the highest value shown", Form::Full, 101, 1, u">100"},
        {"at the highest value shown", Form::Full, 100, 1, u"100"},
        {"texts under the bars: no highest value", Form::BarTexts, 101, 1, u"101"},
        {"end texts: no highest value", Form::EndTexts, 101, 1, u"101"},
        {"outline 0: no labels", Form::Full, 101, 0, nullptr},
        {"outline 0, other form", Form::EndTexts, 55, 0, nullptr},
        {"value 0: no label", Form::Full, 0, 1, nullptr},
        {"value 0, other form", Form::BarTexts, 0, 1, nullptr},
    };
    for (const auto& c : cases) {
        Canvas drawn(480, 360), expected(480, 360);
        Histo h = OneBar(c.value);
        h.SetYMaxValueDisplay(100);
        Show(h, drawn, c.form, kPlot, 0, 1, c.outline);
        // 101 gives 320 - 252.5 = 67.5, rounded to row 68. The label's bottom is set 2 rows lower
        // than that, but the area compared stops above the bar's top, so the outline does not
        // disturb it.
        const int top = static_cast<int>(std::lround(320 - 2.5 * c.value));
        if (c.label) Write(expected, {{c.label, CPoint(240, top + 2), TA_BOTTOM | TA_CENTER}});
        EXPECT_EQ(Diff(drawn, expected, CRect(195, top - 30, 285, top)), "") << c.what;
        // Two empty pictures would agree as well, so an expected label must also leave more than
        // 20 pixels of ink. Where none is expected, -1 makes this check pass and Diff against the
        // blank canvas decides.
        EXPECT_GT(Ink(drawn, CRect(195, top - 30, 285, top)), c.label ? 20 : -1) << c.what;
    }
}

TEST_F(HistoDraw, OverlaysAreHatchedOnlyInTheFullForm) {
    // The bar rises to 80 (row 120), its overlay to 40 (row 220).
    const CRect overlay(3, 40, 5, 0);
    for (const Form form : {Form::Full, Form::BarTexts, Form::EndTexts}) {
        Canvas canvas(480, 360);
        Histo h = OneBar(80, &overlay);
        Show(h, canvas, form, kPlot, 0, 1, 1);
        // Both areas keep 5 columns from the side edges at 190 and 290 and 10 rows from the
        // horizontal edges at 120 and 220. Black found in them can therefore only be hatching.
        const CRect inside(195, 230, 285, 300), above(195, 130, 285, 210);
        const bool hatched = form == Form::Full;
        EXPECT_EQ(canvas.Count(kBlack, inside) > 200, hatched) << static_cast<int>(form);
        EXPECT_GT(canvas.Count(kBlue, inside), 1000) << static_cast<int>(form) << ": the bar shows between the hatches";
        EXPECT_EQ(canvas.Count(kBlue, above), above.Width() * above.Height()) << static_cast<int>(form);
    }
}

// The division drops the remainder: 25 / 10 prints 2. A divisor of 0 leaves out the numbers but
// must not take the ticks or the bars with them.
TEST_F(HistoDraw, TickLabelsDivideWholeNumbersAndRefuseADivisorOfZero) {
    // x 20..30 step 5: one tick, at 25, on column 240.
    const struct {
        const char* what;
        Form form;
        int divisor;
        const char16_t* label;
    } cases[] = {
        {"divisor 1", Form::Full, 1, u"25"},
        {"divisor 10", Form::Full, 10, u"2"},
        {"divisor 10, end texts", Form::EndTexts, 10, u"2"},
        {"divisor 0", Form::Full, 0, nullptr},
        {"divisor 0, end texts", Form::EndTexts, 0, nullptr},
        {"texts under the bars: ticks only", Form::BarTexts, 1, nullptr},
    };
    for (const auto& c : cases) {
        Canvas drawn(480, 360), expected(480, 360);
        // At 40 pixels a unit this bar covers columns 80 to 160, well away from column 240, where
        // the tick is probed.
        const CRect bar(21, 50, 23, 0);
        const COLORREF color = kBlue;
        Histo h(CPoint(20, 30), CPoint(0, 100), CPoint(5, 10), &color, &bar, 1);
        Show(h, drawn, c.form, kPlot, 0, c.divisor, 1);
        if (c.label) Write(expected, {{c.label, CPoint(240, 320), TA_TOP | TA_CENTER}});
        // The area starts two rows below the axis at row 320, so the axis line, which the expected
        // canvas lacks, stays out of the comparison.
        EXPECT_EQ(Diff(drawn, expected, CRect(180, 322, 300, 360)), "") << c.what;
        EXPECT_EQ(drawn.dc.GetPixel(240, 316), kBlack) << c.what << ": the tick stays";
        EXPECT_GT(drawn.Count(kBlue, kPlot), 1000) << c.what << ": the bars stay";
    }
}

// Counting upwards by 0 or by -2 would never reach the end of the axis, so such a step must be
// caught before the loop. Only the axis concerned loses its ticks; the axis line and the bars
// remain.
TEST_F(HistoDraw, AStepThatDoesNotAdvanceLeavesOutThatAxisGraduations) {
    const struct {
        const char* what;
        CPoint steps;
        bool xTicks, yTicks;
    } cases[] = {
        {"x step 0", CPoint(0, 10), false, true},
        {"negative x step", CPoint(-2, 10), false, true},
        {"y step 0", CPoint(1, 0), true, false},
    };
    for (const auto& c : cases) {
        Canvas canvas(480, 360);
        const CRect bar(3, 50, 5, 0);
        const COLORREF color = kBlue;
        Histo h(CPoint(0, 8), CPoint(0, 100), c.steps, &color, &bar, 1);
        h.Display(&canvas.dc, kPlot, &font, 0, 1, 1);
        EXPECT_GT(canvas.Count(kBlue, kPlot), 1000) << c.what;
        EXPECT_EQ(canvas.dc.GetPixel(kPlot.left, 100), kBlack) << c.what << ": the y axis";
        // The tick at 1 is at column 40 + 50 = 90, and the one at 10 at row 320 - 30 = 290. Both
        // points are clear of the bar, which spans columns 190 to 290. Comparing with a bool
        // checks presence and absence alike.
        EXPECT_EQ(canvas.dc.GetPixel(90, 316) == kBlack, c.xTicks) << c.what << ": the tick at 1";
        EXPECT_EQ(canvas.dc.GetPixel(44, 290) == kBlack, c.yTicks) << c.what << ": the tick at 10";
    }
}

TEST_F(HistoDraw, LabelsSkipStepsWhereTheyWouldOverlap) {
    // x 0..100 and y 0..100 in steps of 1: 4 and 3 pixels a step, too close for every label.
    const COLORREF color = kBlue;
    const CRect bar(10, 50, 20, 0);
    Histo h(CPoint(0, 100), CPoint(0, 100), CPoint(1, 1), &color, &bar, 1);
    Canvas drawn(480, 360), expected(480, 360);
    h.Display(&drawn.dc, kPlot, &font, 0, 1, 1);

    CFont* old = expected.dc.SelectObject(&font);
    // The step between labels is measured with the same font as the drawer uses, "100" being the
    // widest label. Were it 20 pixels wide, 20 / 4 + 1 = 6 would put a label on every sixth step,
    // 24 pixels apart.
    const int k = expected.dc.GetTextExtent(u"100").cx / 4 + 1;
    const int m = expected.dc.GetTextExtent(u"100").cy / 3 + 1;
    expected.dc.SelectObject(old);
    // If one step were enough for a label, nothing would be skipped and the comparison would prove
    // nothing about skipping.
    ASSERT_GT(k, 1);
    ASSERT_GT(m, 1);
    std::vector<Text> labels;
    // Starts at 1 and stops at 99: neither end of an axis carries a number here.
    for (int v = 1; v < 100; ++v) {
        CString n;
        n.Format(u"%d", v);
        if (v % k == 0) labels.push_back({n, CPoint(40 + 4 * v, 320), TA_TOP | TA_CENTER});
        if (v % m == 0) labels.push_back({n, CPoint(39, 320 - 3 * v), TA_BASELINE | TA_RIGHT});
    }
    Write(expected, labels);
    // The label bands below and left of the plot are compared separately, because the bar, the
    // axes and the ticks between them are missing from the expected canvas.
    EXPECT_EQ(Diff(drawn, expected, CRect(0, 322, 480, 360)), "") << "x labels every " << k << " steps";
    EXPECT_EQ(Diff(drawn, expected, CRect(0, 0, 39, 322)), "") << "y labels every " << m << " steps";
}

// The session display's pressure histogram, 3 to 21 in 220 pixels with "<4" and ">20" at its
// ends: no number runs into an end text.
TEST_F(HistoDraw, NumbersLeaveTheEndTextsWhole) {
    const COLORREF color = kBlue;
    const CRect bar(8, 33, 9, 0);
    Histo h(CPoint(3, 21), CPoint(0, 101), CPoint(1, 10), &color, &bar, 1);
    const CRect plot(40, 20, 260, 120);
    Canvas c(320, 160);
    Show(h, c, Form::EndTexts, plot, 1, 1, 1, {u"<4", u">20"});
    // The end texts are measured with the drawing font, so the limits below follow the font.
    CFont* old = c.dc.SelectObject(&font);
    const CSize end = c.dc.GetTextExtent(u">20"), start = c.dc.GetTextExtent(u"<4");
    c.dc.SelectObject(old);
    // Columns of ink under the axis, in runs split by two blank columns or more.
    std::vector<std::pair<int, int>> runs;
    // A single blank column, as between two digits, keeps a run going because x is then 2 past its
    // end. Two blank columns make it 3 and open a new run.
    for (int x = 0; x < 320; ++x) {
        if (Ink(c, CRect(x, plot.bottom + 2, x + 1, plot.bottom + end.cy)) == 0) continue;
        if (!runs.empty() && x - runs.back().second <= 2)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    // Two end texts and at least one number between them. If a number touched an end text, their
    // common run would be wider than the text measured alone.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_LE(runs.back().second - runs.back().first + 1, end.cx + 1) << "\">20\" alone in its run";
    EXPECT_LE(runs.front().second - runs.front().first + 1, start.cx + 1) << "\"<4\" alone in its run";
}

// With a shift of 2, 100 pixels, the number 2 moves from column 240 to 290, while "<" starts half
// a shift before the axis, at 90. Texts for bars ignore the shift: the first stays at the centre
// of the bar from 0 to 2, column 190. There are two texts for three bars, so the third bar gets
// none.
TEST_F(HistoDraw, TextsNameTheBarsOrTheAxisEnds) {
    // x 0..8 step 2 over 140..540 (50 pixels a unit), a label shift of 2: half of it is 50
    // pixels.
    const CRect bars[] = {CRect(0, 30, 2, 0), CRect(2, 50, 4, 0), CRect(4, 70, 6, 0)};
    const COLORREF colors[] = {kBlue, kGreen, kBlue};
    const struct {
        const char* what;
        Form form;
        std::vector<CString> texts;
        std::vector<Text> expected;
    } cases[] = {
        {"one text under each of the first bars",
         Form::BarTexts,
         {u"4 cm", u"6 cm"},
         {{u"4 cm", CPoint(190, 320), TA_TOP | TA_CENTER}, {u"6 cm", CPoint(290, 320), TA_TOP | TA_CENTER}}},
        {"numbers under the bars and a text at each end",
         Form::EndTexts,
         {u"<", u">"},
         {{u"<", CPoint(140 - 100 + 50, 320), TA_TOP | TA_LEFT},
          {u">", CPoint(540 + 50 - 4, 320), TA_TOP | TA_LEFT},
          {u"2", CPoint(290, 320), TA_TOP | TA_CENTER},
          {u"4", CPoint(390, 320), TA_TOP | TA_CENTER},
          {u"6", CPoint(490, 320), TA_TOP | TA_CENTER}}},
    };
    for (const auto& c : cases) {
        Canvas drawn(640, 360), expected(640, 360);
        Histo h(CPoint(0, 8), CPoint(0, 100), CPoint(2, 10), colors, bars, 3);
        Show(h, drawn, c.form, CRect(140, 20, 540, 320), 2, 1, 1, c.texts);
        Write(expected, c.expected);
        EXPECT_EQ(Diff(drawn, expected, CRect(0, 322, 640, 360)), "") << c.what;
    }
}

// The original is destroyed before either copy is drawn, so a copy that shared its bars, colours
// or overlay would be drawing from freed memory.
TEST_F(HistoDraw, CopiesDrawLikeTheOriginal) {
    const CRect overlay(3, 40, 5, 0);
    // The value 101 with a highest value of 100 puts ">100" in the picture, so a copy that lost
    // that setting would differ too.
    auto original = std::make_unique<Histo>(OneBar(101, &overlay));
    original->SetYMaxValueDisplay(100);
    Canvas first(480, 360);
    original->Display(&first.dc, kPlot, &font, 0, 1, 1);
    Histo copy(*original);
    // Starts with another value and no overlay, so the assignment has to replace existing contents
    // and not just fill an empty object.
    Histo assigned = OneBar(7);
    assigned = *original;
    original.reset();
    for (Histo* h : {&copy, &assigned}) {
        Canvas again(480, 360);
        h->Display(&again.dc, kPlot, &font, 0, 1, 1);
        EXPECT_EQ(Diff(first, again, CRect(0, 0, 480, 360)), "");
    }
}

TEST_F(HistoDraw, PressureHistogramPicture) {
    // Share of therapy time at each pressure from 4 to 20 cmH2O.
    const int shares[] = {2, 5, 9, 14, 101, 18, 12, 8, 6, 4, 3, 2, 1, 0, 0, 1, 1};
    std::vector<CRect> bars;
    std::vector<COLORREF> colors;
    for (int i = 0; i < 17; ++i) {
        // Each bar is one unit wide: the first covers 4 to 5 and the last, with i = 16, covers 20
        // to 21.
        bars.emplace_back(4 + i, shares[i], 5 + i, 0);
        colors.push_back(i % 2 ? RGB(0, 173, 237) : RGB(10, 81, 161));
    }
    Histo h(CPoint(3, 21), CPoint(0, 101), CPoint(1, 10), colors.data(), bars.data(), 17);
    h.SetYMaxValueDisplay(100);
    Canvas canvas(480, 360);
    h.Display(&canvas.dc, kPlot, &font, 1, 1, 1);
    EXPECT_TRUE(shots::Save(canvas.Image(), "histo-pressure.png"));
    EXPECT_GT(canvas.Count(RGB(0, 173, 237), kPlot), 500);
    for (int u = 10; u <= 100; u += 10) {
        // The label for 10 belongs to row 320 - 29.7, rounded to 290. The strip checked covers the
        // 12 rows above it and the row itself, left of the axis.
        const int y = static_cast<int>(std::lround(320 - 300.0 * u / 101));
        EXPECT_GT(Ink(canvas, CRect(0, y - 12, 39, y + 1)), 0) << "y label " << u;
    }
}

}  // namespace
