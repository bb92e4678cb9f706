// The drawing half of the graph: every kind of curve on a device context and into a PDF page,
// marks, legends, settings-change symbols, palettes, the PDF export and the options button.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "common/base/CDM.h"
#include "common/controls/DrawUtils.h"
#include "common/graphs/CGraph.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/CException.h"
#include "platform/pdf/Thinning.h"
#include "platform/ui/CMenu.h"

namespace {

// PDF polylines keep, per column this many points wide, only what can be seen at print
// resolution (about 700 dpi).
constexpr double kThinningStep = 0.1;

// The shade is the strength of the colour: 1.0 leaves it full and the palettes below use 0.3 for
// their pale variants.
CColor Rgb(BYTE r, BYTE g, BYTE b, double shade = 1.0) {
    CColor c;
    c.LoadColor(r, g, b);
    c.SetShade(shade);
    return c;
}

CColor Cmyk(double c, double m, double y, double k, double shade = 1.0) {
    CColor color;
    color.LoadColor(c, m, y, k);
    color.SetShade(shade);
    return color;
}

CColor Gray(double level, double shade = 1.0) {
    CColor c;
    c.LoadColor(level);
    c.SetShade(shade);
    return c;
}

// Works on its own copy, so the caller's colour keeps its shade.
CColor Shaded(CColor c, double shade) {
    c.SetShade(shade);
    return c;
}

}  // namespace

// ---- Curves ----------------------------------------------------------------------------------

void CGraph::DrawCurves() {
    // On the screen curves are clipped to the plot area, so that they cannot run over the axes and
    // labels. Selecting a region copies it, which lets the local CRgn go at the end of the block.
    if (IsDC() && !m_plotAreaPx.IsRectEmpty()) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&m_plotAreaPx);
        m_dc->SelectClipRgn(&clip);
    }
    // Curves are drawn in list order, so a later one covers an earlier one. Empty slots are passed
    // over.
    for (const auto& curve : m_curves)
        if (curve) DrawCurve(curve.get());
    // The clip is widened to the drawing area again; without this, whatever is drawn next outside
    // the plot would be cut off.
    if (IsDC()) {
        CRgn clip;
        const CRect all = RATIO_RECT(m_drawRect);
        clip.CreateRectRgnIndirect(&all);
        m_dc->SelectClipRgn(&clip);
    }
}

// Picks the drawing method by chart type; each of those then splits into page and screen. A type
// without a case of its own is drawn as a line.
void CGraph::DrawCurve(CCurve* curve) {
    switch (curve->GetChart()) {
        case CC_PLOT:
            DrawCurvePlot(curve);
            break;
        case CC_PLOT_LINE:
            // Marks come first, so the line passes over them.
            DrawCurvePlot(curve);
            DrawCurveLine(curve);
            break;
        case CC_DIAGRAM:
            DrawCurveDiagram(curve);
            break;
        case CC_HISTOGRAM:
        case CC_STEPS:
            DrawCurveHistogram(curve);
            break;
        case CC_FILLED_AREA:
            DrawCurveFilledArea(curve);
            break;
        case CC_BAR:
            DrawCurveBart(curve);
            break;
        default:
            DrawCurveLine(curve);
            break;
    }
}

// Every item counts as visible here. LayOutBars asks this on media that are not restricted to the
// printed range.
bool CGraph::IsItemVisible(const CCurveItem&) {
    return true;
}

// Returns the index of the first curve at or after start that is drawn as bars or steps, or -1. A
// negative start counts as 0. Both axes rely on it to make room for half a bar at the ends.
int CGraph::FindHistogram(int start) {
    for (int i = std::max(start, 0); i < GetCurveCount(); ++i) {
        const CCurve* c = m_curves[static_cast<std::size_t>(i)].get();
        if (!c) continue;
        const int chart = c->GetChart();
        if (chart == CC_HISTOGRAM || chart == CC_STEPS || chart == CC_BAR) return i;
    }
    return -1;
}

