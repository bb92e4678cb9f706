#pragma once
// A small RGBA raster on which the library draws its own pictures (button faces, icons, cursors,
// patterns) when it loads, and its encoding as a PNG file, the bytes its resource table holds.
// It needs no window system, so the pictures exist before any window does.

#include <cstdint>
#include <vector>

#include "platform/core/WinTypes.h"

namespace common::resources {

struct Rgba {
    BYTE r, g, b, a;
};
constexpr Rgba kMagenta{255, 0, 255, 255};  // the transparent key of the system's bitmaps
constexpr Rgba kClear{0, 0, 0, 0};

class PictureCanvas {
public:
    PictureCanvas(int width, int height, Rgba fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    // Shapes, in pixel coordinates; right and bottom edges excluded.
    void FillRect(int left, int top, int right, int bottom, Rgba colour);
    void FillRoundRect(int left, int top, int right, int bottom, int radius, Rgba colour);
    void FrameRoundRect(int left, int top, int right, int bottom, int radius, Rgba colour);
    void FillCircle(double cx, double cy, double radius, Rgba colour);
    void Line(double x0, double y0, double x1, double y1, double width, Rgba colour);
    void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour);
    // Vertical blend from `top` at the first row to `bottom` at the last, inside the rectangle.
    void VerticalGradient(int left, int top, int right, int bottom, Rgba topColour, Rgba bottomColour);
    // Keeps only the pixels inside the rounded rectangle; the others become `outside`.
    void ClipRoundRect(int left, int top, int right, int bottom, int radius, Rgba outside);
    // The rounded rectangle of `radius` in `border`, and `inset` pixels inside it a blend from `top`
    // to `bottom` rounded by `inset` pixels less (at least one).
    void FillShadedRoundRect(int left, int top, int right, int bottom, int radius, int inset, Rgba border,
                             Rgba topColour, Rgba bottomColour);
    // A button face over the whole picture: the shaded rounded rectangle one pixel in.
    void FillButtonFace(int radius, Rgba border, Rgba top, Rgba bottom);

    // The picture as a PNG file (8-bit RGBA, stored deflate blocks).
    std::vector<BYTE> ToPng() const;

private:
    bool InRoundRect(double x, double y, int left, int top, int right, int bottom, int radius) const;
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

}  // namespace common::resources
