// The pictures of the main window's two strips, drawn when the library loads: the task bar's
// buttons (a rounded face with a glyph, in three states: normal, down for the pressed or marked
// button, focus for the one under the pointer), the identity panel's patient buttons and the
// band's collapse button; and the same faces for the analysis views that carry their own report
// and output buttons. Magenta outside the face lets the strip's own background show.

#include <cmath>
#include <utility>

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "common/resources/PictureCanvas.h"

namespace common::resources {
namespace {

using platform::ResourceType;

// Button hands the same value to DrawFace and to the glyph, because the glyph's colours are chosen
// to stand out from that face: Down is dark, the other two are light.
enum class Face { Normal, Down, Focus };

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kNavy{30, 60, 120, 255};
constexpr Rgba kBlue{56, 105, 175, 255};
constexpr Rgba kOrange{232, 140, 40, 255};
constexpr Rgba kRed{196, 52, 44, 255};
constexpr Rgba kGreen{46, 150, 80, 255};

// The main glyph colour: white on the dark Down face, a brighter blue under the pointer, navy
// otherwise.
Rgba Ink(Face face) {
    return face == Face::Down ? kWhite : face == Face::Focus ? kBlue : kNavy;
}

// A second colour for the glyphs: softer on the light faces, white on the dark one.
Rgba Accent(Face face) {
    // On the Down face this is a pale blue, which still differs from Ink's white where both
    // colours meet in one glyph, as in Patients.
    return face == Face::Down ? Rgba{200, 220, 245, 255} : kOrange;
}

// The face fills the picture but its rounded corners; its border is one pixel inside.
void DrawFace(PictureCanvas& c, Face face) {
    const int w = c.Width();
    const int h = c.Height();
    // A fifth of the shorter side, rounded down, so corners grow with the button: 10 for 75 x 50,
    // 9 for 45 x 45, 3 for 16 x 16.
    const int radius = std::min(w, h) / 5;
    // These three are the Normal colours. Down replaces them all; Focus keeps the top colour and
    // changes only the border and the bottom.
    Rgba border{120, 140, 170, 255};
    Rgba top{252, 253, 255, 255};
    Rgba bottom{214, 224, 238, 255};
    if (face == Face::Down) {
        border = {40, 70, 120, 255};
        top = {86, 135, 193, 255};
        bottom = {52, 92, 152, 255};
    } else if (face == Face::Focus) {
        border = kOrange;
        bottom = {232, 238, 248, 255};
    }
    c.FillButtonFace(radius, border, top, bottom);
}

// Strings discs along an arc, as Line does along a segment. Angles are radians, and since y grows
// downwards they run clockwise on the screen: 0 is right, M_PI left, 1.5 * M_PI the top.
void Ring(PictureCanvas& c, double cx, double cy, double radius, double width, Rgba colour, double from = 0,
          double to = 2 * M_PI) {
    // Twice the arc's length, so the discs lie about half a pixel apart; a full circle of radius 7
    // takes 87 steps. The minimum of 12 keeps tiny arcs closed.
    const int steps = std::max(12, static_cast<int>(radius * (to - from) * 2));
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        c.FillCircle(cx + radius * std::cos(a), cy + radius * std::sin(a), width / 2, colour);
    }
}

// cy is the top of the shoulders, with the head above and the body below. The head keeps fractions
// while the body is cut to whole pixels: at cx 28.5, cy 24 and scale 1.2 the head spans 10.2 to 21
// in height, and the body covers 18 to 38 across and 24 to 37 down.
void Person(PictureCanvas& c, double cx, double cy, double scale, Rgba colour) {
    c.FillCircle(cx, cy - 7 * scale, 4.5 * scale, colour);
    c.FillRoundRect(static_cast<int>(cx - 8 * scale), static_cast<int>(cy), static_cast<int>(cx + 8 * scale),
                    static_cast<int>(cy + 11 * scale), static_cast<int>(4 * scale), colour);
}

// --- Glyphs, each centred in a face of any size ---

void Back(PictureCanvas& c, Face f) {
    // Offsets from the centre are fixed pixels, here and in the glyphs below, so a glyph moves
    // with the face's size but does not scale; a face must be large enough to hold it.
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    c.FillTriangle(cx - 9, cy, cx - 1, cy - 8, cx - 1, cy + 8, Ink(f));
    // The shaft starts inside the arrow head, so no seam shows between them.
    c.Line(cx - 2, cy, cx + 8, cy, 5, Ink(f));
}

void Gear(PictureCanvas& c, Face f) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    // Eight teeth, 45 degrees apart, run from radius 5 to 10 and end round at 12. The disc drawn
    // next hides their inner ends.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        c.Line(cx + 5 * std::cos(a), cy + 5 * std::sin(a), cx + 10 * std::cos(a), cy + 10 * std::sin(a), 4, Ink(f));
    }
    c.FillCircle(cx, cy, 7.5, Ink(f));
    // The hole is painted, not cut out, in a flat tint that lies between the top and bottom
    // colours of the face.
    c.FillCircle(cx, cy, 3, f == Face::Down ? Rgba{70, 115, 175, 255} : Rgba{236, 242, 250, 255});
}

