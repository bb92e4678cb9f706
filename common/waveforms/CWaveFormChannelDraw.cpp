// The waveform channel on screen: the reduction of its samples to pixel columns, the curve,
// events, changes and zone drawings, its frame, legends, cursor and selection.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/waveforms/CWaveFormChannel.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/MinMaxSummary.h"
#include "common/waveforms/WaveDrawing.h"
#include "common/waveforms/WaveSink.h"
#include "common/waveforms/ZoneShading.h"
#include "platform/core/CException.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CGdiObject.h"

using namespace wave;

namespace {

// The two kinds that carry a numeric Y tag: GetMaxYLegendTag gives an empty string for the others,
// and DrawContextDC measures a tag width for these alone.
bool IsCurveKind(CHANNEL_TYPE type) {
    return type == CHANNEL_CURVE || type == CHANNEL_OVERLAY;
}

// The samples of one pixel column: from where the previous run ended to `next`.
struct ColumnRun {
    // Counted from the plot's left edge, not in device units, so it indexes m_points directly.
    int column;
    // Exclusive end, as an absolute index into the channel's samples. The run's start is not
    // stored: a reader has to walk the runs in order from the view's first sample.
    long long next;
};

// The pixel columns of samples [start, end) on a plot from `left`, columns 0 to lastCol. The
// mapping only grows with the index, so each column is a run of consecutive samples: the run's
// end is found from the mapping and checked against it. Every channel of a graph shows the same
// view on the same columns: the last few views' runs are kept, and found once for all of them.
const std::vector<ColumnRun>& ColumnRunsOf(long long start, long long end, int left, int lastCol, double ax,
                                           double bx) {
    // The six values before the runs are the key. The end of -1 keeps an unused slot from matching
    // a real view, and a NaN coefficient never equals itself, so such a view is worked out again
    // each time.
    struct Kept {
        long long start = 0, end = -1;
        int left = 0, lastCol = 0;
        double ax = 0, bx = 0;
        std::vector<ColumnRun> runs;
    };
    // Kept per thread, so no lock is needed. The returned reference points into a slot and holds
    // until four later misses on the same thread reuse it: read the runs at once and don't store
    // the reference.
    thread_local Kept kept[4];
    thread_local unsigned next = 0;
    for (const Kept& k : kept)
        if (k.start == start && k.end == end && k.left == left && k.lastCol == lastCol && k.ax == ax && k.bx == bx)
            return k.runs;
    // Slots are replaced in turn, oldest first. The counter may wrap, since its range is a
    // multiple of 4.
    Kept& k = kept[next++ % 4];
    k.start = start;
    k.end = end;
    k.left = left;
    k.lastCol = lastCol;
    k.ax = ax;
    k.bx = bx;
    std::vector<ColumnRun>& runs = k.runs;
    runs.clear();
    // A single sample has no x scale (first and last index coincide): it goes in the first column.
    const bool mapped = std::isfinite(ax) && std::isfinite(bx) && ax > 0;
    // Rounding can put a sample just outside the plot, so the column is clamped to 0..lastCol.
    // DefineDCDisplayedPoints writes to its array at this column without a check of its own.
    const auto columnOf = [&](long long i) {
        if (!mapped) return 0;
        const int col = WaveNearest(ax * static_cast<double>(i) + bx) - left;
        return col < 0 ? 0 : (col > lastCol ? lastCol : col);
    };
    for (long long i = start; i < end;) {
        const int col = columnOf(i);
        long long runEnd = end;
        // In the last column the clamp holds all that follows, and without a scale there is one
        // column, so in both cases the run goes to the end with no search.
        if (mapped && col < lastCol) {
            // First index whose column is beyond col: about where x reaches left + col + 0.5.
            const double edge = (static_cast<double>(left + col) + 0.5 - bx) / ax;
            // With ax = 0.1, bx = 100, left = 100 and col = 0, the edge is 0.5 / 0.1 = 5: samples
            // 0 to 4 fall at x 100.0 to 100.4. Division can miss the true boundary by a sample, so
            // the two loops below settle it with columnOf itself. The lower bound i + 1 gives each
            // run at least one sample, without which the outer loop would not advance.
            runEnd = WaveCeilWithin(edge, i + 1, end);
            while (runEnd > i + 1 && columnOf(runEnd - 1) > col) --runEnd;
            while (runEnd < end && columnOf(runEnd) <= col) ++runEnd;
        }
        runs.push_back({col, runEnd});
        i = runEnd;
    }
    return runs;
}

}  // namespace