// The pen is made by the screen output whatever the current output is, so this is of use for
// device contexts only.
void CGraph::CreateCurvePen(CCurve* curve, CPen& pen) {
    Screen().MakePen(graphs::CurvePen(*curve), pen);
}

void CGraph::DrawCurveLine(CCurve* curve) {
    if (IsPDF())
        DrawCurveLinePDF(curve);
    else if (IsDC())
        DrawCurveLineDC(curve);
}

// No smoothing takes place: the points are joined by the same straight line as for other curves.
void CGraph::DrawCurveBezier(CCurve* curve) {
    DrawCurveLine(curve);
}

// Items whose projection fails are left out rather than joined to the origin (the slots of
// such items stayed at (0, 0) and the polyline ran there). A run of the line ends where the
// items go on to another page.
graphs::LineLayout CGraph::LayOutLine(CCurve* curve) {
    graphs::LineLayout l;
    l.pen = graphs::CurvePen(*curve);
    int current = GetCurrentPage();
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        // A negative value is skipped unless the curve accepts negatives, and the line then joins
        // its neighbours directly. Zero is kept.
        if (!curve->GetNegatifValue() && item.GetY() < 0) continue;
        double x = 0, y = 0;
        int page = 0;
        if (!ProjectItemOnPage(item, x, y, page)) continue;
        // The first point opens a run whatever its page. After that, a change of page opens the
        // next: items on pages 1, 1, 2, 2 give two runs of two points, and no segment joins the
        // pages.
        if (l.runs.empty() || page != current) {
            l.runs.push_back({page, {}});
            current = page;
        }
        l.runs.back().points.push_back({x, y});
    }
    return l;
}

void CGraph::DrawCurveLineDC(CCurve* curve) {
    Screen().Line(LayOutLine(curve));
}

void CGraph::DrawCurveLinePDF(CCurve* curve) {
    // Only the page thins its points; the screen receives the same layout whole.
    Paper().Line(LayOutLine(curve), kThinningStep);
}

void CGraph::DrawCurvePlot(CCurve* curve) {
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
        // Stricter than the line: unless the curve accepts negatives, a value of exactly 0 gets no
        // mark, though LayOutLine still passes through it.
        if (item.GetY() > 0 || curve->GetNegatifValue())
            DrawPlot(x, y, curve->GetPlotWidth(), curve->GetPlotShape(), curve->GetColor());
    }
}

void CGraph::DrawPlot(double x, double y, double size, CURVE_PLOT shape, const CColor& color) {
    if (IsPDF())
        DrawPlotPDF(x, y, size, shape, color);
    else if (IsDC())
        DrawPlotDC(x, y, size, shape, color);
}

void CGraph::DrawPlotDC(double x, double y, double r, CURVE_PLOT shape, const CColor& color) {
    Screen().Plot(graphs::LayOutPlot(x, y, r, shape, color));
}

void CGraph::DrawPlotPDF(double x, double y, double r, CURVE_PLOT shape, const CColor& color) {
    Paper().Plot(graphs::LayOutPlot(x, y, r, shape, color));
}

void CGraph::DrawCurveDiagram(CCurve* curve) {
    if (IsPDF())
        DrawCurveDiagramPDF(curve);
    else if (IsDC())
        DrawCurveDiagramDC(curve);
}

graphs::DiagramLayout CGraph::LayOutDiagram(CCurve* curve) {
    graphs::DiagramLayout l;
    l.pen = graphs::CurvePen(*curve);
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        double x = 0, y = 0;
        int page = 0;
        if (!ProjectItemOnPage(curve->GetItems()[i], x, y, page)) continue;
        // A stem runs from the item down to the height of m_yMin. That foot is the same for all
        // items, while the page is the item's own.
        l.stems.push_back({x, y, ProjectY(m_yMin), page});
    }
    return l;
}

void CGraph::DrawCurveDiagramDC(CCurve* curve) {
    Screen().Diagram(LayOutDiagram(curve));
}