void Help(PictureCanvas& c, Face f) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    c.FillCircle(cx, cy, 11, Ink(f));
    // The disc is in Ink, so the mark has to reverse: the dark face's bottom colour on the white
    // disc, white on the blue ones.
    const Rgba mark = f == Face::Down ? Rgba{52, 92, 152, 255} : kWhite;
    // The hook of the question mark goes from the left over the top to 54 degrees below the right.
    // The short line then leads from near its end to the middle, above the dot.
    Ring(c, cx, cy - 3, 4, 2.6, mark, M_PI, 2.3 * M_PI);
    c.Line(cx + 1.5, cy + 0.5, cx, cy + 3, 2.6, mark);
    c.FillCircle(cx, cy + 6.5, 1.6, mark);
}

void Patients(PictureCanvas& c, Face f) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    Person(c, cx - 9, cy - 1, 1.2, Accent(f));
    // Drawn second so that this larger figure covers the edge of the first where their bodies
    // overlap.
    Person(c, cx + 7, cy + 1, 1.35, Ink(f));
}

void MemoryCard(PictureCanvas& c, Face f) {
    // Whole-number halves keep the rectangles on pixel boundaries; a width of 75 gives 37. The
    // card is 40 pixels wide, which needs one of the wide faces.
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    c.FillRoundRect(cx - 20, cy - 13, cx + 20, cy + 14, 3, Ink(f));
    const Rgba chip = Accent(f);
    c.FillRoundRect(cx - 14, cy - 6, cx - 2, cy + 5, 2, chip);
    const Rgba lines = f == Face::Down ? Rgba{52, 92, 152, 255} : Rgba{150, 90, 30, 255};
    // One row and one column of dark pixels divide the chip into contacts, so they must follow the
    // chip's own fill.
    c.FillRect(cx - 14, cy - 1, cx - 2, cy, lines);
    c.FillRect(cx - 8, cy - 6, cx - 7, cy + 5, lines);
    for (int k = 0; k < 3; ++k) c.FillRect(cx + 3, cy - 5 + 5 * k, cx + 15, cy - 3 + 5 * k, kWhite);
}

void Connection(PictureCanvas& c, Face f) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    // A device with its screen, and the cable to the plug.
    c.FillRoundRect(static_cast<int>(cx + 2), static_cast<int>(cy - 12), static_cast<int>(cx + 22),
                    static_cast<int>(cy + 12), 4, Ink(f));
    c.FillRect(static_cast<int>(cx + 6), static_cast<int>(cy - 8), static_cast<int>(cx + 18), static_cast<int>(cy - 1),
               f == Face::Down ? Rgba{52, 92, 152, 255} : Rgba{160, 200, 235, 255});
    c.FillCircle(cx + 12, cy + 6, 2.5, Accent(f));
    // The cable is drawn before the plug, which then covers the cable's round left end; its right
    // end merges with the device, which has the same colour.
    c.Line(cx - 6, cy, cx + 2, cy, 3, Ink(f));
    c.FillRoundRect(static_cast<int>(cx - 16), static_cast<int>(cy - 6), static_cast<int>(cx - 6),
                    static_cast<int>(cy + 7), 2, Accent(f));
    c.Line(cx - 20, cy - 3, cx - 16, cy - 3, 2, Accent(f));
    c.Line(cx - 20, cy + 3, cx - 16, cy + 3, 2, Accent(f));
}