// ---- Reduction to pixel columns ------------------------------------------------------------

void CWaveFormChannel::DefineDCDisplayedPoints(UINT start, UINT count, CHANNEL_TYPE rule) {
    // Fills m_points with one entry per plot column. For curves low and high are the extremes of
    // the column's samples, for events both are their sum, for changes they are the first and last
    // sample, and for a zone both are the first sample. Columns that no sample falls on stay
    // invalid, as when 50 samples are spread over 400 columns. Throws CInvalidArgException* on a
    // plot without width or a range past the samples.
    const CRect plot = GetRectDrawDC();
    const int width = plot.right - plot.left;
    // Done before the key is built, so that the key names the rule really applied.
    if (rule == CHANNEL_CHANGES && m_zones.IsEmpty()) rule = CHANNEL_EVENTS;
    // The key holds no vertical position or Y range: the points are raw samples, and heights are
    // worked out at drawing time. A new scale, offset or Y axis therefore needs no new reduction.
    const PointsKey key{true, start, count, plot.left, plot.right, rule};
    if (key == m_pointsKey) return;
    // Dropped before the points are touched, so that a throw further down cannot leave half-made
    // points that a later call would take as valid.
    m_pointsKey = {};
    m_points.RemoveAll();
    if (width < 1) AfxThrowInvalidArgException();
    m_points.SetSize(width);
    stChannelDisplayPoint* points = m_points.GetData();
    std::fill(points, points + width, stChannelDisplayPoint{});
    if (count == 0) {
        m_pointsKey = key;
        return;
    }
    // Added in 64 bits: start + count could wrap in 32 bits and pass the range check below.
    const long long end = static_cast<long long>(start) + count;
    if (end > GetDataCount()) AfxThrowInvalidArgException();

    // Just ax and bx are read from this, hence no Y range is given.
    const DisplayCoef coef(plot, start, static_cast<double>(end), 0, 0);
    const UINT* samples = m_samples.GetData();
    // Samples added one by one since the summary was made: made again once, for this view and
    // the ones after it.
    if (rule == CHANNEL_OVERLAY && m_summary.SampleCount() != static_cast<std::size_t>(GetDataCount()))
        m_summary.Build(samples, static_cast<std::size_t>(GetDataCount()));

    // Each column's run is folded in one tight loop.
    const std::vector<ColumnRun>& runs = ColumnRunsOf(start, end, plot.left, width - 1, coef.ax, coef.bx);
    const std::size_t runCount = runs.size();
    stChannelDisplayPoint acc{};
    int c = width - 1;
    long long i = start;
    for (std::size_t r = 0; r < runCount; ++r) {
        const int col = runs[r].column;
        const long long next = runs[r].next;
        const UINT* run = samples + i;
        const UINT* runEnd = samples + next;
        // The first sample opens its column even when that is the last one (a one-column plot),
        // which would otherwise fold it into an empty, invalid accumulator.
        if (col != c || !acc.valid) {
            // A column is stored when the next one opens, which works because the runs come in
            // growing column order.
            if (acc.valid) points[c] = acc;
            // The first sample sets both ends and is then skipped, so the folds below start at the
            // second one. A run of one sample is already complete here.
            acc = {true, *run, *run};
            c = col;
            ++run;
        }
        if (run == runEnd) {
            i = next;
            continue;
        }
        switch (rule) {
            case CHANNEL_EVENTS: {
                UINT sum = 0;  // wraps, as the 32-bit sums always did
                for (const UINT* p = run; p != runEnd; ++p) sum += *p;
                // Samples 2, 0, 3 open the column at 2 and add 3, leaving 5 in both fields.
                // GetValueTagAt shows this total.
                acc.low += sum;
                acc.high += sum;
                break;
            }
            case CHANNEL_CHANGES:
                // Samples 5, 7, 6 leave low at 5 and high at 6: the column shows the value it ends
                // on, and the 7 in between is not seen at this zoom.
                acc.high = runEnd[-1];
                break;
            // The column keeps its first sample. DrawZoneDC finds its spans from the samples
            // themselves, not from these points.
            case CHANNEL_ZONE:
                break;
            default: {
                // The block under the column edge two columns on, which the fold then reads:
                // its samples are far from these and not in the cache.
                if (r + 2 < runCount) {
                    const long long ahead = runs[r + 2].next;
                    // The mask rounds down to a block's start, which needs kBlock to be a power of
                    // two. The address may lie past the last sample: a prefetch is a hint and does
                    // not fault.
                    const UINT* edge = samples + (ahead & ~static_cast<long long>(wave::MinMaxSummary::kBlock - 1));
                    __builtin_prefetch(edge);
                    __builtin_prefetch(edge + 16);
                    __builtin_prefetch(edge + 31);
                }
                m_summary.Fold(samples, static_cast<std::size_t>(run - samples), static_cast<std::size_t>(next),
                               acc.low, acc.high);
                break;
            }
        }
        i = next;
    }
    // The last column has no successor to store it in the loop. The key is set after it, once the
    // points are complete.
    points[c] = acc;
    m_pointsKey = key;
}

