#pragma once
// Value types of the PDF kit. Geometry is in points (1/72 inch) from the top left of the page,
// y growing downwards.

#include <string>
#include <vector>

namespace platform::pdf {

struct Color {
    enum class Space { Gray, Rgb, Cmyk };
    Space space = Space::Gray;
    double v[4] = {0, 0, 0, 0};  // gray: v[0]; rgb: v[0..2]; cmyk: v[0..3]; each 0 to 1

    static Color Gray(double level) { return {Space::Gray, {level, 0, 0, 0}}; }
    static Color Rgb(double r, double g, double b) { return {Space::Rgb, {r, g, b, 0}}; }
    static Color Cmyk(double c, double m, double y, double k) { return {Space::Cmyk, {c, m, y, k}}; }
};

enum class ColorTarget { Stroke, Fill, FillStroke };

// A rectangle by its edges; the kit orders left/right and top/bottom itself.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    double x = 0, y = 0;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };
enum class TabKind { Left, Center, Right };

// A tab stop in points from the left edge of the box.
struct TabStop {
    double position = 0;
    TabKind kind = TabKind::Left;
};

// Which way the text runs inside its box.
enum class Orientation { Normal = 0, Down = 1, UpsideDown = 2, Up = 3 };

struct TextStyle {
    std::u16string font = u"Arial";  // the face name the system uses; the kit maps it to an installed one
    double size = 8;
    bool bold = false;
    bool italic = false;
    Color color = Color::Cmyk(0, 0, 0, 1);
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double leading = 100;  // line pitch in percent of the font size
    std::vector<TabStop> tabs;
    Orientation orientation = Orientation::Normal;
    bool opaque = false;  // white behind the text block
};

enum class Fit {
    None,         // wrap at the box width; whole lines while they fit (always the first one)
    ShrinkToBox,  // lower the size in 0.5-point steps, down to 4 points, until everything fits
};

struct FitResult {
    bool complete = true;  // nothing of the flow is left for a further box
    int lines = 0;         // lines drawn
    double fontSize = 0;   // size used
    double height = 0;     // height of the drawn block
};

// A cell of an image table.
struct TableCell {
    int image = -1;
    double margin = 0;
    int rowSpan = 1;
};

enum class OpenMode { ActualSize, FitPage, FitWidth };

// How the file's streams are compressed (zlib's deflate).
enum class Compression {
    None,     // nothing compressed
    Fastest,  // the pages' contents at zlib's fastest level, fonts and images at its default
    Default,  // everything at zlib's default level
};

struct DocumentInfo {
    std::u16string creator;
    Compression compression = Compression::Fastest;
    std::string pdfVersion = "1.7";  // the least version written
    OpenMode openMode = OpenMode::ActualSize;
};

// Applied to the finished file (AES-256). The owner password lifts the restrictions.
struct Protection {
    std::string userPassword;
    std::string ownerPassword;
    bool allowPrint = true;
    bool allowCopy = false;
    bool allowModify = false;
};

}  // namespace platform::pdf
