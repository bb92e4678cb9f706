// The screen and paper sinks: each mark as the device context or the PDF page takes it.

#include "common/graphs/GraphSink.h"

#include <algorithm>

#include "common/base/CDM.h"
#include "common/controls/DrawUtils.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/pdf/Thinning.h"
#include "platform/ui/CDC.h"

namespace graphs {

// Widths and dash lengths stay in points here. The screen turns them into pixels in MakePen, while
// the paper sink passes them on as they are.
Pen CurvePen(const CCurve& curve) {
    return Pen{curve.GetColor(), curve.GetCurveWidth(), curve.GetDashOn(), curve.GetDashOff()};
}

// Works out a curve point's symbol once for both sinks, with r as the reach from the centre to
// each side. Lines holds its points in pairs, one pair per stroke: a plus at x 10, y 20 with r 2
// gives (10,22)-(10,18) and (12,20)-(8,20). Polygon holds the corners in order round the outline,
// without repeating the first.
PlotMark LayOutPlot(double x, double y, double r, CURVE_PLOT shape, const CColor& color) {
    PlotMark m;
    m.x = x;
    m.y = y;
    m.r = r;
    m.color = color;
    switch (shape) {
        case CP_CIRCLE:
            m.kind = PlotMark::Circle;
            break;
        case CP_PLUS:
            m.kind = PlotMark::Lines;
            m.points = {{x, y + r}, {x, y - r}, {x + r, y}, {x - r, y}};
            break;
        case CP_CROSS:
            m.kind = PlotMark::Lines;
            m.points = {{x - r, y - r}, {x + r, y + r}, {x - r, y + r}, {x + r, y - r}};
            break;
        case CP_SQUARE:
            m.kind = PlotMark::Polygon;
            m.points = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
            break;
        case CP_DIAMOND:
            m.kind = PlotMark::Polygon;
            m.points = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
            break;
        // Any other shape keeps the kind a new PlotMark starts with and gets no points here.
        default:
            break;
    }
    return m;
}

// ---- Screen ----------------------------------------------------------------------------------

int ScreenSink::X(double points) const {
    // Each coordinate is rounded by itself, so marks that share an edge in points also share it in
    // pixels. With m_h at 1.5, 10 points become 15 pixels.
    return CDM::Round(points * m_h);
}

int ScreenSink::Y(double points) const {
    return CDM::Round(points * m_v);
}

// Takes a pen that has not been created yet. The caller owns it and must select it out of the
// context before it is destroyed.
void ScreenSink::MakePen(const Pen& p, CPen& pen) const {
    const COLORREF color = p.color.GetCOLORREF();
    // One non-zero dash length is enough for a dashed pen; the other is then raised to at least
    // one pixel. With m_h at 1.5 a gap of 0.25 points rounds to 0 and becomes 1.
    if (p.dashOn != 0 || p.dashOff != 0) {
        const LOGBRUSH brush{BS_SOLID, color, 0};
        // A zero-length entry would make an empty pattern.
        const DWORD pattern[2] = {static_cast<DWORD>(std::max(1, X(p.dashOn))),
                                  static_cast<DWORD>(std::max(1, X(p.dashOff)))};
        pen.CreatePen(PS_COSMETIC | PS_USERSTYLE, X(p.width), &brush, 2, pattern);
    } else {
        // A width that rounds to 0 still draws, as GDI takes a solid pen of width 0 to be one
        // pixel wide.
        pen.CreatePen(PS_SOLID, X(p.width), color);
    }
}

void ScreenSink::Text(const TextMark& t) const {
    CDCTxtBox box;
    // Assigning through the base reference copies only the style that both kinds of text box
    // share, and leaves the device part of the box as constructed.
    static_cast<CTextBox&>(box) = t.style;
    box.Draw(m_dc, t.text, t.box.left, t.box.top, t.box.right, t.box.bottom);
}

// Measures with the same kind of box that Text draws with, so that a layout made from this width
// fits what is drawn later.
double ScreenSink::TextWidth(const CTextBox& style, const CString& text) const {
    CDCTxtBox box;
    static_cast<CTextBox&>(box) = style;
    return box.GetTextWidth(m_dc, text);
}

double ScreenSink::TextHeight(const CTextBox& style, const CString& text) const {
    CDCTxtBox box;
    static_cast<CTextBox&>(box) = style;
    return box.GetTextHeight(m_dc, text);
}

void ScreenSink::Axis(const AxisLayout& a) const {
    // The axis is one pixel wide at every scale; only its positions go through X and Y.
    CPen pen(PS_SOLID, 1, a.lineColor.GetCOLORREF());
    CBrush brush(a.headColor.GetCOLORREF());
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    const auto tick = [&](const AxisLayout::Tick& t) {
        m_dc->MoveTo(X(t.x0), Y(t.y0));
        m_dc->LineTo(X(t.x1), Y(t.y1));
    };
    tick(a.line);
    if (a.hasHead) {
        const POINT head[3] = {
            {X(a.head[0].x), Y(a.head[0].y)}, {X(a.head[1].x), Y(a.head[1].y)}, {X(a.head[2].x), Y(a.head[2].y)}};
        m_dc->Polygon(head, 3);
    }
    for (const AxisLayout::Graduation& g : a.graduations) {
        if (g.labelled) Text(g.label);
        tick(g.tick);
    }
    if (a.hasClosingTick) tick(a.closingTick);
    // The old objects go back before pen and brush leave scope, because a GDI object must not be
    // deleted while a context still has it selected.
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
    if (a.hasCaption) Text(a.caption);
}

// Draws the axis line with its arrow head, then the days from first to last. The symbol of a
// marked day is left to the mark callback, which runs after the day's label and before its
// selection band, so the band tints the symbol too.
void ScreenSink::DayAxis(const DayAxisLayout& a, const MarkDrawer& mark) const {
    CPen pen(PS_SOLID, 1, a.lineColor.GetCOLORREF());
    CBrush brush(a.lineColor.GetCOLORREF());
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    m_dc->MoveTo(X(a.line.x0), Y(a.line.y0));
    m_dc->LineTo(X(a.line.x1), Y(a.line.y1));
    const POINT head[3] = {
        {X(a.head[0].x), Y(a.head[0].y)}, {X(a.head[1].x), Y(a.head[1].y)}, {X(a.head[2].x), Y(a.head[2].y)}};
    m_dc->Polygon(head, 3);
    if (a.hasCaption) Text(a.caption);
    if (a.hasRange) Text(a.range);
    CPen weekPen(PS_SOLID, 1, a.weekColor.GetCOLORREF());
    for (const DayAxisLayout::Day& d : a.days) {
        if (d.hasTick) {
            if (d.week) m_dc->SelectObject(&weekPen);
            m_dc->MoveTo(X(d.tick.x0), Y(d.tick.y0));
            m_dc->LineTo(X(d.tick.x1), Y(d.tick.y1));
            // Back to the axis pen after every tick, so that the next day starts from it and
            // weekPen is not selected when it is destroyed.
            m_dc->SelectObject(&pen);
        }
        if (d.labelled) Text(d.label);
        if (d.marked) mark(d.mark);
        if (d.selected) {
            // Masked over what is drawn already, so that the bars show through.
            CBrush band(RGB(221, 230, 232));
            CPen none(PS_NULL, 0, RGB(0, 0, 0));
            CPen* p = m_dc->SelectObject(&none);
            CBrush* b = m_dc->SelectObject(&band);
            // R2_MASKPEN combines brush and screen with a bitwise AND: a white pixel becomes 221,
            // 230, 232, while a black one stays black.
            const int rop = m_dc->SetROP2(R2_MASKPEN);
            // With a null pen GDI leaves out the column that the outline would have covered, so
            // one pixel is added on the right.
            m_dc->Rectangle(X(d.band.left), Y(d.band.top), X(d.band.right) + 1, Y(d.band.bottom));
            m_dc->SetROP2(rop);
            m_dc->SelectObject(b);
            m_dc->SelectObject(p);
        }
    }
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void ScreenSink::Background(const CalendarBackgroundLayout& l) const {
    const CRect band(X(l.band.left), Y(l.band.top), X(l.band.right), Y(l.band.bottom));
    m_dc->FillSolidRect(&band, l.bandColor.GetCOLORREF());
    Text(l.title);
    const int oldRop = m_dc->SetROP2(R2_MASKPEN);
    for (const CalendarBackgroundLayout::Column& c : l.columns) {
        // The width is taken from the rounded edges, not rounded by itself. At a scale of 1, edges
        // 10.3 and 20.6 give 10 and 21, a width of 11; rounding the width of 10.3 would end the
        // column at 20, beside the other marks at that position.
        const int left = X(c.left), right = X(c.right);
        m_dc->FillSolidRect(left, Y(l.top), right - left, std::max(0, Y(l.bottom) - Y(l.top)),
                            l.columnColor.GetCOLORREF());
        // Carries the column on upwards, from the top of the hour area to the top of the title
        // band, in a colour of its own.
        if (l.hoursInBand)
            m_dc->FillSolidRect(left, Y(l.band.top), right - left, Y(l.top) - Y(l.band.top),
                                l.bandHourColor.GetCOLORREF());
    }
    m_dc->SetROP2(oldRop);
}

void ScreenSink::Rows(const NightRowsLayout& l) const {
    const auto rule = [&](double y, const CColor& color) {
        CPen line;
        // Below a scale of 2 this width rounds to 0, which GDI draws as a line of one pixel.
        line.CreatePen(PS_SOLID, X(0.25), color.GetCOLORREF());
        CPen* was = m_dc->SelectObject(&line);
        m_dc->MoveTo(X(l.left), Y(y));
        m_dc->LineTo(X(l.right), Y(y));
        m_dc->SelectObject(was);
    };
    for (const NightRowsLayout::Row& r : l.rows) {
        rule(r.y, r.line);
        // The fill is opaque, so it has to come before the label of the row.
        if (r.selected) {
            const CRect cell(X(r.cell.left), Y(r.cell.top), X(r.cell.right), Y(r.cell.bottom));
            m_dc->FillSolidRect(&cell, RGB(221, 230, 232));
        }
        Text(r.label);
    }
    // Each row draws only the rule at its own y, so the edge after the last row needs a rule of
    // its own.
    if (l.closed) rule(l.closing, l.closingColor);
}

// Draws all bars in one colour with one pen and one brush. The page number in a cell plays no part
// on the screen.
void ScreenSink::NightBars(const NightBarsLayout& l) const {
    const COLORREF color = l.color.GetCOLORREF();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CBrush brush;
    if (l.hatched)
        brush.CreateHatchBrush(HS_BDIAGONAL, color);
    else
        brush.CreateSolidBrush(color);
    // Keeps what lies under the bars visible between the hatch lines; in opaque mode the gaps
    // would be filled with the background colour.
    const int mode = m_dc->SetBkMode(TRANSPARENT);
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    for (const NightCell& b : l.bars) {
        // A session of no width still shows a pixel.
        const int left = X(b.left);
        int right = X(b.right);
        // Rectangle leaves out the right column. Edges at 40.1 and 40.3 both round to 40 at a
        // scale of 1, and moving the right one to 41 leaves column 40 to be drawn.
        if (right == left) right += 1;
        m_dc->Rectangle(left, Y(b.top), right, Y(b.bottom));
    }
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
    m_dc->SetBkMode(mode);
}

void ScreenSink::LegendStrip(const LegendStripLayout& l) const {
    // Every cell may have another colour, so the pen and hatch are made and put back for each cell
    // instead of once for the strip.
    for (const LegendStripLayout::Cell& c : l.cells) {
        const CRect cell(X(c.box.left), Y(c.box.top), X(c.box.right), Y(c.box.bottom));
        if (c.hatched) {
            // Transparent, as the bars: an opaque hatch took the colour of the last filled cell.
            CPen pen(PS_SOLID, 1, c.color.GetCOLORREF());
            CBrush hatch(HS_BDIAGONAL, c.color.GetCOLORREF());
            CPen* oldPen = m_dc->SelectObject(&pen);
            CBrush* oldBrush = m_dc->SelectObject(&hatch);
            const int mode = m_dc->SetBkMode(TRANSPARENT);
            m_dc->Rectangle(&cell);
            m_dc->SetBkMode(mode);
            m_dc->SelectObject(oldBrush);
            m_dc->SelectObject(oldPen);
        } else {
            m_dc->FillSolidRect(&cell, c.color.GetCOLORREF());
        }
        if (c.labelled) Text(c.label);
    }
    if (l.hasCaption) Text(l.caption);
}

// Outlined bars are drawn one by one and return early. Filled bars are painted at once, while
// hatched bars and steps are collected and go out through flush, either before a value text or at
// the end.
void ScreenSink::Bars(const BarsLayout& l) const {
    // With top 99.8 and bottom 100.1 at a scale of 1, both edges round to 100 and the top moves up
    // to 99. A bar that is not raised keeps its height of 0, and steps are left alone because they
    // are drawn from the edge, not from this rectangle.
    const auto pixels = [&](const BarsLayout::Bar& b) {
        CRect r(X(b.left), Y(b.top), X(b.right), Y(b.bottom));
        // A bar too low for a pixel still shows one.
        if (l.kind != BarsLayout::Steps && b.raised && r.Height() == 0) r.top -= 1;
        return r;
    };
    if (l.kind == BarsLayout::Outlined) {
        for (const BarsLayout::Bar& b : l.bars) {
            DrawRect(m_dc, l.pen.color, pixels(b), 1);
            if (b.hasValue) Text(b.value);
        }
        return;
    }
    const COLORREF color = l.pen.color.GetCOLORREF();
    CPen pen;
    MakePen(l.pen, pen);
    CBrush brush;
    if (l.kind == BarsLayout::Hatched)
        brush.CreateHatchBrush(HS_BDIAGONAL, color);
    else
        brush.CreateSolidBrush(color);
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    // The bars' lines go to the context together, a call per curve instead of a call per line:
    // the hatched bars, and steps as the polylines of the runs of touching steps.
    std::vector<CRect> hatched;
    // PolyPolyline wants all points in one array and the number of points of each piece in
    // another, so the entries of sizes must always add up to the length of points.
    std::vector<POINT> points;
    std::vector<DWORD> sizes;
    const auto flush = [&] {
        DrawHatchedRects(m_dc, l.pen.color, hatched);
        hatched.clear();
        // Without pieces there are no points either, since a point is added only together with a
        // piece or to an open one.
        if (sizes.empty()) return;
        m_dc->PolyPolyline(points.data(), sizes.data(), static_cast<int>(sizes.size()));
        points.clear();
        sizes.clear();
    };
    // Starts at the present pen position, so that the final MoveTo changes nothing if there were
    // no bars.
    CPoint end = m_dc->GetCurrentPosition();
    int prevRight = 0, prevTop = 0;
    bool first = true;
    for (const BarsLayout::Bar& b : l.bars) {
        CRect bar = pixels(b);
        if (l.kind == BarsLayout::Hatched) {
            hatched.push_back(bar);
        } else if (l.kind == BarsLayout::Filled) {
            m_dc->FillRect(&bar, &brush);
        } else {
            const int top = Y(b.edge);
            // Compared in pixels: steps join if their edges round to the same column, even when
            // they differ slightly in points. The first step has no predecessor, so prevRight is
            // not looked at.
            const bool joined = !first && bar.left == prevRight;
            // A wide pen's polyline is filled as one polygon, whose cost grows with its length
            // squared: a run goes in pieces of a few steps.
            if (!joined || sizes.empty() || sizes.back() >= 16) {
                // A new run, or the run goes on in a new piece.
                if (joined) points.push_back(POINT{prevRight, prevTop});
                // The count starts at 1 if the end of the previous step was repeated, which keeps
                // the line unbroken between pieces. The first piece of a run grows 2, 4, up to 16
                // and closes after eight steps; the next starts at 1, grows 3, 5, up to 17 and
                // also closes after eight.
                sizes.push_back(joined ? 1 : 0);
            }
            // Two points per step are enough: inside a piece the polyline itself draws the riser
            // from the previous step's right end to this left end.
            points.push_back(POINT{bar.left, top});
            points.push_back(POINT{bar.right, top});
            sizes.back() += 2;
            end = CPoint(bar.right, top);
            prevRight = bar.right;
            prevTop = top;
        }
        first = false;
        if (b.hasValue) {
            // What has been collected must be on the screen before the text, or later bars would
            // be drawn over the value. It also empties sizes, so a touching step after it opens a
            // new piece from prevRight and prevTop.
            flush();
            Text(b.value);
        }
    }
    flush();
    // Where the separate lines left the pen.
    if (l.kind == BarsLayout::Steps) m_dc->MoveTo(end);
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

// Runs are split by page, which means nothing on the screen, so all of them are strung together
// into a single polyline.
void ScreenSink::Line(const LineLayout& l) const {
    std::vector<POINT> points;
    for (const LineLayout::Run& run : l.runs)
        for (const platform::pdf::Point& p : run.points) points.push_back({X(p.x), Y(p.y)});
    // Leaves before a pen is made; a curve without points draws nothing.
    if (points.empty()) return;
    CPen pen;
    MakePen(l.pen, pen);
    CPen* old = m_dc->SelectObject(&pen);
    m_dc->Polyline(points.data(), static_cast<int>(points.size()));
    m_dc->SelectObject(old);
}

void ScreenSink::Diagram(const DiagramLayout& l) const {
    CPen pen;
    MakePen(l.pen, pen);
    CPen* old = m_dc->SelectObject(&pen);
    for (const DiagramLayout::Stem& s : l.stems) {
        m_dc->MoveTo(X(s.x), Y(s.top));
        m_dc->LineTo(X(s.x), Y(s.base));
    }
    m_dc->SelectObject(old);
}

void ScreenSink::Area(const AreaLayout& l) const {
    CBrush brush(l.color.GetCOLORREF());
    CBrush* old = m_dc->SelectObject(&brush);
    // Fills one quad between each pair of neighbouring edges, so four edges make three quads, and
    // fewer than two make none. The corners run down one edge and up the other, which keeps the
    // outline from crossing itself.
    for (std::size_t i = 1; i < l.edges.size(); ++i) {
        const AreaLayout::Edge &a = l.edges[i - 1], &b = l.edges[i];
        const POINT quad[4] = {{X(b.x), Y(b.top)}, {X(b.x), Y(b.low)}, {X(a.x), Y(a.low)}, {X(a.x), Y(a.top)}};
        m_dc->Polygon(quad, 4);
    }
    m_dc->SelectObject(old);
}

void ScreenSink::Plot(const PlotMark& m) const {
    CPen pen(PS_SOLID, X(0.25), m.color.GetCOLORREF());
    CBrush brush(m.color.GetCOLORREF());
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    switch (m.kind) {
        case PlotMark::Circle:
            m_dc->Ellipse(X(m.x - m.r), Y(m.y - m.r), X(m.x + m.r), Y(m.y + m.r));
            break;
        case PlotMark::Lines:
            // Takes two points per stroke. Testing i + 1 against the size skips an unpaired last
            // point and holds for an empty list too, where subtracting 1 from the size would wrap
            // round.
            for (std::size_t i = 0; i + 1 < m.points.size(); i += 2) {
                m_dc->MoveTo(X(m.points[i].x), Y(m.points[i].y));
                m_dc->LineTo(X(m.points[i + 1].x), Y(m.points[i + 1].y));
            }
            break;
        case PlotMark::Polygon: {
            std::vector<POINT> pts;
            for (const platform::pdf::Point& p : m.points) pts.push_back({X(p.x), Y(p.y)});
            // Polygon closes the outline itself, so the corners from LayOutPlot are enough.
            m_dc->Polygon(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        default:
            break;
    }
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void ScreenSink::Sample(const SampleMark& s, const Pen& p) const {
    CPen pen;
    MakePen(p, pen);
    CPen* oldPen = m_dc->SelectObject(&pen);
    const CRect box(X(s.x), Y(s.y), X(s.x + s.w), Y(s.y + s.h));
    switch (s.kind) {
        case SampleMark::Line:
            m_dc->MoveTo(X(s.x0), Y(s.y0));
            m_dc->LineTo(X(s.x1), Y(s.y1));
            break;
        case SampleMark::Hatched: {
            CBrush hatch(HS_BDIAGONAL, p.color.GetCOLORREF());
            CBrush* old = m_dc->SelectObject(&hatch);
            m_dc->Rectangle(&box);
            m_dc->SelectObject(old);
            break;
        }
        case SampleMark::Filled:
            m_dc->FillSolidRect(&box, p.color.GetCOLORREF());
            break;
        case SampleMark::Outlined: {
            // Polyline does not close a shape, hence the first corner again as the fifth point.
            // Unlike Rectangle it leaves the inside unpainted.
            const POINT sides[5] = {{box.left, box.top},
                                    {box.right, box.top},
                                    {box.right, box.bottom},
                                    {box.left, box.bottom},
                                    {box.left, box.top}};
            m_dc->Polyline(sides, 5);
            break;
        }
        default:
            break;
    }
    // Comes last so that the symbol lies over the line or box. Plot selects its own pen and puts
    // this one back.
    if (s.withPlot) Plot(s.plot);
    m_dc->SelectObject(oldPen);
}

void ScreenSink::Rules(const RulesLayout& l) const {
    // Solid on the screen, dashed only on paper.
    CPen pen(PS_SOLID, X(l.pen.width), l.pen.color.GetCOLORREF());
    CPen* old = m_dc->SelectObject(&pen);
    // A rectangle stands for a line here: left and top are its start, right and bottom its end.
    for (const CDoubleRect& r : l.lines) {
        m_dc->MoveTo(X(r.left), Y(r.top));
        m_dc->LineTo(X(r.right), Y(r.bottom));
    }
    m_dc->SelectObject(old);
}

// ---- Paper -----------------------------------------------------------------------------------

void PaperSink::Page(int page) const {
    // Without a document the page number is ignored and everything goes to the page that is
    // current in m_pdf.
    if (m_document) m_document->GotoPage(page);
}

void PaperSink::Text(const TextMark& t) const {
    CPDFTxtBox box(m_pdf);
    static_cast<CTextBox&>(box) = t.style;
    // Positions go to the page in points, with no conversion. The fit flag of the mark is read
    // here and not by the screen's Text.
    box.Draw(t.text, t.box.left, t.box.top, t.box.right, t.box.bottom, t.fit ? PDF_TXT_FIT_BOX : PDF_TXT_FIT_NONE);
}

double PaperSink::TextWidth(const CTextBox& style, const CString& text) const {
    CPDFTxtBox box(m_pdf);
    static_cast<CTextBox&>(box) = style;
    return box.GetTextWidth(text);
}

double PaperSink::TextHeight(const CTextBox& style, const CString& text, double width, double height) const {
    CPDFTxtBox box(m_pdf);
    static_cast<CTextBox&>(box) = style;
    return box.GetTextHeight(text, width, height);
}

void PaperSink::Axis(const AxisLayout& a) const {
    m_pdf->setlinecap(1);
    m_pdf->setlinejoin(1);
    m_pdf->setlinewidth(0.5);
    m_pdf->SetColor(u"fillstroke", a.lineColor);
    m_pdf->MoveTo(a.line.x0, a.line.y0);
    m_pdf->LineTo(a.line.x1, a.line.y1);
    if (a.hasHead) {
        m_pdf->MoveTo(a.head[0].x, a.head[0].y);
        m_pdf->LineTo(a.head[1].x, a.head[1].y);
        m_pdf->LineTo(a.head[2].x, a.head[2].y);
        m_pdf->closepath();
    }
    // Line and head are one path, painted together. The head is filled and outlined, while the
    // line encloses no area and is only stroked.
    m_pdf->fill_stroke();
    for (const AxisLayout::Graduation& g : a.graduations) {
        if (g.labelled) Text(g.label);
        // Set again for each tick, as the label drawn just before it may have left another colour.
        m_pdf->SetColor(u"stroke", a.lineColor);
        m_pdf->MoveTo(g.tick.x0, g.tick.y0);
        m_pdf->LineTo(g.tick.x1, g.tick.y1);
        m_pdf->stroke();
    }
    if (a.hasClosingTick) {
        m_pdf->MoveTo(a.closingTick.x0, a.closingTick.y0);
        m_pdf->LineTo(a.closingTick.x1, a.closingTick.y1);
        m_pdf->stroke();
    }
    if (a.hasCaption) Text(a.caption);
}

void PaperSink::DayAxis(const DayAxisLayout& a, const MarkDrawer& mark) const {
    m_pdf->setlinewidth(0.25);
    m_pdf->SetColor(u"fillstroke", a.lineColor);
    m_pdf->MoveTo(a.line.x0, a.line.y0);
    m_pdf->LineTo(a.line.x1, a.line.y1);
    m_pdf->stroke();
    m_pdf->MoveTo(a.head[0].x, a.head[0].y);
    m_pdf->LineTo(a.head[1].x, a.head[1].y);
    m_pdf->LineTo(a.head[2].x, a.head[2].y);
    // The path goes back to the end of the axis line instead of being closed. Filling closes the
    // shape by itself; the stroke leaves that last side open.
    m_pdf->LineTo(a.line.x1, a.line.y1);
    m_pdf->fill_stroke();
    if (a.hasCaption) Text(a.caption);
    if (a.hasRange) Text(a.range);
    // The selection of a day belongs to the screen and is not drawn on paper.
    for (const DayAxisLayout::Day& d : a.days) {
        if (d.hasTick) {
            // The settings-change symbol leaves its own line ends behind.
            m_pdf->setlinecap(1);
            m_pdf->setlinejoin(1);
            m_pdf->SetColor(u"stroke", d.week ? a.weekColor : a.lineColor);
            m_pdf->MoveTo(d.tick.x0, d.tick.y0);
            m_pdf->LineTo(d.tick.x1, d.tick.y1);
            m_pdf->stroke();
        }
        if (d.labelled) Text(d.label);
        if (d.marked) mark(d.mark);
    }
}

void PaperSink::Background(const CalendarBackgroundLayout& l) const {
    m_pdf->setlinewidth(0.25);
    m_pdf->SetColor(u"fill", l.bandColor);
    m_pdf->Rect(l.band.left, l.band.top, l.band.right - l.band.left, l.band.bottom - l.band.top);
    m_pdf->Fill();
    Text(l.title);
    // Paper shows the hours either as lines or as shaded columns. Each kind is gathered into one
    // path and painted by a single call.
    if (l.hourLines) {
        m_pdf->SetColor(u"stroke", l.lineColor);
        for (double x : l.lines) {
            m_pdf->MoveTo(x, l.top);
            m_pdf->LineTo(x, l.bottom);
        }
        m_pdf->stroke();
    } else {
        m_pdf->SetColor(u"fill", l.columnColor);
        for (const CalendarBackgroundLayout::Column& c : l.columns)
            m_pdf->Rect(c.left, l.top, c.right - c.left, l.bottom - l.top);
        m_pdf->Fill();
    }
}

void PaperSink::Rows(const NightRowsLayout& l) const {
    // The first colour is read from the front row, so there must be one. Without rows the closing
    // rule is left out too.
    if (l.rows.empty()) return;
    m_pdf->setlinewidth(0.25);
    m_pdf->SetColor(u"stroke", l.rows.front().line);
    for (const NightRowsLayout::Row& r : l.rows) {
        m_pdf->MoveTo(l.left, r.y);
        m_pdf->LineTo(l.right, r.y);
        m_pdf->stroke();
        Text(r.label);
        // Sets the colour for the next rule, after the label may have changed it. With two rows
        // the first rule takes the first row's line colour, the second rule the first row's below
        // colour, and the closing rule the second row's below colour.
        m_pdf->SetColor(u"stroke", r.below);
    }
    if (l.closed) {
        m_pdf->MoveTo(l.left, l.closing);
        m_pdf->LineTo(l.right, l.closing);
        m_pdf->stroke();
    }
}

void PaperSink::NightBars(const NightBarsLayout& l) const {
    for (const NightCell& b : l.bars) {
        // The page has to be chosen before the colour, because the colour applies to the page it
        // is set on.
        Page(b.page);
        m_pdf->SetColor(u"fill", l.color);
        if (l.hatched) {
            m_pdf->RectHatched(b.left, b.top, b.width, b.height, l.color, 0.5, l.hatchDirection);
        } else {
            m_pdf->Rect(b.left, b.top, b.width, b.height);
            m_pdf->Fill();
        }
    }
}

void PaperSink::LegendStrip(const LegendStripLayout& l) const {
    for (const LegendStripLayout::Cell& c : l.cells) {
        const NightCell& b = c.box;
        if (c.hatched) {
            m_pdf->RectHatched(b.left, b.top, b.width, b.height, c.color, 0.5, c.hatchDirection);
        } else {
            m_pdf->SetColor(u"fillstroke", c.color);
            m_pdf->Rect(b.left, b.top, b.width, b.height);
            m_pdf->Fill();
        }
        if (c.labelled) Text(c.label);
    }
    if (l.hasCaption) Text(l.caption);
}

// Sets colour and width anew for every bar, since the bar may be on another page and the previous
// bar's value text may have changed them.
void PaperSink::Bars(const BarsLayout& l) const {
    bool first = true;
    double prevRight = 0, prevTop = 0;
    int prevPage = 0;
    for (const BarsLayout::Bar& b : l.bars) {
        Page(b.page);
        // Breaks a run of steps at a page change: prevRight and prevTop are positions on the
        // previous page, and a riser from there would be drawn on the wrong one.
        if (!first && b.page != prevPage) first = true;
        switch (l.kind) {
            case BarsLayout::Filled:
            case BarsLayout::Hatched:
                m_pdf->SetColor(u"fillstroke", l.pen.color);
                m_pdf->setlinewidth(l.pen.width);
                m_pdf->setlinecap(2);
                if (l.kind == BarsLayout::Hatched) {
                    m_pdf->RectHatched(b.left, b.top, b.width, b.height, l.pen.color, l.pen.width, 0);
                } else {
                    m_pdf->Rect(b.left, b.top, b.width, b.height);
                    m_pdf->Fill();
                }
                break;
            case BarsLayout::Steps:
                m_pdf->SetColor(u"stroke", l.pen.color);
                m_pdf->setlinewidth(l.pen.width);
                // Compared exactly and in points, unlike the screen, which compares pixels. Any
                // gap between two steps, however small, starts a new line.
                if (first || b.left != prevRight) {
                    m_pdf->MoveTo(b.left, b.edge);
                } else {
                    // Begins at the end of the previous step to draw the riser. If that ended at
                    // (50,30) and this one runs from 50 to 60 at height 20, the path is (50,30),
                    // (50,20), (60,20).
                    m_pdf->MoveTo(prevRight, prevTop);
                    m_pdf->LineTo(b.left, b.edge);
                }
                m_pdf->LineTo(b.right, b.edge);
                m_pdf->stroke();
                break;
            case BarsLayout::Outlined:
                m_pdf->RectEmpty(b.left, b.top, b.width, b.height, l.pen.color, l.pen.width);
                break;
        }
        first = false;
        prevRight = b.right;
        prevTop = b.edge;
        prevPage = b.page;
        if (b.hasValue) Text(b.value);
    }
}

void PaperSink::Line(const LineLayout& l, double thinning) const {
    const auto settings = [&] {
        m_pdf->SetColor(u"stroke", l.pen.color);
        m_pdf->setlinewidth(l.pen.width);
        m_pdf->setdash(l.pen.dashOn, l.pen.dashOff);
        m_pdf->setlinejoin(1);
    };
    // Set on the page the curve starts on, and again on every page it goes on to.
    settings();
    for (const LineLayout::Run& run : l.runs) {
        if (m_document && run.page != m_document->GetCurrentPage()) {
            Page(run.page);
            settings();
        }
        // Tested after the page change, so an empty run still moves to its page. It also keeps
        // front() below from being called for a run without points.
        if (run.points.empty()) continue;
        const std::vector<platform::pdf::Point> thin = platform::pdf::ThinPolyline(run.points, thinning);
        // Every run is a path of its own and is not joined to the one before, which may be on
        // another page.
        m_pdf->MoveTo(thin.front().x, thin.front().y);
        for (std::size_t k = 1; k < thin.size(); ++k) m_pdf->LineTo(thin[k].x, thin[k].y);
        m_pdf->stroke();
    }
}

void PaperSink::Diagram(const DiagramLayout& l) const {
    for (const DiagramLayout::Stem& s : l.stems) {
        Page(s.page);
        m_pdf->SetColor(u"stroke", l.pen.color);
        m_pdf->setlinewidth(l.pen.width);
        m_pdf->setdash(l.pen.dashOn, l.pen.dashOff);
        m_pdf->MoveTo(s.x, s.top);
        m_pdf->LineTo(s.x, s.base);
        m_pdf->stroke();
    }
}

void PaperSink::Area(const AreaLayout& l) const {
    // Starts at 0, not at 1 as on the screen, so that the page of the first edge is chosen even
    // though it has no quad yet.
    for (std::size_t i = 0; i < l.edges.size(); ++i) {
        const AreaLayout::Edge& b = l.edges[i];
        Page(b.page);
        // A quad needs both edges on one page. Edges on pages 1, 1, 2, 2 give a quad for the
        // second and the fourth edge, and nothing is filled across the break.
        if (i == 0 || l.edges[i - 1].page != b.page) continue;
        const AreaLayout::Edge& a = l.edges[i - 1];
        m_pdf->SetColor(u"fill", l.color);
        m_pdf->setlinewidth(l.width);
        m_pdf->MoveTo(b.x, b.top);
        m_pdf->LineTo(b.x, b.low);
        m_pdf->LineTo(a.x, a.low);
        m_pdf->LineTo(a.x, a.top);
        m_pdf->closepath();
        m_pdf->Fill();
    }
}

void PaperSink::Plot(const PlotMark& m) const {
    m_pdf->SetColor(u"fillstroke", m.color);
    m_pdf->setlinewidth(0.25);
    // Mitred joins keep the corners of squares and diamonds sharp; the axes leave round ones set.
    m_pdf->setlinejoin(0);
    switch (m.kind) {
        case PlotMark::Circle:
            m_pdf->Circle(m.x, m.y, m.r);
            break;
        case PlotMark::Lines:
            for (std::size_t i = 0; i + 1 < m.points.size(); i += 2) {
                m_pdf->MoveTo(m.points[i].x, m.points[i].y);
                m_pdf->LineTo(m.points[i + 1].x, m.points[i + 1].y);
            }
            break;
        case PlotMark::Polygon:
            // Needs at least one point; LayOutPlot gives every polygon four.
            m_pdf->MoveTo(m.points[0].x, m.points[0].y);
            for (std::size_t i = 1; i < m.points.size(); ++i) m_pdf->LineTo(m.points[i].x, m.points[i].y);
            m_pdf->closepath();
            break;
        default:
            // Returns instead of breaking, since there is no path to paint.
            return;
    }
    m_pdf->fill_stroke();
}

void PaperSink::Sample(const SampleMark& s, const Pen& p) const {
    switch (s.kind) {
        case SampleMark::Line:
            m_pdf->SetColor(u"stroke", p.color);
            m_pdf->setlinewidth(p.width);
            m_pdf->setdash(p.dashOn, p.dashOff);
            // Butt ends keep the dashes at their set length; round ends would reach into the gaps.
            m_pdf->setlinecap(0);
            m_pdf->MoveTo(s.x0, s.y0);
            m_pdf->LineTo(s.x1, s.y1);
            m_pdf->stroke();
            break;
        case SampleMark::Hatched:
            m_pdf->RectHatched(s.x, s.y, s.w, s.h, p.color, p.width, 0);
            break;
        case SampleMark::Filled:
            m_pdf->SetColor(u"fill", p.color);
            m_pdf->Rect(s.x, s.y, s.w, s.h);
            m_pdf->Fill();
            break;
        case SampleMark::Outlined:
            m_pdf->RectEmpty(s.x, s.y, s.w, s.h, p.color, p.width);
            break;
        default:
            break;
    }
    if (s.withPlot) Plot(s.plot);
}

void PaperSink::Rules(const RulesLayout& l) const {
    // The dash pattern would otherwise stay in force for whatever is drawn next on the page;
    // restore brings back the earlier line settings.
    m_pdf->save();
    m_pdf->SetColor(u"stroke", l.pen.color);
    m_pdf->setlinewidth(l.pen.width);
    m_pdf->setdash(l.pen.dashOn, l.pen.dashOff);
    for (const CDoubleRect& r : l.lines) {
        m_pdf->MoveTo(r.left, r.top);
        m_pdf->LineTo(r.right, r.bottom);
        m_pdf->stroke();
    }
    m_pdf->restore();
}

}  // namespace graphs