// ---- Data ----------------------------------------------------------------------------------

void CWaveFormChannel::DrawDataDC(CDC& dc, long start, long count) {
    // Importance 0 hides a channel, here and in the other drawing methods. Returning this early
    // also leaves the remembered range as it was.
    if (GetDataCount() < 2 || m_importance == 0) return;
    if (start < 0 && count < 0) {
        start = m_lastStart;
        count = m_lastCount;
    } else {
        // A sign on just one of the two is dropped: start -5 with count 100 draws 100 samples from
        // index 5.
        start = std::labs(start);
        count = std::labs(count);
    }
    // An overlay without a twin has no strip to draw in.
    if (m_type == CHANNEL_OVERLAY && !DrawingTwin()) return;

    KeptBkMode bk(dc, TRANSPARENT);
    KeptRop rop(dc, dc.GetROP2());
    CRect plot = GetRectDrawDC();
    const UINT s = static_cast<UINT>(start);
    const UINT n = static_cast<UINT>(count);
    // The choice follows DrawnAs, not m_type. In each case the reduction must come before the
    // drawing, since the curve, events and changes methods take their columns from m_points and
    // ignore the range they are not given by name.
    switch (DrawnAs()) {
        case CHANNEL_CURVE:
        case CHANNEL_OVERLAY:
            // Plain curves pass the overlay rule too: the reduction checks whether its summary is
            // out of date under that rule alone, so CHANNEL_CURVE here would fold with a summary
            // made before the latest AddValue.
            DefineDCDisplayedPoints(s, n, CHANNEL_OVERLAY);
            DrawCurveDC(dc, plot, s, n);
            break;
        case CHANNEL_EVENTS:
            DefineDCDisplayedPoints(s, n, CHANNEL_EVENTS);
            DrawEventsDC(dc, plot, s, n);
            break;
        case CHANNEL_CHANGES:
            DefineDCDisplayedPoints(s, n, CHANNEL_CHANGES);
            DrawChangementsDC(dc, plot, s, n);
            break;
        case CHANNEL_ZONE:
            DefineDCDisplayedPoints(s, n, CHANNEL_ZONE);
            DrawZoneDC(dc, s, n);
            break;
    }
    m_lastDrawnRect = GetRectDisplayDC();
    // Remembered once the drawing is done: if it throws, a call with two negative arguments still
    // repeats the previous range.
    m_lastStart = start;
    m_lastCount = count;
}