// A page with its folded corner, on which the report glyphs draw.
void Page(PictureCanvas& c, Face f) {
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    const Rgba paper = f == Face::Down ? kWhite : Rgba{255, 255, 255, 255};
    // The ink rectangle shows as a one-pixel outline once the paper is laid inside it. The page is
    // opaque, so glyphs call this first and draw their content afterwards.
    c.FillRect(cx - 12, cy - 15, cx + 12, cy + 16, Ink(f));
    c.FillRect(cx - 11, cy - 14, cx + 11, cy + 15, paper);
    // The triangle covers the page's top right corner, outline included, in a tint close to the
    // face, so the corner looks cut away. The two lines below then draw the fold's edges.
    c.FillTriangle(cx + 4, cy - 15, cx + 12, cy - 15, cx + 12, cy - 7,
                   f == Face::Down ? Rgba{70, 115, 175, 255} : Rgba{225, 232, 243, 255});
    c.Line(cx + 4, cy - 14, cx + 4, cy - 7, 1, Ink(f));
    c.Line(cx + 4, cy - 7, cx + 11, cy - 7, 1, Ink(f));
}

void Synthesis(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    // Rows start every 6 pixels. The first stops at the centre to stay clear of the folded corner,
    // which begins 4 pixels to the right.
    for (int k = 0; k < 4; ++k) c.FillRect(cx - 8, cy - 10 + 6 * k, cx + (k == 0 ? 0 : 8), cy - 8 + 6 * k, kBlue);
    c.FillRect(cx - 8, cy + 11, cx - 1, cy + 13, kOrange);
}

void Pressure(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    const int heights[4] = {6, 12, 9, 16};
    // Bars share the baseline cy + 11 and are 3 pixels wide at a pitch of 4, leaving a one-pixel
    // gap. A height of 16 puts the top at cy - 5.
    for (int k = 0; k < 4; ++k) c.FillRect(cx - 8 + 4 * k, cy + 11 - heights[k], cx - 5 + 4 * k, cy + 11, kBlue);
    c.Line(cx - 9, cy - 2, cx + 8, cy - 9, 1.6, kOrange);
}

void Waveforms(PictureCanvas& c, Face f) {
    Page(c, f);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    // 32 segments of half a pixel span 16 pixels, and each starts where the previous one ended.
    // The upper curve runs through 16 radians, about two and a half waves; the lower through 25.6,
    // about four. Their centre lines stay 5 pixels apart, so the curves do not touch.
    for (int i = 0; i < 32; ++i) {
        const double x0 = cx - 8 + i * 0.5, x1 = x0 + 0.5;
        c.Line(x0, cy - 5 + 4 * std::sin(i * 0.5), x1, cy - 5 + 4 * std::sin((i + 1) * 0.5), 1.4, kBlue);
        c.Line(x0, cy + 7 + 3 * std::sin(i * 0.8), x1, cy + 7 + 3 * std::sin((i + 1) * 0.8), 1.4, kOrange);
    }
}

void GlobalInfo(PictureCanvas& c, Face f) {
    Page(c, f);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    // The disc comes first because the dot and stem of the "i" are painted white upon it.
    c.FillCircle(cx, cy + 1, 7.5, kBlue);
    c.FillCircle(cx, cy - 2.5, 1.4, kWhite);
    c.Line(cx, cy + 0.5, cx, cy + 5, 2.2, kWhite);
}

// Breaths: a rising and falling flow over the page, its peaks marked.
void RespiratoryRate(PictureCanvas& c, Face f) {
    Page(c, f);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int i = 0; i < 32; ++i) {
        const double x0 = cx - 8 + i * 0.5, x1 = x0 + 0.5;
        // The sine is subtracted because y grows downwards, so a positive value rises on the
        // screen.
        c.Line(x0, cy + 2 - 6 * std::sin(i * 0.4), x1, cy + 2 - 6 * std::sin((i + 1) * 0.4), 1.6, kBlue);
    }
    // These positions follow from the step 0.4: the sine peaks at i = 3.9 and 19.6, which is x =
    // cx - 6 and cx + 1.8. The dots sit 2.5 pixels above the crests at cy - 4. Changing the curve
    // means moving them too.
    for (double peak : {cx - 6.0, cx + 1.8}) c.FillCircle(peak, cy - 6.5, 1.4, kOrange);
}

