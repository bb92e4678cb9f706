/*
 * Holds a row of samples with its value axis, labels and links to other channels, and computes the
 * geometry for drawing it. Left and right edges are asked from the graph at each call, while the
 * vertical edges and the PDF rectangle are stored per channel. The single list m_zones serves
 * several purposes: an overlay takes its first entry as the channel whose strip it shares, while
 * change marks and zone bands cover the strips of the listed channels. The layout methods take a
 * medium, so that screen and PDF share one computation, and return plain data instead of drawing.
 */
#include "common/waveforms/CWaveFormChannel.h"

#include <utility>

#include "common/waveforms/CWaveFormGraph.h"
#include "common/waveforms/WaveDrawing.h"
#include "common/waveforms/WaveSink.h"
#include "platform/core/CException.h"
#include "platform/core/TextParse.h"

namespace {

void CreateLegendFont(CFont& font) {
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
}

}  // namespace

// The graph is kept by address and asked for its edges later, so it must outlive the channel. The
// other constructors delegate here, which gives each channel a legend font of its own.
CWaveFormChannel::CWaveFormChannel(CWaveFormGraph& graph) : m_graph(&graph) {
    CreateLegendFont(m_legendFont);
}

CWaveFormChannel::CWaveFormChannel(CWaveFormGraph& graph, CString name, CHANNEL_TYPE type, CColor colour, CFont* font,
                                   CString unit, CString yLegendTagFormat, bool yLegendInt, double yMin, double yMax,
                                   double yStep, double offset, double scale, bool normalPosNameTag)
    : CWaveFormChannel(graph) {
    m_name = name;
    m_type = type;
    m_color = colour;
    m_font = font;
    m_unit = unit;
    m_yLegendTagFormat = yLegendTagFormat;
    m_yLegendInt = yLegendInt;
    m_yMin = yMin;
    m_yMax = yMax;
    m_yStep = yStep;
    m_offset = offset;
    m_scale = scale;
    m_normalPosNameTag = normalPosNameTag;
    m_empty = false;
    // Must follow the assignment of m_yLegendTagFormat, which it reads and, for a bitmap list,
    // empties.
    ReadBitmapLegends();
}

// Copies a channel into another graph: assignment leaves m_graph alone, so the new channel takes
// its horizontal edges from the graph given here. The plain copy constructor stays with the
// source's graph.
CWaveFormChannel::CWaveFormChannel(CWaveFormGraph& graph, const CWaveFormChannel& other) : CWaveFormChannel(graph) {
    *this = other;
}

CWaveFormChannel::CWaveFormChannel(const CWaveFormChannel& other) : CWaveFormChannel(*other.m_graph) {
    *this = other;
}

CWaveFormChannel::~CWaveFormChannel() = default;

// "BITMAP,210,211": the rest is a list of bitmap ids drawn from the bottom of the strip upward,
// and there is no numeric format.
void CWaveFormChannel::ReadBitmapLegends() {
    if (m_yLegendTagFormat.Left(6) != CString(u"BITMAP")) return;
    const CString list = m_yLegendTagFormat.Mid(6);
    int pos = 0;
    // Tokenize skips the leading comma, so ",210,211" yields 210 and then 211; the next call sets
    // pos to -1 and ends the loop.
    for (CString token = list.Tokenize(u",", pos); pos >= 0; token = list.Tokenize(u",", pos))
        m_bitmapLegends.Add(static_cast<UINT>(_wtoi(token.GetString())));
    m_yLegendTagFormat.Empty();
}

// m_graph and m_legendFont are not taken over, so each channel keeps its own. The links in m_zones
// are copied as addresses: the copy points to the same channels as the source, not to copies of
// them.
CWaveFormChannel& CWaveFormChannel::operator=(const CWaveFormChannel& other) {
    if (this == &other) return *this;
    m_samples = other.m_samples;
    SamplesChanged();
    // The summary describes the samples just copied, so it is taken over instead of being built
    // again.
    m_summary = other.m_summary;
    m_id = other.m_id;
    m_name = other.m_name;
    m_unit = other.m_unit;
    m_secondUnit = other.m_secondUnit;
    m_secondUnitValueFormat = other.m_secondUnitValueFormat;
    m_yLegendTagFormat = other.m_yLegendTagFormat;
    m_yLegendInt = other.m_yLegendInt;
    m_normalPosNameTag = other.m_normalPosNameTag;
    m_yMax = other.m_yMax;
    m_yMin = other.m_yMin;
    m_yStep = other.m_yStep;
    m_offset = other.m_offset;
    m_scale = other.m_scale;
    m_secondUnitFactor = other.m_secondUnitFactor;
    m_color = other.m_color;
    m_font = other.m_font;
    m_type = other.m_type;
    m_empty = other.m_empty;
    m_importance = other.m_importance;
    m_zones = other.m_zones;
    m_bitmapLegends = other.m_bitmapLegends;
    // An overlay reports its twin's rectangles, and copying those would store another channel's
    // strip here as its own. With an overlay as the source, the edges of this channel stay as they
    // were.
    if (other.m_type != CHANNEL_OVERLAY) {
        const CRect zone = other.GetRectDisplayDC();
        m_zoneTop = zone.top;
        m_zoneBottom = zone.bottom;
        m_rectPDF = other.GetRectDisplayPDF();
    }
    return *this;
}