// A column with one value is a point, and a column with several is a vertical stroke from low to
// high. Neighbours are joined at the point's height or the stroke's middle: with low at y 80 and
// high at y 40, the line from the previous column ends at 60, the stroke runs from 80 to 40, and
// the next line starts at 60.
void CWaveFormChannel::DrawCurveDC(CDC& dc, CRect& plot, UINT, UINT) {
    CPen pen(PS_SOLID, 1, m_color.GetCOLORREF());
    Selected<CPen> selPen(dc, &pen);
    const wave::CurveProjection curve = CurveProjectionIn(CDoubleRect(plot.left, plot.top, plot.right, plot.bottom));
    const stChannelDisplayPoint* points = m_points.GetData();
    const int n = static_cast<int>(m_points.GetSize());
    // Every column's lines go to the context in one call: a call per line cost more than the
    // pixels of a dense view.
    std::vector<POINT> ends;
    // A column adds at most two lines, the join and the stroke, so four ends per column is the
    // upper bound and the vector does not grow in the loop.
    ends.reserve(static_cast<std::size_t>(n) * 4);
    const auto line = [&ends](int x1, int y1, int x2, int y2) {
        ends.push_back(POINT{x1, y1});
        ends.push_back(POINT{x2, y2});
    };
    bool havePrev = false;
    int prevX = 0, prevY = 0;
    for (int i = 0; i < n; ++i) {
        const stChannelDisplayPoint& p = points[i];
        // No sample fell here, which is not a gap in the data: the previous point is kept, so the
        // next line spans the empty columns.
        if (!p.valid) continue;
        // kMissingSample is the largest UINT, so as a column's high it outranks its real samples.
        // The whole column is left out and the curve is not joined across it.
        if (p.high == kMissingSample) {
            havePrev = false;
            continue;
        }
        const int x = plot.left + i;
        const double vLow = curve.Value(p.low);
        const double vHigh = curve.Value(p.high);
        const int yLow = WaveNearest(curve.Height(vLow));
        if (vLow == vHigh) {
            if (havePrev) line(prevX, prevY, x, yLow);
            prevY = yLow;
        } else {
            const int yHigh = WaveNearest(curve.Height(vHigh));
            const int m = static_cast<int>((static_cast<UINT>(yLow) + static_cast<UINT>(yHigh)) / 2);
            if (havePrev) line(prevX, prevY, x, m);
            line(x, yLow, x, yHigh);
            prevY = m;
        }
        prevX = x;
        havePrev = true;
    }
    // With no line there is nothing to draw, and ends.back() below needs at least one entry.
    if (ends.empty()) return;
    const std::vector<DWORD> sizes(ends.size() / 2, 2);
    dc.PolyPolyline(ends.data(), sizes.data(), static_cast<int>(sizes.size()));
    // As the last of the separate lines left it.
    dc.MoveTo(ends.back().x, ends.back().y);
}

// Marks each column whose sum is not zero: samples 0, 1, 0, 2 in one column give 3 and a single
// mark. Columns without samples hold 0 from the initial fill, so they drop out without a test of
// their valid flag.
void CWaveFormChannel::DrawEventsDC(CDC& dc, CRect& plot, UINT, UINT) {
    wave::EventsLayout events = LayOutEvents(wave::kScreen, CDoubleRect(plot.left, plot.top, plot.right, plot.bottom));
    const stChannelDisplayPoint* points = m_points.GetData();
    const int n = static_cast<int>(m_points.GetSize());
    for (int i = 0; i < n; ++i)
        if (points[i].low != 0) events.xs.push_back(plot.left + i);
    wave::ScreenSink(dc).Events(events, m_color);
}

// Reports a value to the builder just where it differs from the one in the last valid column.
// Texts are measured in m_font, the font the sink then draws with, so the widths used for the
// layout match the output.
void CWaveFormChannel::DrawChangementsDC(CDC& dc, CRect& plot, UINT start, UINT) {
    const wave::Medium& medium = wave::kScreen;
    wave::ChangesBuilder changes(medium, ChangeZones(medium), CDoubleRect(plot.left, plot.top, plot.right, plot.bottom),
                                 [&](const CString& text) {
                                     Selected<CFont> selFont(dc, m_font);
                                     return static_cast<double>(dc.GetTextExtent(text).cx);
                                 });
    const stChannelDisplayPoint* points = m_points.GetData();
    const int n = static_cast<int>(m_points.GetSize());
    // Outside 0..0xFFFF, so the first valid column is reported even when its value is 0.
    long long last = -1;
    for (int i = 0; i < n; ++i) {
        if (!points[i].valid) continue;
        const UINT value = points[i].high & 0xFFFF;
        const bool marker = (points[i].high & kChangeMarker) != 0;
        // Compares the value without its marker: 0x10005 followed by 0x00005 is one change, not
        // two.
        if (static_cast<long long>(value) == last) continue;
        last = value;
        // The first column of a later range only carries the value from before the range.
        changes.Add(plot.left + i, value, marker, !(i == 0 && start != 0));
    }
    wave::ScreenSink(dc).Changes(changes.Take(), m_color, m_font);
}

