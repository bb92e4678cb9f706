// The waveform graph on screen: the layout in bands, the frames, the data of every strip with the
// time axis and its graduation under it, the disabled spans, the cursor and the selection, and the
// mapping of mouse positions back to time stamps. The walk of the graduation's marks serves the
// paper too.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "common/base/CommonLibrary.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/WaveDrawing.h"
#include "common/waveforms/WaveSink.h"
#include "platform/core/CException.h"
#include "platform/ui/CGdiObject.h"

using namespace wave;

namespace {

constexpr UINT kCursorTimeFormatId = 2353;  // "%m/%d/%Y %H:%M:%S"
constexpr const char16_t* kCursorTimeFormat = u"%m/%d/%Y %H:%M:%S";
constexpr const char16_t* kBlockLabelFormat = u"%m/%d %H:%M";
constexpr const char16_t* kHourLabelFormat = u"%H:%M";
// Two stamps further apart than this start a new time block.
constexpr long long kBlockGapSeconds = 61;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The English text of the block label, for the library's own table, so that a language module
// can give its own under the same number.
struct TextsAtLoad {
    TextsAtLoad() { common::CommonResources().AddString(CWaveFormGraph::kBlockLabelFormatId, kBlockLabelFormat); }
};
const TextsAtLoad g_texts;

bool HasStrip(const CWaveFormChannel& c) {
    return c.GetType() != CHANNEL_OVERLAY && c.GetType() != CHANNEL_ZONE && c.GetImportance() != 0;
}

// A display narrower than its legend column (a closed splitter, a minimised pane) leaves no
// column to reduce the samples to, which the channels refuse to draw into.
bool HasPlotColumns(int curveLeft, int legendLeft) {
    return (legendLeft - 1) - (curveLeft + 1) >= 1;
}

// A time stamp to the second as its date fields read it (the fields round the day fraction to
// the nearest second), so that comparing and splitting stamps needs no field breakdown.
struct Stamp {
    bool valid = false;
    long long second = 0;  // seconds since the date origin
    unsigned int milliSeconds = 0;
};

Stamp StampOf(DATE dt, COleDateTime::DateTimeStatus status, unsigned int milliSeconds) {
    Stamp s;
    s.milliSeconds = milliSeconds;
    // Years 100 to 9999, as the date fields accept them.
    if (status != COleDateTime::valid || !(dt > -657435.0 && dt < 2958466.0)) return s;
    // Casts, not trunc and floor: the same values in this range, without a library call.
    const double whole = static_cast<double>(static_cast<long long>(dt));
    const double seconds = std::fabs(dt - whole) * 86400.0;
    const double floorSeconds = static_cast<double>(static_cast<long long>(seconds));
    const long long secondOfDay = static_cast<long long>(floorSeconds) + (seconds - floorSeconds > 0.5 ? 1 : 0);
    s.second = static_cast<long long>(whole) * 86400 + secondOfDay;
    s.valid = true;
    return s;
}

Stamp StampOf(const CMilliSecDateTime& t) {
    const CMyOleDateTime d = t.GetDt();
    return StampOf(static_cast<DATE>(d), d.GetStatus(), static_cast<unsigned int>(t.GetMilliSecond()));
}

Stamp StampOf(const WaveTimeStamps& times, long long i) {
    return StampOf(times.Value(i), times.Status(i), times.MilliSecond(i));
}

// Whole units of `unit` seconds since the origin, and the place in the next larger unit, counted
// downwards from the origin as the date fields count them.
long long Units(long long seconds, long long unit) {
    return seconds >= 0 ? seconds / unit : -((-seconds + unit - 1) / unit);
}
int Within(long long units, long long count) {
    return static_cast<int>(((units % count) + count) % count);
}
int SecondOfMinute(const Stamp& s) {
    return Within(s.second, 60);
}
int MinuteOfHour(const Stamp& s) {
    return Within(Units(s.second, 60), 60);
}
int HourOfDay(const Stamp& s) {
    return Within(Units(s.second, 3600), 24);
}

// Negative, 0 or positive as a is earlier than, equal to or later than b, to the second and then
// by the milliseconds. Stamps that are not valid dates compare as the time type compares them.
int Compare(const CMilliSecDateTime& a, const Stamp& sa, const WaveTimeStamps& times, long long i) {
    const Stamp sb = StampOf(times, i);
    if (sa.valid && sb.valid) {
        if (sa.second != sb.second) return sa.second < sb.second ? -1 : 1;
        if (sa.milliSeconds != sb.milliSeconds) return sa.milliSeconds < sb.milliSeconds ? -1 : 1;
        return 0;
    }
    const CMilliSecDateTime b = times[i];
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

// A date whose fields all print with two digits, to measure a label the widest it gets.
const CMilliSecDateTime& WidestLabelDate() {
    static const CMilliSecDateTime date(2088, 12, 28, 18, 58, 58, 0);
    return date;
}

void DrawCursorTime(CDC& dc, CFont& font, const CMilliSecDateTime& t, int centreX, int centreY) {
    CString format(kCursorTimeFormat);
    format.LoadString(kCursorTimeFormatId);
    const CString text = t.FormatCString(format.GetString(), false);
    Selected<CFont> selFont(dc, &font);
    const UINT oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = dc.SetTextColor(kBlack);
    const CSize size = dc.GetTextExtent(text);
    dc.TextOut(centreX - size.cx / 2, centreY - size.cy / 2, text);
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
}

}  // namespace

CString CWaveFormGraph::GetBlockLabelFormat() {
    CString format(kBlockLabelFormat);
    format.LoadString(kBlockLabelFormatId);
    return format;
}

// ---- Layout --------------------------------------------------------------------------------

CRect& CWaveFormGraph::SetDisplayRectDC(CDC& dc, const CRect& rect, int scrollHeight) {
    m_rectDisplay = rect;
    const int L = rect.left + 2;
    const int T = rect.top + 2;
    const int R = rect.right - 2;
    const int B = (m_withoutLegend || m_withoutLegendX) ? rect.bottom - 2 : rect.bottom - 22;

    CSize widest;
    {
        Selected<CFont> selFont(dc, &m_font);
        widest = dc.GetTextExtent(CString(u"88/88/8888 88h88:88"));
    }
    int legendWidth = widest.cx + static_cast<int>(0.2 * widest.cx);
    int rowHeight = widest.cy + static_cast<int>(0.2 * widest.cy);

    for (CWaveFormChannel& c : m_channels) {
        const CSize legend = c.GetMaxLegendStringSize(dc);
        legendWidth = std::max(legendWidth, static_cast<int>(legend.cx));
        rowHeight = std::max(rowHeight, static_cast<int>(legend.cy));
    }

    // In whole pixels throughout: the layout's values are whole numbers.
    const wave::BandsLayout bands =
        LayOutBands(kScreen, CDoubleRect(L, T, R, B), m_withoutLegend ? 0 : legendWidth, rowHeight, scrollHeight);
    const auto px = [](const CDoubleRect& r) {
        return CRect(WaveNearest(r.left), WaveNearest(r.top), WaveNearest(r.right), WaveNearest(r.bottom));
    };
    m_displayRight = R;
    m_curveLeft = L;
    m_legendLeft = WaveNearest(bands.legend);
    m_rectEvents = px(bands.events);
    m_rectChanges = px(bands.changes);
    m_rectScroll = px(bands.scroll);
    m_rectCurves = px(bands.curves);
    for (std::size_t k = 0; k < m_channels.size(); ++k)
        if (bands.strips[k].placed)
            m_channels[k].SetYDrawZoneDC(WaveNearest(bands.strips[k].top), WaveNearest(bands.strips[k].bottom));
    m_contextRedraw = true;
    return m_rectScroll;
}

// ---- Frames and data -----------------------------------------------------------------------

void CWaveFormGraph::DrawGraphContextDC(CDC& dc, CFont* /*font*/) {
    if (!m_contextRedraw) return;
    {
        SavedDC saved(dc);
        dc.SetBkMode(TRANSPARENT);
        CPen pen(PS_SOLID, 1, kBlack);
        CBrush brush(kWhite);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.Rectangle(m_rectDisplay.left, m_rectDisplay.top, m_rectDisplay.right + 1, m_rectCurves.bottom + 1);
        dc.Rectangle(m_rectDisplay.left, m_rectChanges.top, m_rectDisplay.right + 1, m_rectDisplay.bottom + 1);
    }
    for (CWaveFormChannel& c : m_channels) c.DrawContextDC(dc);
}

void CWaveFormGraph::DrawGraphDataDC(CDC& dc, CFont* legendFont) {
    if (legendFont != &m_repaintLegendFont) {
        m_repaintLegendFont.DeleteObject();
        LOGFONT description{};
        const bool copied =
            legendFont && legendFont->GetLogFont(&description) && m_repaintLegendFont.CreateFontIndirect(&description);
        m_lastLegendFont = copied ? &m_repaintLegendFont : nullptr;
    }
    if (GetTotalValueCount() < 2) return;
    for (CWaveFormChannel& c : m_channels) c.ClearDisplayRectDC(dc, false);
    ClearXAxisLegendDC(dc);
    DrawXAxisLegendDC(dc, legendFont);
    for (CWaveFormChannel& c : m_channels)
        if (c.GetType() == CHANNEL_CURVE) c.DrawYAxisLegendDC(dc, false);
    if (HasPlotColumns(m_curveLeft, m_legendLeft))
        for (CWaveFormChannel& c : m_channels) c.DrawDataDC(dc, static_cast<long>(m_start), static_cast<long>(m_count));
    if (m_disableMask) DrawDisableMaskDC(dc);
}

void CWaveFormGraph::ClearXAxisLegendDC(CDC& dc) {
    if (m_withoutLegend || m_withoutLegendX) return;
    CPen pen(PS_SOLID, 1, kWhite);
    CBrush brush(kWhite);
    Selected<CPen> selPen(dc, &pen);
    Selected<CBrush> selBrush(dc, &brush);
    dc.Rectangle(m_rectDisplay.left + 1, m_rectChanges.bottom + 1, m_rectDisplay.right, m_rectDisplay.bottom);
}

// ---- Time axis and graduation --------------------------------------------------------------

void CWaveFormGraph::DrawXAxisLegendDC(CDC& dc, CFont* legendFont) {
    const int total = GetTotalValueCount();
    if (total < 2) return;
    TimeLabelRoom room;
    int hm = 0;
    if (legendFont) {
        Selected<CFont> selFont(dc, legendFont);
        room.on = true;
        room.datedFormat = GetBlockLabelFormat();
        hm = dc.GetTextExtent(CString(u"88:88")).cx;
        room.time = hm;
        room.dated = dc.GetTextExtent(WidestLabelDate().FormatCString(room.datedFormat.GetString(), false)).cx;
    }
    room.from = m_rectDisplay.left - hm / 2;

    CRect strip(m_curveLeft, m_rectChanges.bottom, m_legendLeft, m_rectDisplay.bottom);
    strip.DeflateRect(1, 1, 1, 1);
    const DisplayCoef coef(strip, m_start, static_cast<double>(m_start) + m_count, 0, 0);
    const int width = strip.right - strip.left;

    const int columns = std::max(0, width + 1);
    m_timeAxisAt.assign(static_cast<std::size_t>(columns), -1);
    m_timeAxisMade = false;
    long long* axis = m_timeAxisAt.data();

    const long long first = m_start;
    const long long askedEnd = first + m_count;
    const long long end = std::min<long long>(askedEnd, total);
    int lastColumn = -1;
    // The stamps go by runs that share a pixel column: the column's time is that of the run's
    // middle sample.
    const auto xAt = [&](long long i) { return WaveNearest(coef.X(static_cast<double>(i))); };
    const bool increasing = coef.ax > 0 && std::isfinite(coef.ax) && std::isfinite(coef.bx);
    for (long long i = first; i < end;) {
        const int runX = xAt(i);
        long long next = i + 1;
        if (increasing) {
            next = WaveCeilWithin((runX + 0.5 - coef.bx) / coef.ax, i + 1, end);
            while (next > i + 1 && xAt(next - 1) != runX) --next;
            while (next < end && xAt(next) == runX) ++next;
        }
        const int x = std::min(runX, strip.right - 1);
        // Past the last column every stamp completes the last column again: the latest stays.
        const long long middle = runX == x ? i + (next - 1 - i) / 2 : next - 1;
        const int column = std::clamp(x - strip.left, 0, std::max(0, width));
        if (column < columns) axis[column] = middle;
        lastColumn = column;
        i = next;
    }

    const double perUnit = width > 0 ? static_cast<double>(m_count) / width : std::numeric_limits<double>::infinity();
    TimeMarksLayout marks = LayOutTimeMarks(
        kScreen, first, end, perUnit,
        [&](long long i) { return static_cast<double>(std::min(xAt(i), strip.right - 1)); }, room);
    marks.top = strip.top;
    ScreenSink(dc).TimeMarks(marks, legendFont);
    if (askedEnd > end) AfxThrowInvalidArgException();
    m_timeAxisAt.resize(static_cast<std::size_t>(lastColumn + 1));
}

// Which stamps mark the time strip and how, for the screen and the paper alike. Only the
// whole-second stamps may mark, and of those, past the first, only one that follows an invalid
// one, a block gap or a new unit on a fifth: the walk goes from one of those to the next,
// leaving what the ones passed over leave.
TimeMarksLayout CWaveFormGraph::LayOutTimeMarks(const Medium& medium, long long first, long long end, double perUnit,
                                                const std::function<double(long long)>& xOf,
                                                const TimeLabelRoom& room) const {
    TimeMarksLayout l;
    if (medium.marksFollowLegendFlags && (m_withoutLegend || m_withoutLegendX)) return l;
    for (const CWaveFormChannel& c : m_channels) {
        if (!HasStrip(c)) continue;
        CDoubleRect r = c.GetRectDisplayPDF();
        if (medium.pixels) {
            const CRect px = c.GetRectDisplayDC();
            r = CDoubleRect(px.left, px.top, px.right, px.bottom);
        }
        l.crossings.emplace_back(r.top + 1, r.bottom - 1);
    }
    const WaveTimeStamps& times = m_times;
    const long long total = times.GetSize();
    const bool eachMinute = m_eachMinute;
    const double density = medium.densityFactor * perUnit;
    const auto wholeStamp = [](const WaveTimeStamps::WholeSecond& whole) {
        return StampOf(whole.value, static_cast<COleDateTime::DateTimeStatus>(whole.status), 0);
    };
    const auto unitOf = [eachMinute](const Stamp& s) {
        return eachMinute ? s.second : (s.second - (((s.second % 60) + 60) % 60)) / 60;
    };
    const auto placeOf = [eachMinute](const Stamp& s) { return eachMinute ? SecondOfMinute(s) : MinuteOfHour(s); };

    // What a stamp leaves for the next one to be compared with.
    Stamp expected = first < total ? StampOf(times, first) : Stamp();
    long long lastUnit = LLONG_MIN;
    const auto settle = [&](const Stamp& s) {
        lastUnit = s.valid ? unitOf(s) : LLONG_MIN;
        if (s.valid) {
            expected.second = s.second + kBlockGapSeconds;
            expected.milliSeconds = s.milliSeconds;
        }
        expected.valid = s.valid;
    };

    const std::vector<WaveTimeStamps::WholeSecond>& wholeSeconds = times.WholeSeconds();
    const WaveTimeStamps::WholeSecond* const wholeBegin = wholeSeconds.data();
    const WaveTimeStamps::WholeSecond* const wholeEnd = wholeBegin + wholeSeconds.size();
    const WaveTimeStamps::WholeSecond* whole = std::lower_bound(
        wholeBegin, wholeEnd, first, [](const WaveTimeStamps::WholeSecond& w, long long i) { return w.index < i; });
    const std::vector<std::uint32_t>& picked = times.Picked(
        eachMinute, [&](const WaveTimeStamps::WholeSecond* previous, const WaveTimeStamps::WholeSecond& w) {
            if (!previous) return true;
            const Stamp p = wholeStamp(*previous), s = wholeStamp(w);
            return !p.valid || !s.valid || s.second > p.second + kBlockGapSeconds ||
                   (unitOf(s) != unitOf(p) && placeOf(s) % 5 == 0);
        });
    const std::uint32_t* pick = picked.data();
    const std::uint32_t* const pickEnd = pick + picked.size();
    const auto nextWhole = [&](const WaveTimeStamps::WholeSecond* w) {
        const auto from = static_cast<std::uint32_t>(w - wholeBegin);
        pick = std::upper_bound(pick, pickEnd, from);
        const WaveTimeStamps::WholeSecond* to = pick == pickEnd ? wholeEnd : wholeBegin + *pick;
        if (to - w > 1) settle(wholeStamp(*(to - 1)));
        return to;
    };

    double lastLabelX = room.from, lastLineX = room.from;
    for (; whole != wholeEnd && whole->index < end; whole = nextWhole(whole)) {
        const long long i = whole->index;
        const Stamp s = wholeStamp(*whole);
        int a = -1, b = -1;
        // Only the first stamp of a unit marks it: every whole second of a 5-minute minute used
        // to get a tick of its own, a band of them once zoomed in.
        bool firstOfUnit = false;
        if (s.valid) {
            a = placeOf(s);
            b = eachMinute ? MinuteOfHour(s) : HourOfDay(s);
            firstOfUnit = unitOf(s) != lastUnit;
        }
        bool newBlock = false;
        if (medium.blockAfterLastWholeSecond) {
            newBlock =
                s.valid && expected.valid &&
                (s.second > expected.second || (s.second == expected.second && s.milliSeconds > expected.milliSeconds));
        } else if (i > 0 && times.Status(i) == COleDateTime::valid && times.Status(i - 1) == COleDateTime::valid) {
            // Measured to the half millisecond: a stamp exactly 61 s on is no new block, whatever
            // the rounding of the stored date values.
            const double gap = static_cast<double>(times[i].GetDt() - times[i - 1].GetDt()) * 86400.0;
            newBlock = gap > kBlockGapSeconds + 0.0005;
        }
        settle(s);
        const double x = xOf(i);
        if (medium.oneMarkPerX && !newBlock && x == lastLineX) continue;
        const TimeMark mark = TimeMarkOf(newBlock, firstOfUnit, a, b, eachMinute, density);
        if (mark.kind == TimeMark::None) continue;
        TimeMarksLayout::Mark m{i, x, mark.kind, mark.tick, false, {}};
        if (room.on) {
            if (medium.blockDateLabel && newBlock && x - lastLabelX > room.dated) {
                m.label = times[i].FormatCString(room.datedFormat.GetString(), false);
                m.labelled = true;
            } else if (mark.tick == 10 && x - lastLabelX > room.time) {
                m.label = times[i].FormatCString(kHourLabelFormat, false);
                m.labelled = true;
            }
            if (m.labelled) lastLabelX = x;
        }
        lastLineX = x;
        l.marks.push_back(std::move(m));
    }
    return l;
}

const CArray<CMilliSecDateTime>& CWaveFormGraph::GetTimeAxis() const {
    if (!m_timeAxisMade) {
        const long long n = TimeAxisSize();
        m_timeAxis.SetSize(n);
        for (long long k = 0; k < n; ++k) m_timeAxis[k] = TimeAxisEntry(k);
        m_timeAxisMade = true;
    }
    return m_timeAxis;
}

long long CWaveFormGraph::TimeAxisSize() const {
    return m_timeAxisMade ? m_timeAxis.GetSize() : static_cast<long long>(m_timeAxisAt.size());
}

CMilliSecDateTime CWaveFormGraph::TimeAxisEntry(long long column) const {
    if (m_timeAxisMade) return m_timeAxis[column];
    const long long at = m_timeAxisAt[static_cast<std::size_t>(column)];
    if (at >= 0) return m_times[at];
    CMilliSecDateTime noDate;
    noDate.Dt().SetStatus(COleDateTime::invalid);
    return noDate;
}

// ---- Mappings ------------------------------------------------------------------------------

int CWaveFormGraph::GetXDCPosFromPosInDTArray(int index) const {
    const DisplayCoef coef(CRect(m_curveLeft + 1, 0, m_legendLeft - 1, 0), m_start,
                           static_cast<double>(m_start) + m_count, 0, 0);
    return WaveNearest(coef.X(index));
}

UINT CWaveFormGraph::GetPosInTimeAxisFromX(UINT x) const {
    const long long n = TimeAxisSize();
    const auto valid = [&](long long k) { return TimeAxisEntry(k).IsValid(); };
    const long long base = static_cast<long long>(x) - (m_curveLeft + 1);
    // Outwards from the column under x, the right neighbour before the left one; a distance at
    // which neither side is inside the axis yet is skipped.
    long long d = 0;
    if (base >= n) d = base - (n - 1);
    if (base < 0) d = -base;
    for (; base + d < n || base - d >= 0; ++d) {
        const long long right = base + d;
        const long long left = base - d;
        if (right >= 0 && right < n && valid(right)) return static_cast<UINT>(right);
        if (d != 0 && left >= 0 && left < n && valid(left)) return static_cast<UINT>(left);
    }
    AfxThrowInvalidArgException();
}

int CWaveFormGraph::GetPosInDtArray(const CMilliSecDateTime& time) const {
    const int n = GetTotalValueCount();
    if (n == 0) return 0;
    const Stamp wanted = StampOf(time);
    int lo = 0, hi = n - 1, mid = hi / 2, last = -1;
    for (;;) {
        if (mid < 0 || mid >= n) AfxThrowInvalidArgException();
        const int order = Compare(time, wanted, m_times, mid);
        if (order == 0) return mid;
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
        if (mid == last) return -1;
        last = mid;
    }
}

// ---- Cursor and selection ------------------------------------------------------------------

void CWaveFormGraph::DrawCursorDC(CDC& dc, bool eraseOld) {
    if (GetTotalValueCount() < 2) return;
    const CMilliSecDateTime t = GetMilliSecTimeAt(m_cursor);
    const int x = GetXDCPosFromPosInDTArray(m_cursor);
    if (eraseOld) {
        const bool onScreen = std::any_of(m_channels.begin(), m_channels.end(),
                                          [](const CWaveFormChannel& c) { return c.IsCursorOnScreen(); });
        // One repaint for every strip, which keeps the selection and drops the old cursor.
        if (onScreen) RepaintStripsDC(dc, nullptr, false, true);
    }
    if (!m_withoutLegend && !m_withoutLegendX)
        DrawCursorTime(dc, m_font, t, (m_displayRight + m_legendLeft) / 2,
                       (m_rectChanges.bottom + m_rectDisplay.bottom) / 2);
    for (CWaveFormChannel& c : m_channels) c.UpdateCursorPosDC(dc, x, m_cursor, false);
}

void CWaveFormGraph::DrawSelectionDC(CDC& dc, bool eraseOld) {
    if (GetTotalValueCount() < 2) return;
    const int x1 = GetXDCPosFromPosInDTArray(m_selStart);
    const int x2 = GetXDCPosFromPosInDTArray(m_selStart + m_selCount - 1);
    if (eraseOld) {
        const bool onScreen = std::any_of(m_channels.begin(), m_channels.end(),
                                          [](const CWaveFormChannel& c) { return c.IsSelectionOnScreen(); });
        if (onScreen) RepaintStripsDC(dc, nullptr, true, false);
    }
    for (CWaveFormChannel& c : m_channels) c.UpdateSelectionDC(dc, x1, x2, false);
}

void CWaveFormGraph::RepaintFromStateDC(CDC& dc, const CWaveFormChannel* only) {
    RepaintStripsDC(dc, only, true, true);
}

// The strips are painted again as a data drawing paints them; then the marks that were on screen
// (and are asked for) are drawn once more at their places. The one being moved is no longer on
// screen: its mover has said so before asking.
void CWaveFormGraph::RepaintStripsDC(CDC& dc, const CWaveFormChannel* only, bool cursors, bool selections) {
    if (GetTotalValueCount() < 2) return;
    struct Marks {
        CWaveFormChannel* channel;
        bool cursor;
        bool selection;
        int cursorX, left, right;
    };
    std::vector<Marks> marks;
    for (CWaveFormChannel& c : m_channels) {
        if (only && &c != only) continue;
        marks.push_back({&c, cursors && c.IsCursorOnScreen(), selections && c.IsSelectionOnScreen(), c.GetLastCursorX(),
                         c.GetLastSelectionLeft(), c.GetLastSelectionRight()});
    }
    if (!only) {
        // The whole picture as a paint draws it on a blank window: frames and legends first, so
        // that what the data draws over them (a zone over the frame, inverted once) and what they
        // spill beyond their strips (a label's foot) are drawn once.
        const COLORREF background = dc.GetBkColor();
        dc.FillSolidRect(m_rectDisplay.left, m_rectDisplay.top, m_rectDisplay.Width() + 1, m_rectDisplay.Height() + 1,
                         kWhite);
        dc.SetBkColor(background);
        const bool contextRedraw = m_contextRedraw;
        m_contextRedraw = true;
        DrawGraphContextDC(dc, m_lastLegendFont);
        m_contextRedraw = contextRedraw;
        DrawGraphDataDC(dc, m_lastLegendFont);
    } else {
        // A copy bound to this graph but not one of its channels has no strip here to repaint.
        if (marks.empty() || !HasStrip(*only) || !HasPlotColumns(m_curveLeft, m_legendLeft)) return;
        CWaveFormChannel& strip = *marks.front().channel;
        SavedDC saved(dc);
        // What other channels draw across this strip (graduation, zones, change markers, the
        // disable mask) is drawn again too, and the other strips stay as they are. Only what the
        // data drawing clears is drawn again: what the data drew beyond it (a zone over the
        // frame, inverted once) stays as it is.
        const CRect rect = strip.GetRectDisplayDC();
        dc.IntersectClipRect(rect.left + 1, rect.top + 1, m_legendLeft, rect.bottom);
        strip.ClearDisplayRectDC(dc, false);
        DrawXAxisLegendDC(dc, m_lastLegendFont);
        if (strip.GetType() == CHANNEL_CURVE) strip.DrawYAxisLegendDC(dc, false);
        for (CWaveFormChannel& c : m_channels) {
            bool across = &c == &strip;
            if (c.GetType() == CHANNEL_OVERLAY) across = c.GetRectDisplayDC() == rect;
            for (int k = 0; !across && k < c.GetPropagationZoneCount(); ++k)
                across = c.GetPropagationZoneAt(k) == &strip;
            if (across) c.DrawDataDC(dc, static_cast<long>(m_start), static_cast<long>(m_count));
        }
        if (m_disableMask) DrawDisableMaskDC(dc);
    }
    bool cursorOnScreen = false;
    for (const Marks& m : marks) {
        if (m.selection) m.channel->UpdateSelectionDC(dc, m.left, m.right, false);
        if (m.cursor) {
            m.channel->UpdateCursorPosDC(dc, m.cursorX, m_cursor, false);
            cursorOnScreen = true;
        }
    }
    // A whole repaint also cleared the time of the cursor under the legend column.
    if (!only && cursorOnScreen && !m_withoutLegend && !m_withoutLegendX && m_cursor >= 0 &&
        m_cursor < GetTotalValueCount())
        DrawCursorTime(dc, m_font, m_times[m_cursor], (m_displayRight + m_legendLeft) / 2,
                       (m_rectChanges.bottom + m_rectDisplay.bottom) / 2);
}

// ---- Disabled spans ------------------------------------------------------------------------

void CWaveFormGraph::DrawDisableMaskDC(CDC& dc) {
    std::vector<CDoubleRect> strips;
    for (const CWaveFormChannel& c : m_channels) {
        if (!HasStrip(c)) continue;
        const CRect r = c.GetRectDrawDC();
        strips.emplace_back(r.left, r.top, r.right, r.bottom);
    }
    if (strips.empty()) AfxThrowInvalidArgException();
    const DisplayCoef coef(strips.front(), m_start, static_cast<double>(m_start) + m_count, 0, 0);
    const long long first = m_start;
    const long long askedEnd = first + m_count;
    const long long end = std::min<long long>(askedEnd, m_enabled.GetSize());
    ScreenSink(dc).Mask(LayOutDisableMask(
        kScreen, std::move(strips),
        [&](long long j) { return static_cast<double>(WaveNearest(coef.X(static_cast<double>(j)))); }, first, end,
        askedEnd > end));
    if (askedEnd > end) AfxThrowInvalidArgException();
}

wave::MaskLayout CWaveFormGraph::LayOutDisableMask(const wave::Medium& medium, std::vector<CDoubleRect> strips,
                                                   const std::function<double(long long)>& xOf, long long first,
                                                   long long end, bool missing) const {
    wave::MaskLayout l;
    l.strips = std::move(strips);
    for (const DisabledRun& run : DisabledRuns(first, end)) {
        // Flags missing under the samples: the runs before them are drawn, then the caller throws.
        if (run.open && missing) break;
        l.spans.push_back({xOf(run.first), xOf(run.last), run.open && medium.openRunToEdge});
    }
    return l;
}

std::vector<CWaveFormGraph::DisabledRun> CWaveFormGraph::DisabledRuns(long long first, long long end) const {
    std::vector<DisabledRun> runs;
    const bool* enabled = m_enabled.GetData();
    bool open = false;
    long long openAt = 0;
    for (long long j = first; j < end; ++j) {
        if (!enabled[j]) {
            if (!open) {
                open = true;
                openAt = j;
            }
        } else if (open) {
            runs.push_back({openAt, j - 1, false});
            open = false;
        }
    }
    if (open) runs.push_back({openAt, end - 1, true});
    return runs;
}

// ---- Mouse ---------------------------------------------------------------------------------

bool CWaveFormGraph::MoveCursor(CDC& dc, CPoint point) {
    const bool over = std::any_of(m_channels.begin(), m_channels.end(),
                                  [&](const CWaveFormChannel& c) { return c.IsPointInDCRect(point); });
    if (!over || TimeAxisSize() == 0) return false;
    const UINT column = GetPosInTimeAxisFromX(static_cast<UINT>(point.x));
    const int index = GetPosInDtArray(TimeAxisEntry(column));
    if (index == -1) return false;
    m_cursor = index;
    DrawCursorDC(dc, true);
    return true;
}

CString CWaveFormGraph::GetValueTagAt(CPoint point) const {
    if (TimeAxisSize() == 0) return CWaveFormChannel::kNoData;
    for (const CWaveFormChannel& c : m_channels)
        if (c.IsPointInDCRect(point)) return c.GetValueTagAt(GetPosInTimeAxisFromX(static_cast<UINT>(point.x)));
    return CWaveFormChannel::kNoData;
}
