/*
 * Holds one colour in grey, RGB or CMYK and converts it in place between those spaces. Loading
 * resets the object, then fills the fields of one space and records it in m_space; named colours
 * take their values from a table. The conversions write the target fields and switch m_space,
 * which mixing, text output and COLORREF packing branch on. The shade stays apart from the
 * components until an operation multiplies it in.
 */
#include "common/base/CColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One table row, found by using the BASIC_COLOR value as index, so rows must stay in enum order.
// Where hasCmyk is false the four fractions are fillers that LoadColor never reads.
struct BasicColor {
    BYTE r, g, b;
    double c, m, y, k;
    bool hasCmyk;
};

// Black has no RGB form of its own here: it is always loaded as CMYK.
constexpr BasicColor kBasic[] = {
    {0, 0, 0, 0, 0, 0, 1, true},            // BC_BLACK
    {255, 255, 255, 0, 0, 0, 0, true},      // BC_WHITE
    {255, 0, 0, 0, 0.909, 0.981, 0, true},  // BC_RED
    {0, 255, 0, 0.756, 0, 0.991, 0, true},  // BC_GREEN
    {0, 0, 255, 0.949, 0.77, 0, 0, true},   // BC_BLUE
    {255, 241, 42, 0, 0, 1, 0, true},       // BC_YELLOW
    {0, 173, 237, 1, 0, 0, 0, true},        // BC_CYAN
    {202, 13, 137, 0, 1, 0, 0, true},       // BC_MAGENTA
    {245, 245, 245, 0, 0, 0, 0, false},     // BC_GRAY245
    {235, 235, 235, 0, 0, 0, 0, false},     // BC_GRAY235
    {192, 192, 192, 0, 0, 0, 0, false},     // BC_GRAY192
    {77, 77, 77, 0, 0, 0, 0, false},        // BC_GRAY77
    {10, 10, 10, 0, 0, 0, 0, false},        // BC_GRAY10
    {169, 194, 222, 0, 0, 0, 0, false},     // BC_LIGHT_BLUE
    {10, 81, 161, 0, 0, 0, 0, false},       // BC_DARK_BLUE
    {221, 230, 232, 0, 0, 0, 0, false},     // BC_PALE_GRAY
    {191, 215, 219, 0, 0, 0, 0, false},     // BC_PALE_TEAL
    {228, 233, 235, 0, 0, 0, 0, false},     // BC_PANEL_GRAY
    {197, 207, 219, 0, 0, 0, 0, false},     // BC_PALE_BLUE
};

// Turns an ink fraction into a light level: 0 gives 255, 1 or more gives 0. The cast truncates, so
// 0.5 gives 127.
BYTE ToByte(double v) {
    return static_cast<BYTE>(255.0 * (1.0 - std::min(1.0, v)));
}

}  // namespace

CColor::CColor(BASIC_COLOR color, COLORSPACE space) {
    LoadColor(color, space);
}

// Resets the shade to 1 as well, so SetShade has to follow loading, not precede it.
void CColor::InitMembers() {
    *this = CColor();
}

void CColor::LoadColor(BASIC_COLOR color, COLORSPACE space) {
    InitMembers();
    // Keeps the table index in range; the reset above has already made the colour undefined.
    if (color < BC_BLACK || color > BC_PALE_BLUE) return;
    const BasicColor& b = kBasic[color];
    if (color == BC_BLACK || (b.hasCmyk && space == CS_CMYK)) {
        LoadColor(b.c, b.m, b.y, b.k);
    } else {
        LoadColor(b.r, b.g, b.b);
    }
}

void CColor::LoadColor(BYTE level) {
    // Dividing by 255.0 yields a double, which selects the grey overload below instead of calling
    // this one again.
    LoadColor(level / 255.0);
}

void CColor::LoadColor(double level) {
    InitMembers();
    m_space = CS_GRAY;
    m_gray = level;
}

void CColor::LoadColor(BYTE red, BYTE green, BYTE blue) {
    InitMembers();
    m_space = CS_RGB;
    m_red = red;
    m_green = green;
    m_blue = blue;
}

// Takes the bytes from the lowest up: 0x00FF8000 gives red 0, green 128, blue 255.
void CColor::LoadColor(DWORD colorref) {
    LoadColor(static_cast<BYTE>(colorref & 0xFF), static_cast<BYTE>((colorref >> 8) & 0xFF),
              static_cast<BYTE>((colorref >> 16) & 0xFF));
}

void CColor::LoadColor(double cyan, double magenta, double yellow, double black) {
    InitMembers();
    m_space = CS_CMYK;
    m_cyan = cyan;
    m_magenta = magenta;
    m_yellow = yellow;
    m_black = black;
}