// Shades the stretches where the inside bit is set across the strips of the channels in m_zones.
// An empty list throws, even for an empty range. The x positions are kept between calls, while the
// layout of the strips is taken anew each time, so a change of their heights alone shows without a
// new walk of the samples.
void CWaveFormChannel::DrawZoneDC(CDC& dc, UINT start, UINT count) {
    if (m_zones.IsEmpty()) AfxThrowInvalidArgException();
    const long long end = static_cast<long long>(start) + count;
    if (count == 0) return;
    if (end > GetDataCount()) AfxThrowInvalidArgException();
    const int legendLeft = m_graph->GetLegendLeft();
    // A list entry may be null. The first strip gives the left edge, and its right edge is cut
    // back to the legend column so that the samples spread over the plot only.
    CRect r0 = m_zones[0] ? m_zones[0]->GetRectDisplayDC() : CRect(0, 0, 0, 0);
    r0.right = legendLeft;
    const DisplayCoef coef(r0, 0, static_cast<double>(count), 0, 0);
    // The scale runs from 0 to count, so the index is taken relative to start. Coefficients that
    // are not finite put the samples at the strip's left edge.
    const auto xOf = [&](long long i) {
        const double ax = std::isfinite(coef.ax) ? coef.ax : 0;
        const double bx = std::isfinite(coef.bx) ? coef.bx : r0.left;
        return WaveNearest(ax * static_cast<double>(i - start) + bx);
    };
    // The spans are found again only when the samples or the view changed: a repaint for a
    // moved cursor walks no samples.
    const PointsKey key{true, start, count, r0.left, r0.right, CHANNEL_ZONE};
    if (!(key == m_zoneKey)) {
        m_zoneSpans.clear();
        const UINT* samples = m_samples.GetData();
        int open = 0;  // 0: no span open
        for (long long i = start; i < end; ++i) {
            const bool inside = (samples[i] & kInsideZone) != 0;
            // Just the transitions matter: flags 0, 1, 1, 0 give one span, from the x of the
            // second sample to the x of the fourth.
            if (inside == (open != 0)) continue;
            const int x = xOf(i);
            if (inside) {
                open = x;
            } else {
                m_zoneSpans.emplace_back(open, x);
                open = 0;
            }
        }
        // Still inside at the end of the range: the span runs up to the legend column.
        if (open != 0) m_zoneSpans.emplace_back(open, legendLeft);
        m_zoneRuns = ShadedColumnsOf(m_zoneSpans);
        m_zoneKey = key;
    }
    wave::ZoneLayout zone = LayOutZone(wave::kScreen);
    for (const auto& [from, to] : m_zoneSpans)
        zone.spans.push_back({static_cast<double>(from), static_cast<double>(to)});
    // Borrowed, not copied: m_zoneRuns must stay unchanged until the sink has drawn the layout.
    zone.columns = &m_zoneRuns;
    wave::ScreenSink(dc).Zone(zone);
}

// ---- Frame, legends and name ---------------------------------------------------------------

void CWaveFormChannel::DrawContextDC(CDC& dc) {
    // A zone has no frame of its own, and an overlay needs a twin for its strip.
    if (m_type == CHANNEL_ZONE || m_importance == 0) return;
    if (m_type == CHANNEL_OVERLAY && !DrawingTwin()) return;
    const bool withLegend = !m_graph->IsDrawWithoutLegend();
    const CRect rect = GetRectDisplayDC();
    const wave::ContextLayout context = LayOutContext(
        wave::kScreen, CDoubleRect(rect.left, rect.top, rect.right, rect.bottom), m_graph->GetLegendLeft(), withLegend);
    int tagWidth = 0;
    if (IsCurveKind(m_type)) {
        Selected<CFont> selFont(dc, m_font);
        tagWidth = dc.GetTextExtent(GetMaxYLegendTag() + u" ").cx;
    }
    // The legend is passed as a callback that holds references to dc and context, so it must not
    // be kept beyond this call.
    wave::ScreenSink(dc).Context(context, m_font, tagWidth, [&] {
        if (context.yLegend)
            DrawYAxisLegendDC(dc, true);
        else if (context.pictures)
            DrawYAxisBitmapLegendDC(dc);
    });
}