void SettingsList(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    for (int k = 0; k < 4; ++k) {
        c.FillCircle(cx - 6.5, cy - 8.5 + 6 * k, 1.6, kOrange);
        c.FillRect(cx - 3, cy - 10 + 6 * k, cx + 8, cy - 8 + 6 * k, kBlue);
    }
}

// The compliance report is printed: a printer with its sheet and a check mark.
void Compliance(PictureCanvas& c, Face f) {
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    // Painted from back to front: the sheet going in, the printer's body over its lower part, then
    // the sheet coming out over the body. The check mark goes on last.
    c.FillRect(cx - 9, cy - 16, cx + 9, cy - 2, kWhite);
    c.FillRect(cx - 9, cy - 16, cx + 9, cy - 15, Ink(f));
    c.FillRoundRect(cx - 16, cy - 6, cx + 16, cy + 10, 3, Ink(f));
    c.FillRect(cx - 10, cy + 4, cx + 10, cy + 16, kWhite);
    c.FillRect(cx - 10, cy + 15, cx + 10, cy + 16, Ink(f));
    c.FillCircle(cx + 11, cy - 2, 1.5, kGreen);
    c.Line(cx - 5, cy + 10, cx - 2, cy + 13, 2, kGreen);
    c.Line(cx - 2, cy + 13, cx + 5, cy + 6, 2, kGreen);
}

// Use per day: the page with daily bars, the last ones reaching a line, and a check mark.
void Usage(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    const int heights[5] = {9, 13, 5, 12, 14};
    // Bars stand on cy + 4 and the orange line lies 10 pixels above that, so heights 13, 12 and 14
    // pass it while 9 and 5 fall short.
    for (int k = 0; k < 5; ++k) c.FillRect(cx - 9 + 4 * k, cy + 4 - heights[k], cx - 7 + 4 * k, cy + 4, kBlue);
    c.Line(cx - 10, cy - 6, cx + 10, cy - 6, 1, kOrange);
    c.Line(cx - 5, cy + 9, cx - 2, cy + 12, 2, kGreen);
    c.Line(cx - 2, cy + 12, cx + 5, cy + 6, 2, kGreen);
}

// --- The analysis views' output buttons ---

// A page marked "PDF" by a red band.
void Pdf(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    for (int k = 0; k < 3; ++k) c.FillRect(cx - 8, cy - 10 + 4 * k, cx + (k == 0 ? 0 : 8), cy - 9 + 4 * k, kBlue);
    // The band begins one pixel left of the page's outline and ends inside its right edge.
    c.FillRect(cx - 13, cy + 2, cx + 9, cy + 11, kRed);
    // "PDF" in three blocky letters.
    const int x = cx - 11, y = cy + 4;
    c.FillRect(x, y, x + 1, y + 5, kWhite);
    c.FillRect(x, y, x + 4, y + 1, kWhite);
    c.FillRect(x + 3, y, x + 4, y + 3, kWhite);
    c.FillRect(x, y + 2, x + 4, y + 3, kWhite);
    c.FillRect(x + 6, y, x + 7, y + 5, kWhite);
    c.FillRect(x + 6, y, x + 9, y + 1, kWhite);
    c.FillRect(x + 6, y + 4, x + 9, y + 5, kWhite);
    // The right side of the "D" is one pixel shorter at both ends, which rounds it and tells it
    // from a box.
    c.FillRect(x + 9, y + 1, x + 10, y + 4, kWhite);
    c.FillRect(x + 12, y, x + 13, y + 5, kWhite);
    c.FillRect(x + 12, y, x + 16, y + 1, kWhite);
    c.FillRect(x + 12, y + 2, x + 15, y + 3, kWhite);
}

