// The palettes from which curve colours are picked and values are colour-coded.

#include "platform/core/CException.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/platform/core/ThrowsInvalidArg.h"

namespace {

// The rows are a sample of the 24 colours, not the whole list; the shaded ones picked here sit at
// 12 and above.
TEST(GraphPalette, StandardPaletteHasItsTwentyFourColours) {
    ProbeGraph g;
    EXPECT_EQ(g.LoadStandardPalette(), 24);
    const struct {
        int index;
        COLORSPACE space;
        COLORREF rgb;  // as the screen shows it, when not shaded
        double shade;
    } cases[] = {
        {0, CS_RGB, RGB(0, 173, 237), 1.0},
        {5, CS_RGB, RGB(0, 0, 255), 1.0},
        {6, CS_CMYK, 0, 1.0},
        {11, CS_GRAY, RGB(128, 128, 128), 1.0},
        {12, CS_RGB, RGB(0, 173, 237), 0.3},
        {19, CS_GRAY, RGB(128, 128, 128), 0.3},
        {23, CS_CMYK, 0, 0.3},
    };
    for (const auto& c : cases) {
        const CColor color = g.GetColor(c.index);
        EXPECT_EQ(color.GetColorSpace(), c.space) << c.index;
        EXPECT_EQ(color.GetShade(), c.shade) << c.index;
        // A CMYK row holds 0 in rgb only to fill the field, and a shaded row has no plain screen
        // colour to compare, so rows 6, 12, 19 and 23 are checked by colour space and shade alone.
        if (c.space != CS_CMYK && c.shade == 1.0) {
            EXPECT_EQ(color.GetCOLORREF(), c.rgb) << c.index;
        }
    }
    EXPECT_EQ(g.GetColor(6).GetCyanComponent(), 0.5);
    EXPECT_EQ(g.GetColor(23).GetYellowComponent(), 0.7);
    // 29 goes once past the 24 colours and lands on 5, the blue of the table above. A negative
    // index does not wrap but throws.
    EXPECT_EQ(g.GetColor(24 + 5).GetCOLORREF(), RGB(0, 0, 255)) << "indexes wrap";
    EXPECT_TRUE(ThrowsInvalidArg([&] { g.GetColor(-1); }));
}

// The size is the distance between the two values, raised to an even number: 0..9 gives 9, so 10;
// 3..30 gives 27, so 28; equal values give 0.
TEST(GraphPalette, ShadingRampsHaveAnEvenNumberOfColoursAndNeverTheEndColour) {
    const CColor a(BC_WHITE, CS_CMYK), b(BC_BLUE, CS_CMYK), c(BC_RED, CS_CMYK);
    const struct {
        const char* what;
        bool three;
        int v1, v2, size;
    } cases[] = {
        {"two colours 0..10", false, 0, 10, 10},   {"odd range rounded up", false, 0, 9, 10},
        {"values in any order", false, 10, 0, 10}, {"three colours 0..10", true, 0, 10, 10},
        {"empty range", false, 4, 4, 0},           {"three colours 3..30", true, 3, 30, 28},
    };
    for (const auto& k : cases) {
        ProbeGraph g;
        const int n = k.three ? g.LoadShadingPalette(a, b, c, k.v1, k.v2) : g.LoadShadingPalette(a, b, k.v1, k.v2);
        EXPECT_EQ(n, k.size) << k.what;
        EXPECT_EQ(g.GetPaletteSize(), k.size) << k.what;
    }
    ProbeGraph g;
    g.LoadShadingPalette(a, b, 0, 10);
    EXPECT_EQ(g.GetColor(0).GetCyanComponent(), 0) << "starts at the first colour";
    // Entry 5 of 10 lies 5/10 of the way from cyan 0 to 0.949.
    EXPECT_NEAR(g.GetColor(5).GetCyanComponent(), 0.949 / 2, 1e-9) << "halfway";
    EXPECT_LT(g.GetColor(9).GetCyanComponent(), 0.949) << "stops short of the second colour";
    // Loading again replaces the palette. The ten entries now hold two ramps of five, so entry 5
    // is the middle colour itself, no longer a halfway mix.
    g.LoadShadingPalette(a, b, c, 0, 10);
    EXPECT_NEAR(g.GetColor(5).GetCyanComponent(), 0.949, 1e-9) << "the second ramp starts at the middle colour";
}

// The value is rounded to an index: 2.5 takes colour 3 and 2.4 takes colour 2. The result is 1
// below the range, 2 above it and 0 within, and the colour is set in each case. No palette is
// loaded first, so the graph must start with 24 colours.
TEST(GraphPalette, ColourFromValueClampsBothEnds) {
    ProbeGraph g;
    const struct {
        double value;
        int result;
        int index;
    } cases[] = {
        {-1, 1, 0},
        {25, 2, 23},
        {0, 0, 0},
        {2.5, 0, 3},
        {2.4, 0, 2},
        // The top value itself rounds to one past the last colour: it takes the last one, not
        // the first (which is the colour of the lowest values).
        {24, 0, 23},
        {23.6, 0, 23},
    };
    for (const auto& c : cases) {
        CColor color;
        EXPECT_EQ(g.GetColorFromValue(c.value, color), c.result) << c.value;
        EXPECT_EQ(color.GetCOLORREF(), g.GetColor(c.index).GetCOLORREF()) << c.value;
        EXPECT_EQ(color.GetShade(), g.GetColor(c.index).GetShade()) << c.value;
    }
    // Equal bounds leave no colour at all, so there is nothing to clamp to and both lookups must
    // throw.
    g.LoadShadingPalette(CColor(BC_WHITE, CS_CMYK), CColor(BC_BLUE, CS_CMYK), 5, 5);
    CColor color;
    EXPECT_TRUE(ThrowsInvalidArg([&] { g.GetColorFromValue(5, color); })) << "empty palette";
    EXPECT_TRUE(ThrowsInvalidArg([&] { g.GetColor(0); })) << "empty palette";
}

}  // namespace