CString CWaveFormChannel::GetMaxYLegendTag() const {
    CString tag;
    if (!IsCurveKind(m_type)) return tag;
    // The flag decides the argument's type, and the format has to agree with it: an integer
    // conversion such as %d when set, a floating one such as %.1f when not. A mismatch would make
    // Format read the argument wrongly.
    if (m_yLegendInt)
        tag.Format(m_yLegendTagFormat, WaveNearest(m_yMax));
    else
        tag.Format(m_yLegendTagFormat, m_yMax);
    return tag;
}

// Gives the room a legend needs: the wider of the name and the value text, plus the width of the
// axis tag beside them. A name of 60, a value text of 90 and a tag of 25 give 115.
CSize CWaveFormChannel::GetMaxLegendStringSize(CDC& dc) {
    const CString tag = GetMaxYLegendTag();
    CSize size;
    int tagWidth = 0;
    {
        Selected<CFont> selFont(dc, m_font);
        size = dc.GetTextExtent(m_name + u" (" + m_unit + u")");
        tagWidth = dc.GetTextExtent(tag + u" ").cx;
    }
    // Just this type gets a value tag from DrawCursorTagDC, so no other has to reserve room for
    // one. The text is built the same way there, in the same font.
    if (m_type == CHANNEL_CURVE) {
        CString s = tag + u" " + m_unit;
        if (HaveChannelSecondUnit()) {
            CString second;
            second.Format(m_secondUnitValueFormat, m_secondUnitFactor * m_yMax);
            s += u" (" + second + u" " + m_secondUnit + u")";
        }
        Selected<CFont> selFont(dc, &m_legendFont);
        const CSize unitSize = dc.GetTextExtent(s);
        size.cx = std::max(size.cx, unitSize.cx);
        size.cy = std::max(size.cy, unitSize.cy);
    }
    size.cx += tagWidth;
    return size;
}

// Repeats the checks of DrawContextDC because it is public and can also be called by itself.
void CWaveFormChannel::DrawYAxisLegendDC(CDC& dc, bool withText) {
    if (m_type == CHANNEL_ZONE || m_importance == 0) return;
    if (m_type == CHANNEL_OVERLAY && !DrawingTwin()) return;
    const CRect plot = GetRectDrawDC();
    wave::ScreenSink(dc).YLegend(LayOutYLegend(wave::kScreen, CDoubleRect(plot.left, plot.top, plot.right, plot.bottom),
                                               m_graph->GetLegendLeft()),
                                 m_font, withText);
}

// Stacks the pictures from the bottom of the plot upwards at equal distances. The size of the
// first one is used for all, and if it cannot be loaded nothing is drawn.
void CWaveFormChannel::DrawYAxisBitmapLegendDC(CDC& dc) {
    if (m_type == CHANNEL_ZONE || m_importance == 0 || m_bitmapLegends.IsEmpty()) return;
    const int n = static_cast<int>(m_bitmapLegends.GetSize());
    CBitmap first;
    BITMAP info{};
    if (!first.LoadBitmap(m_bitmapLegends[0]) || !first.GetBitmap(&info)) return;
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    if (w <= 0 || h <= 0) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    const CRect plot = GetRectDrawDC();
    // With top 10, bottom 111 and three pictures of height 20, 40 units are free, the step is 40 /
    // 2 + 20 = 40, and the pictures start at y 91, 51 and 11. If they don't fit, this is negative
    // and the step shrinks below h, so they overlap.
    const int freeSpace = plot.bottom - n * h - plot.top - 1;
    int y = 0;
    int step = 0;
    // A single picture is centred. It also has to stay out of the other branch, which divides by n
    // - 1.
    if (n == 1) {
        y = plot.bottom - freeSpace / 2 - h;
    } else {
        step = freeSpace / (n - 1) + h;
        y = plot.bottom - h;
    }
    const int x = m_graph->GetLegendLeft() + 3;
    for (int k = 0; k < n; ++k, y -= step) {
        CBitmap picture;
        CBitmap* shown = &first;
        if (k > 0) {
            // A picture that fails to load leaves its place blank: y still moves in the loop
            // header, so the others keep their positions.
            if (!picture.LoadBitmap(m_bitmapLegends[k])) continue;
            shown = &picture;
        }
        CBitmap* old = memory.SelectObject(shown);
        dc.BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back before `picture` is destroyed.
        memory.SelectObject(old);
    }
}