void CGraph::DrawCurveDiagramPDF(CCurve* curve) {
    Paper().Diagram(LayOutDiagram(curve));
}

// ---- Bars ------------------------------------------------------------------------------------

void CGraph::DrawCurveHistogram(CCurve* curve) {
    if (IsPDF())
        DrawCurveHistogramPDF(curve);
    else if (IsDC())
        DrawCurveHistogramDC(curve);
}

void CGraph::DrawCurveBart(CCurve* curve) {
    if (IsPDF())
        DrawCurveBartPDF(curve);
    else if (IsDC())
        DrawCurveBartDC(curve);
}

// A bar on a date axis stands for its whole day, and the date projections put every item of a
// day in that day's column: the range is compared by day. Comparing the instants dropped the
// bars dated 00:00 on the first day of a range that starts later in that day (the average
// graphs print from noon of the first selected day).
bool CGraph::IsInPrintedRange(const CCurveItem& item) const {
    // Without three valid dates there is nothing to compare, so the item is kept. This lets
    // through the items of numeric graphs that carry no date.
    if (m_xFromDate.GetStatus() != COleDateTime::valid || m_xToDate.GetStatus() != COleDateTime::valid ||
        item.GetDate().GetStatus() != COleDateTime::valid)
        return true;
    double d = static_cast<double>(item.GetDate());
    double from = static_cast<double>(m_xFromDate), to = static_cast<double>(m_xToDate);
    // The whole part of a date's number is its day. With a range from 45000.5 (noon), a bar at
    // 45000.0 is compared as 45000 against 45000 and stays. On other axes the exact instants
    // decide.
    if (m_xAxisType == GRAPH_AXIS_DATE) {
        d = std::trunc(d);
        from = std::trunc(from);
        to = std::trunc(to);
    }
    // Both ends belong to the range.
    return d >= from && d <= to;
}

// Histograms (filled or hatched), steps and outlined bars: one step of the X axis wide, less the
// space between bars but for steps, with the item's value written over the bar when asked.
graphs::BarsLayout CGraph::LayOutBars(CCurve* curve, const graphs::Medium& medium) {
    // One layout serves three chart types: the type sets the kind and the width, and the medium
    // decides which items are left out and how the value text is boxed. An item that cannot be
    // projected gives no bar.
    graphs::BarsLayout l;
    l.pen = graphs::CurvePen(*curve);
    // The width is one day on a date axis and one graduation step otherwise. The absolute value
    // keeps it positive on a reversed axis.
    double w = m_xAxisType == GRAPH_AXIS_DATE
                   ? std::fabs(ProjectX(m_xFromDate + COleDateTimeSpan(1.0)) - ProjectX(m_xFromDate))
                   : std::fabs(ProjectX(m_xMin + m_xStep) - ProjectX(m_xMin));
    switch (curve->GetChart()) {
        case CC_BAR:
            l.kind = graphs::BarsLayout::Outlined;
            w -= curve->GetHistogramItemsSpace();
            break;
        case CC_HISTOGRAM:
            l.kind = curve->GetHistogramRectHatched() ? graphs::BarsLayout::Hatched : graphs::BarsLayout::Filled;
            w -= curve->GetHistogramItemsSpace();
            break;
        default:
            // Steps keep the whole width, so that neighbours meet without a break.
            l.kind = graphs::BarsLayout::Steps;
            break;
    }
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        // A medium limited to the printed range tests the dates; the others ask IsItemVisible.
        if (medium.printedRangeOnly ? !IsInPrintedRange(item) : !IsItemVisible(item)) continue;
        double x = 0, yMin = 0, y = 0;
        graphs::BarsLayout::Bar bar;
        if (!ProjectItemOnPage(item, x, yMin, y, bar.page)) continue;
        // t and b are the bar's two ends, swapped when Y is reversed. The swap matters only for
        // edge: top, bottom and height come out of min, max and fabs and are the same either way.
        double t = y, b = yMin;
        if (m_reverseY) std::swap(t, b);
        // For x at 100, w at 20, a value at 120 and a foot at 300, the bar covers 90 to 110 across
        // and 120 to 300 down, with a height of 180.
        bar.left = x - w / 2;
        bar.right = x + w / 2;
        bar.top = std::min(t, b);
        bar.bottom = std::max(t, b);
        bar.width = w;
        bar.height = std::fabs(t - b);
        bar.edge = t;
        // False for a bar without height, whose value lies exactly on the foot.
        bar.raised = y != yMin;
        if (curve->GetDrawValues()) {
            bar.hasValue = true;
            // The value takes the Y axis format, so bars and graduations read alike.
            bar.value.text.Format(m_yFormat, item.GetY());
            const double fs = curve->GetValuesFontSize();
            bar.value.style =
                CTextBox(curve->GetValuesFontName(), fs, curve->GetColor(), TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
            bar.value.fit = medium.fitText;
            // The medium gives gap and box height as multiples of the font size. With 0.5, 1.5 and
            // a size of 8, a bar topped at 120 has its text box from 104 to 116. With Y reversed
            // the box hangs directly below the bar, without the gap.
            if (!m_reverseY)
                bar.value.box = CDoubleRect(bar.left, y - (medium.valueBoxGap + medium.valueBoxHeight) * fs, bar.right,
                                            y - medium.valueBoxGap * fs);
            else
                bar.value.box = CDoubleRect(bar.left, bar.bottom, bar.right, bar.bottom + medium.valueBoxHeight * fs);
        }
        l.bars.push_back(bar);
    }
    return l;
}