bool CWaveFormChannel::operator==(const CWaveFormChannel& other) const {
    // Keeps the loop below, which runs over the other channel's count, inside this channel's
    // samples.
    if (GetDataCount() < other.GetDataCount()) AfxThrowInvalidArgException();
    for (int i = 0; i < other.GetDataCount(); ++i)
        if (m_samples[i] != other.m_samples[i]) return false;
    if (m_zones.GetSize() != other.m_zones.GetSize()) return false;
    // Links are compared by address and in order, so links to two distinct channels with equal
    // contents count as different.
    for (INT_PTR i = 0; i < m_zones.GetSize(); ++i)
        if (m_zones[i] != other.m_zones[i]) return false;
    // Rectangles are compared through the getters, so for an overlay the strip of its twin counts
    // and not its own stored edges.
    return m_id == other.m_id && m_name == other.m_name && m_unit == other.m_unit &&
           m_secondUnit == other.m_secondUnit && m_secondUnitValueFormat == other.m_secondUnitValueFormat &&
           m_yLegendTagFormat == other.m_yLegendTagFormat && m_yLegendInt == other.m_yLegendInt &&
           m_yMax == other.m_yMax && m_yMin == other.m_yMin && m_yStep == other.m_yStep && m_offset == other.m_offset &&
           m_scale == other.m_scale && m_secondUnitFactor == other.m_secondUnitFactor &&
           m_color.GetCOLORREF() == other.m_color.GetCOLORREF() && m_font == other.m_font &&
           GetRectDisplayDC() == other.GetRectDisplayDC() && GetRectDisplayPDF() == other.GetRectDisplayPDF() &&
           m_empty == other.m_empty && m_type == other.m_type && m_normalPosNameTag == other.m_normalPosNameTag &&
           m_importance == other.m_importance;
}

void CWaveFormChannel::SetSecondUnit(CString unit, CString valueFormat, double factor) {
    m_secondUnit = unit;
    m_secondUnitValueFormat = valueFormat;
    m_secondUnitFactor = factor;
}

void CWaveFormChannel::CopyData(const CArray<UINT>& values) {
    m_samples = values;
    SamplesChanged();
    // Zone and change channels get no summary. The choice is made here, so the type has to be set
    // before the samples are copied in.
    if (m_type != CHANNEL_ZONE && m_type != CHANNEL_CHANGES)
        m_summary.Build(m_samples.GetData(), static_cast<std::size_t>(m_samples.GetSize()));
}

// Returns the raw sample, without m_scale and m_offset applied. An empty channel rejects every
// index.
UINT CWaveFormChannel::GetAt(int index) const {
    if (index < 0 || index >= GetDataCount()) AfxThrowInvalidArgException();
    return m_samples.GetData()[index];
}

// The twin has no field of its own but sits in the first entry of m_zones, so earlier zone links
// are lost. A null twin still takes up that entry: GetTwin then returns null although the list is
// not empty.
void CWaveFormChannel::SetTwin(const CWaveFormChannel* twin) {
    m_zones.RemoveAll();
    m_zones.Add(twin);
}

const CWaveFormChannel* CWaveFormChannel::GetTwin() const {
    return m_zones.IsEmpty() ? nullptr : m_zones[0];
}

// An index out of range is silently ignored here, whereas GetPropagationZoneAt throws for it.
void CWaveFormChannel::SetPropagationZoneAt(int index, const CWaveFormChannel* channel) {
    if (index >= 0 && index < GetPropagationZoneCount()) m_zones[index] = channel;
}

const CWaveFormChannel* CWaveFormChannel::GetPropagationZoneAt(int index) const {
    if (index < 0 || index >= GetPropagationZoneCount()) AfxThrowInvalidArgException();
    return m_zones[index];
}

// The first channel up the twin chain that is not an overlay; null for an overlay without one
// (which then has no rectangle and draws nothing) or for a chain that loops.
const CWaveFormChannel* CWaveFormChannel::DrawingTwin() const {
    const CWaveFormChannel* c = this;
    for (int guard = 0; c && c->m_type == CHANNEL_OVERLAY; ++guard) {
        // The guard runs from 0 to 64, so a chain of up to 65 overlays is followed; one more is
        // treated as a loop. An overlay on an overlay on a curve resolves to the curve after two
        // steps.
        if (guard > 64) return nullptr;
        c = c->GetTwin();
    }
    return c;
}

