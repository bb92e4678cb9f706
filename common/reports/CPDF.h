#pragma once
// The drawing object of a PDF document. Report and graph code also call the kit's own
// graphic-state and path operations on it (setlinewidth, setdash, moveto, lineto, stroke, ...);
// every failure, of these as of the operations below, is thrown as a CPDFException*.

#include <concepts>

#include "common/base/CColor.h"
#include "platform/core/CString.h"
#include "platform/pdf/Kit.h"

// A rectangle by its edges in points, y downwards: the graph layer's CDoubleRect or any type
// with the same public fields.
template <class R>
concept PDFRect = requires(const R& r) {
    { r.left } -> std::convertible_to<double>;
    { r.top } -> std::convertible_to<double>;
    { r.right } -> std::convertible_to<double>;
    { r.bottom } -> std::convertible_to<double>;
};

class CPDF : public platform::pdf::Kit {
public:
    CPDF();

    // target "stroke", "fill" or "fillstroke". Grey is the level x shade, RGB each byte x shade /
    // 255, CMYK each fraction x shade; an undefined colour (or an unknown target) sets nothing.
    void SetColor(const CString& target, const CColor& color);
    // The kit's colour for a CColor by the rule above; false for an undefined colour.
    static bool KitColor(const CColor& color, platform::pdf::Color& out);

    void MoveTo(double x, double y) { moveto(x, y); }
    void LineTo(double x, double y) { lineto(x, y); }
    void Circle(double x, double y, double radius) { circle(x, y, radius); }
    // A path of |width| x |height| from its top-left corner, downwards.
    void Rect(double x, double y, double width, double height) { rect(x, y, width, height); }
    template <PDFRect R>
    void Rect(const R& r) {
        Rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    void Fill() { fill(); }

    // The outline in the colour, clipped to the rectangle. The line width stays set afterwards.
    void RectEmpty(double x, double y, double width, double height, const CColor& color, double lineWidth);
    // The same with 0.25-point hatch lines at 45 degrees every 4 points: rising to the right for
    // direction 0, falling for direction 1.
    void RectHatched(double x, double y, double width, double height, const CColor& color, double lineWidth,
                     int direction);
    // An axial shading from the first colour to the second, left to right, or top to bottom
    // when option is 1.
    void RectShading(double left, double top, double right, double bottom, const CColor& from, const CColor& to,
                     int option);
    template <PDFRect R>
    void RectShading(const R& r, const CColor& from, const CColor& to, int option) {
        RectShading(r.left, r.top, r.right, r.bottom, from, to, option);
    }

    // A JPEG, PNG, GIF or BMP file (type "auto" or its format); the image handle.
    int LoadImageW(const CString& type, const CString& file, const CString& options);
    // Tables hold image cells: options "image=<handle>", with "rowspan=" and "margin=".
    int AddTableCell(int table, int column, int row, const CString& text, const CString& options);
    // Places the cells into the box (x1, y1) - (x2, y2); "_stop" when all of them were placed.
    CString FitTable(int table, double x1, double y1, double x2, double y2, const CString& options);
    void DeleteTable(int table, const CString& options);

protected:
    [[noreturn]] void Fail(const std::string& message) override;

private:
    // The window layer's application, made first when the program has none yet (tools, tests).
    static ApplicationReady MakeApplication();
};
