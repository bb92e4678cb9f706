/*
 * Builds the pictures of a bilevel session from its minute and hour tables. For the curves,
 * BilevelStrips turns the recorded minutes into strip records, a caller can add strips of its own,
 * and DrawMinuteStrips stacks them in one area and runs the marks found by ChangedMinutes across
 * them. StripLegendWidth measures the same legend texts the strips carry, so the two must change
 * together. DrawBilevelHistograms stands apart: it builds bars from the hourly tables and places
 * them by the height of a text line.
 */
#include "modules/kit/screens/BilevelSessionCharts.h"

#include <algorithm>
#include <cmath>

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/graphs/CGraph.h"
#include "common/waveforms/DisplayCoef.h"
#include "modules/kit/screens/SessionDisplayFrame.h"
#include "modules/kit/screens/SessionHistograms.h"
#include "modules/kit/screens/SessionText.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

namespace modkit {

namespace {

using namespace session_text;

constexpr UINT kBpmText = 2665;
constexpr UINT kLitresPerMinuteText = 2680;

int Rd(double v) {
    return CDM::Round(v);
}

CString RateLegend() {
    return CString(u"Frq(") + LoadText(kBpmText) + u") ";
}

CString SpontaneousLegend() {
    return u"C. Sp.(%)";
}

CString LeakLegend() {
    return CString(u"Lk(") + LoadText(kLitresPerMinuteText) + u") ";
}

template <class T>
std::vector<double> Scaled(const std::vector<T>& values, double factor) {
    std::vector<double> out;
    out.reserve(values.size());
    for (T v : values) out.push_back(v * factor);
    return out;
}

// The leak always comes last; without `spontaneous` it is the second strip instead of the third,
// and each strip drawn gets a larger share of the height.
template <class T>
std::vector<MinuteStrip> Strips(const std::vector<T>& rate, const std::vector<T>* spontaneous,
                                const std::vector<T>& leak, bool clampRateStart) {
    std::vector<MinuteStrip> strips;
    MinuteStrip r;
    r.values = Scaled(rate, 1);
    r.high = 31;
    r.clamp = true;
    r.clampStart = clampRateStart;
    r.pen = r.legendColour = kCyan;
    r.legend = RateLegend();
    strips.push_back(std::move(r));
    if (spontaneous) {
        MinuteStrip s;
        s.values = Scaled(*spontaneous, 1);
        s.high = 100;
        s.pen = s.legendColour = kYellow;
        s.legend = SpontaneousLegend();
        s.gridUnit = 10;
        strips.push_back(std::move(s));
    }
    MinuteStrip l;
    // The factor is 60 / 100: a recorded 50, half a litre a second, shows as 30.
    l.values = Scaled(leak, 0.6);  // hundredths of l/s to l/min
    l.high = 153;
    l.pen = l.legendColour = kMagenta;
    l.legend = LeakLegend();
    l.legendShift = 5;
    // A fixed grid bypasses the label-height spacing, so `gridUnit` has no effect on this strip.
    l.grid = {0, 50, 100, 150};
    strips.push_back(std::move(l));
    return strips;
}

template <class T>
std::vector<bool> Changed(const std::vector<T>& flags) {
    std::vector<bool> out;
    out.reserve(flags.size());
    // Only this one bit counts, whatever else is set: 0x81 marks the minute, 0x7F does not.
    for (T f : flags) out.push_back((f & 0x80) != 0);
    return out;
}

}  // namespace

std::vector<bool> ChangedMinutes(const std::vector<WORD>& flags) {
    return Changed(flags);
}

std::vector<bool> ChangedMinutes(const std::vector<short>& flags) {
    return Changed(flags);
}

std::vector<MinuteStrip> BilevelStrips(const std::vector<WORD>& rate, const std::vector<WORD>* spontaneous,
                                       const std::vector<WORD>& leak, bool clampRateStart) {
    return Strips(rate, spontaneous, leak, clampRateStart);
}

std::vector<MinuteStrip> BilevelStrips(const std::vector<short>& rate, const std::vector<short>* spontaneous,
                                       const std::vector<short>& leak, bool clampRateStart) {
    return Strips(rate, spontaneous, leak, clampRateStart);
}

int StripLegendWidth(CDC* dc, const CSize& e00) {
    // The spontaneous legend counts even when its strip is absent, so the column is equally wide
    // on every model.
    return std::max({static_cast<int>(dc->GetTextExtent(RateLegend()).cx),
                     static_cast<int>(dc->GetTextExtent(SpontaneousLegend()).cx),
                     static_cast<int>(dc->GetTextExtent(LeakLegend()).cx), static_cast<int>(e00.cx)});
}

void DrawMinuteStrips(CDC* dc, const CRect& area, int legendX, const CSize& e00, int minutes,
                      const std::vector<MinuteStrip>& strips, const std::vector<bool>& changed, MarkReach reach) {
    // An empty list would divide by zero in the next step, and the time scale needs at least one
    // minute.
    if (strips.empty() || minutes < 1) return;
    const int share = area.Height() / static_cast<int>(strips.size());
    CPen grey(PS_SOLID, 1, kGrey), black(PS_SOLID, 1, kBlack), red(PS_SOLID, 2, kRed);
    // The grid labels of every strip stand in one column.
    std::vector<int> written;
    int stripTop = area.top;
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const MinuteStrip& p = strips[k];
        const bool last = k + 1 == strips.size();
        // The last strip takes whatever the division and the one-pixel gaps leave. An area from 0
        // to 200 with three strips gives 0 to 66, 67 to 133 and 134 to 200.
        const CRect r(area.left, stripTop, area.right, last ? area.bottom : stripTop + share);
        stripTop = r.bottom + 1;
        const DisplayCoef scale(r, 0, minutes, p.low, p.high);
        std::vector<double> grid = p.grid;
        if (grid.empty()) {
            // As many grid values as fit: every k units, k one more than the units a label is high.
            const int every = static_cast<int>(e00.cy / (p.gridUnit * std::fabs(scale.ay))) + 1;
            // With labels 16 pixels high and 2 pixels to the unit, a unit of 1 gives `every` = 9,
            // so a range of 0 to 31 gets lines at 0, 9, 18 and 27.
            const double step = p.gridUnit * every;
            for (double v = p.low; v < p.high || (p.gridUnit > 1 && v <= p.high); v += step) grid.push_back(v);
        }
        dc->SetTextColor(p.legendColour);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(legendX + p.legendShift, r.top + 15, p.legend);
        dc->SetTextColor(kBlack);
        dc->SetTextAlign(TA_BOTTOM);
        for (double v : grid) {
            const int yv = Rd(scale.Y(v));
            GridLine(dc, r, yv, &grey, &black);
            // Text is aligned by its bottom, so half a label's height centres it on the line: at
            // 100 with a height of 16 it spans 92 to 108.
            const int bottom = yv + e00.cy / 2;
            // The line is already drawn at this point; only the label is dropped, and a dropped
            // label is not recorded, so it blocks no later one.
            if (!SessionDisplayFrame::GridLabelFits(written, bottom, e00.cy)) continue;
            written.push_back(bottom);
            // The argument's type must match the format. A whole-number format has to begin with
            // exactly "%d", as anything else is handed a double.
            const bool whole = p.format[0] == u'%' && p.format[1] == u'd';
            const CString label =
                whole ? CString::Formatted(p.format, static_cast<int>(v)) : CString::Formatted(p.format, v);
            dc->TextOut(r.right + e00.cx / 2, bottom, label);
        }
        const std::vector<double>& values = p.values;
        // A strip without values keeps its legend and grid; going on would index before the start
        // of the vector.
        if (values.empty()) continue;
        const auto value = [&](int i, bool clamp) {
            // Minutes past the end repeat the last value: with 3 values and 5 minutes, the last
            // two points show the third value.
            const double v = values[static_cast<std::size_t>(std::min(i, static_cast<int>(values.size()) - 1))];
            return clamp ? std::clamp(v, p.low, p.high) : v;
        };
        std::vector<POINT> curve;
        curve.reserve(static_cast<std::size_t>(minutes) + 1);
        // An extra point at the left edge repeats minute 0. With `clampStart` off, a first rate of
        // 40 starts the line at 40 although the next point is held at 31.
        curve.push_back({r.left + 1, Rd(scale.Y(value(0, p.clamp && p.clampStart)))});
        for (int i = 0; i < minutes; ++i) curve.push_back({Rd(scale.X(i)), Rd(scale.Y(value(i, p.clamp)))});
        CPen pen(PS_SOLID, 1, p.pen);
        dc->SelectObject(&pen);
        dc->Polyline(curve.data(), static_cast<int>(curve.size()));
        // `pen` is destroyed at the end of this pass, so the context must let go of it first.
        dc->SelectObject(&black);
    }

