/*
 * Builds colours in grey, RGB and CMYK through small helpers and checks what CColor reports about
 * them: the PDF text, the Windows value, and the components after a load, a change of space or a
 * mix. The table tests name the failing case in their message. The shade runs through all of it:
 * it scales grey and CMYK output, while RGB output ignores it.
 */
#include <gtest/gtest.h>

#include "common/base/CColor.h"

namespace {

CColor Gray(double level) {
    CColor c;
    c.LoadColor(level);
    return c;
}

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

CColor Cmyk(double c, double m, double y, double k) {
    CColor color;
    color.LoadColor(c, m, y, k);
    return color;
}

// Takes the colour by value, so a temporary can be passed and the source keeps its own shade.
CColor Shaded(CColor c, double shade) {
    c.SetShade(shade);
    return c;
}

TEST(CColor, PdfColourTexts) {
    const struct {
        const char* what;
        CColor color;
        const char16_t* text;
    } cases[] = {
        {"undefined", CColor(), u""},
        {"grey with its shade", Shaded(Gray(0.8), 0.5), u"{gray 0.400}"},
        {"grey from a byte",
         [] {
             CColor c;
             // The cast picks the byte overload, which maps 0 to 255 onto 0 to 1: 51 / 255 = 0.2.
             c.LoadColor(BYTE(51));
             return c;
         }(),
         u"{gray 0.200}"},
        {"rgb ignores the shade", Shaded(CColor(BC_RED, CS_RGB), 0.5), u"{rgb 1.000 0.000 0.000}"},
        {"cmyk with its shade", Shaded(CColor(BC_RED, CS_CMYK), 0.5), u"{cmyk 0.000 0.455 0.490 0.000}"},
        {"black is always cmyk", CColor(BC_BLACK, CS_RGB), u"{cmyk 0.000 0.000 0.000 1.000}"},
        {"rgb-only colours stay rgb", CColor(BC_GRAY77, CS_CMYK), u"{rgb 0.302 0.302 0.302}"},
        {"an unknown colour is undefined", CColor(static_cast<BASIC_COLOR>(19), CS_RGB), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.GetString(), CString(c.text)) << c.what;
}

TEST(CColor, WindowsValues) {
    const struct {
        const char* what;
        CColor color;
        COLORREF value;
    } cases[] = {
        {"rgb: red in the low byte", Rgb(0x11, 0x22, 0x33), 0x332211},
        {"from a Windows value",
         [] {
             CColor c;
             // DWORD selects the overload for a packed value: 0xDB is blue, 0xD7 green and 0xBF,
             // the low byte, red.
             c.LoadColor(DWORD(0xDBD7BF));
             return c;
         }(),
         0xDBD7BF},
        {"cyan in cmyk", CColor(BC_CYAN, CS_CMYK), 0xFFFF00},
        {"black", CColor(BC_BLACK, CS_CMYK), 0x000000},
        {"shaded cmyk", Shaded(Cmyk(0, 0, 0, 1), 0.5), 0x7F7F7F},  // 127.5 truncated
        {"grey draws as its grey", Gray(77 / 255.0), 0x4D4D4D},
        {"undefined", CColor(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.GetCOLORREF(), c.value) << c.what;
}

TEST(CColor, LoadingResetsEverythingAndTheShade) {
    CColor c = Shaded(Cmyk(0.1, 0.2, 0.3, 0.4), 0.3);
    // A load must clear what the previous space left behind, here the cyan part and the shade of
    // 0.3.
    c.LoadColor(BYTE(1), BYTE(2), BYTE(3));
    EXPECT_EQ(c.GetColorSpace(), CS_RGB);
    EXPECT_EQ(c.GetShade(), 1.0);
    EXPECT_EQ(c.GetCyanComponent(), 0.0);
    c.LoadColor(BYTE(255));
    EXPECT_EQ(c.GetColorSpace(), CS_GRAY);
    EXPECT_EQ(c.GetGrayLevel(), 1.0);
    EXPECT_EQ(c.GetRedComponent(), 0);
    EXPECT_DOUBLE_EQ(Rgb(51, 102, 255).GetGreenComponentPercent(), 0.4);
}

TEST(CColor, ConversionsBetweenSpaces) {
    CColor teal = CColor(BC_PALE_TEAL, CS_RGB);  // 191, 215, 219
    // The largest byte, 219, sets the key: 1 - 219 / 255 = 36 / 255. Cyan is the red byte's
    // distance from it, (219 - 191) / 219.
    teal.RGBToCMYK();
    EXPECT_EQ(teal.GetColorSpace(), CS_CMYK);
    EXPECT_NEAR(teal.GetBlackComponent(), 36.0 / 255, 1e-12);
    EXPECT_NEAR(teal.GetCyanComponent(), 28.0 / 219, 1e-12);
    EXPECT_EQ(teal.GetRedComponent(), 191) << "the bytes are kept";

    // Pure black used to divide by zero: it is all key.
    CColor black = Rgb(0, 0, 0);
    black.RGBToCMYK();
    EXPECT_EQ(black.GetString(), CString(u"{cmyk 0.000 0.000 0.000 1.000}"));

    CColor red = Shaded(CColor(BC_RED, CS_CMYK), 0.5);
    red.CMYKToRGB();
    EXPECT_EQ(red.GetRedComponent(), 255);
    EXPECT_EQ(red.GetGreenComponent(), 139);  // 255 x (1 - 0.4545) truncated
    EXPECT_EQ(red.GetBlueComponent(), 129);
    // The shade is already worked into the bytes and RGB output ignores it, so keeping it does not
    // lighten the colour twice.
    EXPECT_EQ(red.GetShade(), 0.5) << "the shade is kept";

    // A grey used to stay grey here, and drew black.
    CColor grey = Shaded(Gray(0.6), 0.5);
    grey.GrayScaleToRGB();
    EXPECT_EQ(grey.GetColorSpace(), CS_RGB);
    // 0.6 x 0.5 x 255 = 76.5, rounded up to 77 here, whereas CMYKToRGB truncates.
    EXPECT_EQ(grey.GetRedComponent(), 77);
    EXPECT_EQ(grey.GetBlueComponent(), 77);
}

TEST(CColor, AdditiveMixing) {
    CColor a = Cmyk(0.5, 0.25, 0, 0.1);
    a.SetShade(0.5);
    // The shade of 0.5 is worked in before adding: cyan 0.25 + 0.5 = 0.75, magenta 0.125 + 0.9 =
    // 1.025, which is clipped.
    a += Cmyk(0.5, 0.9, 0.2, 0);
    EXPECT_EQ(a.GetString(), CString(u"{cmyk 0.750 1.000 0.200 0.050}"));  // sums clipped at 1, shade 1

    CColor self = Shaded(Cmyk(0.1, 0.2, 0.3, 0.4), 0.5);
    // Only the shade is worked in, so cyan is 0.1 x 0.5 = 0.05; a plain sum would double that to
    // 0.1.
    self += self;
    EXPECT_EQ(self.GetString(), CString(u"{cmyk 0.050 0.100 0.150 0.200}")) << "adding itself changes nothing";

    // RGB mixes in CMYK and returns to RGB: white + cyan is cyan.
    const CColor mix = Rgb(255, 255, 255) + CColor(BC_CYAN, CS_CMYK);
    // The left operand decides the space of the result, in this sum and in the two below.
    EXPECT_EQ(mix.GetColorSpace(), CS_RGB);
    EXPECT_EQ(mix.GetCOLORREF(), 0xFFFF00u);
    // A CMYK colour mixed with an RGB one takes the RGB colour's own components.
    EXPECT_EQ((Cmyk(0, 0, 0, 0) + Rgb(255, 0, 0)).GetString(), CString(u"{cmyk 0.000 1.000 1.000 0.000}"));

    const CColor grey = Gray(0.5) + Cmyk(1, 0, 0, 0);
    EXPECT_EQ(grey.GetString(), CString(u"{gray 0.500}")) << "grey colours are left as they are";
}

}  // namespace