CRect CWaveFormChannel::GetRectDisplayDC() const {
    if (m_type == CHANNEL_OVERLAY) {
        // DrawingTwin never returns an overlay, so the call on the twin goes one level deep at
        // most.
        const CWaveFormChannel* twin = DrawingTwin();
        return twin ? twin->GetRectDisplayDC() : CRect(0, 0, 0, 0);
    }
    return CRect(m_graph->GetCurveLeft(), m_zoneTop, m_graph->GetDisplayRight(), m_zoneBottom);
}

CRect CWaveFormChannel::GetRectDrawDC() const {
    if (m_type == CHANNEL_OVERLAY) {
        const CWaveFormChannel* twin = DrawingTwin();
        return twin ? twin->GetRectDrawDC() : CRect(0, 0, 0, 0);
    }
    // Unlike the display rectangle, this one ends where the legend begins, and it is one pixel
    // smaller on each side: a strip from 100 to 200 is drawn into from 101 to 199.
    CRect r(m_graph->GetCurveLeft(), m_zoneTop, m_graph->GetLegendLeft(), m_zoneBottom);
    r.DeflateRect(1, 1, 1, 1);
    return r;
}

bool CWaveFormChannel::IsPointInDCRect(CPoint point) const {
    const CRect r = GetRectDrawDC();
    // The edges do not count as inside: with a drawing rectangle from 101 to 199, y hits from 102
    // to 198. The zero rectangle of an overlay without a twin therefore contains no point.
    return point.x > r.left && point.x < r.right && point.y > r.top && point.y < r.bottom;
}

CDoubleRect CWaveFormChannel::GetRectDisplayPDF() const {
    if (m_type == CHANNEL_OVERLAY) {
        const CWaveFormChannel* twin = DrawingTwin();
        return twin ? twin->m_rectPDF : CDoubleRect();
    }
    return m_rectPDF;
}

CHANNEL_TYPE CWaveFormChannel::DrawnAs() const {
    // A change channel without links has no strips to mark and is drawn as events, even if it has
    // a value range. An event channel with a range, say 0 to 10, is drawn as a curve.
    // LayOutContext goes by m_type instead, so this choice does not alter the name or legend.
    if (m_type == CHANNEL_CHANGES && m_zones.IsEmpty()) return CHANNEL_EVENTS;
    if (m_type == CHANNEL_EVENTS && m_yMax != m_yMin) return CHANNEL_CURVE;
    return m_type;
}

std::vector<CWaveFormChannel::LegendGraduation> CWaveFormChannel::YLegendGraduations(double from) const {
    std::vector<LegendGraduation> out;
    const double step = AxisStep();
    // The start is included and the maximum is not: from 0 to 100 in steps of 25 gives 0, 25, 50
    // and 75. A start at or above the maximum gives nothing. The loop ends only if the step is
    // positive.
    for (double v = from; v < m_yMax; v += step)
        out.push_back({v, m_yLegendInt ? CString::Formatted(m_yLegendTagFormat, WaveNearest(v))
                                       : CString::Formatted(m_yLegendTagFormat, v)});
    return out;
}

// ---- Layouts both outputs share ------------------------------------------------------------

wave::YLegendLayout CWaveFormChannel::LayOutYLegend(const wave::Medium& medium, const CDoubleRect& plot,
                                                    double legend) const {
    wave::YLegendLayout l;
    l.left = plot.left;
    l.legend = legend;
    l.tickHalf = medium.tickHalf;
    l.labelGap = medium.yLabelGap;
    l.measure = CString::Formatted(m_yLegendTagFormat, 0);
    const DisplayCoef c(plot, 0, 1, m_yMin, m_yMax);
    double lo = plot.top, hi = plot.bottom;
    // In PDF coordinates the top can be the larger number; swapping lets one range test serve both
    // directions.
    if (!medium.pixels && lo > hi) std::swap(lo, hi);
    const auto place = [&](double value, double& y) {
        y = c.ay * value + c.by;
        // Rounding comes before the range test, so on the screen a line at 200.4 that rounds to
        // 200 still counts as inside a plot ending at 200.
        if (medium.pixels) y = WaveNearest(y);
        return y >= lo && y <= hi;
    };
    for (const LegendGraduation& g : YLegendGraduations(m_yMin)) {
        double y = 0;
        if (!place(g.value, y)) continue;
        l.grid.push_back(y);
        // With ticksFromZero the second pass supplies the ticks, so they can lie off the grid. For
        // an axis from 5 to 30 with step 10, grid and labels stand at 5, 15 and 25, but the ticks
        // at 10 and 20; the one for 0 falls outside the plot.
        if (!medium.ticksFromZero) l.ticks.push_back(y);
        l.labels.push_back({y, g.label});
    }
    // Ticks from zero, whatever the axis minimum.
    if (medium.ticksFromZero)
        for (const LegendGraduation& g : YLegendGraduations(0)) {
            double y = 0;
            if (place(g.value, y)) l.ticks.push_back(y);
        }
    return l;
}

