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

CColor Shaded(CColor c, double shade) {
    c.SetShade(shade);
    return c;
}

}  // namespace

// ---- Curves ----------------------------------------------------------------------------------

void CGraph::DrawCurves() {
    if (IsDC() && !m_plotAreaPx.IsRectEmpty()) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&m_plotAreaPx);
        m_dc->SelectClipRgn(&clip);
    }
    for (const auto& curve : m_curves)
        if (curve) DrawCurve(curve.get());
    if (IsDC()) {
        CRgn clip;
        const CRect all = RATIO_RECT(m_drawRect);
        clip.CreateRectRgnIndirect(&all);
        m_dc->SelectClipRgn(&clip);
    }
}

void CGraph::DrawCurve(CCurve* curve) {
    switch (curve->GetChart()) {
        case CC_PLOT:
            DrawCurvePlot(curve);
            break;
        case CC_PLOT_LINE:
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

bool CGraph::IsItemVisible(const CCurveItem&) {
    return true;
}

int CGraph::FindHistogram(int start) {
    for (int i = std::max(start, 0); i < GetCurveCount(); ++i) {
        const CCurve* c = m_curves[static_cast<std::size_t>(i)].get();
        if (!c) continue;
        const int chart = c->GetChart();
        if (chart == CC_HISTOGRAM || chart == CC_STEPS || chart == CC_BAR) return i;
    }
    return -1;
}

void CGraph::CreateCurvePen(CCurve* curve, CPen& pen) {
    const COLORREF color = curve->GetColor().GetCOLORREF();
    if (curve->GetDashOn() != 0 || curve->GetDashOff() != 0) {
        const LOGBRUSH brush{BS_SOLID, color, 0};
        // A zero-length entry would make an empty pattern.
        const DWORD pattern[2] = {static_cast<DWORD>(std::max(1, RATIO_X(curve->GetDashOn()))),
                                  static_cast<DWORD>(std::max(1, RATIO_X(curve->GetDashOff())))};
        pen.CreatePen(PS_COSMETIC | PS_USERSTYLE, RATIO_X(curve->GetCurveWidth()), &brush, 2, pattern);
    } else {
        pen.CreatePen(PS_SOLID, RATIO_X(curve->GetCurveWidth()), color);
    }
}

void CGraph::DrawCurveLine(CCurve* curve) {
    if (IsPDF())
        DrawCurveLinePDF(curve);
    else if (IsDC())
        DrawCurveLineDC(curve);
}

void CGraph::DrawCurveBezier(CCurve* curve) {
    DrawCurveLine(curve);
}

// Items whose projection fails are left out rather than joined to the origin (the slots of
// such items stayed at (0, 0) and the polyline ran there).
void CGraph::DrawCurveLineDC(CCurve* curve) {
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(curve->GetItemCount()));
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!(item.GetY() >= 0 || curve->GetNegatifValue())) continue;
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
        points.push_back({RATIO_X(x), RATIO_Y(y)});
    }
    if (points.empty()) return;
    CPen pen;
    CreateCurvePen(curve, pen);
    CPen* old = m_dc->SelectObject(&pen);
    m_dc->Polyline(points.data(), static_cast<int>(points.size()));
    m_dc->SelectObject(old);
}

void CGraph::DrawCurveLinePDF(CCurve* curve) {
    auto applySettings = [&] {
        m_pdf->SetColor(u"stroke", curve->GetColor());
        m_pdf->setlinewidth(curve->GetCurveWidth());
        m_pdf->setdash(curve->GetDashOn(), curve->GetDashOff());
        m_pdf->setlinejoin(1);
    };
    std::vector<platform::pdf::Point> run;
    auto flush = [&] {
        if (run.empty()) return;
        const std::vector<platform::pdf::Point> thin = platform::pdf::ThinPolyline(run, kThinningStep);
        m_pdf->MoveTo(thin.front().x, thin.front().y);
        for (std::size_t k = 1; k < thin.size(); ++k) m_pdf->LineTo(thin[k].x, thin[k].y);
        m_pdf->stroke();
        run.clear();
    };
    applySettings();
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!curve->GetNegatifValue() && item.GetY() < 0) continue;
        const int before = GetCurrentPage();
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
        const int after = GetCurrentPage();
        if (after != before) {
            // The points gathered so far belong to the page that was left.
            GotoPage(before);
            flush();
            GotoPage(after);
            applySettings();
        }
        run.push_back({x, y});
    }
    flush();
}