void CGraph::DrawCurveHistogramPDF(CCurve* curve) {
    Paper().Bars(LayOutBars(curve, graphs::kPaper));
}

void CGraph::DrawCurveHistogramDC(CCurve* curve) {
    Screen().Bars(LayOutBars(curve, graphs::kScreen));
}

void CGraph::DrawCurveBartPDF(CCurve* curve) {
    Paper().Bars(LayOutBars(curve, graphs::kPaper));
}

void CGraph::DrawCurveBartDC(CCurve* curve) {
    Screen().Bars(LayOutBars(curve, graphs::kScreen));
}

// ---- Filled area -----------------------------------------------------------------------------

void CGraph::DrawCurveFilledArea(CCurve* curve) {
    if (IsPDF())
        DrawCurveFilledAreaPDF(curve);
    else if (IsDC())
        DrawCurveFilledAreaDC(curve);
}

// Gives one edge per projected item, from the foot to the value, with its page. Items that fail to
// project are left out, so the area closes over them.
graphs::AreaLayout CGraph::LayOutArea(CCurve* curve) {
    graphs::AreaLayout l;
    l.color = curve->GetColor();
    l.width = curve->GetCurveWidth();
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        graphs::AreaLayout::Edge e;
        if (!ProjectItemOnPage(curve->GetItems()[i], e.x, e.low, e.top, e.page)) continue;
        // With Y reversed the foot lies above the value; the swap keeps top the upper of the two.
        if (m_reverseY) std::swap(e.top, e.low);
        l.edges.push_back(e);
    }
    return l;
}

void CGraph::DrawCurveFilledAreaPDF(CCurve* curve) {
    Paper().Area(LayOutArea(curve));
}

void CGraph::DrawCurveFilledAreaDC(CCurve* curve) {
    Screen().Area(LayOutArea(curve));
}

// ---- Legends and samples ---------------------------------------------------------------------

