#pragma once
// The charts of the bilevel session displays, drawn alike on both platforms: the minute curves in
// the curves frame, one strip above the other (respiratory rate, spontaneous cycles on the model
// with a backup rate, leak, and what else a module adds), the red settings-change marks across
// them, and the stack of four histograms (rate distribution, leak, rate and spontaneous cycles per
// hour). A module gives the minutes and the hourly tables of its session, the plot area its layout
// asks for, and what its display does differently (further strips, the marks' reach, the
// distribution's end captions).

#include <span>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

class CDC;
class CFont;

namespace modkit {

// One strip of the curves: a value a minute in the strip's unit, the range the strip shows, its
// grid and its legend.
struct MinuteStrip {
    std::vector<double> values;
    double low = 0;
    double high = 0;
    // The curve kept inside the range (the start at the left edge as `clampStart` says).
    bool clamp = false;
    bool clampStart = false;
    COLORREF pen = 0;
    CString legend;
    COLORREF legendColour = 0;
    // The legend's shift to the right of the legend column.
    int legendShift = 0;
    // Fixed grid values; none: the multiples of gridUnit x k inside the range (below `high` for a
    // unit of 1, up to it for more), k one more than the grid units a label is high.
    std::vector<double> grid;
    double gridUnit = 1;
    // A grid label's format: "%d" for whole values, else a double's.
    const char16_t* format = u"%d";
};

// The three strips of every bilevel display from the minutes as recorded: the rate (bpm, 0 to 31,
// clamped), the share of spontaneous cycles (%, 0 to 100; only when `spontaneous` is given) and
// the leak (hundredths of l/s shown in l/min, 0 to 153). The rate curve's start at the left edge
// is clamped as the rest when `clampRateStart` is set.
std::vector<MinuteStrip> BilevelStrips(const std::vector<WORD>& rate, const std::vector<WORD>* spontaneous,
                                       const std::vector<WORD>& leak, bool clampRateStart);
std::vector<MinuteStrip> BilevelStrips(const std::vector<short>& rate, const std::vector<short>* spontaneous,
                                       const std::vector<short>& leak, bool clampRateStart);

// The legend column's width: the widest of the three strips' legends on `dc` and of "00.00" (its
// extent `e00` taken on the paint context).
int StripLegendWidth(CDC* dc, const CSize& e00);

// The minutes whose flag word has bit 0x80: the settings changed during them.
std::vector<bool> ChangedMinutes(const std::vector<WORD>& flags);
std::vector<bool> ChangedMinutes(const std::vector<short>& flags);

// Where the settings-change marks run: from the area's bottom to its top, or from the marks'
// scale's 0 to its 255 (one pixel inside each edge).
enum class MarkReach { kAreaEdges, kScale };

// Draws `strips` over `minutes` minutes into `area` on the curves frame's context `dc` (font
// selected), their legends at `legendX`, then a red mark at each minute `changed` says. `e00`: the extent of "00.00" on
// the paint context. Each strip but the last is area height / count high; a grid label that would run into one already
// written in the label column (a strip's 0 under the top of the strip above, on a short frame) is left out.
void DrawMinuteStrips(CDC* dc, const CRect& area, int legendX, const CSize& e00, int minutes,
                      const std::vector<MinuteStrip>& strips, const std::vector<bool>& changed, MarkReach reach);

// What the histogram stack shows of a session: its duration, the rate distribution (30 bins,
// percent of the minutes), and the leak (hundredths of l/s), rate and spontaneous share of each
// hour; the last only for the model with a backup rate.
struct BilevelHistogramInputs {
    int durationHours = 0;
    int durationMinutes = 0;
    std::span<const double> rateBins;
    std::span<const int> leakPerHour;
    std::span<const int> ratePerHour;
    std::span<const int> spontaneousPerHour;
    bool spontaneous = false;
};

// What the stack shows of a bilevel session of either platform (their getters are named alike).
template <class Session>
BilevelHistogramInputs HistogramInputsOf(const Session& s, bool spontaneous) {
    return {s.GetDurationHour(),
            s.GetDurationMin(),
            s.GetRespRatesPercentageArray(),
            s.GetLeakPerHourArray(),
            s.GetRespRatePerHourArray(),
            s.GetCycleSponPerHourArray(),
            spontaneous};
}

// The four histograms of the display rectangle `display` on the paint context: the distribution,
// the hourly leak and the hourly rate in the right-hand column from `top` + 30 down, the hourly
// spontaneous share in the middle column from `middleBottom` + 4 lines; the distribution's ends
// captioned `lowLabel` and ">30".
void DrawBilevelHistograms(CDC* dc, CFont* font, const CRect& display, int top, int middleBottom,
                           const BilevelHistogramInputs& session, const CString& lowLabel);

}  // namespace modkit