void CGraph::DrawCurvePlot(CCurve* curve) {
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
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
    CPen pen(PS_SOLID, RATIO_X(0.25), color.GetCOLORREF());
    CBrush brush(color.GetCOLORREF());
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    auto P = [&](double px, double py) { return POINT{RATIO_X(px), RATIO_Y(py)}; };
    switch (shape) {
        case CP_CIRCLE:
            m_dc->Ellipse(RATIO_X(x - r), RATIO_Y(y - r), RATIO_X(x + r), RATIO_Y(y + r));
            break;
        case CP_PLUS:
            m_dc->MoveTo(P(x, y + r));
            m_dc->LineTo(P(x, y - r));
            m_dc->MoveTo(P(x + r, y));
            m_dc->LineTo(P(x - r, y));
            break;
        case CP_CROSS:
            m_dc->MoveTo(P(x - r, y - r));
            m_dc->LineTo(P(x + r, y + r));
            m_dc->MoveTo(P(x - r, y + r));
            m_dc->LineTo(P(x + r, y - r));
            break;
        case CP_SQUARE: {
            const POINT pts[4] = {P(x - r, y - r), P(x + r, y - r), P(x + r, y + r), P(x - r, y + r)};
            m_dc->Polygon(pts, 4);
            break;
        }
        case CP_DIAMOND: {
            const POINT pts[4] = {P(x, y - r), P(x + r, y), P(x, y + r), P(x - r, y)};
            m_dc->Polygon(pts, 4);
            break;
        }
        default:
            break;
    }
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void CGraph::DrawPlotPDF(double x, double y, double r, CURVE_PLOT shape, const CColor& color) {
    m_pdf->SetColor(u"fillstroke", color);
    m_pdf->setlinewidth(0.25);
    m_pdf->setlinejoin(0);
    switch (shape) {
        case CP_CIRCLE:
            m_pdf->Circle(x, y, r);
            break;
        case CP_PLUS:
            m_pdf->MoveTo(x, y + r);
            m_pdf->LineTo(x, y - r);
            m_pdf->MoveTo(x + r, y);
            m_pdf->LineTo(x - r, y);
            break;
        case CP_CROSS:
            m_pdf->MoveTo(x - r, y - r);
            m_pdf->LineTo(x + r, y + r);
            m_pdf->MoveTo(x - r, y + r);
            m_pdf->LineTo(x + r, y - r);
            break;
        case CP_SQUARE:
            m_pdf->MoveTo(x - r, y - r);
            m_pdf->LineTo(x + r, y - r);
            m_pdf->LineTo(x + r, y + r);
            m_pdf->LineTo(x - r, y + r);
            m_pdf->closepath();
            break;
        case CP_DIAMOND:
            m_pdf->MoveTo(x, y - r);
            m_pdf->LineTo(x + r, y);
            m_pdf->LineTo(x, y + r);
            m_pdf->LineTo(x - r, y);
            m_pdf->closepath();
            break;
        default:
            return;
    }
    m_pdf->fill_stroke();
}

void CGraph::DrawCurveDiagram(CCurve* curve) {
    if (IsPDF())
        DrawCurveDiagramPDF(curve);
    else if (IsDC())
        DrawCurveDiagramDC(curve);
}

void CGraph::DrawCurveDiagramDC(CCurve* curve) {
    CPen pen;
    CreateCurvePen(curve, pen);
    CPen* old = m_dc->SelectObject(&pen);
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
        m_dc->MoveTo(RATIO_X(x), RATIO_Y(y));
        m_dc->LineTo(RATIO_X(x), RATIO_Y(ProjectY(m_yMin)));
    }
    m_dc->SelectObject(old);
}

