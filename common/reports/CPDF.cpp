/*
 * Puts a drawing interface with CString and CColor arguments on top of the PDF kit it derives
 * from. Colours and option texts are translated into the kit's own types, and rectangles are built
 * from its path operations. An application object has to exist before the kit is constructed,
 * which the constructor arranges. A colour that cannot be translated is skipped quietly, whereas a
 * table cell without an image raises a CPDFException.
 */
#include "common/reports/CPDF.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "common/reports/CPDFException.h"
#include "platform/ui/Application.h"

using platform::pdf::Color;
using platform::pdf::ColorTarget;

namespace {

// "key=value" words of an option text.
std::map<std::string, std::string> Options(const CString& text) {
    std::map<std::string, std::string> out;
    const std::string s = text.ToUtf8();
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const std::size_t end = s.find(' ', i);
        const std::string word = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
        // Words without "=" are ignored and a repeated key keeps its last value: "image=3
        // rowspan=2 fit" yields image 3 and rowspan 2.
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
        if (end == std::string::npos) break;
        i = end;
    }
    return out;
}

bool Number(const std::map<std::string, std::string>& options, const char* key, double& out) {
    const auto found = options.find(key);
    // A missing key leaves out untouched, so the caller's preset value serves as the default.
    if (found == options.end()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(found->second, &used);
        // The whole value must be a number: "12x" gives false.
        return used == found->second.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The argument is evaluated before the base class is constructed, which is what guarantees the
// order.
CPDF::CPDF() : Kit(MakeApplication()) {}

CPDF::ApplicationReady CPDF::MakeApplication() {
    // Tools and tests that write documents without a display draw off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Must follow the choice of platform above, because Qt reads that variable when the
    // application is created.
    platform::ui::EnsureApplication();
    return {};
}

void CPDF::Fail(const std::string& message) {
    // Thrown as a pointer, in the manner of MFC, so handlers must catch CPDFException*.
    throw new CPDFException(CString::FromUtf8(message));
}

bool CPDF::KitColor(const CColor& c, Color& out) {
    // The shade multiplies each component. RGB is also brought from 0-255 to 0-1: a component of
    // 128 at shade 0.5 becomes about 0.25.
    const double s = c.GetShade();
    switch (c.GetColorSpace()) {
        case CS_GRAY:
            out = Color::Gray(c.GetGrayLevel() * s);
            return true;
        case CS_RGB:
            out = Color::Rgb(c.GetRedComponent() * s / 255.0, c.GetGreenComponent() * s / 255.0,
                             c.GetBlueComponent() * s / 255.0);
            return true;
        case CS_CMYK:
            out = Color::Cmyk(c.GetCyanComponent() * s, c.GetMagentaComponent() * s, c.GetYellowComponent() * s,
                              c.GetBlackComponent() * s);
            return true;
        default:
            return false;
    }
}

void CPDF::SetColor(const CString& target, const CColor& color) {
    ColorTarget t;
    if (target == u"stroke")
        t = ColorTarget::Stroke;
    else if (target == u"fill")
        t = ColorTarget::Fill;
    else if (target == u"fillstroke")
        t = ColorTarget::FillStroke;
    else
        return;
    Color kitColor;
    if (KitColor(color, kitColor)) setcolor(t, kitColor);
}

void CPDF::RectEmpty(double x, double y, double width, double height, const CColor& color, double lineWidth) {
    // Set before save, so this line width remains in force after restore, while the clip and the
    // colour are undone.
    setlinewidth(lineWidth);
    save();
    // Clipping uses up the path, so the rectangle is described again for the stroke. The clip cuts
    // off the outer half of the line: with a width of 2, 1 shows, all of it inside the rectangle.
    rect(x, y, width, height);
    clip();
    SetColor(u"stroke", color);
    rect(x, y, width, height);
    stroke();
    restore();
}

void CPDF::RectHatched(double x, double y, double width, double height, const CColor& color, double lineWidth,
                       int direction) {
    // The loop below needs positive sizes to run from left to right.
    const double w = std::fabs(width), h = std::fabs(height);
    setlinewidth(lineWidth);
    save();
    rect(x, y, w, h);
    clip();
    SetColor(u"stroke", color);
    rect(x, y, w, h);
    stroke();
    // Within save and restore, so the thin hatch line does not outlast this call.
    setlinewidth(0.25);
    // Each line moves h sideways over the height h, hence 45 degrees, and the clip trims what
    // sticks out. Starting left of the rectangle fills its left corner too: with x 0, w 10 and h 6
    // the lines start at -4, 0, 4 and 8.
    for (double u = x - h + 2; u <= x + w; u += 4) {
        if (direction == 0) {
            moveto(u, y + h);
            lineto(u + h, y);
        } else {
            moveto(u, y);
            lineto(u + h, y + h);
        }
    }
    stroke();
    restore();
}

void CPDF::RectShading(double left, double top, double right, double bottom, const CColor& from, const CColor& to,
                       int option) {
    Color a, b;
    // If either colour cannot be translated, nothing is drawn.
    if (!KitColor(from, a) || !KitColor(to, b)) return;
    shade_box({left, top, right, bottom}, a, b, option == 1);
}

int CPDF::LoadImageW(const CString&, const CString& file, const CString&) {
    // The format is told from the file's content, whatever type the caller names.
    return load_image(file.ToUtf8());
}

int CPDF::AddTableCell(int table, int column, int row, const CString&, const CString& options) {
    const auto words = Options(options);
    double image = -1, rows = 1, margin = 0;
    // The image is the one required option; a missing or unreadable number throws here. Row span
    // and margin fall back to 1 and 0 when absent.
    if (!Number(words, "image", image)) Fail("A table cell needs an image; other cells are not supported.");
    Number(words, "rowspan", rows);
    Number(words, "margin", margin);
    platform::pdf::TableCell cell;
    cell.image = static_cast<int>(image);
    cell.rowSpan = static_cast<int>(rows);
    cell.margin = margin;
    return add_table_cell(table, column, row, cell);
}

CString CPDF::FitTable(int table, double x1, double y1, double x2, double y2, const CString&) {
    // The kit's yes or no becomes a word: "_stop" when the fit succeeds, "_boxfull" otherwise.
    return fit_table(table, {x1, y1, x2, y2}) ? CString(u"_stop") : CString(u"_boxfull");
}

void CPDF::DeleteTable(int table, const CString&) {
    delete_table(table);
}