    // The settings changes across every strip.
    const DisplayCoef marks(area, 0, minutes, 0, 255);
    const int from = reach == MarkReach::kScale ? Rd(marks.Y(0)) : area.bottom;
    const int to = reach == MarkReach::kScale ? Rd(marks.Y(255)) : area.top;
    dc->SelectObject(&red);
    // The shorter of the two lengths rules: flags beyond `minutes` are ignored, and minutes
    // without a flag get no mark.
    for (int i = 0; i < minutes && i < static_cast<int>(changed.size()); ++i) {
        if (!changed[static_cast<std::size_t>(i)]) continue;
        const int xi = Rd(marks.X(i));
        dc->MoveTo(xi, from);
        dc->LineTo(xi, to);
    }
    dc->SelectObject(&black);
}

void DrawBilevelHistograms(CDC* dc, CFont* font, const CRect& display, int top, int middleBottom,
                           const BilevelHistogramInputs& s, const CString& lowLabel) {
    const int saved = dc->SaveDC();
    dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    const CSize e = dc->GetTextExtent(CString(u" 000"));
    const int hours = s.durationHours;
    const int minutes = s.durationMinutes;

    const HistogramBars rates = RateDistributionBars(s.rateBins, kBlue);
    const HistogramBars leaks = HourlyBars(hours, minutes, s.leakPerHour, 0.6, 153, [](double) { return kRed; });
    CGraph palette;
    // Loaded before the hourly rate bars are built, because their colour callback reads the
    // palette by reference.
    palette.LoadShadingPalette(CColor(BC_CYAN, COLORSPACE(2)), CColor(BC_YELLOW, COLORSPACE(2)),
                               CColor(BC_RED, COLORSPACE(2)), 0, 30);
    const HistogramBars hourlyRates = HourlyBars(hours, minutes, s.ratePerHour, 1.0, 30, [&palette](double v) {
        CColor colour;
        palette.GetColorFromValue(v, colour);
        return colour.GetCOLORREF();
    });
    const HistogramBars spontaneous =
        HourlyBars(hours, minutes, s.spontaneousPerHour, 1.0, 101, [](double) { return kBlue; });

    const CString bpm = LoadText(kBpmText);
    // Order matters: the loop below stacks the first three by index, and the fourth is placed on
    // its own.
    const SessionHistogram charts[] = {
        {rates, 120, true, LoadText(2518), LoadText(2632) + u"(" + bpm + u")"},
        {leaks, 130, false, LoadText(2642) + u" (" + LoadText(kLitresPerMinuteText) + u")", LoadText(2472)},
        {hourlyRates, 100, false, LoadText(2635) + u"(" + bpm + u")", LoadText(2472)},
        {spontaneous, 100, false, LoadText(2630), LoadText(2472)},
    };
    const auto draw = [&](const SessionHistogram& chart, int left, int chartTop) {
        DrawSessionHistogram(dc, font, e, chart, left + e.cx, chartTop, lowLabel, CString(kRateHighLabel));
    };
    int y = top + 30;
    // Multiplying before dividing keeps the integer arithmetic right: a width of 900 gives 600,
    // whereas 6 / 9 alone would be 0.
    const int x = display.left + display.Width() * 6 / 9;
    for (int i = 0; i < 3; ++i) {
        draw(charts[i], x, y);
        // With 16-pixel lines the charts start at `top` + 30, + 214 and + 408.
        y += charts[i].height + 4 * e.cy;
    }
    // The flag decides only the drawing; the bars are built from the table either way.
    if (s.spontaneous) draw(charts[3], display.left + display.Width() * 3 / 9, middleBottom + 4 * e.cy);
    dc->RestoreDC(saved);
}

}  // namespace modkit