void CGraph::DrawCurveDiagramPDF(CCurve* curve) {
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        double x = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, y)) continue;
        m_pdf->SetColor(u"stroke", curve->GetColor());
        m_pdf->setlinewidth(curve->GetCurveWidth());
        m_pdf->setdash(curve->GetDashOn(), curve->GetDashOff());
        m_pdf->MoveTo(x, y);
        m_pdf->LineTo(x, ProjectY(m_yMin));
        m_pdf->stroke();
    }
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
    if (m_xFromDate.GetStatus() != COleDateTime::valid || m_xToDate.GetStatus() != COleDateTime::valid ||
        item.GetDate().GetStatus() != COleDateTime::valid)
        return true;
    double d = static_cast<double>(item.GetDate());
    double from = static_cast<double>(m_xFromDate), to = static_cast<double>(m_xToDate);
    if (m_xAxisType == GRAPH_AXIS_DATE) {
        d = std::trunc(d);
        from = std::trunc(from);
        to = std::trunc(to);
    }
    return d >= from && d <= to;
}

// The width of one bar: one step of the X axis.
static double StepWidth(double a, double b) {
    return std::fabs(b - a);
}

void CGraph::DrawCurveHistogramPDF(CCurve* curve) {
    double w = m_xAxisType == GRAPH_AXIS_DATE
                   ? StepWidth(ProjectX(m_xFromDate), ProjectX(m_xFromDate + COleDateTimeSpan(1.0)))
                   : StepWidth(ProjectX(m_xMin), ProjectX(m_xMin + m_xStep));
    const bool filled = curve->GetChart() == CC_HISTOGRAM;
    if (filled) w -= curve->GetHistogramItemsSpace();
    double prevRight = 0, prevTop = 0;
    bool first = true;
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!IsInPrintedRange(item)) continue;
        const int before = GetCurrentPage();
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        if (GetCurrentPage() != before) first = true;
        double t = y, b = yMin;
        if (m_reverseY) std::swap(t, b);
        const double left = x - w / 2, right = x + w / 2;
        const double top = std::min(t, b), height = std::fabs(t - b);
        if (filled) {
            m_pdf->SetColor(u"fillstroke", curve->GetColor());
            m_pdf->setlinewidth(curve->GetCurveWidth());
            m_pdf->setlinecap(2);
            if (curve->GetHistogramRectHatched()) {
                m_pdf->RectHatched(left, top, w, height, curve->GetColor(), curve->GetCurveWidth(), 0);
            } else {
                m_pdf->Rect(left, top, w, height);
                m_pdf->Fill();
            }
        } else {
            m_pdf->SetColor(u"stroke", curve->GetColor());
            m_pdf->setlinewidth(curve->GetCurveWidth());
            if (first || left != prevRight) {
                m_pdf->MoveTo(left, t);
            } else {
                m_pdf->MoveTo(prevRight, prevTop);
                m_pdf->LineTo(left, t);
            }
            m_pdf->LineTo(right, t);
            m_pdf->stroke();
        }
        first = false;
        prevRight = right;
        prevTop = t;
        if (curve->GetDrawValues()) {
            CString text;
            text.Format(m_yFormat, item.GetY());
            const double fs = curve->GetValuesFontSize();
            CPDFTxtBox box(m_pdf, curve->GetValuesFontName(), fs, curve->GetColor(), TXT_ALIGN_CENTER,
                           TXT_ALIGN_CENTER);
            const double v = m_reverseY ? std::max(t, b) : y;
            if (!m_reverseY)
                box.Draw(text, left, v - 1.5 * fs, right, v - 0.5 * fs, PDF_TXT_FIT_BOX);
            else
                box.Draw(text, left, v, right, v + fs, PDF_TXT_FIT_BOX);
        }
    }
}