// The PDF page under a padlock: the document is protected.
void PdfProtected(PictureCanvas& c, Face f) {
    Pdf(c, f);
    // This is the padlock's own centre, 8 right and 6 up from the picture's, so the lock lies over
    // the folded corner.
    const double cx = c.Width() / 2.0 + 8, cy = c.Height() / 2.0 - 6;
    // From M_PI to 2 * M_PI is the upper half of the circle, the shackle's bow. The two lines
    // carry it down, and the body, drawn after them, hides their ends.
    Ring(c, cx, cy - 3, 3.5, 1.8, kNavy, M_PI, 2 * M_PI);
    c.Line(cx - 3.5, cy - 3, cx - 3.5, cy, 1.8, kNavy);
    c.Line(cx + 3.5, cy - 3, cx + 3.5, cy, 1.8, kNavy);
    c.FillRoundRect(static_cast<int>(cx - 6), static_cast<int>(cy - 1), static_cast<int>(cx + 6),
                    static_cast<int>(cy + 8), 2, kOrange);
    c.FillCircle(cx, cy + 3, 1.3, kNavy);
}

// The PDF page with a small gear: the document's options.
void PdfOptions(PictureCanvas& c, Face f) {
    // Starts from the plain page rather than Pdf, since the gear takes the place where the red
    // band would be.
    Page(c, f);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int k = 0; k < 3; ++k)
        c.FillRect(static_cast<int>(cx - 8), static_cast<int>(cy - 10 + 4 * k), static_cast<int>(cx + 6),
                   static_cast<int>(cy - 9 + 4 * k), kBlue);
    const double gx = cx + 3, gy = cy + 7;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // The teeth start at the gear's centre, as the disc of radius 6 drawn over them leaves
        // only their outer ends visible.
        c.Line(gx, gy, gx + 8 * std::cos(a), gy + 8 * std::sin(a), 3, kOrange);
    }
    c.FillCircle(gx, gy, 6, kOrange);
    c.FillCircle(gx, gy, 2.5, kWhite);
}

// A printer with its sheet.
void Printer(PictureCanvas& c, Face f) {
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    // Layered from back to front like Compliance, but 28 rows high instead of 32 and with two text
    // rows in place of the check mark.
    c.FillRect(cx - 9, cy - 14, cx + 9, cy - 2, kWhite);
    c.FillRect(cx - 9, cy - 14, cx + 9, cy - 13, Ink(f));
    c.FillRoundRect(cx - 15, cy - 5, cx + 15, cy + 9, 3, Ink(f));
    c.FillRect(cx - 10, cy + 3, cx + 10, cy + 14, kWhite);
    c.FillRect(cx - 10, cy + 13, cx + 10, cy + 14, Ink(f));
    for (int k = 0; k < 2; ++k) c.FillRect(cx - 7, cy + 6 + 3 * k, cx + 7, cy + 7 + 3 * k, kBlue);
    c.FillCircle(cx + 11, cy - 1, 1.5, kGreen);
}

// A list of items with their boxes, two of them checked: the items to print.
void PrintCaddy(PictureCanvas& c, Face f) {
    Page(c, f);
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    for (int k = 0; k < 4; ++k) {
        const int y = cy - 10 + 6 * k;
        // A 4 x 4 square with a 2 x 2 white middle leaves a one-pixel box.
        c.FillRect(cx - 9, y, cx - 5, y + 4, Ink(f));
        c.FillRect(cx - 8, y + 1, cx - 6, y + 3, kWhite);
        c.FillRect(cx - 3, y + 1, cx + 8, y + 3, kBlue);
        // The third row stays unticked; the other three get a tick, whose long stroke reaches out
        // of the box above and to the right.
        if (k != 2) {
            c.Line(cx - 9, y + 2, cx - 7, y + 4, 1.4, kGreen);
            c.Line(cx - 7, y + 4, cx - 4, y - 1, 1.4, kGreen);
        }
    }
}

// Rows of raw data leaving the page by an arrow: the text export.
void Export(PictureCanvas& c, Face f) {
    Page(c, f);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int k = 0; k < 5; ++k)
        for (int col = 0; col < 3; ++col)
            c.FillRect(static_cast<int>(cx - 9 + 6 * col), static_cast<int>(cy - 10 + 4 * k),
                       static_cast<int>(cx - 5 + 6 * col), static_cast<int>(cy - 9 + 4 * k), kBlue);
    // The shaft ends inside the arrow head, and the head's tip reaches 3 pixels past the page's
    // right edge.
    c.Line(cx - 4, cy + 10, cx + 9, cy + 10, 3, kOrange);
    c.FillTriangle(cx + 8, cy + 5, cx + 15, cy + 10, cx + 8, cy + 15, kOrange);
}

// --- The waveform reports' band ---

