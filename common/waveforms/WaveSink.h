#pragma once
// What a waveform channel draws, computed once in the units of its medium (the screen's pixels,
// the page's points), and the two places it is emitted: the screen sink, onto the device
// context, and the paper sink, onto the current PDF page. What the screen and the paper do
// differently on purpose is said once, in `wave::Medium`.
//
// Which samples make a mark (pixel columns of the summary on screen, quarter-point columns on
// paper) stays each medium's own: a layout starts from the columns.

#include <functional>
#include <utility>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CDoubleRect.h"
#include "common/waveforms/ZoneShading.h"
#include "platform/core/CString.h"

class CDC;
class CFont;
class CPDFDocument;

namespace wave {

// The differences between the screen and the paper that are meant.
struct Medium {
    // Positions rounded to the pixels; else the points as they come.
    bool pixels;
    // The Y legend: a tick's half length each side of the legend column's edge; whether the
    // ticks count from zero whatever the axis's minimum; the labels' gap right of the edge.
    double tickHalf;
    bool ticksFromZero;
    double yLabelGap;
    // A changes row's value labels: spaced out by blanks before them (a marked change by two),
    // their gap right of the mark and under the row's top.
    bool changeLabelSpaced;
    double changeLabelGap;
    double changeLabelDrop;
    // A marked change's arrow keeps right of its mark when the mark is this near the left edge.
    double arrowRightBelow;
    // A channel's name: with its unit whatever its kind (else a curve's only), and in the
    // channel's colour (else black, an overlay's a light red).
    bool unitForEveryKind;
    bool nameInChannelColour;
    // A curve's name turned to run down the legend column (the page); pictures for a Y legend
    // that has some (the screen).
    bool turnedCurveNames;
    bool legendPictures;
    // A disabled run still open at the end goes on to the strip's edge (else to the last sample).
    bool openRunToEdge;
    // An event's mark: its gap to the row's top and bottom. A zone's shade: its gap to the
    // bottom of each strip it crosses (to its top, always one).
    double eventInset;
    double zoneBottomInset;
    // The graph's bands: a gap of 2 on each side of the curve band whatever the rows (else only
    // beside a band that holds some); the curve rows in whole units, the last one down to the
    // band's bottom (else each its share as it comes).
    bool bandGapsAlways;
    bool wholeCurveRows;
    // The time strip: a stamp starts a new block more than 61 s after the last whole-second
    // stamp, to the second (else after the sample before it, to the half millisecond); the
    // density that thins the marks is the samples per unit of the strip times this; a block's
    // label gives its date where it has the room; one mark at an x, the first; the graph's
    // legend flags take the marks away.
    bool blockAfterLastWholeSecond;
    double densityFactor;
    bool blockDateLabel;
    bool oneMarkPerX;
    bool marksFollowLegendFlags;
};

// clang-format off
inline constexpr Medium kScreen{true, 3.0, false, 6.0, true, 2.0, 0.0, -1.0e300, false, true, false, true, true, 1.0, 0.0, false, true, true, 10.0, true, false, true};
inline constexpr Medium kPaper{false, 2.0, true, 3.0, false, 5.0, 2.0, 26.0, true, false, true, false, false, 2.0, 1.0, true, false, false, 7.0, false, true, false};
// clang-format on

// Where a curve's samples go up its plot, on the screen and on paper alike: a sample's value
// (sample * scale + offset) held within the axis, and that value's height on the plot. Which
// samples make a point (the screen's pixel columns of low and high, the paper's quarter-point
// columns) and the rounding to pixels stay each medium's own.
struct CurveProjection {
    double scale = 1, offset = 0;
    double yMin = 0, yMax = 0;
    double ay = 0, by = 0;
    // Above the maximum gives the maximum, then below the minimum the minimum: an axis whose
    // minimum passes its maximum holds every value at the minimum.
    double Value(unsigned sample) const {
        double v = sample * scale + offset;
        if (v > yMax) v = yMax;
        if (v < yMin) v = yMin;
        return v;
    }
    double Height(double value) const { return ay * value + by; }
};

// A graph's bands, top to bottom inside its inner rectangle: the events rows, the curves (over
// the screen's scroll strip), the changes rows; the legend column's left edge; and the strip of
// each channel (by position) in its band. Overlays and zones have none of their own.
struct BandsLayout {
    CDoubleRect events, curves, changes, scroll;
    double legend = 0;
    struct Strip {
        bool placed = false;
        double top = 0, bottom = 0;
    };
    std::vector<Strip> strips;
};

// A curve channel's Y legend: a grid line across the plot at each graduation, a tick on the
// legend column's edge, and the graduation's value beside it.
struct YLegendLayout {
    double left = 0, legend = 0;
    double tickHalf = 0, labelGap = 0;
    std::vector<double> grid, ticks;
    struct Label {
        double y = 0;
        CString text;
    };
    std::vector<Label> labels;
    // The text whose height centres a label on its graduation (the screen's).
    CString measure;
};

// A changes row: at each change a mark across the strips of its zones (an arrow in the last one
// when the change is marked) and, where it finds room, the new value.
struct ChangesLayout {
    enum PenKind { Thin, Dashed, Solid };
    struct Stroke {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        PenKind pen = Thin;
    };
    struct Change {
        std::vector<Stroke> strokes;
        bool labelled = false;
        CString label;
        double labelX = 0, labelY = 0, labelWidth = 0;
    };
    std::vector<Change> changes;
};

// A text's width on the medium.
using Measure = std::function<double(const CString&)>;

// Places the changes of a row one after the other.
class ChangesBuilder {
public:
    struct Zone {
        CDoubleRect strip;
        bool last = false;
    };
    ChangesBuilder(const Medium& medium, std::vector<Zone> zones, const CDoubleRect& plot, Measure measure)
        : m_medium(medium), m_zones(std::move(zones)), m_plot(plot), m_measure(std::move(measure)) {}
    // A change to `value` at x; `marks` false leaves the strips unmarked (a value carried from
    // before the range).
    void Add(double x, unsigned value, bool marker, bool marks);
    ChangesLayout Take() { return std::move(m_layout); }

private:
    const Medium& m_medium;
    std::vector<Zone> m_zones;
    CDoubleRect m_plot;
    Measure m_measure;
    double m_textLimit = 0;
    ChangesLayout m_layout;
};

// A channel's strip: its frame with the legend column's edge, and its name in the legend column
// (an overlay's on its twin's strip, on the other side).
struct ContextLayout {
    CDoubleRect strip;
    bool framed = false;
    double legend = 0;
    bool yLegend = false;
    bool pictures = false;  // the Y legend's pictures instead (the screen)
    bool named = false;
    CString name;
    CString shortName;  // the name alone, whose height sizes a turned name's box
    CColor colour;
    bool atTop = true;
    bool overlay = false;
    bool turned = false;  // a curve's name runs down the legend column (the page)
};

// What a whole-second stamp marks on the time strip: a new block of the recording, an hour (on a
// per-minute axis, a minute), a half or a fifth of one, with the length of its tick under the
// strip. `a` is the stamp's place in its unit (its minute, per minute its second), `b` the unit's
// place in the next (its hour, per minute its minute); `density` the samples in the room of a
// label, which thins the halves, fifths and (per minute) the odd minutes out.
struct TimeMark {
    enum Kind { None, Block, Hour, Half, Minor };
    Kind kind = None;
    int tick = 0;
};
TimeMark TimeMarkOf(bool newBlock, bool firstOfUnit, int a, int b, bool eachMinute, double density);

// The room of the labels under the time strip's marks: none without `on`; else the width of a
// time's label and of a block's with its date, that date's format, and the x that the first
// label's mark must pass by more than a label's width.
struct TimeLabelRoom {
    bool on = false;
    double time = 0, dated = 0;
    CString datedFormat;
    double from = 0;
};

// The time strip's marks in the order of their samples: each one's sample, x, kind, tick and
// label; the spans of the strips their lines cross (top, bottom) and the time strip's top.
struct TimeMarksLayout {
    struct Mark {
        long long index = 0;
        double x = 0;
        TimeMark::Kind kind = TimeMark::None;
        int tick = 0;
        bool labelled = false;
        CString label;
    };
    std::vector<Mark> marks;
    std::vector<std::pair<double, double>> crossings;
    double top = 0;
};

// An events row: a mark down the row at each column that holds an event.
struct EventsLayout {
    double top = 0, bottom = 0;
    std::vector<double> xs;
};

// A zone: each span inside it shaded across the strips of its channels.
struct ZoneLayout {
    struct Span {
        double from = 0, to = 0;
    };
    std::vector<Span> spans;
    std::vector<CDoubleRect> bands;  // each strip's band, top and bottom
    // On the screen, the columns the spans change under its exclusive or (kept with the spans).
    const std::vector<ShadedColumns>* columns = nullptr;
};

// The disabled samples: each run of them across every strip with one.
struct MaskLayout {
    struct Span {
        double from = 0, to = 0;
        bool open = false;  // goes on to the strips' edge
    };
    std::vector<CDoubleRect> strips;
    std::vector<Span> spans;
};

// The screen: a device context in pixels.
class ScreenSink {
public:
    explicit ScreenSink(CDC& dc) : m_dc(dc) {}
    void YLegend(const YLegendLayout& legend, CFont* font, bool withText) const;
    void Changes(const ChangesLayout& changes, const CColor& colour, CFont* font) const;
    // The frame and separator; the name after what `between` draws (the Y legend).
    void Context(const ContextLayout& context, CFont* font, int tagWidth, const std::function<void()>& between) const;
    void Mask(const MaskLayout& mask) const;
    void Events(const EventsLayout& events, const CColor& colour) const;
    void Zone(const ZoneLayout& zone) const;
    // The ticks and labels in `font`; without one, only the lines across the strips.
    void TimeMarks(const TimeMarksLayout& marks, CFont* font) const;

private:
    CDC& m_dc;
};

// The paper: the current page of a PDF document, in points.
class PaperSink {
public:
    explicit PaperSink(CPDFDocument& doc) : m_doc(doc) {}
    void YLegend(const YLegendLayout& legend) const;
    void Changes(const ChangesLayout& changes) const;
    void Context(const ContextLayout& context, const std::function<void()>& between) const;
    void Mask(const MaskLayout& mask) const;
    void Events(const EventsLayout& events) const;
    void Zone(const ZoneLayout& zone) const;
    void TimeMarks(const TimeMarksLayout& marks) const;
    double TextWidth(double size, const CString& text) const;

private:
    CPDFDocument& m_doc;
};

}  // namespace wave