void CGraph::DrawCurveHistogramDC(CCurve* curve) {
    double w = m_xAxisType == GRAPH_AXIS_DATE
                   ? StepWidth(ProjectX(m_xFromDate), ProjectX(m_xFromDate + COleDateTimeSpan(1.0)))
                   : StepWidth(ProjectX(m_xMin), ProjectX(m_xMin + m_xStep));
    const bool filled = curve->GetChart() == CC_HISTOGRAM;
    if (filled) w -= curve->GetHistogramItemsSpace();
    const COLORREF color = curve->GetColor().GetCOLORREF();
    CPen pen;
    CreateCurvePen(curve, pen);
    CBrush brush;
    if (curve->GetHistogramRectHatched())
        brush.CreateHatchBrush(HS_BDIAGONAL, color);
    else
        brush.CreateSolidBrush(color);
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    // The bars' lines go to the context together, a call per curve instead of a call per line:
    // the hatched bars, and steps as the polylines of the runs of touching steps.
    std::vector<CRect> hatched;
    std::vector<POINT> points;
    std::vector<DWORD> sizes;
    const auto flush = [&] {
        DrawHatchedRects(m_dc, curve->GetColor(), hatched);
        hatched.clear();
        if (sizes.empty()) return;
        m_dc->PolyPolyline(points.data(), sizes.data(), static_cast<int>(sizes.size()));
        points.clear();
        sizes.clear();
    };
    CPoint end = m_dc->GetCurrentPosition();
    int prevRight = 0, prevTop = 0;
    bool first = true;
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!IsItemVisible(item)) continue;
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        double t = y, b = yMin;
        if (m_reverseY) std::swap(t, b);
        CRect bar = RATIO_RECT(CDoubleRect(x - w / 2, std::min(t, b), x + w / 2, std::max(t, b)));
        if (filled) {
            // A bar too low for a pixel still shows one.
            if (y != yMin && bar.Height() == 0) bar.top -= 1;
            if (curve->GetHistogramRectHatched())
                hatched.push_back(bar);
            else
                m_dc->FillRect(&bar, &brush);
        } else {
            const int top = RATIO_Y(t);
            const bool joined = !first && bar.left == prevRight;
            // A wide pen's polyline is filled as one polygon, whose cost grows with its length
            // squared: a run goes in pieces of a few steps.
            if (!joined || sizes.empty() || sizes.back() >= 16) {
                // A new run, or the run goes on in a new piece.
                if (joined) points.push_back(POINT{prevRight, prevTop});
                sizes.push_back(joined ? 1 : 0);
            }
            points.push_back(POINT{bar.left, top});
            points.push_back(POINT{bar.right, top});
            sizes.back() += 2;
            end = CPoint(bar.right, top);
            prevRight = bar.right;
            prevTop = top;
        }
        first = false;
        if (curve->GetDrawValues()) {
            flush();
            CString text;
            text.Format(m_yFormat, item.GetY());
            const double fs = curve->GetValuesFontSize();
            CDCTxtBox box(curve->GetValuesFontName(), fs, curve->GetColor(), TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
            const double v = m_reverseY ? std::max(t, b) : y;
            if (!m_reverseY)
                box.Draw(m_dc, text, x - w / 2, v - 1.5 * fs, x + w / 2, v);
            else
                box.Draw(m_dc, text, x - w / 2, v, x + w / 2, v + 1.5 * fs);
        }
    }
    flush();
    // Where the separate lines left the pen.
    if (!filled) m_dc->MoveTo(end);
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void CGraph::DrawCurveBartPDF(CCurve* curve) {
    double w = m_xAxisType == GRAPH_AXIS_DATE
                   ? StepWidth(ProjectX(m_xFromDate), ProjectX(m_xFromDate + COleDateTimeSpan(1.0)))
                   : StepWidth(ProjectX(m_xMin), ProjectX(m_xMin + m_xStep));
    w -= curve->GetHistogramItemsSpace();
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!IsInPrintedRange(item)) continue;
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        double t = y, b = yMin;
        if (m_reverseY) std::swap(t, b);
        m_pdf->RectEmpty(x - w / 2, std::min(t, b), w, std::fabs(t - b), curve->GetColor(), curve->GetCurveWidth());
        if (curve->GetDrawValues()) {
            CString text;
            text.Format(m_yFormat, item.GetY());
            const double fs = curve->GetValuesFontSize();
            CPDFTxtBox box(m_pdf, curve->GetValuesFontName(), fs, curve->GetColor(), TXT_ALIGN_CENTER,
                           TXT_ALIGN_CENTER);
            const double v = m_reverseY ? std::max(t, b) : y;
            if (!m_reverseY)
                box.Draw(text, x - w / 2, v - 1.5 * fs, x + w / 2, v - 0.5 * fs, PDF_TXT_FIT_BOX);
            else
                box.Draw(text, x - w / 2, v, x + w / 2, v + fs, PDF_TXT_FIT_BOX);
        }
    }
}