// A magnifying glass over the page's corner, with a plus or a minus.
void Magnifier(PictureCanvas& c, Face f, bool plus) {
    // The lens sits 2 pixels up and left of the middle to make room for the handle.
    const double cx = c.Width() / 2.0 - 2, cy = c.Height() / 2.0 - 2;
    c.FillCircle(cx, cy, 7.5, Ink(f));
    // A white disc inside the ink disc leaves a rim 1.7 pixels wide. The sign is drawn on this
    // white, so it has to come later.
    c.FillCircle(cx, cy, 5.8, kWhite);
    c.Line(cx + 5, cy + 5, cx + 10, cy + 10, 3.2, Ink(f));
    c.Line(cx - 3.5, cy, cx + 3.5, cy, 2, kOrange);
    if (plus) c.Line(cx, cy - 3.5, cx, cy + 3.5, 2, kOrange);
}
// A Glyph takes only a canvas and a face, so these two functions fix the third argument.
void ZoomIn(PictureCanvas& c, Face f) {
    Magnifier(c, f, true);
}
void ZoomOut(PictureCanvas& c, Face f) {
    Magnifier(c, f, false);
}

// The picture of a button that cannot be pressed: its colours washed to a light grey.
void Greyed(PictureCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.At(x, y);
            // The transparent key must survive unchanged, or the corners would turn into visible
            // grey.
            if (p.r == kMagenta.r && p.g == kMagenta.g && p.b == kMagenta.b) continue;
            const int grey = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
            // The weighted grey of 0 to 255 is squeezed into 140 to 250. Navy (30, 60, 120) has
            // grey 57 and becomes 164; white becomes 250.
            const auto light = static_cast<BYTE>(140 + grey * 110 / 255);
            c.Set(x, y, {light, light, light, p.a});
        }
}

// --- The identity panel's small buttons ---

void Modify(PictureCanvas& c, Face f) {
    // The glyphs of this group use fixed coordinates rather than offsets from the centre. This one
    // and the three after it are laid out for 25 x 25 pictures and would sit off centre in another
    // size.
    c.Line(7, 18, 17, 8, 4, Ink(f));
    c.FillTriangle(4, 21, 5, 16, 9, 20, Accent(f));
    c.Line(16, 6, 19, 9, 3, Accent(f));
}

void Delete(PictureCanvas& c, Face f) {
    // Red replaces Ink on both light faces; the dark one still needs white.
    const Rgba ink = f == Face::Down ? kWhite : kRed;
    c.Line(8, 8, 17, 17, 3.2, ink);
    c.Line(17, 8, 8, 17, 3.2, ink);
}

void Notes(PictureCanvas& c, Face f) {
    c.FillRect(6, 5, 19, 21, Ink(f));
    c.FillRect(7, 6, 18, 20, kWhite);
    // Three rows at 9, 12 and 15; the orange row at 18 carries on the same spacing.
    for (int k = 0; k < 3; ++k) c.FillRect(9, 9 + 3 * k, 16, 10 + 3 * k, kBlue);
    c.FillRect(9, 18, 13, 19, kOrange);
}

void History(PictureCanvas& c, Face f) {
    // The clock's centre, 12.5, is the exact middle of a 25-pixel picture, and both hands start
    // there.
    Ring(c, 12.5, 12.5, 7, 2, Ink(f));
    c.Line(12.5, 12.5, 12.5, 8, 1.8, Ink(f));
    c.Line(12.5, 12.5, 16, 14, 1.8, Accent(f));
}

// Two chevrons, up over down: the band opens and closes by the same button.
void Collapse(PictureCanvas& c, Face f) {
    // Focus turns the chevrons orange instead of Ink's blue. The coordinates suit a 16 x 16
    // picture, with the two chevrons mirrored about y = 8.
    const Rgba ink = f == Face::Focus ? kOrange : kNavy;
    c.Line(4, 7, 8, 3.5, 1.6, ink);
    c.Line(8, 3.5, 12, 7, 1.6, ink);
    c.Line(4, 9, 8, 12.5, 1.6, ink);
    c.Line(8, 12.5, 12, 9, 1.6, ink);
}

using Glyph = void (*)(PictureCanvas&, Face);

