#pragma once
// A colour in grey, RGB or CMYK with an intensity (shade), the named basic colours of the
// system, the conversions between the spaces, the PDF colour option text and the Windows value.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

enum COLORSPACE : int {
    CS_UNDEFINED = 0,
    CS_GRAY = 1,
    CS_RGB = 2,
    CS_CMYK = 3,
};

enum BASIC_COLOR : int {
    BC_BLACK = 0,
    BC_WHITE = 1,
    BC_RED = 2,
    BC_GREEN = 3,
    BC_BLUE = 4,
    BC_YELLOW = 5,
    BC_CYAN = 6,
    BC_MAGENTA = 7,
    BC_GRAY245 = 8,
    BC_GRAY235 = 9,
    BC_GRAY192 = 10,
    BC_GRAY77 = 11,
    BC_GRAY10 = 12,
    BC_LIGHT_BLUE = 13,
    BC_DARK_BLUE = 14,
    BC_PALE_GRAY = 15,
    BC_PALE_TEAL = 16,
    BC_PANEL_GRAY = 17,
    BC_PALE_BLUE = 18,
};

class CColor {
public:
    CColor() = default;
    CColor(BASIC_COLOR color, COLORSPACE space);
    CColor(const CColor&) = default;
    CColor& operator=(const CColor&) = default;
    virtual ~CColor() = default;

    // Each loader starts from the default state (every component 0, shade 1).
    // Black is always CMYK; colours 1 to 7 are CMYK when CMYK is asked for, else RGB; the
    // others are RGB only. An unknown colour leaves the colour undefined.
    void LoadColor(BASIC_COLOR color, COLORSPACE space);
    void LoadColor(BYTE level);    // grey, level / 255
    void LoadColor(double level);  // grey, 0 black to 1 white
    void LoadColor(BYTE red, BYTE green, BYTE blue);
    void LoadColor(DWORD colorref);  // red in the lowest byte
    void LoadColor(double cyan, double magenta, double yellow, double black);

    void SetShade(double shade) { m_shade = shade; }
    double GetShade() const { return m_shade; }

    COLORSPACE GetColorSpace() const { return m_space; }
    double GetGrayLevel() const { return m_gray; }
    BYTE GetRedComponent() const { return m_red; }
    BYTE GetGreenComponent() const { return m_green; }
    BYTE GetBlueComponent() const { return m_blue; }
    double GetRedComponentPercent() const { return m_red / 255.0; }
    double GetGreenComponentPercent() const { return m_green / 255.0; }
    double GetBlueComponentPercent() const { return m_blue / 255.0; }
    double GetCyanComponent() const { return m_cyan; }
    double GetMagentaComponent() const { return m_magenta; }
    double GetYellowComponent() const { return m_yellow; }
    double GetBlackComponent() const { return m_black; }

    // In-place conversions; the other space's components and the shade are kept.
    CColor& RGBToCMYK();
    CColor& CMYKToRGB();
    CColor& GrayScaleToRGB();

    // Additive mixing in CMYK: each component becomes the shaded sum, at most 1, with shade 1.
    // An RGB colour mixes in CMYK and returns to RGB; grey and undefined colours are unchanged.
    CColor& operator+=(const CColor& other);
    CColor operator+(const CColor& other) const;

    // "{gray %.3f}", "{rgb %.3f %.3f %.3f}" or "{cmyk %.3f %.3f %.3f %.3f}"; empty when undefined.
    CString GetString() const;
    // red | green << 8 | blue << 16, converting CMYK and grey colours first.
    COLORREF GetCOLORREF() const;

protected:
    void InitMembers();

private:
    COLORSPACE m_space = CS_UNDEFINED;
    double m_gray = 0;
    BYTE m_red = 0, m_green = 0, m_blue = 0;
    double m_cyan = 0, m_magenta = 0, m_yellow = 0, m_black = 0;
    double m_shade = 1.0;
};
