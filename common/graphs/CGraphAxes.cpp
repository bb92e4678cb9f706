// The axes and grids of the graph: a numeric X axis along the bottom of the plot, the Y axis
// along its left side, graduation labels that never overlap, captions and grid lines, on a device
// context and into a PDF page with the same geometry.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/graphs/CGraph.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDF.h"
#include "common/reports/CPDFTxtBox.h"

namespace {

// Graduation values are sums of steps: compare them with the range's own values at a fraction
// of a step.
bool Same(double a, double b, double step) {
    // The tolerance follows the step: with a step of 0.1, the sum 0.1 + 0.2 misses 0.3 by about
    // 6e-17, far less than the 1e-10 allowed. A step of 0 leaves exact equality.
    return std::fabs(a - b) <= std::fabs(step) * 1e-9;
}

}  // namespace

void CGraph::DrawAxis() {
    if (!m_drawXAxis && !m_drawYAxis) return;
    if (IsDC())
        DrawAxisDC();
    else if (IsPDF())
        DrawAxisPDF();
}

void CGraph::DrawAxisDC() {
    if (m_drawXAxis) DrawXAxisDC();
    if (m_drawYAxis) DrawYAxisDC();
}

void CGraph::DrawAxisPDF() {
    if (m_drawXAxis) DrawXAxisPDF();
    if (m_drawYAxis) DrawYAxisPDF();
}

// ---- X axis ----------------------------------------------------------------------------------