graphs::LegendsLayout CGraph::LayOutLegends(const graphs::Medium& medium) {
    CDoubleRect r = m_legendsRect;
    // Works on a copy, so the shift does not add up from one drawing to the next. The bottom stays
    // as it is, because only the test for a missing rectangle reads it.
    if (medium.legendsShifted) {
        r.left += m_legendShiftX;
        r.right += m_legendShiftX;
        r.top += m_legendShiftY;
    }
    graphs::LegendsLayout out;
    // A rectangle with both sides or both heights at 0 means that the legends have no place;
    // placed is then left unset and DrawCurvesLegends stops.
    if ((r.left == 0 && r.right == 0) || (r.top == 0 && r.bottom == 0)) return out;
    out.placed = true;
    const double fs = m_legendsFontSize;
    CTextBox style(m_legendsFontName, fs, Rgb(77, 77, 77), TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    style.SetFontStyle(m_legendsFontStyle);
    double y = r.top;
    for (const auto& curve : m_curves) {
        // A curve without legend text takes no row, so the rows stay together.
        if (!curve || curve->GetLegend().IsEmpty()) continue;
        graphs::LegendsLayout::Legend l;
        // A borrowed pointer: the layout must be used up before the list of curves changes.
        l.curve = curve.get();
        l.x = r.left;
        l.y = y;
        // The text starts 10 units in, leaving 2 units after the 8-unit sample drawn by
        // DrawCurvesLegends. Rows follow at 1.3 font sizes: with a top of 50 and a size of 10 they
        // start at 50, 63 and 76.
        l.text = {curve->GetLegend(), CDoubleRect(r.left + 10, y, r.right, y + medium.legendTextHeight * fs), style,
                  medium.fitText};
        out.legends.push_back(l);
        y += 1.3 * fs;
    }
    return out;
}

void CGraph::DrawCurvesLegends() {
    // Laid out once and then repeated, so the legends stand at the same place on every page.
    const graphs::LegendsLayout layout = LayOutLegends(Medium());
    if (!layout.placed) return;
    OnEveryPage([&] {
        for (const graphs::LegendsLayout::Legend& l : layout.legends) {
            DrawCurveSample(l.curve, l.x, l.y, 8, 8);
            if (IsPDF())
                Paper().Text(l.text);
            else if (IsDC())
                Screen().Text(l.text);
        }
    });
}

void CGraph::DrawCurveSample(CCurve* curve, double x, double y, double width, double height) {
    if (IsPDF())
        DrawCurveSamplePDF(curve, x, y, width, height);
    else if (IsDC())
        DrawCurveSampleDC(curve, x, y, width, height);
}

// Builds a small picture of the curve's own style inside the given box. Lines and marks go through
// its centre; bars and areas are described by kind and box alone.
graphs::SampleMark CGraph::LayOutSample(CCurve* curve, double x, double y, double w, double h) {
    graphs::SampleMark s;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    const double cx = x + w / 2, cy = y + h / 2;
    const auto line = [&](double x0, double y0, double x1, double y1) {
        s.kind = graphs::SampleMark::Line;
        s.x0 = x0;
        s.y0 = y0;
        s.x1 = x1;
        s.y1 = y1;
    };
    // A mark is added beside the kind, which is how a line with marks can have both in one sample.
    const auto plot = [&] {
        s.withPlot = true;
        s.plot = graphs::LayOutPlot(cx, cy, curve->GetPlotWidth(), curve->GetPlotShape(), curve->GetColor());
    };
    switch (curve->GetChart()) {
        case CC_LINE:
        case CC_LINE2:
        case CC_STEPS:
            line(x, cy, x + w, cy);
            break;
        case CC_PLOT:
            plot();
            break;
        case CC_PLOT_LINE:
            line(x, cy, x + w, cy);
            plot();
            break;
        case CC_DIAGRAM:
            // Upright, like the stems of the diagram itself.
            line(cx, y, cx, y + h);
            break;
        case CC_HISTOGRAM:
            s.kind = curve->GetHistogramRectHatched() ? graphs::SampleMark::Hatched : graphs::SampleMark::Filled;
            break;
        case CC_FILLED_AREA:
            s.kind = graphs::SampleMark::Filled;
            break;
        case CC_BAR:
            s.kind = graphs::SampleMark::Outlined;
            break;
        // Other types leave the kind at its initial value.
        default:
            break;
    }
    return s;
}

void CGraph::DrawCurveSamplePDF(CCurve* curve, double x, double y, double w, double h) {
    // The pen travels separately, because the sample holds only geometry and the mark.
    Paper().Sample(LayOutSample(curve, x, y, w, h), graphs::CurvePen(*curve));
}

void CGraph::DrawCurveSampleDC(CCurve* curve, double x, double y, double w, double h) {
    Screen().Sample(LayOutSample(curve, x, y, w, h), graphs::CurvePen(*curve));
}

// ---- Settings-change symbol ------------------------------------------------------------------

void CGraph::DrawSettingsChangedSymbol(double x, double y, double width, double height) {
    if (IsPDF())
        DrawSettingsChangedSymbolPDF(x, y, width, height);
    else if (IsDC())
        DrawSettingsChangedSymbolDC(x, y, width, height);
}

void CGraph::DrawSettingsChangedSymbolPDF(double x, double y, double w, double h) {
    // The page gets a vector drawing where the screen stretches a bitmap. The blue line has a flat
    // piece of 3 units at each end: in a 10 by 10 box at the origin it runs (0, 10), (3, 10), (7,
    // 0), (10, 0).
    m_pdf->SetColor(u"stroke", Rgb(0, 0, 255));
    m_pdf->setlinewidth(1);
    m_pdf->MoveTo(x, y + h);
    m_pdf->LineTo(x + 3, y + h);
    m_pdf->LineTo(x + w - 3, y);
    m_pdf->LineTo(x + w, y);
    m_pdf->stroke();
    // Two red triangles, 1 unit wide and 1 high, follow: one over the lower left end pointing
    // down, one under the upper right end pointing up. Each path is closed and filled before the
    // next begins.
    m_pdf->SetColor(u"fillstroke", Rgb(255, 0, 0));
    m_pdf->setlinecap(0);
    m_pdf->setlinejoin(0);
    m_pdf->MoveTo(x + 0.5, y + h - 2.5);
    m_pdf->LineTo(x + 1, y + h - 1.5);
    m_pdf->LineTo(x + 1.5, y + h - 2.5);
    m_pdf->closepath();
    m_pdf->Fill();
    m_pdf->MoveTo(x + w - 1.5, y + 2.5);
    m_pdf->LineTo(x + w - 1, y + 1.5);
    m_pdf->LineTo(x + w - 0.5, y + 2.5);
    m_pdf->closepath();
    m_pdf->Fill();
}

void CGraph::DrawSettingsChangedSymbolDC(double x, double y, double w, double h) {
    CBitmap picture;
    // If the bitmap or the memory context cannot be had, the symbol is left out and the rest of
    // the graph is still drawn.
    if (!picture.LoadBitmap(graphs::IDB_GRAPH_SETTINGS_CHANGED)) return;
    BITMAP info{};
    picture.GetObject(sizeof(info), &info);
    CDC memory;
    if (!memory.CreateCompatibleDC(m_dc)) return;
    CBitmap* old = memory.SelectObject(&picture);
    // The stretch mode belongs to the shared device context, so the former one is kept and put
    // back after the copy.
    const int oldMode = m_dc->SetStretchBltMode(HALFTONE);
    m_dc->StretchBlt(RATIO_X(x), RATIO_Y(y), RATIO_X(w), RATIO_Y(h), &memory, 0, 0, info.bmWidth, info.bmHeight,
                     SRCCOPY);
    m_dc->SetStretchBltMode(oldMode);
    // The picture must be out of the memory context before it is destroyed, since GDI does not
    // delete a bitmap that is still selected.
    memory.SelectObject(old);
}

// ---- Palettes --------------------------------------------------------------------------------

int CGraph::LoadStandardPalette() {
    // Twelve full colours, then the same twelve at a shade of 0.3. The second half is in a
    // slightly different order, so adding 12 to an index does not give the pale variant for every
    // colour: index 11 is gray, but its pale form is at 19.
    m_palette = {
        Rgb(0, 173, 237),
        Rgb(202, 13, 137),
        Rgb(255, 241, 42),
        Rgb(0, 255, 0),
        Rgb(255, 0, 0),
        Rgb(0, 0, 255),
        Cmyk(0.5, 0.75, 1, 0),
        Cmyk(0, 0.5, 1, 0),
        Cmyk(0, 0.7, 0, 0.3),
        Cmyk(0.7, 0, 0, 0.3),
        Cmyk(0, 0, 0.7, 0.3),
        Gray(0.5),
        Rgb(0, 173, 237, 0.3),
        Rgb(202, 13, 137, 0.3),
        Rgb(255, 241, 42, 0.3),
        Rgb(0, 255, 0, 0.3),
        Rgb(255, 0, 0, 0.3),
        Rgb(0, 0, 255, 0.3),
        Cmyk(0.5, 0.75, 1, 0, 0.3),
        Gray(0.5, 0.3),
        Cmyk(0, 0.5, 1, 0, 0.3),
        Cmyk(0.7, 0, 0, 0.3, 0.3),
        Cmyk(0, 0.7, 0, 0.3, 0.3),
        Cmyk(0, 0, 0.7, 0.3, 0.3),
    };
    return static_cast<int>(m_palette.size());
}

int CGraph::LoadShadingPalette(const CColor& a, const CColor& b, int value1, int value2) {
    // Builds one colour per unit of value, running from a at the low end towards b, which is
    // approached but not reached: for 0 to 10 the share of b goes from 0 to 0.9.
    m_palette.clear();
    // Swapped arguments do not turn the colours round: a belongs to the smaller value either way.
    m_paletteLow = std::min(value1, value2);
    m_paletteHigh = std::max(value1, value2);
    int n = m_paletteHigh - m_paletteLow;
    // An odd span is rounded up: 0 to 7 gives 8 colours. Equal values give an empty palette, on
    // which GetColor and GetColorFromValue throw.
    if (n % 2) ++n;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        m_palette.push_back(Shaded(a, 1 - t) + Shaded(b, t));
    }
    return static_cast<int>(m_palette.size());
}