// The ink common to all three channels becomes black, and the rest is rescaled to the range that
// black leaves. Red 128, green 64, blue 0 gives black 0.498, cyan 0, magenta 0.5 and yellow 1.
CColor& CColor::RGBToCMYK() {
    const double c = 1.0 - m_red / 255.0, m = 1.0 - m_green / 255.0, y = 1.0 - m_blue / 255.0;
    m_black = std::min({c, m, y});
    // Pure black would divide by zero: it is all key.
    if (m_black >= 1.0) {
        m_cyan = m_magenta = m_yellow = 0;
    } else {
        m_cyan = (c - m_black) / (1.0 - m_black);
        m_magenta = (m - m_black) / (1.0 - m_black);
        m_yellow = (y - m_black) / (1.0 - m_black);
    }
    m_space = CS_CMYK;
    return *this;
}

// Black is added to each ink before inverting, with the shade applied to both. Cyan 1 at shade
// 0.5, with no other ink, gives red 127 and leaves green and blue at 255.
CColor& CColor::CMYKToRGB() {
    const double k = m_black * m_shade;
    m_red = ToByte(k + m_cyan * m_shade);
    m_green = ToByte(k + m_magenta * m_shade);
    m_blue = ToByte(k + m_yellow * m_shade);
    m_space = CS_RGB;
    return *this;
}

// A grey used to have no RGB form, so grey colours drew black on screen: the bytes now follow the
// shaded grey level, as CMYKToRGB follows the shaded fractions.
CColor& CColor::GrayScaleToRGB() {
    if (m_space != CS_GRAY) return *this;
    const double level = std::clamp(m_gray * m_shade, 0.0, 1.0);
    // Adding 0.5 before the floor rounds to nearest, so a level of 0.5 gives 128.
    m_red = m_green = m_blue = static_cast<BYTE>(std::floor(level * 255.0 + 0.5));
    m_space = CS_RGB;
    return *this;
}

CColor& CColor::operator+=(const CColor& other) {
    if (&other == this) return *this;
    if (m_space != CS_CMYK && m_space != CS_RGB) return *this;
    // The other colour takes part by its CMYK form, whatever its space: its CMYK fields alone
    // are zero unless it is a CMYK colour.
    CColor add = other;
    // The order matters: grey becomes RGB here, and the next test then takes it on to CMYK.
    if (add.m_space == CS_GRAY) add.GrayScaleToRGB();
    if (add.m_space == CS_RGB) add.RGBToCMYK();
    if (add.m_space != CS_CMYK) return *this;
    const bool rgb = m_space == CS_RGB;
    if (rgb) RGBToCMYK();
    // For example, cyan 0.6 at shade 1 plus cyan 0.7 at shade 0.5 gives 0.6 + 0.35 = 0.95.
    m_cyan = std::min(1.0, add.m_cyan * add.m_shade + m_cyan * m_shade);
    m_magenta = std::min(1.0, add.m_magenta * add.m_shade + m_magenta * m_shade);
    m_yellow = std::min(1.0, add.m_yellow * add.m_shade + m_yellow * m_shade);
    m_black = std::min(1.0, add.m_black * add.m_shade + m_black * m_shade);
    // Both shades are now part of the sums. This must come before CMYKToRGB, which would otherwise
    // multiply the old shade in again.
    m_shade = 1.0;
    if (rgb) CMYKToRGB();
    return *this;
}

CColor CColor::operator+(const CColor& other) const {
    CColor sum = *this;
    sum += other;
    return sum;
}

CString CColor::GetString() const {
    char text[96];
    switch (m_space) {
        case CS_GRAY:
            std::snprintf(text, sizeof text, "{gray %.3f}", m_shade * m_gray);
            break;
        case CS_RGB:
            std::snprintf(text, sizeof text, "{rgb %.3f %.3f %.3f}", m_red / 255.0, m_green / 255.0, m_blue / 255.0);
            break;
        case CS_CMYK:
            std::snprintf(text, sizeof text, "{cmyk %.3f %.3f %.3f %.3f}", m_shade * m_cyan, m_shade * m_magenta,
                          m_shade * m_yellow, m_shade * m_black);
            break;
        default:
            return CString();
    }
    return CString(text);
}

COLORREF CColor::GetCOLORREF() const {
    // The conversions change the object they run on, so a copy is converted. An undefined colour
    // passes both tests with zero bytes and gives 0.
    CColor rgb = *this;
    if (rgb.m_space == CS_CMYK) rgb.CMYKToRGB();
    if (rgb.m_space == CS_GRAY) rgb.GrayScaleToRGB();
    return static_cast<COLORREF>(rgb.m_red) | (static_cast<COLORREF>(rgb.m_green) << 8) |
           (static_cast<COLORREF>(rgb.m_blue) << 16);
}