namespace {

// What the two outputs share of the X axis: its ends, and each graduation's label box, text and
// tick, so that the screen and the page drop the same labels.
struct XAxisLayout {
    // x0 is the left end and x1 the right one, on a reversed axis too. w is the projected width of
    // one step and keeps its sign: negative where values grow to the left.
    double x0 = 0, x1 = 0, yA = 0, w = 0;
    struct Label {
        // The tick has its own position because a histogram moves it to the bar's edge while the
        // label stays centred on the value. k is half the tick's length.
        double left = 0, right = 0, top = 0, bottom = 0, tick = 0, k = 0;
        bool drawn = false, limitEnd = false;
        CString text;
    };
    std::vector<Label> labels;
    bool hasClosingTick = false;
    double closingTick = 0;
};

struct XAxisInput {
    double xMin, xMax, step;
    CString format;
    bool reverseX, reverseY, limited, histogram;
    double fontSize, drawLeft, drawRight;
};

// Three passes: find the widest label, place labels from xMin to xMax while dropping those too
// close to the last one drawn, then clear room backwards from the upper limit label. The values
// must rise, since lastEdge moves in one direction.
XAxisLayout PlaceXLabels(const XAxisInput& in, const std::function<double(double)>& projectX, double yA,
                         const std::vector<double>& values, const std::function<double(const CString&)>& measure) {
    XAxisLayout a;
    a.x0 = projectX(in.xMin);
    a.x1 = projectX(in.xMax);
    if (in.reverseX) std::swap(a.x0, a.x1);
    a.yA = yA;
    a.w = projectX(in.xMin + in.step) - projectX(in.xMin);
    // Bars stand centred on their values, so the outermost ones reach past xMin and xMax.
    if (in.histogram) {
        // Half a step beyond the end values whichever way the axis runs.
        a.x0 -= std::fabs(a.w) / 2;
        a.x1 += std::fabs(a.w) / 2;
    }
    // An axis without limits runs on by 5% past its xMax end: from 50 to 250 it ends at 260, and
    // reversed it starts at 40.
    if (!in.limited) {
        const double extra = 0.05 * (a.x1 - a.x0);
        if (in.reverseX)
            a.x0 -= extra;
        else
            a.x1 += extra;
    }
    const auto isMin = [&](double v) { return Same(v, in.xMin, in.step); };
    const auto isMax = [&](double v) { return Same(v, in.xMax, in.step); };
    double widest = 0;
    for (double v : values) {
        CString text;
        text.Format(in.format, v);
        double width = measure(text);
        // The width of "<" stands for ">" too. The widest result then serves every box, which
        // keeps the labels evenly spaced and centred on their values.
        if (in.limited && (isMin(v) || isMax(v))) width += measure(CString(u"<"));
        widest = std::max(widest, width);
    }
    // Labels that merely touch read as one number ("1.001.201.40"): a label needs the room of half
    // a character beyond the last one drawn.
    const double gap = in.fontSize / 2;
    // The sweep starts at the side of the drawing area where xMin stands. The first label may
    // touch that side; the gap is asked only between labels.
    double lastEdge = in.reverseX ? in.drawRight : in.drawLeft;
    bool first = true;
    // An index equal to the number of values means that no upper limit label was met.
    std::size_t upperEnd = values.size();
    for (double v : values) {
        if (in.limited && isMax(v)) upperEnd = a.labels.size();
        XAxisLayout::Label l;
        const double p = projectX(v);
        l.left = p - widest / 2;
        l.right = p + widest / 2;
        // With Y reversed the axis runs along the top of the plot, so the labels go above the
        // line.
        l.top = in.reverseY ? yA - 2 - in.fontSize : yA + 2;
        l.bottom = in.reverseY ? yA - 2 : yA + 2 + in.fontSize;
        const double room = first ? 0 : gap;
        const bool clear = in.reverseX ? l.right <= lastEdge - room : l.left >= lastEdge + room;
        const bool end = in.limited && (isMin(v) || isMax(v));
        // The ">" label already prints the value one step before the end, so that value loses its
        // own label, unless it is itself the lower end.
        const bool beforeLast = in.limited && Same(v, in.xMax - in.step, in.step);
        l.drawn = (clear && !beforeLast) || end;
        // A dropped label leaves lastEdge alone: the next value is tested against the last label
        // really drawn.
        if (l.drawn) {
            lastEdge = in.reverseX ? l.left : l.right;
            first = false;
        }
        l.limitEnd = end;
        // Limit labels print the neighbouring graduation, not their own value: for 0 to 21 in
        // steps of 1, without decimals, they read "<1" and ">20".
        if (in.limited && isMin(v)) {
            l.text.Format(in.format, in.xMin + in.step);
            l.text = u"<" + l.text;
        } else if (in.limited && isMax(v)) {
            l.text.Format(in.format, in.xMax - in.step);
            l.text = u">" + l.text;
        } else {
            l.text.Format(in.format, v);
        }
        // Histogram ticks mark bar edges: with w at 20 and values projected at 100, 120 and 140,
        // they stand at 90, 110 and 130.
        l.tick = in.histogram ? p - a.w / 2 : p;
        l.k = l.drawn ? 1.0 : 0.5;
        a.labels.push_back(l);
    }
    // The upper end's label is always drawn: a label before it that leaves it no room gives way,
    // so that "19" and ">20" do not run into each other.
    if (upperEnd < a.labels.size()) {
        const XAxisLayout::Label& end = a.labels[upperEnd];
        // The walk stops at the first drawn label that leaves the gap free, as those before it lie
        // further off, and at the lower limit label, which must stay. If the end label starts at
        // 201 and the gap is 4, a label ending at 199 goes and one ending at 197 stays.
        for (std::size_t i = upperEnd; i-- > 0;) {
            XAxisLayout::Label& l = a.labels[i];
            if (!l.drawn) continue;
            const bool clear = in.reverseX ? l.left >= end.right + gap : l.right + gap <= end.left;
            if (clear || l.limitEnd) break;
            l.drawn = false;
            l.k = 0.5;
        }
    }
    // The last bar still needs its far edge: 150 in the example above.
    if (in.histogram && !a.labels.empty()) {
        a.hasClosingTick = true;
        a.closingTick = a.labels.back().tick + a.w;
    }
    return a;
}

}  // namespace

// Measuring follows the output in use, not the Medium handed to a layout. The two must match, or
// the boxes are sized with the other output's text metrics.
double CGraph::MeasureTextWidth(const CTextBox& style, const CString& text) {
    return IsPDF() ? Paper().TextWidth(style, text) : Screen().TextWidth(style, text);
}

double CGraph::MeasureTextHeight(const CTextBox& style, const CString& text, double width, double height) {
    return IsPDF() ? Paper().TextHeight(style, text, width, height) : Screen().TextHeight(style, text);
}