int CGraph::LoadShadingPalette(const CColor& a, const CColor& b, const CColor& c, int value1, int value2) {
    m_palette.clear();
    m_paletteLow = std::min(value1, value2);
    m_paletteHigh = std::max(value1, value2);
    int n = m_paletteHigh - m_paletteLow;
    // The number must be even, so that the two halves together give exactly n colours.
    if (n % 2) ++n;
    const int m = n / 2;
    for (int i = 0; i < m; ++i) {
        // Each half runs its own share from 0 upwards: for 0 to 10 it takes 0, 0.2, 0.4, 0.6 and
        // 0.8. The second half therefore opens with pure b, and c is not fully reached.
        const double t = 2.0 * i / n;
        m_palette.push_back(Shaded(a, 1 - t) + Shaded(b, t));
    }
    for (int i = 0; i < m; ++i) {
        const double t = 2.0 * i / n;
        m_palette.push_back(Shaded(b, 1 - t) + Shaded(c, t));
    }
    return static_cast<int>(m_palette.size());
}

CColor CGraph::GetColor(int index) const {
    // A negative index or an empty palette throws, the latter also avoiding a modulo by zero.
    // Larger indices start over: with 24 colours, 25 gives the colour at 1.
    if (index < 0 || m_palette.empty()) AfxThrowInvalidArgException();
    return m_palette[static_cast<std::size_t>(index) % m_palette.size()];
}