void CWaveFormChannel::ClearDisplayRectDC(CDC& dc, bool whole) {
    // Overlays and zones draw in other channels' strips, and clearing here would wipe those.
    if (m_type == CHANNEL_OVERLAY || m_type == CHANNEL_ZONE || m_importance == 0) return;
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(255, 255, 255));
    Selected<CPen> selPen(dc, &pen);
    Selected<CBrush> selBrush(dc, &brush);
    const CRect rect = GetRectDisplayDC();
    // Rectangle leaves out its right and bottom edges: the + 1 makes the whole strip covered,
    // border included. The other form stays inside the frame and leaves the legend column alone.
    if (whole)
        dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    else
        dc.Rectangle(rect.left + 1, rect.top + 1, m_graph->GetLegendLeft(), rect.bottom);
    m_cursorNotDrawn = true;
    m_selectionNotDrawn = true;
}

// ---- Cursor and selection ------------------------------------------------------------------

void CWaveFormChannel::UpdateCursorPosDC(CDC& dc, long x, int sampleIndex, bool eraseOld) {
    if (m_type == CHANNEL_OVERLAY || m_type == CHANNEL_ZONE || m_importance == 0) return;
    // The old line goes with a repaint of the strip from state; the graph redraws the selection
    // but not this cursor, which no longer counts as on screen.
    if (eraseOld && !m_cursorNotDrawn) {
        m_cursorNotDrawn = true;
        m_graph->RepaintFromStateDC(dc, this);
    }
    if (!m_graph->IsDrawWithoutLegend()) DrawCursorTagDC(dc, x, sampleIndex, eraseOld);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    Selected<CPen> selPen(dc, &pen);
    // With a black pen this mode inverts the pixels below, so the line shows on light and dark
    // alike.
    KeptRop rop(dc, R2_NOTXORPEN);
    const int cx = CorrectPosToNotDrawOnBorderDC(static_cast<int>(x), 3);
    Line(dc, cx, m_zoneTop + 2, cx, m_zoneBottom - 2);
    // The corrected position is kept, not the x asked for, so it can differ from the caller's
    // value near the borders.
    m_lastCursorX = cx;
    m_cursorNotDrawn = false;
}

// Writes the value at the cursor, centred in the legend column to the right of the axis tags.
// GetAt throws for an index outside the samples, so sampleIndex must be valid.
void CWaveFormChannel::DrawCursorTagDC(CDC& dc, long, int sampleIndex, bool) {
    if (m_type != CHANNEL_CURVE || m_importance == 0) return;
    const double v = GetAt(sampleIndex) * m_scale + m_offset;
    const auto valueText = [this](double value) {
        CString text;
        if (m_yLegendInt)
            text.Format(m_yLegendTagFormat, WaveNearest(value));
        else
            text.Format(m_yLegendTagFormat, value);
        text += u" " + m_unit;
        if (HaveChannelSecondUnit()) {
            CString second;
            second.Format(m_secondUnitValueFormat, value * m_secondUnitFactor);
            text += u" (" + second + u" " + m_secondUnit + u")";
        }
        return text;
    };
    // A sample that was never recorded has no value to read out.
    const CString value = GetAt(sampleIndex) == kMissingSample ? CString(u"--") : valueText(v);
    // The white box is sized for the text of the Y maximum, not for the current value, so that a
    // short value also covers what is left of a longer one before it.
    const CString widest = valueText(m_yMax);
    int tagWidth = 0;
    {
        Selected<CFont> selFont(dc, m_font);
        tagWidth = dc.GetTextExtent(GetMaxYLegendTag()).cx;
    }
    Selected<CFont> selFont(dc, &m_legendFont);
    const CSize valueSize = dc.GetTextExtent(value);
    const CSize widestSize = dc.GetTextExtent(widest);
    const int legendLeft = m_graph->GetLegendLeft();
    const int centreY = m_zoneTop + (m_zoneBottom - m_zoneTop) / 2;
    // Middle of the room right of the tags: with the legend at 500, the display's right at 600 and
    // tags 20 wide, 500 + 40 + 20 = 560, halfway between 520 and 600.
    const int centreX = legendLeft + (m_graph->GetDisplayRight() - legendLeft - tagWidth) / 2 + tagWidth;
    {
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CBrush brush(RGB(255, 255, 255));
        Selected<CPen> selPen(dc, &pen);
        Selected<CBrush> selBrush(dc, &brush);
        dc.Rectangle(centreX - widestSize.cx / 2, centreY - widestSize.cy / 2, centreX + widestSize.cx / 2,
                     centreY + widestSize.cy / 2);
    }
    // Must match the height m_legendFont is made with. Half of it moves the text's top 6 units
    // above the centre.
    constexpr int kLegendFontHeight = -12;
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = dc.SetTextColor(m_color.GetCOLORREF());
    dc.TextOut(centreX - valueSize.cx / 2, centreY + kLegendFontHeight / 2, value);
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
}