// Only describes the axis, which lies at the height of m_yMin; the screen and the page each draw
// the description they are given.
graphs::AxisLayout CGraph::LayOutXAxis(const graphs::Medium& medium) {
    const XAxisInput in{m_xMin,
                        m_xMax,
                        m_xStep,
                        m_xFormat,
                        m_reverseX != 0,
                        m_reverseY != 0,
                        m_xAxisLimited != 0,
                        FindHistogram(0) != -1,
                        m_xAxisFontSize,
                        m_drawRect.left,
                        m_drawRect.right};
    const CTextBox measure(m_xAxisFontName, m_xAxisFontSize, m_xAxisColor, TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    const XAxisLayout a = PlaceXLabels(
        in, [this](double v) { return ProjectX(v); }, ProjectY(m_yMin), Graduations(m_xMin, m_xMax, m_xStep),
        [&](const CString& t) { return MeasureTextWidth(measure, t); });

    graphs::AxisLayout out;
    out.lineColor = m_xAxisLineColor;
    out.headColor = m_yAxisLineColor;
    out.line = {a.x0, a.yA, a.x1, a.yA};
    if (!m_xAxisLimited) {
        // The tip sits on the line's end and the base 3 units back along it: a tip at 260 has its
        // base at 257, and a reversed one at 40 has it at 43.
        const double e = m_reverseX ? a.x0 : a.x1, back = m_reverseX ? 3 : -3, h = medium.headHalfWidth;
        out.hasHead = true;
        out.head[0] = {e, a.yA};
        out.head[1] = {e + back, a.yA + h};
        out.head[2] = {e + back, a.yA - h};
    }
    for (const XAxisLayout::Label& l : a.labels) {
        graphs::AxisLayout::Graduation g;
        // A graduation whose label was dropped still gets its shorter tick.
        g.labelled = l.drawn;
        if (l.drawn) {
            g.label.text = l.text;
            g.label.box = CDoubleRect(l.left, l.top, l.right, l.bottom);
            g.label.style = CTextBox(m_xAxisFontName, m_xAxisFontSize, l.limitEnd ? m_xAxisLimitsColor : m_xAxisColor,
                                     TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
        }
        g.tick = {l.tick, a.yA + l.k, l.tick, a.yA - l.k};
        out.graduations.push_back(g);
    }
    if (a.hasClosingTick) {
        // There is a last label to read here, because a closing tick is set only when the list is
        // not empty.
        const double k = a.labels.back().k;
        out.hasClosingTick = true;
        out.closingTick = {a.closingTick, a.yA + k, a.closingTick, a.yA - k};
    }

    if (m_xCaption.IsEmpty()) return out;
    const double fs = m_xAxisFontSize;
    graphs::TextMark& c = out.caption;
    out.hasCaption = true;
    c.text = m_xCaption;
    c.fit = medium.fitText;
    c.style = CTextBox(m_xAxisFontName, fs, m_xAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    c.style.SetFontStyle(medium.ownCaptionStyle ? m_captionStyle : TXT_FONT_BOLD);
    // The strip along the bottom needs the medium's consent, the graph's setting and an axis that
    // is not reversed. Otherwise the caption stands beyond the end of the axis, on the right, or
    // on the left when reversed.
    if (medium.captionUnderAxis && m_xCaptionUnderAxis && !m_reverseX) {
        c.style.SetHAlign(TXT_ALIGN_CENTER);
        c.style.SetVAlign(TXT_ALIGN_BOTTOM);
        c.box = CDoubleRect(m_drawRect.left, m_drawRect.bottom - 2 * fs, m_drawRect.right, m_drawRect.bottom);
    } else if (!m_reverseX) {
        c.box = CDoubleRect(a.x1 + 3 + (m_xAxisLimited ? 5 : 0), a.yA - fs, m_drawRect.right, a.yA + fs);
    } else {
        c.style.SetHAlign(TXT_ALIGN_CENTER);
        c.style.SetVAlign(2);
        c.box = CDoubleRect(m_drawRect.left, a.yA - fs, a.x0 - 3, a.yA + fs);
    }
    return out;
}

void CGraph::DrawXAxisDC() {
    Screen().Axis(LayOutXAxis(graphs::kScreen));
}

void CGraph::DrawXAxisPDF() {
    Paper().Axis(LayOutXAxis(graphs::kPaper));
}

// ---- Y axis ----------------------------------------------------------------------------------

namespace {

struct YAxisLayout {
    double xA = 0, y0 = 0, y1 = 0;
    struct Label {
        double left = 0, right = 0, top = 0, bottom = 0, q = 0, k = 0;
        bool drawn = false;
        CString text;
    };
    std::vector<Label> labels;
};

YAxisLayout PlaceYLabels(double xA, double y0, double y1, bool reverseX, bool reverseY, const CString& format,
                         double height, const CDoubleRect& draw, const std::vector<double>& values,
                         const std::function<double(double)>& projectY) {
    YAxisLayout a;
    a.xA = xA;
    // The caller passes the projection of yMax as y0 and that of yMin as y1. The swap keeps y0 the
    // upper end, and the 5% goes past the yMax end: 100 to 300 becomes 90 to 300, or 100 to 310
    // when reversed.
    if (reverseY) std::swap(y0, y1);
    const double extra = 0.05 * (y1 - y0);
    if (reverseY)
        y1 += extra;
    else
        y0 -= extra;
    a.y0 = y0;
    a.y1 = y1;
    // Labels are placed from yMin onwards. With a height of 10 and values at 300, 296, 292 and
    // 288, the first covers 295 to 305 and the next to fit is at 288, ending at 293.
    double lastEdge = reverseY ? draw.top : draw.bottom;
    for (double v : values) {
        YAxisLayout::Label l;
        l.q = projectY(v);
        l.top = l.q - height / 2;
        l.bottom = l.q + height / 2;
        l.left = reverseX ? xA + 3 : draw.left;
        l.right = reverseX ? draw.right : xA - 4;
        l.drawn = reverseY ? l.top > lastEdge : l.bottom < lastEdge;
        if (l.drawn) lastEdge = reverseY ? l.bottom : l.top;
        l.text.Format(format, v);
        l.k = l.drawn ? 1.0 : 0.5;
        a.labels.push_back(l);
    }
    return a;
}

}  // namespace

// The axis stands at the first value in view: on the screen the graph may be scrolled.
graphs::AxisLayout CGraph::LayOutYAxis(const graphs::Medium& medium) {
    double xA = 0, stepWidth = 0;
    // GetScrolledHOffset is chosen by the type of its argument, so each kind of axis needs its own
    // variable. A step on a date axis is one day.
    if (m_xAxisType == GRAPH_AXIS_DATE) {
        CMyOleDateTime d;
        GetScrolledHOffset(d);
        xA = ProjectX(d);
        stepWidth = ProjectX(d + COleDateTimeSpan(1.0)) - xA;
    } else {
        double o = 0;
        GetScrolledHOffset(o);
        xA = ProjectX(o);
        stepWidth = ProjectX(o + m_xStep) - xA;
    }
    // stepWidth keeps its sign, so the axis moves to the outer edge of the first bar in either
    // direction.
    if (FindHistogram(0) != -1) xA -= stepWidth / 2;
    const std::vector<double> values = Graduations(m_yMin, m_yMax, m_yStep);
    const CTextBox style(m_yAxisFontName, m_yAxisFontSize, m_yAxisColor, m_reverseX ? TXT_ALIGN_LEFT : TXT_ALIGN_RIGHT,
                         TXT_ALIGN_CENTER);
    const double rangeWidth = std::fabs(ProjectX(m_xMax) - ProjectX(m_xMin));
    const double rangeHeight = std::fabs(ProjectY(m_yMax) - ProjectY(m_yMin));
    // One height serves all the labels: the tallest one measured, but at least the font size.
    double height = m_yAxisFontSize;
    for (double v : values) {
        CString text;
        text.Format(m_yFormat, v);
        height = std::max(height, MeasureTextHeight(style, text, rangeWidth, rangeHeight));
    }
    const YAxisLayout a = PlaceYLabels(xA, ProjectY(m_yMax), ProjectY(m_yMin), m_reverseX != 0, m_reverseY != 0,
                                       m_yFormat, height, m_drawRect, values, [this](double v) { return ProjectY(v); });

    graphs::AxisLayout out;
    out.lineColor = m_yAxisLineColor;
    out.headColor = m_yAxisLineColor;
    out.line = {xA, a.y0, xA, a.y1};
    const double e = m_reverseY ? a.y1 : a.y0, back = m_reverseY ? -3 : 3, h = medium.headHalfWidth;
    out.hasHead = true;
    out.head[0] = {xA, e};
    out.head[1] = {xA + h, e + back};
    out.head[2] = {xA - h, e + back};
    for (const YAxisLayout::Label& l : a.labels) {
        graphs::AxisLayout::Graduation g;
        g.labelled = l.drawn;
        if (l.drawn) g.label = {l.text, CDoubleRect(l.left, l.top, l.right, l.bottom), style, false};
        g.tick = {xA + l.k, l.q, xA - l.k, l.q};
        out.graduations.push_back(g);
    }

    if (m_yCaption.IsEmpty()) return out;
    const double fs = m_yAxisFontSize;
    // Mirrors the left edge about the axis, so that centred text stands over it: an area starting
    // at 20 and an axis at 60 give a right edge of 100.
    const double right = xA + (xA - m_drawRect.left);
    graphs::TextMark& c = out.caption;
    out.hasCaption = true;
    c.text = m_yCaption;
    c.fit = medium.fitText;
    c.style = CTextBox(m_yAxisFontName, fs, m_yAxisColor, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
    c.style.SetFontStyle(medium.ownCaptionStyle ? m_captionStyle : TXT_FONT_BOLD);
    if (m_reverseY) {
        c.style.SetHAlign(TXT_ALIGN_CENTER);
        c.box = CDoubleRect(m_drawRect.left, a.y1, right, m_drawRect.bottom);
    } else if (medium.yCaptionOverAxis) {
        c.style.SetHAlign(TXT_ALIGN_CENTER);
        c.box = CDoubleRect(m_drawRect.left, m_drawRect.top, right, a.y0);
    } else {
        c.box = CDoubleRect(xA - 10, a.y0 - 1.5 * fs, m_drawRect.right, a.y0);
    }
    return out;
}

void CGraph::DrawYAxisDC() {
    Screen().Axis(LayOutYAxis(graphs::kScreen));
}

void CGraph::DrawYAxisPDF() {
    Paper().Axis(LayOutYAxis(graphs::kPaper));
}

// ---- Grids -----------------------------------------------------------------------------------

void CGraph::DrawGrids() {
    // An end of 0 asks for lines over the whole range.
    OnEveryPage([&] {
        if (m_drawHGrid) DrawHGrid(0);
        if (m_drawVGrid) DrawVGrid(0);
    });
}

void CGraph::DrawHGrid(double end) {
    if (IsDC())
        DrawHGridDC(end);
    else if (IsPDF())
        DrawHGridPDF(end);
}

void CGraph::DrawVGrid(double end) {
    if (IsDC())
        DrawVGridDC(end);
    else if (IsPDF())
        DrawVGridPDF(end);
}

namespace {

// The ends follow the projection, so from may be the larger one on a reversed axis.
struct Extent {
    double from, to;
};

}  // namespace

graphs::RulesLayout CGraph::LayOutHGrid(double end) {
    Extent e = m_xAxisType == GRAPH_AXIS_DATE ? Extent{ProjectX(m_xFromDate), ProjectX(m_xToDate)}
                                              : Extent{ProjectX(m_xMin), ProjectX(m_xMax)};
    // Because 0 means "no other end", a line cannot be made to stop at coordinate 0.
    if (end != 0) e.to = end;
    graphs::RulesLayout l{{m_yAxisLineColor, m_gridLineWidth, m_gridDashOn, m_gridDashOff}, {}};
    // Lines come from the same graduations as the axis, so values whose label was dropped have a
    // line too.
    for (double y : Graduations(m_yMin, m_yMax, m_yStep)) {
        const double q = ProjectY(y);
        l.lines.emplace_back(e.from, q, e.to, q);
    }
    return l;
}

graphs::RulesLayout CGraph::LayOutVGrid(double end) {
    Extent e = m_yAxisType == GRAPH_AXIS_DATE ? Extent{ProjectY(m_yFromDate), ProjectY(m_yToDate)}
                                              : Extent{ProjectY(m_yMin), ProjectY(m_yMax)};
    if (end != 0) e.to = end;
    graphs::RulesLayout l{{m_xAxisLineColor, m_gridLineWidth, m_gridDashOn, m_gridDashOff}, {}};
    for (double x : Graduations(m_xMin, m_xMax, m_xStep)) {
        const double p = ProjectX(x);
        l.lines.emplace_back(p, e.from, p, e.to);
    }
    return l;
}

void CGraph::DrawHGridPDF(double end) {
    Paper().Rules(LayOutHGrid(end));
}

void CGraph::DrawHGridDC(double end) {
    Screen().Rules(LayOutHGrid(end));
}

void CGraph::DrawVGridPDF(double end) {
    Paper().Rules(LayOutVGrid(end));
}

void CGraph::DrawVGridDC(double end) {
    Screen().Rules(LayOutVGrid(end));
}
