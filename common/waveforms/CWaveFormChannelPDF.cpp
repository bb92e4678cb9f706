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
#include "common/waveforms/WaveSink.h"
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
    const DisplayCoef c = PageScale(plot, m_graph->GetPDFMaxPageSize());
    const CurveProjection curve = CurveProjectionIn(plot);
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
        columns.Add(i, x, curve.Height(curve.Value(s)));
    }
    columns.EndRun();
}

void CWaveFormChannel::DrawEventsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count) {
    if (m_yMax != m_yMin) {
        DrawCurvePDF(doc, plot, start, count);
        return;
    }
    wave::EventsLayout events = LayOutEvents(wave::kPaper, plot);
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
        events.xs.push_back(x);
    }
    wave::PaperSink(doc).Events(events);
}

void CWaveFormChannel::DrawChangementsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count) {
    if (m_zones.IsEmpty()) {
        DrawEventsPDF(doc, plot, start, count);
        return;
    }
    const wave::Medium& medium = wave::kPaper;
    const wave::PaperSink paper(doc);
    wave::ChangesBuilder changes(medium, ChangeZones(medium), plot,
                                 [&](const CString& text) { return paper.TextWidth(6, text); });
    const DisplayCoef c = PageScale(plot, m_graph->GetPDFMaxPageSize());
    const long long end = std::min<long long>(static_cast<long long>(start) + count, GetDataCount());
    const UINT* samples = m_samples.GetData();
    for (long long i = start; i < end; ++i) {
        if (i > 0 && samples[i] == samples[i - 1]) continue;
        const double x = c.ax * static_cast<double>(i - start) + c.bx;
        changes.Add(x, samples[i] & 0xFFFF, (samples[i] & kChangeMarker) != 0, true);
    }
    paper.Changes(changes.Take());
}

void CWaveFormChannel::DrawZonePDF(CPDFDocument& doc, double right, UINT start, UINT count) {
    if (m_zones.IsEmpty() || !m_zones[0]) return;
    const UINT pageSize = m_graph->GetPDFMaxPageSize();
    if (pageSize < 2) return;
    CDoubleRect r0 = m_zones[0]->GetRectDisplayPDF();
    r0.right = right;
    const DisplayCoef c = PageScale(r0, pageSize);
    const long long end = std::min<long long>(static_cast<long long>(start) + count, m_zones[0]->GetDataCount());
    if (end > GetDataCount()) AfxThrowInvalidArgException();
    const UINT* samples = m_samples.GetData();
    wave::ZoneLayout zone = LayOutZone(wave::kPaper);
    const auto shade = [&](double from, double to) { zone.spans.push_back({from, to}); };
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
    wave::PaperSink(doc).Zone(zone);
}

void CWaveFormChannel::DrawContextPDF(CPDFDocument& doc, double right) {
    if (m_type == CHANNEL_ZONE || m_importance == 0 || !doc.GetPDFAPI()) return;
    const CWaveFormChannel* twin = DrawingTwin();
    if (!twin) return;  // an overlay without a twin
    const wave::ContextLayout context = LayOutContext(wave::kPaper, twin->m_rectPDF, right, true);
    wave::PaperSink(doc).Context(context, [&] {
        if (context.yLegend) DrawYAxisLegendPDF(doc, right);
    });
}

void CWaveFormChannel::DrawYAxisLegendPDF(CPDFDocument& doc, double right) {
    if (m_importance == 0) return;
    CDoubleRect inner = m_rectPDF;
    inner.DeflateRect(1, 1, 1, 1);
    wave::PaperSink(doc).YLegend(LayOutYLegend(wave::kPaper, inner, right));
}
