#pragma once
// What a graph draws, computed once in points (1/72 inch, y downwards), and the two places it is
// emitted: the screen sink, which turns points into the context's pixels at the last step, and
// the paper sink, which hands them to the PDF page. What screen and paper do differently on
// purpose is said once, in `graphs::Medium`.

#include <functional>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CDoubleRect.h"
#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/pdf/Types.h"

class CDC;
class CPen;
class CPDF;
class CPDFDocument;

namespace graphs {

// The differences between the screen and the paper that are meant.
struct Medium {
    // Pixels: every point snapped to the context's grid at the last step, so joins and empty
    // bars are decided in pixels; points: kept as they are.
    bool pixels;
    // Bars drawn: those of the days in view (the zoomed screen) or those of the printed range.
    bool printedRangeOnly;
    // A value written over a bar: its box's height and its gap above the bar, in font sizes;
    // paper shrinks the text to fit its box.
    double valueBoxHeight;
    double valueBoxGap;
    bool fitText;
    // An axis's arrow head: its half width, in points.
    double headHalfWidth;
    // Captions in the graph's caption style (else bold); the X caption under the axis when asked
    // (the screen keeps room for it); the Y caption centred over the axis from the drawing's top
    // (else from just left of the axis, a line and a half above its end).
    bool ownCaptionStyle;
    bool captionUnderAxis;
    bool yCaptionOverAxis;
    // The night calendar's hour labels: their gaps above the first row, in points, and whether
    // every other one gives way when they do not fit their columns (on paper the columns are
    // wide enough).
    double hourGapAbove;
    double hourGapBelow;
    bool thinHourLabels;
    // The calendar graph's day axis.
    struct DayAxis {
        // A day's tick, each side of the axis; a week's line rises this far over the plot.
        double tickHalf;
        double weekOver;
        // Weeks begin on Mondays, or with day numbers every seventh day from the first (paper).
        bool weeksFromStart;
        // The arrow head: its length, and whether it goes on past the axis's end (else ends there
        // and turns with the days).
        double headLength;
        bool headPastEnd;
        // The caption centred over the axis's end (else right of the end, on the axis).
        bool captionOver;
        // The first and last dates under the caption: their gap under the axis, in points and in
        // font sizes.
        double rangeGap;
        double rangeGapFonts;
        // Day numbers centred under their column (else from its left, in the middle of the room).
        bool numbersCentred;
        // Labels give way when the days do not fit the window; selected days are banded; every
        // change is marked, under its own day's label (else as the graph's setting says, under
        // the longest label).
        bool thinLabels;
        bool selection;
        bool markEachUnderLabel;
    } dayAxis;
    // The night calendar's header band: its grey, and whether the shaded hours go on darker
    // through it (the screen).
    int nightBandGrey;
    bool nightHoursInBand;
    // The night labels: in a cell a line and a third high under the row's line, short of the
    // hours, with the selected nights banded (the screen); else centred in a font's height from
    // the line to the hours, in the days font.
    bool nightLabelCells;
    // A session's filled bar: how far short of its row it stops, top and bottom, in points.
    double nightBarInset;
    // The night calendar's legend strip: its cells' size, in legend font sizes; the room a value
    // leaves in its cell before every other value gives way; the gap under the values; and
    // whether the caption takes a line more over the values when it does not fit beside them.
    double legendCell;
    double legendLabelRoom;
    double legendLabelGap;
    bool legendCaptionWraps;
    // The curves' legends: moved by the graph's legend shift (the screen's room for its buttons),
    // and each legend's box this many legend font sizes high.
    bool legendsShifted;
    double legendTextHeight;
};

// clang-format off
inline constexpr Medium kScreen{true, false, 1.5, 0.0, false, 2.0, true, true, false, 2.0, 1.0, true,
                                {1.0, 5.0, false, 3.0, false, false, 0.0, 1.2, true, true, true, false},
                                245, true, true, 0.0, 1.25, 1.5, 1.0, true, true, 1.3};
inline constexpr Medium kPaper{false, true, 1.0, 0.5, true, 1.0, false, false, true, 4.0, 4.0, false,
                               {0.5, 10.0, true, 5.0, true, true, 3.0, 0.0, false, false, false, true},
                               235, false, false, 1.0, 1.5, 0.5, 2.0, false, false, 1.0};
// clang-format on

// A text in its box with the box's properties.
struct TextMark {
    CString text;
    CDoubleRect box;
    CTextBox style;
    bool fit = false;
};

// How a curve strokes: its colour, width in points and dash.
struct Pen {
    CColor color;
    double width = 0;
    double dashOn = 0, dashOff = 0;
};

// The bars or steps of one curve.
struct BarsLayout {
    enum Kind { Filled, Hatched, Steps, Outlined };
    struct Bar {
        double left = 0, right = 0, top = 0, bottom = 0;  // top above bottom whichever way Y runs
        double width = 0, height = 0;
        double edge = 0;      // the edge at the item's value
        bool raised = false;  // the item has a height, however small it is drawn
        int page = 0;
        bool hasValue = false;
        TextMark value;
    };
    Kind kind = Filled;
    Pen pen;
    std::vector<Bar> bars;
};

// A polyline in runs: a run never leaves its page.
struct LineLayout {
    struct Run {
        int page = 0;
        std::vector<platform::pdf::Point> points;
    };
    Pen pen;
    std::vector<Run> runs;
};

// Vertical lines from each item down to the axis.
struct DiagramLayout {
    struct Stem {
        double x = 0, top = 0, base = 0;
        int page = 0;
    };
    Pen pen;
    std::vector<Stem> stems;
};

// The band between each pair of consecutive items on the same page.
struct AreaLayout {
    struct Edge {
        double x = 0, top = 0, low = 0;
        int page = 0;
    };
    CColor color;
    double width = 0;
    std::vector<Edge> edges;
};

// One plot mark: a circle, lines (plus and cross) or a closed polygon (square and diamond).
struct PlotMark {
    enum Kind { None, Circle, Lines, Polygon };
    Kind kind = None;
    double x = 0, y = 0, r = 0;
    std::vector<platform::pdf::Point> points;  // lines: pairs of ends; polygon: corners
    CColor color;
};

// A curve's sample beside its legend.
struct SampleMark {
    enum Kind { None, Line, Plot, Hatched, Filled, Outlined };
    Kind kind = None;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the line
    double x = 0, y = 0, w = 0, h = 0;      // the box
    bool withPlot = false;                  // a line with a plot mark at its middle
    PlotMark plot;
};

// Straight lines of one pen (grid lines).
struct RulesLayout {
    Pen pen;
    std::vector<CDoubleRect> lines;  // from (left, top) to (right, bottom)
};

// An axis: its line, the arrow head at its open end, a tick and maybe a label at each
// graduation, and its caption.
struct AxisLayout {
    struct Tick {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Graduation {
        bool labelled = false;
        TextMark label;
        Tick tick;
    };
    CColor lineColor;
    CColor headColor;  // the head's fill on the screen
    Tick line;
    bool hasHead = false;
    platform::pdf::Point head[3];
    std::vector<Graduation> graduations;
    bool hasClosingTick = false;
    Tick closingTick;
    bool hasCaption = false;
    TextMark caption;
};

// A settings-change symbol's place and size.
struct MarkBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// A calendar graph's day axis in view or on one page: the axis and its head, its caption, the
// first and last dates, and each day's tick, label, settings-change mark and selection band.
struct DayAxisLayout {
    struct Day {
        bool hasTick = false;
        bool week = false;
        AxisLayout::Tick tick;
        bool labelled = false;
        TextMark label;
        bool marked = false;
        MarkBox mark;
        CDoubleRect markArea;  // where the mouse is told what the mark means
        bool selected = false;
        CDoubleRect band;
        CMyOleDateTime date;
    };
    CColor lineColor;
    CColor weekColor;
    AxisLayout::Tick line;
    platform::pdf::Point head[3];
    bool hasCaption = false;
    TextMark caption;
    bool hasRange = false;
    TextMark range;
    std::vector<Day> days;
};

// The night calendar's background in view or on one page: the header band with its title over
// the night labels, and every other hour shaded down the rows (on black-and-white paper, a line
// at each hour instead).
struct CalendarBackgroundLayout {
    CDoubleRect band;
    CColor bandColor;
    TextMark title;
    struct Column {
        double left = 0, right = 0;
    };
    std::vector<Column> columns;
    double top = 0, bottom = 0;
    CColor columnColor;
    bool hoursInBand = false;
    CColor bandHourColor;
    bool hourLines = false;
    std::vector<double> lines;
    CColor lineColor;
};

// The night calendar's rows in view or on one page: a line over each night, its label and maybe
// its selection band, and the line under the last.
struct NightRowsLayout {
    struct Row {
        double y = 0;
        CColor line;   // the line over it: darker under a Sunday
        CColor below;  // the line under it
        TextMark label;
        bool selected = false;
        CDoubleRect cell;
    };
    double left = 0, right = 0;
    std::vector<Row> rows;
    bool closed = false;
    double closing = 0;
    CColor closingColor;
};

// The curves' legends, one under the other: each curve's sample with its legend beside it;
// nothing at all when the graph has no room for them.
struct LegendsLayout {
    struct Legend {
        CCurve* curve = nullptr;
        double x = 0, y = 0;
        TextMark text;
    };
    bool placed = false;
    std::vector<Legend> legends;
};

// A rectangle of a night calendar's bar or legend cell, filled or hatched.
struct NightCell {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width = 0, height = 0;
    int page = 0;
};

// One session's bars, a bar per night it covers: filled inside the palette's range, hatched
// outside it (on paper, below the range in black and white, the other way).
struct NightBarsLayout {
    CColor color;
    bool hatched = false;
    int hatchDirection = 0;
    std::vector<NightCell> bars;
};

// The night calendar's legend strip: a cell per value between a hatched "<" and ">" cell, the
// values over them, and the caption beside them.
struct LegendStripLayout {
    struct Cell {
        NightCell box;
        CColor color;
        bool hatched = false;
        int hatchDirection = 0;
        bool labelled = false;
        TextMark label;
    };
    std::vector<Cell> cells;
    bool hasCaption = false;
    TextMark caption;
};

// Draws a settings-change symbol.
using MarkDrawer = std::function<void(const MarkBox&)>;

// The screen: a device context whose pixels are points times its ratios.
class ScreenSink {
public:
    ScreenSink(CDC* dc, double hRatio, double vRatio) : m_dc(dc), m_h(hRatio), m_v(vRatio) {}
    int X(double points) const;
    int Y(double points) const;
    // A pen in pixels, with its dash when it has one.
    void MakePen(const Pen& pen, CPen& out) const;