wave::ContextLayout CWaveFormChannel::LayOutContext(const wave::Medium& medium, const CDoubleRect& strip, double legend,
                                                    bool withLegend) const {
    wave::ContextLayout l;
    const bool curveKind = m_type == CHANNEL_CURVE || m_type == CHANNEL_OVERLAY;
    l.strip = strip;
    l.legend = legend;
    l.overlay = m_type == CHANNEL_OVERLAY;
    // An overlay writes its name on its twin's strip, on the side its twin leaves free.
    l.framed = !l.overlay;
    // With the flag set on both channels, the twin's name goes to the top and the overlay's to the
    // bottom, so they do not collide.
    l.atTop = l.overlay ? !m_normalPosNameTag : m_normalPosNameTag;
    l.yLegend = l.framed && m_type == CHANNEL_CURVE && withLegend;
    // Pictures stand in for the numeric legend and never appear beside it. They do not depend on
    // withLegend otherwise: a curve laid out without its legend still gets them if it has bitmap
    // ids and the medium allows pictures.
    l.pictures = l.framed && !l.yLegend && medium.legendPictures && !m_bitmapLegends.IsEmpty();
    l.named = withLegend;
    l.shortName = m_name;
    l.name = medium.unitForEveryKind || curveKind ? GetLegendLabel() : m_name;
    if (medium.nameInChannelColour)
        l.colour = curveKind ? m_color : wave::Rgb(0, 0, 0);
    else
        l.colour = l.overlay ? wave::Rgb(255, 160, 160) : wave::Black();
    l.turned = medium.turnedCurveNames && curveKind;
    return l;
}

std::vector<wave::ChangesBuilder::Zone> CWaveFormChannel::ChangeZones(const wave::Medium& medium) const {
    std::vector<wave::ChangesBuilder::Zone> zones;
    const int count = static_cast<int>(m_zones.GetSize());
    for (int k = 0; k < count; ++k) {
        const CWaveFormChannel* zone = m_zones[k];
        // A hidden channel has no strip to mark.
        if (!zone || zone->m_importance == 0) continue;
        CDoubleRect strip = zone->GetRectDisplayPDF();
        if (medium.pixels) {
            const CRect r = zone->GetRectDisplayDC();
            strip = CDoubleRect(r.left, r.top, r.right, r.bottom);
        }
        // The flag goes by position in m_zones, with skipped entries counted: of three links with
        // the second hidden, k is 0 and 2, and the strip for 2 carries the flag.
        zones.push_back({strip, k == count - 1});
    }
    return zones;
}

wave::EventsLayout CWaveFormChannel::LayOutEvents(const wave::Medium& medium, const CDoubleRect& plot) const {
    wave::EventsLayout l;
    // Where y grows downward, an inset of 3 turns a plot from 100 to 200 into event lines from 103
    // to 197.
    l.top = plot.top + medium.eventInset;
    l.bottom = plot.bottom - medium.eventInset;
    return l;
}

wave::ZoneLayout CWaveFormChannel::LayOutZone(const wave::Medium& medium) const {
    wave::ZoneLayout l;
    for (INT_PTR k = 0; k < m_zones.GetSize(); ++k) {
        const CWaveFormChannel* zone = m_zones[k];
        // A hidden channel has no strip to shade.
        if (!zone || zone->m_importance == 0) continue;
        CDoubleRect r = zone->GetRectDisplayPDF();
        if (medium.pixels) {
            const CRect px = zone->GetRectDisplayDC();
            r = CDoubleRect(px.left, px.top, px.right, px.bottom);
        }
        // The top offset is fixed at 1, while the bottom one comes from the medium: with an inset
        // of 1, a strip from 100 to 200 is shaded from 101 to 199.
        l.bands.emplace_back(r.left, r.top + 1, r.right, r.bottom - medium.zoneBottomInset);
    }
    return l;
}

wave::CurveProjection CWaveFormChannel::CurveProjectionIn(const CDoubleRect& plot) const {
    // Only the value axis of the mapping is read.
    const DisplayCoef coef(plot, 0, 0, m_yMin, m_yMax);
    // ay and by turn a value into y just as LayOutYLegend does, so for the same plot the curve
    // agrees with its grid lines. With ay -2 and by 200, the value 50 lands at 100.
    return wave::CurveProjection{m_scale, m_offset, m_yMin, m_yMax, coef.ay, coef.by};
}