// A value at the top of the range rounds to one past the last colour; it takes the last colour
// (taking the index modulo the size gave the first one, the colour of the lowest values).
int CGraph::GetColorFromValue(double value, CColor& color) const {
    if (m_palette.empty()) AfxThrowInvalidArgException();
    // The return value tells where the value fell: 1 below the range, 2 above it, 0 inside. The
    // colour is set in all three cases, with the end colour outside the range.
    if (value < m_paletteLow) {
        color = m_palette.front();
        return 1;
    }
    if (value > m_paletteHigh) {
        color = m_palette.back();
        return 2;
    }
    // The index is the distance from the low end, as the palette has one colour per unit. For 0 to
    // 10 there are 10 colours, and a value of 10 is clamped from 10 to 9.
    const int index = std::clamp(CDM::Round(value - m_paletteLow), 0, static_cast<int>(m_palette.size()) - 1);
    color = m_palette[static_cast<std::size_t>(index)];
    return 0;
}

// ---- PDF export ------------------------------------------------------------------------------

void CGraph::ExportPDF(CPDFDocument* document, const CDoubleRect& rect) {
    // Asked before the output mode changes, so a refused export leaves the graph set for the
    // screen.
    if (!CanPrint()) return;
    m_outputMode = GRAPH_OUTPUT_PDF;
    m_pdfDocument = document;
    m_pdf = document ? document->GetPDFAPI() : nullptr;
    if (!document || !m_pdf) return;
    // Read before Draw, because the drawing may spread over further pages.
    m_firstPage = document->GetCurrentPage();
    Draw(rect);
    // What the window does next (clicks, selections, scrolling) is on the screen again, and the
    // document may be gone by then.
    m_outputMode = GRAPH_OUTPUT_DC;
    m_pdf = nullptr;
    m_pdfDocument = nullptr;
}