    void Bars(const BarsLayout& bars) const;
    void Line(const LineLayout& line) const;
    void Diagram(const DiagramLayout& diagram) const;
    void Area(const AreaLayout& area) const;
    void Plot(const PlotMark& plot) const;
    void Sample(const SampleMark& sample, const Pen& pen) const;
    void Rules(const RulesLayout& rules) const;
    void Axis(const AxisLayout& axis) const;
    void DayAxis(const DayAxisLayout& axis, const MarkDrawer& mark) const;
    void Background(const CalendarBackgroundLayout& background) const;
    void Rows(const NightRowsLayout& rows) const;
    void NightBars(const NightBarsLayout& bars) const;
    void LegendStrip(const LegendStripLayout& strip) const;
    void Text(const TextMark& text) const;
    double TextWidth(const CTextBox& style, const CString& text) const;
    double TextHeight(const CTextBox& style, const CString& text) const;

private:
    CDC* m_dc;
    double m_h, m_v;
};

// The paper: the current PDF page, going to each mark's page first.
class PaperSink {
public:
    PaperSink(CPDF* pdf, CPDFDocument* document) : m_pdf(pdf), m_document(document) {}

    void Bars(const BarsLayout& bars) const;
    void Line(const LineLayout& line, double thinning) const;
    void Diagram(const DiagramLayout& diagram) const;
    void Area(const AreaLayout& area) const;
    void Plot(const PlotMark& plot) const;
    void Sample(const SampleMark& sample, const Pen& pen) const;
    void Rules(const RulesLayout& rules) const;
    void Axis(const AxisLayout& axis) const;
    void DayAxis(const DayAxisLayout& axis, const MarkDrawer& mark) const;
    void Background(const CalendarBackgroundLayout& background) const;
    void Rows(const NightRowsLayout& rows) const;
    void NightBars(const NightBarsLayout& bars) const;
    void LegendStrip(const LegendStripLayout& strip) const;
    void Text(const TextMark& text) const;
    double TextWidth(const CTextBox& style, const CString& text) const;
    // In a width x height layout; 0 stands for the page's.
    double TextHeight(const CTextBox& style, const CString& text, double width, double height) const;

private:
    void Page(int page) const;
    CPDF* m_pdf;
    CPDFDocument* m_document;
};

// The pen of a curve.
Pen CurvePen(const CCurve& curve);
// The geometry of a plot mark of radius r around (x, y).
PlotMark LayOutPlot(double x, double y, double r, CURVE_PLOT shape, const CColor& color);

}  // namespace graphs