// For a pen of width 3 the limits are two units inside each border: at curve left + 2 the pen
// covers + 1 to + 3 and does not touch the frame.
int CWaveFormChannel::CorrectPosToNotDrawOnBorderDC(int x, int penWidth) const {
    x = std::max(x, m_graph->GetCurveLeft() + penWidth / 2 + 1);
    return std::min(x, m_graph->GetLegendLeft() - penWidth / 2 - 1);
}

void CWaveFormChannel::UpdateSelectionDC(CDC& dc, int x1, int x2, bool eraseOld) {
    // Overlays and zones have no strip of their own to mark.
    if (m_type == CHANNEL_OVERLAY || m_type == CHANNEL_ZONE || m_importance == 0) return;
    if (eraseOld && !m_selectionNotDrawn) {
        // Lowered before the repaint, so that the old rectangle no longer counts as on screen
        // while the graph redraws the strip.
        m_selectionNotDrawn = true;
        m_graph->RepaintFromStateDC(dc, this);
    }
    const int lo = m_graph->GetCurveLeft() + 1;
    const int hi = m_graph->GetLegendLeft() - 1;
    // Both edges are clamped to the plot's inside, so a selection reaching beyond the view is
    // drawn up to the border.
    const int l = std::min(std::max(x1, lo), hi);
    const int r = std::min(std::max(x2, lo), hi);
    CPen pen(PS_SOLID, 1, RGB(192, 192, 192));
    Selected<CPen> selPen(dc, &pen);
    // On white, the grey 192 comes out as 192. The mode applies to the fill as well: a white
    // brush, the default of a context, leaves the pixels inside unchanged.
    KeptRop rop(dc, R2_NOTXORPEN);
    dc.Rectangle(l, m_zoneTop + 1, r, m_zoneBottom);
    m_lastSelLeft = l;
    m_lastSelRight = r;
    m_selectionNotDrawn = false;
}

// ---- Value under the pointer ---------------------------------------------------------------

CString CWaveFormChannel::GetValueTagAt(UINT column) const {
    // Just events without a value range and changes with zones have a readable tag. The others
    // return before the column is checked, so they never throw.
    const bool counts =
        (m_type == CHANNEL_EVENTS && m_yMax == m_yMin) || (m_type == CHANNEL_CHANGES && !m_zones.IsEmpty());
    if (!counts) return kNoData;
    // The column counts from the plot's left edge. Until a first drawing has filled the points,
    // any column is out of range.
    if (column >= static_cast<UINT>(m_points.GetSize())) AfxThrowInvalidArgException();
    UINT v = m_points.GetData()[column].high;
    if (m_type == CHANNEL_EVENTS && v == 0) return kNoData;
    // Drops the marker flag: 0x10007 reads as 7.
    if (m_type == CHANNEL_CHANGES) v &= 0xFFFF;
    CString tag;
    if (m_yLegendInt)
        tag.Format(m_yLegendTagFormat, v);
    else
        tag.Format(m_yLegendTagFormat, static_cast<double>(v));
    return tag;
}
