// A channel onto the current page of a PDF document, at the page scale of its graph: relative
// index 0 on the plot's left edge and N - 1 on its right edge, N being the graph's PDF page size,
// so that a short last page keeps the scale of the others.
//
// A page may hold an hour of a 25 Hz signal, far more samples than a page can show: curves, events
// and zones are reduced to columns of a quarter point before they are written (see PageColumns).
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/WaveDrawing.h"
#include "platform/core/CException.h"

using namespace wave;

namespace {

// Below what a printed line shows: a column of the page keeps no more than four points of a curve
// and one mark of an events row or a zone.
constexpr double kColumn = 0.25;

// The x mapping of a page: only the index axis is read.
DisplayCoef PageScale(const CDoubleRect& r, UINT pageSize) {
    return DisplayCoef(r, 0, pageSize, 0, 1);
}

// Which quarter-point column of the page an x falls into.
long long ColumnOf(double x, double left) {
    return static_cast<long long>(std::floor((x - left) / kColumn));
}

// A curve run written as one path: the first two points open it (a lone point draws nothing, as
// a segment needs two), every further point extends it, and Stroke ends it.
class RunPath {
public:
    explicit RunPath(CPDF& pdf) : m_pdf(pdf) {}
    void Add(double x, double y) {
        if (m_points == 0) {
            m_x = x;
            m_y = y;
        } else {
            if (m_points == 1) m_pdf.MoveTo(m_x, m_y);
            m_pdf.LineTo(x, y);
        }
        ++m_points;
    }
    void Stroke() {
        if (m_points >= 2) m_pdf.stroke();
        m_points = 0;
    }

private:
    CPDF& m_pdf;
    double m_x = 0, m_y = 0;
    long long m_points = 0;
};

// The points of one page column of a curve: the first, lowest, highest and last, written in the
// order they came so that the column draws as the whole run would.
class PageColumns {
public:
    PageColumns(RunPath& path, double left) : m_path(path), m_left(left) {}
    void Add(long long index, double x, double y) {
        const long long column = ColumnOf(x, m_left);
        if (m_open && column != m_column) Flush();
        if (!m_open) {
            m_open = true;
            m_column = column;
            m_first = m_low = m_high = m_last = {index, x, y};
            return;
        }
        m_last = {index, x, y};
        if (y < m_low.y) m_low = m_last;
        if (y > m_high.y) m_high = m_last;
    }
    // Writes the open column; the run goes on.
    void Flush() {
        if (!m_open) return;
        m_open = false;
        const Point* keep[4] = {&m_first, &m_low, &m_high, &m_last};
        if (keep[1]->index > keep[2]->index) std::swap(keep[1], keep[2]);
        long long written = -1;
        for (const Point* p : keep) {
            if (p->index == written) continue;
            m_path.Add(p->x, p->y);
            written = p->index;
        }
    }
    // Writes the open column and strokes the run.
    void EndRun() {
        Flush();
        m_path.Stroke();
    }

private:
    struct Point {
        long long index = 0;
        double x = 0, y = 0;
    };
    RunPath& m_path;
    double m_left;
    bool m_open = false;
    long long m_column = 0;
    Point m_first, m_low, m_high, m_last;
};

}  // namespace

void CWaveFormChannel::DrawDataPDF(CPDFDocument& doc, double right, UINT start, UINT count) {
    if (m_importance == 0 || GetDataCount() < 2 || !doc.GetPDFAPI()) return;
    // An overlay without a twin has no rectangle to draw into.
    if (m_type == CHANNEL_OVERLAY && !DrawingTwin()) return;
    // Fewer than two samples a page give no scale.
    if (m_type != CHANNEL_ZONE && m_graph->GetPDFMaxPageSize() < 2) return;
    CDoubleRect plot = GetRectDisplayPDF();
    plot.left += 1;
    plot.top += 1;
    plot.bottom -= 1;
    plot.right = right - 1;
    switch (DrawnAs()) {
        case CHANNEL_CURVE:
        case CHANNEL_OVERLAY:
            DrawCurvePDF(doc, plot, start, count);
            break;
        case CHANNEL_EVENTS:
            DrawEventsPDF(doc, plot, start, count);
            break;
        case CHANNEL_CHANGES:
            DrawChangementsPDF(doc, plot, start, count);
            break;
        case CHANNEL_ZONE:
            DrawZonePDF(doc, right, start, count);
            break;
    }
}

void CWaveFormChannel::DrawCurvePDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count) {
    CPDF& pdf = *doc.GetPDFAPI();
    const bool overlay = m_type == CHANNEL_OVERLAY;
    pdf.SetColor(u"stroke", overlay ? Rgb(255, 160, 160) : Black());
    pdf.setlinewidth(overlay ? 1.5 : 0.5);
    pdf.setdash(0, 0);
    const DisplayCoef c(plot, 0, m_graph->GetPDFMaxPageSize(), m_yMin, m_yMax);
    const long long end = std::min<long long>(static_cast<long long>(start) + count, GetDataCount());
    const UINT* samples = m_samples.GetData();
    RunPath path(pdf);
    PageColumns columns(path, plot.left);
    for (long long i = start; i < end; ++i) {
        const UINT s = samples[i];
        if (s == kMissingSample) {
            columns.EndRun();
            continue;
        }
        const double x = c.ax * static_cast<double>(i - start) + c.bx;
        double v = s * m_scale + m_offset;
        if (v > m_yMax) v = m_yMax;
        if (v < m_yMin) v = m_yMin;
        columns.Add(i, x, c.ay * v + c.by);
    }
    columns.EndRun();
}