void CGraph::DrawCurveBartDC(CCurve* curve) {
    double w = m_xAxisType == GRAPH_AXIS_DATE
                   ? StepWidth(ProjectX(m_xFromDate), ProjectX(m_xFromDate + COleDateTimeSpan(1.0)))
                   : StepWidth(ProjectX(m_xMin), ProjectX(m_xMin + m_xStep));
    w -= curve->GetHistogramItemsSpace();
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const CCurveItem& item = curve->GetItems()[i];
        if (!IsItemVisible(item)) continue;
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        double t = y, b = yMin;
        if (m_reverseY) std::swap(t, b);
        CRect bar = RATIO_RECT(CDoubleRect(x - w / 2, std::min(t, b), x + w / 2, std::max(t, b)));
        if (y != yMin && bar.Height() == 0) bar.top -= 1;
        DrawRect(m_dc, curve->GetColor(), bar, 1);
        if (curve->GetDrawValues()) {
            CString text;
            text.Format(m_yFormat, item.GetY());
            const double fs = curve->GetValuesFontSize();
            CDCTxtBox box(curve->GetValuesFontName(), fs, curve->GetColor(), TXT_ALIGN_CENTER, TXT_ALIGN_CENTER);
            const double v = m_reverseY ? std::max(t, b) : y;
            if (!m_reverseY)
                box.Draw(m_dc, text, x - w / 2, v - 1.5 * fs, x + w / 2, v);
            else
                box.Draw(m_dc, text, x - w / 2, v, x + w / 2, v + 1.5 * fs);
        }
    }
}

// ---- Filled area -----------------------------------------------------------------------------

void CGraph::DrawCurveFilledArea(CCurve* curve) {
    if (IsPDF())
        DrawCurveFilledAreaPDF(curve);
    else if (IsDC())
        DrawCurveFilledAreaDC(curve);
}

void CGraph::DrawCurveFilledAreaPDF(CCurve* curve) {
    double px = 0, pMin = 0, py = 0;
    bool first = true;
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        const int before = GetCurrentPage();
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        if (GetCurrentPage() != before) first = true;
        if (m_reverseY) std::swap(y, yMin);
        if (!first) {
            m_pdf->SetColor(u"fill", curve->GetColor());
            m_pdf->setlinewidth(curve->GetCurveWidth());
            m_pdf->MoveTo(x, y);
            m_pdf->LineTo(x, yMin);
            m_pdf->LineTo(px, pMin);
            m_pdf->LineTo(px, py);
            m_pdf->closepath();
            m_pdf->Fill();
        }
        first = false;
        px = x;
        pMin = yMin;
        py = y;
    }
}

void CGraph::DrawCurveFilledAreaDC(CCurve* curve) {
    CBrush brush(curve->GetColor().GetCOLORREF());
    CBrush* old = m_dc->SelectObject(&brush);
    POINT prev[2] = {};
    bool first = true;
    for (int i = 0; i < curve->GetItemCount(); ++i) {
        double x = 0, yMin = 0, y = 0;
        if (!ProjectCurveItem(curve, i, x, yMin, y)) continue;
        if (m_reverseY) std::swap(y, yMin);
        const POINT top{RATIO_X(x), RATIO_Y(y)}, low{RATIO_X(x), RATIO_Y(yMin)};
        if (!first) {
            const POINT quad[4] = {top, low, prev[1], prev[0]};
            m_dc->Polygon(quad, 4);
        }
        first = false;
        prev[0] = top;
        prev[1] = low;
    }
    m_dc->SelectObject(old);
}

// ---- Legends and samples ---------------------------------------------------------------------