void CGraph::ExportPDF(CPDFDocument* document) {
    CDoubleRect rect;
    if (document) {
        CPDFPageSize size;
        document->GetPageSize(-1, size);
        // The drawing area is the page less its margins: a width of 600 with 40 on either side
        // gives 40 to 560.
        rect = CDoubleRect(size.GetLMargin(), size.GetTMargin(), size.GetWidth() - size.GetRMargin(),
                           size.GetHeight() - size.GetBMargin());
    }
    ExportPDF(document, rect);
}

// ---- Options and zoom ------------------------------------------------------------------------

void CGraph::OnBnClickedButtonOptions() {
    if (!m_optionsButton || !m_optionsButton->GetSafeHwnd()) return;
    CMenu menu;
    if (!menu.LoadMenu(graphs::IDR_GRAPH_OPTIONS_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->CheckMenuItem(graphs::ID_GRAPH_OPTIONS_PRINT, MF_BYCOMMAND | (m_print == 1 ? MF_CHECKED : MF_UNCHECKED));
    // The menu does not own these bitmaps. They must outlive the call that shows it, so they are
    // locals of this method and not of an inner block.
    CBitmap unchecked, checked;
    unchecked.LoadBitmap(graphs::IDB_GRAPH_MENU_UNCHECKED);
    checked.LoadBitmap(graphs::IDB_GRAPH_MENU_CHECKED);
    popup->SetMenuItemBitmaps(graphs::ID_GRAPH_OPTIONS_PRINT, MF_BYCOMMAND, &unchecked, &checked);
    CRect button;
    // Screen coordinates, as TrackPopupMenu expects them; the menu opens under the button's lower
    // left corner, and the choice comes back to this window as a command.
    m_optionsButton->GetWindowRect(&button);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

void CGraph::OnMenuOptionsPrint() {
    // Whatever is not 1 counts as off and becomes 1, in line with the check mark set in the menu.
    m_print = m_print == 1 ? 0 : 1;
}

void CGraph::OnBnClickedButtonZoom() {
    // Leaving the zoom also drops the scroll position, so the graph returns to its start; entering
    // it changes nothing but the flag.
    if (m_zoomed) {
        m_hScrollPos = 0;
        m_vScrollPos = 0;
        m_zoomed = 0;
    } else {
        m_zoomed = 1;
    }
    // A graph may exist without a window, and then there is nothing to repaint.
    if (GetSafeHwnd()) Invalidate(TRUE);
}