void CWaveFormChannel::DrawEventsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count) {
    if (m_yMax != m_yMin) {
        DrawCurvePDF(doc, plot, start, count);
        return;
    }
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Black());
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    const DisplayCoef c = PageScale(plot, m_graph->GetPDFMaxPageSize());
    const long long end = std::min<long long>(static_cast<long long>(start) + count, GetDataCount());
    const UINT* samples = m_samples.GetData();
    bool marked = false;
    long long lastColumn = 0;
    for (long long i = start; i < end; ++i) {
        if (samples[i] == 0) continue;
        const double x = c.ax * static_cast<double>(i - start) + c.bx;
        // One mark a column: the first event in it.
        const long long column = ColumnOf(x, plot.left);
        if (marked && column == lastColumn) continue;
        marked = true;
        lastColumn = column;
        pdf.MoveTo(x, plot.bottom - 2);
        pdf.LineTo(x, plot.top + 2);
    }
    if (marked) pdf.stroke();
}

void CWaveFormChannel::DrawChangementsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count) {
    if (m_zones.IsEmpty()) {
        DrawEventsPDF(doc, plot, start, count);
        return;
    }
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Rgb(255, 0, 0));
    pdf.setlinewidth(1);
    pdf.setdash(2, 2);
    CPDFTxtBox box(&pdf, DocumentFont(doc), 6, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(true);
    // The box holds one line of a label: the height of a line of digits.
    const double labelHeight = box.GetTextHeight(u"0");
    const DisplayCoef c = PageScale(plot, m_graph->GetPDFMaxPageSize());
    const long long end = std::min<long long>(static_cast<long long>(start) + count, GetDataCount());
    const UINT* samples = m_samples.GetData();
    const int zoneCount = GetPropagationZoneCount();
    double textLimit = 0;
    for (long long i = start; i < end; ++i) {
        if (i > 0 && samples[i] == samples[i - 1]) continue;
        const double x = c.ax * static_cast<double>(i - start) + c.bx;
        const bool marker = (samples[i] & kChangeMarker) != 0;
        for (int k = 0; k < zoneCount; ++k) {
            const CWaveFormChannel* zone = m_zones[k];
            if (!zone) continue;
            const CDoubleRect r = zone->GetRectDisplayPDF();
            if (k == zoneCount - 1 && marker && x >= 26) {
                pdf.MoveTo(x - 7, r.bottom - 2);
                pdf.LineTo(x + 7, r.bottom - 2);
                pdf.MoveTo(x - 7, r.bottom - 2);
                pdf.LineTo(x, r.top + 1);
                pdf.MoveTo(x - 1, r.top + 1);
                pdf.LineTo(x + 7, r.bottom - 2);
            } else if (k == zoneCount - 1 && marker) {
                // Near the left edge the head stays right of the change.
                pdf.MoveTo(x, r.bottom - 2);
                pdf.LineTo(x + 7, r.bottom - 2);
                pdf.MoveTo(x, r.bottom - 2);
                pdf.LineTo(x, r.top + 1);
                pdf.MoveTo(x, r.top + 1);
                pdf.LineTo(x + 7, r.bottom - 2);
            } else {
                pdf.MoveTo(x, r.bottom - 2);
                pdf.LineTo(x, r.top + 2);
            }
        }
        pdf.stroke();
        const CString label = CString::Formatted(u"%d", static_cast<int>(samples[i] & 0xFFFF));
        const double w = box.GetTextWidth(label);
        if (x + w < plot.right && x >= textLimit) {
            box.Draw(label, x + 5, plot.top + 2, x + 5 + w, plot.top + 2 + labelHeight, PDF_TXT_FIT_NONE);
            textLimit = x + w + 2;
        }
    }
}