void CGraph::DrawCurvesLegends() {
    CDoubleRect r = m_legendsRect;
    if (IsDC()) {
        r.left += m_legendShiftX;
        r.right += m_legendShiftX;
        r.top += m_legendShiftY;
    }
    if ((r.left == 0 && r.right == 0) || (r.top == 0 && r.bottom == 0)) return;
    const double fs = m_legendsFontSize;
    const CColor grey = Rgb(77, 77, 77);
    OnEveryPage([&] {
        double y = r.top;
        for (const auto& curve : m_curves) {
            if (!curve || curve->GetLegend().IsEmpty()) continue;
            DrawCurveSample(curve.get(), r.left, y, 8, 8);
            if (IsPDF()) {
                CPDFTxtBox box(m_pdf, m_legendsFontName, fs, grey, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
                box.SetFontStyle(m_legendsFontStyle);
                box.Draw(curve->GetLegend(), r.left + 10, y, r.right, y + fs, PDF_TXT_FIT_BOX);
            } else if (IsDC()) {
                CDCTxtBox box(m_legendsFontName, fs, grey, TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
                box.SetFontStyle(m_legendsFontStyle);
                box.Draw(m_dc, curve->GetLegend(), r.left + 10, y, r.right, y + 1.3 * fs);
            }
            y += 1.3 * fs;
        }
    });
}

void CGraph::DrawCurveSample(CCurve* curve, double x, double y, double width, double height) {
    if (IsPDF())
        DrawCurveSamplePDF(curve, x, y, width, height);
    else if (IsDC())
        DrawCurveSampleDC(curve, x, y, width, height);
}

void CGraph::DrawCurveSamplePDF(CCurve* curve, double x, double y, double w, double h) {
    const double cx = x + w / 2, cy = y + h / 2;
    const CColor& color = curve->GetColor();
    auto line = [&](double x0, double y0, double x1, double y1) {
        m_pdf->SetColor(u"stroke", color);
        m_pdf->setlinewidth(curve->GetCurveWidth());
        m_pdf->setdash(curve->GetDashOn(), curve->GetDashOff());
        m_pdf->setlinecap(0);
        m_pdf->MoveTo(x0, y0);
        m_pdf->LineTo(x1, y1);
        m_pdf->stroke();
    };
    switch (curve->GetChart()) {
        case CC_LINE:
        case CC_LINE2:
        case CC_STEPS:
            line(x, cy, x + w, cy);
            break;
        case CC_PLOT:
            DrawPlot(cx, cy, curve->GetPlotWidth(), curve->GetPlotShape(), color);
            break;
        case CC_PLOT_LINE:
            line(x, cy, x + w, cy);
            DrawPlot(cx, cy, curve->GetPlotWidth(), curve->GetPlotShape(), color);
            break;
        case CC_DIAGRAM:
            line(cx, y, cx, y + h);
            break;
        case CC_HISTOGRAM:
            if (curve->GetHistogramRectHatched()) {
                m_pdf->RectHatched(x, y, w, h, color, curve->GetCurveWidth(), 0);
                break;
            }
            [[fallthrough]];
        case CC_FILLED_AREA:
            m_pdf->SetColor(u"fill", color);
            m_pdf->Rect(x, y, w, h);
            m_pdf->Fill();
            break;
        case CC_BAR:
            m_pdf->RectEmpty(x, y, w, h, color, curve->GetCurveWidth());
            break;
        default:
            break;
    }
}

void CGraph::DrawCurveSampleDC(CCurve* curve, double x, double y, double w, double h) {
    const double cx = x + w / 2, cy = y + h / 2;
    const CColor& color = curve->GetColor();
    CPen pen;
    CreateCurvePen(curve, pen);
    CPen* oldPen = m_dc->SelectObject(&pen);
    const CRect box = RATIO_RECT(CDoubleRect(x, y, x + w, y + h));
    switch (curve->GetChart()) {
        case CC_LINE:
        case CC_LINE2:
        case CC_STEPS:
            m_dc->MoveTo(RATIO_X(x), RATIO_Y(cy));
            m_dc->LineTo(RATIO_X(x + w), RATIO_Y(cy));
            break;
        case CC_PLOT:
            DrawPlot(cx, cy, curve->GetPlotWidth(), curve->GetPlotShape(), color);
            break;
        case CC_PLOT_LINE:
            m_dc->MoveTo(RATIO_X(x), RATIO_Y(cy));
            m_dc->LineTo(RATIO_X(x + w), RATIO_Y(cy));
            DrawPlot(cx, cy, curve->GetPlotWidth(), curve->GetPlotShape(), color);
            break;
        case CC_DIAGRAM:
            m_dc->MoveTo(RATIO_X(cx), RATIO_Y(y));
            m_dc->LineTo(RATIO_X(cx), RATIO_Y(y + h));
            break;
        case CC_HISTOGRAM:
            if (curve->GetHistogramRectHatched()) {
                CBrush hatch(HS_BDIAGONAL, color.GetCOLORREF());
                CBrush* old = m_dc->SelectObject(&hatch);
                m_dc->Rectangle(&box);
                m_dc->SelectObject(old);
                break;
            }
            [[fallthrough]];
        case CC_FILLED_AREA:
            m_dc->FillSolidRect(&box, color.GetCOLORREF());
            break;
        case CC_BAR: {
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
    m_dc->SelectObject(oldPen);
}

// ---- Settings-change symbol ------------------------------------------------------------------

void CGraph::DrawSettingsChangedSymbol(double x, double y, double width, double height) {
    if (IsPDF())
        DrawSettingsChangedSymbolPDF(x, y, width, height);
    else if (IsDC())
        DrawSettingsChangedSymbolDC(x, y, width, height);
}

void CGraph::DrawSettingsChangedSymbolPDF(double x, double y, double w, double h) {
    m_pdf->SetColor(u"stroke", Rgb(0, 0, 255));
    m_pdf->setlinewidth(1);
    m_pdf->MoveTo(x, y + h);
    m_pdf->LineTo(x + 3, y + h);
    m_pdf->LineTo(x + w - 3, y);
    m_pdf->LineTo(x + w, y);
    m_pdf->stroke();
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
    if (!picture.LoadBitmap(graphs::IDB_GRAPH_SETTINGS_CHANGED)) return;
    BITMAP info{};
    picture.GetObject(sizeof(info), &info);
    CDC memory;
    if (!memory.CreateCompatibleDC(m_dc)) return;
    CBitmap* old = memory.SelectObject(&picture);
    const int oldMode = m_dc->SetStretchBltMode(HALFTONE);
    m_dc->StretchBlt(RATIO_X(x), RATIO_Y(y), RATIO_X(w), RATIO_Y(h), &memory, 0, 0, info.bmWidth, info.bmHeight,
                     SRCCOPY);
    m_dc->SetStretchBltMode(oldMode);
    memory.SelectObject(old);
}

// ---- Palettes --------------------------------------------------------------------------------

int CGraph::LoadStandardPalette() {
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
    m_palette.clear();
    m_paletteLow = std::min(value1, value2);
    m_paletteHigh = std::max(value1, value2);
    int n = m_paletteHigh - m_paletteLow;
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
    if (n % 2) ++n;
    const int m = n / 2;
    for (int i = 0; i < m; ++i) {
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
    if (index < 0 || m_palette.empty()) AfxThrowInvalidArgException();
    return m_palette[static_cast<std::size_t>(index) % m_palette.size()];
}

// A value at the top of the range rounds to one past the last colour; it takes the last colour
// (taking the index modulo the size gave the first one, the colour of the lowest values).
int CGraph::GetColorFromValue(double value, CColor& color) const {
    if (m_palette.empty()) AfxThrowInvalidArgException();
    if (value < m_paletteLow) {
        color = m_palette.front();
        return 1;
    }
    if (value > m_paletteHigh) {
        color = m_palette.back();
        return 2;
    }
    const int index = std::clamp(CDM::Round(value - m_paletteLow), 0, static_cast<int>(m_palette.size()) - 1);
    color = m_palette[static_cast<std::size_t>(index)];
    return 0;
}

// ---- PDF export ------------------------------------------------------------------------------

void CGraph::ExportPDF(CPDFDocument* document, const CDoubleRect& rect) {
    if (!CanPrint()) return;
    m_outputMode = GRAPH_OUTPUT_PDF;
    m_pdfDocument = document;
    m_pdf = document ? document->GetPDFAPI() : nullptr;
    if (!document || !m_pdf) return;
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
    CBitmap unchecked, checked;
    unchecked.LoadBitmap(graphs::IDB_GRAPH_MENU_UNCHECKED);
    checked.LoadBitmap(graphs::IDB_GRAPH_MENU_CHECKED);
    popup->SetMenuItemBitmaps(graphs::ID_GRAPH_OPTIONS_PRINT, MF_BYCOMMAND, &unchecked, &checked);
    CRect button;
    m_optionsButton->GetWindowRect(&button);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

void CGraph::OnMenuOptionsPrint() {
    m_print = m_print == 1 ? 0 : 1;
}

void CGraph::OnBnClickedButtonZoom() {
    if (m_zoomed) {
        m_hScrollPos = 0;
        m_vScrollPos = 0;
        m_zoomed = 0;
    } else {
        m_zoomed = 1;
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}