// The order matters: magenta first, so the corners that the face leaves free stay transparent,
// then the face, then the glyph. A glyph must keep within the face, because its soft edges would
// blend with the magenta outside.
PictureCanvas Button(int width, int height, Face face, Glyph glyph) {
    PictureCanvas c(width, height, kMagenta);
    DrawFace(c, face);
    glyph(c, face);
    return c;
}

void AddThree(UINT first, int width, int height, Glyph glyph) {
    // This order fixes the numbering: first is Normal, first + 1 Down and first + 2 Focus, so the
    // three resource numbers must be consecutive.
    const Face faces[3] = {Face::Normal, Face::Down, Face::Focus};
    for (int k = 0; k < 3; ++k)
        CommonResources().AddData(ResourceType::Bitmap, first + k, Button(width, height, faces[k], glyph).ToPng());
}

// A picture of `glyph` in each of two faces, under their two numbers.
void AddTwo(UINT first, Face firstFace, UINT second, Face secondFace, Glyph glyph) {
    // Unlike AddThree, the size is fixed and both numbers are given, so they need not be
    // neighbours.
    constexpr int kSize = 40;
    CommonResources().AddData(ResourceType::Bitmap, first, Button(kSize, kSize, firstFace, glyph).ToPng());
    CommonResources().AddData(ResourceType::Bitmap, second, Button(kSize, kSize, secondFace, glyph).ToPng());
}

// A button's up, down, focus and disabled pictures (an id of 0 is not made).
void AddStates(UINT up, UINT down, UINT focus, UINT disabled, int size, Glyph glyph) {
    const std::pair<UINT, Face> faces[] = {{up, Face::Normal}, {down, Face::Down}, {focus, Face::Focus}};
    for (const auto& [id, face] : faces)
        if (id) CommonResources().AddData(ResourceType::Bitmap, id, Button(size, size, face, glyph).ToPng());
    // The disabled picture is the Normal one with its colours washed out after drawing, so glyphs
    // need no fourth face. It is stored without a test for 0, unlike the three above.
    PictureCanvas off = Button(size, size, Face::Normal, glyph);
    Greyed(off);
    CommonResources().AddData(ResourceType::Bitmap, disabled, off.ToPng());
}