void CWaveFormChannel::DrawZonePDF(CPDFDocument& doc, double right, UINT start, UINT count) {
    if (m_zones.IsEmpty() || !m_zones[0]) return;
    const UINT pageSize = m_graph->GetPDFMaxPageSize();
    if (pageSize < 2) return;
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"fillstroke", Rgb(245, 245, 170));
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    CDoubleRect r0 = m_zones[0]->GetRectDisplayPDF();
    r0.right = right;
    const DisplayCoef c = PageScale(r0, pageSize);
    const long long end = std::min<long long>(static_cast<long long>(start) + count, m_zones[0]->GetDataCount());
    if (end > GetDataCount()) AfxThrowInvalidArgException();
    const UINT* samples = m_samples.GetData();
    const int zoneCount = GetPropagationZoneCount();
    auto shade = [&](double from, double to) {
        for (int k = 0; k < zoneCount; ++k) {
            if (!m_zones[k]) continue;
            const CDoubleRect r = m_zones[k]->GetRectDisplayPDF();
            pdf.Rect(from, r.top + 1, to - from, (r.bottom - 1) - (r.top + 1));
            pdf.fill_stroke();
        }
    };
    // A span that ends and starts again less than a column of the page later goes on as one.
    bool open = false, closing = false;
    double openX = 0, closeX = 0;
    for (long long i = start; i < end; ++i) {
        const double x = c.ax * static_cast<double>(i - start) + c.bx;
        const bool inside = (samples[i] & kInsideZone) != 0;
        if (inside) {
            if (closing && x - closeX >= kColumn) {
                shade(openX, closeX);
                open = false;
            }
            closing = false;
            if (!open) {
                open = true;
                openX = x;
            }
        } else if (open && !closing) {
            closing = true;
            closeX = x;
        }
    }
    if (closing)
        shade(openX, closeX);
    else if (open)
        // To the last sample of the page, not to the end of a full page.
        shade(openX, c.ax * static_cast<double>(end - 1 - start) + c.bx);
}

void CWaveFormChannel::DrawContextPDF(CPDFDocument& doc, double right) {
    if (m_type == CHANNEL_ZONE || m_importance == 0 || !doc.GetPDFAPI()) return;
    const CWaveFormChannel* twin = DrawingTwin();
    if (!twin) return;  // an overlay without a twin
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Black());
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    const bool overlay = m_type == CHANNEL_OVERLAY;
    CPDFTxtBox box(&pdf, DocumentFont(doc), 8, overlay ? Rgb(255, 160, 160) : Black(), TXT_ALIGN_CENTER,
                   TXT_ALIGN_CENTER);
    box.SetTransparent(false);
    const CDoubleRect rect = twin->m_rectPDF;
    const CString label = GetLegendLabel();
    const double h = box.GetTextHeight(m_name);
    // The box holds the whole label, unit included, rather than squeezing it into the name's width.
    const double w = box.GetTextWidth(label);
    double labelX = 0, boxWidth = 0;
    if (m_type == CHANNEL_CURVE || overlay) {
        box.SetOrientation(TXT_ORIENT_DOWN);
        labelX = rect.right - (overlay ? 3.5 : 1.5) * h;
        boxWidth = h;
    } else {
        labelX = right + (rect.right - right) * 0.5 - w * 0.5;
        boxWidth = w;
    }
    if (!overlay) {
        pdf.Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        pdf.MoveTo(right, rect.bottom);
        pdf.LineTo(right, rect.top);
        pdf.stroke();
        if (m_type == CHANNEL_CURVE) DrawYAxisLegendPDF(doc, right);
    }
    box.Draw(label, labelX, rect.top + 1, labelX + boxWidth, rect.bottom, PDF_TXT_FIT_BOX);
}

void CWaveFormChannel::DrawYAxisLegendPDF(CPDFDocument& doc, double right) {
    if (m_importance == 0) return;
    CPDF& pdf = *doc.GetPDFAPI();
    pdf.SetColor(u"stroke", Rgb(235, 235, 235));
    pdf.setlinewidth(0.5);
    pdf.setdash(0, 0);
    CPDFTxtBox box(&pdf, DocumentFont(doc), 8, Black(), TXT_ALIGN_CENTER, TXT_ALIGN_TOP);
    box.SetTransparent(false);
    CDoubleRect inner = m_rectPDF;
    inner.DeflateRect(1, 1, 1, 1);
    const DisplayCoef c(inner, 0, 1, m_yMin, m_yMax);
    const double top = std::min(inner.top, inner.bottom), bottom = std::max(inner.top, inner.bottom);
    auto inside = [&](double y) { return y >= top && y <= bottom; };
    const std::vector<LegendGraduation> graduations = YLegendGraduations(m_yMin);

    bool any = false;
    for (const LegendGraduation& g : graduations) {
        const double y = c.ay * g.value + c.by;
        if (!inside(y)) continue;
        pdf.MoveTo(m_rectPDF.left + 1, y);
        pdf.LineTo(right, y);
        any = true;
    }
    if (any) pdf.stroke();
    // Ticks count from zero, whatever the axis minimum.
    any = false;
    for (const LegendGraduation& g : YLegendGraduations(0)) {
        const double y = c.ay * g.value + c.by;
        if (!inside(y)) continue;
        pdf.MoveTo(right - 2, y);
        pdf.LineTo(right + 2, y);
        any = true;
    }
    if (any) pdf.stroke();
    for (const LegendGraduation& g : graduations) {
        const double y = c.ay * g.value + c.by;
        if (!inside(y)) continue;
        const double h = box.GetTextHeight(g.label);
        box.Draw(g.label, right + 3, y - h, right + 3 + box.GetTextWidth(g.label), y, PDF_TXT_FIT_BOX);
    }
}