// Constructing this object draws, encodes and registers the whole set; it keeps nothing itself. A
// new button needs a glyph function and a call here with the helper that matches its states and
// numbering.
struct PicturesAtLoad {
    PicturesAtLoad() {
        AddStates(res::IDB_WAVEFORMS_PDF, res::IDB_WAVEFORMS_PDF_DOWN, res::IDB_WAVEFORMS_PDF_FOCUS,
                  res::IDB_WAVEFORMS_PDF_DISABLED, 36, Pdf);
        AddStates(res::IDB_WAVEFORMS_PDF_PROTECTED, res::IDB_WAVEFORMS_PDF_PROTECTED_DOWN,
                  res::IDB_WAVEFORMS_PDF_PROTECTED_FOCUS, res::IDB_WAVEFORMS_PDF_DISABLED, 36, PdfProtected);
        AddStates(res::IDB_WAVEFORMS_PRINT, res::IDB_WAVEFORMS_PRINT_DOWN, res::IDB_WAVEFORMS_PRINT_FOCUS,
                  res::IDB_WAVEFORMS_PRINT_DISABLED, 36, Printer);
        // The zeros leave out the Down and Focus pictures, so the zoom buttons get only a normal
        // and a disabled one.
        AddStates(res::IDB_WAVEFORMS_ZOOM_IN, 0, 0, res::IDB_WAVEFORMS_ZOOM_IN_DISABLED, 28, ZoomIn);
        AddStates(res::IDB_WAVEFORMS_ZOOM_OUT, 0, 0, res::IDB_WAVEFORMS_ZOOM_OUT_DISABLED, 28, ZoomOut);
        AddTwo(res::IDB_ANALYSIS_PDF, Face::Normal, res::IDB_ANALYSIS_PDF_FOCUS, Face::Focus, Pdf);
        AddTwo(res::IDB_ANALYSIS_PDF_PROTECTED, Face::Normal, res::IDB_ANALYSIS_PDF_PROTECTED_FOCUS, Face::Focus,
               PdfProtected);
        AddTwo(res::IDB_ANALYSIS_PDF_OPTIONS, Face::Normal, res::IDB_ANALYSIS_PDF_OPTIONS_FOCUS, Face::Focus,
               PdfOptions);
        AddTwo(res::IDB_ANALYSIS_PRINT, Face::Normal, res::IDB_ANALYSIS_PRINT_FOCUS, Face::Focus, Printer);
        AddTwo(res::IDB_ANALYSIS_PRINT_CADDY, Face::Normal, res::IDB_ANALYSIS_PRINT_CADDY_FOCUS, Face::Focus,
               PrintCaddy);
        AddTwo(res::IDB_ANALYSIS_EXPORT, Face::Normal, res::IDB_ANALYSIS_EXPORT_FOCUS, Face::Focus, Export);
        const std::pair<UINT, Glyph> reports[] = {
            {res::IDB_ANALYSIS_SYNTHESIS, Synthesis},        {res::IDB_ANALYSIS_COMPLIANCE, Usage},
            {res::IDB_ANALYSIS_PRESSURE, Pressure},          {res::IDB_ANALYSIS_WAVEFORMS, Waveforms},
            {res::IDB_ANALYSIS_SETTINGS_LIST, SettingsList}, {res::IDB_ANALYSIS_GLOBAL_INFO, GlobalInfo},
        };
        // Relies on each report's Down number directly following its Normal number. The
        // respiratory rate below passes its Down number by name instead.
        for (const auto& [first, glyph] : reports) AddTwo(first, Face::Normal, first + 1, Face::Down, glyph);
        AddTwo(res::IDB_ANALYSIS_RESPIRATORY_RATE, Face::Normal, res::IDB_ANALYSIS_RESPIRATORY_RATE_DOWN, Face::Down,
               RespiratoryRate);
        AddThree(res::IDB_TASK_SYNTHESIS, 45, 45, Synthesis);
        AddThree(res::IDB_TASK_PRESSURE, 45, 45, Pressure);
        AddThree(res::IDB_TASK_WAVEFORMS, 45, 45, Waveforms);
        AddThree(res::IDB_TASK_GLOBAL_INFO, 45, 45, GlobalInfo);
        AddThree(res::IDB_TASK_SETTINGS_LIST, 45, 45, SettingsList);
        // The task bar shows the printer for compliance, on a face 4 pixels taller than its
        // neighbours, whereas the analysis view's compliance button above uses Usage.
        AddThree(res::IDB_TASK_COMPLIANCE, 45, 49, Compliance);
        AddThree(res::IDB_TASK_BACK, 33, 34, Back);
        AddThree(res::IDB_TASK_SETTINGS, 32, 34, Gear);
        AddThree(res::IDB_TASK_HELP, 33, 34, Help);
        // The wide faces hold the glyphs that spread about 20 pixels to either side of the centre.
        AddThree(res::IDB_TASK_PATIENTS, 75, 50, Patients);
        AddThree(res::IDB_TASK_MEMORY_CARD, 75, 50, MemoryCard);
        AddThree(res::IDB_TASK_CONNECTION, 75, 50, Connection);
        // The index is added to both base numbers, so this order must match that of the resource
        // numbers from IDB_PATIENT_MODIFY and from IDB_PATIENT_MODIFY_FOCUS.
        const Glyph patient[4] = {Modify, Delete, Notes, History};
        for (UINT k = 0; k < 4; ++k) {
            CommonResources().AddData(ResourceType::Bitmap, res::IDB_PATIENT_MODIFY + k,
                                      Button(25, 25, Face::Normal, patient[k]).ToPng());
            CommonResources().AddData(ResourceType::Bitmap, res::IDB_PATIENT_MODIFY_FOCUS + k,
                                      Button(25, 25, Face::Focus, patient[k]).ToPng());
        }
        CommonResources().AddData(ResourceType::Bitmap, res::IDB_BAND_COLLAPSE,
                                  Button(16, 16, Face::Normal, Collapse).ToPng());
        CommonResources().AddData(ResourceType::Bitmap, res::IDB_BAND_COLLAPSE_FOCUS,
                                  Button(16, 16, Face::Focus, Collapse).ToPng());
    }
};

// Its constructor runs during static initialisation, which is what fills the table when the
// library loads.
const PicturesAtLoad g_pictures;

}  // namespace
}  // namespace common::resources
