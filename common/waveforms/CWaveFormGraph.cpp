/*
 * Holds a graph's channels with one time stamp and one enabled flag per sample index, guards
 * access by index, and works out where the channels' strips lie. Channels come first; samples then
 * arrive block by block through AddBloc or all at once through FillData, and both put the cursor
 * in the middle of the record. The last drawing's time axis is stored as indices into the stamps,
 * so code that replaces or empties the stamps calls GetTimeAxis beforehand. LayOutBands turns the
 * channels' importances into bands and strips for the medium it is given.
 */
#include "common/waveforms/CWaveFormGraph.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/CException.h"

namespace {

// Serves channel indices only. A bad sample index goes through AfxThrowInvalidArgException
// instead, so a caller guarding against both needs two kinds of handler.
[[noreturn]] void ThrowBadChannel() {
    throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace

// The negative height asks for 12 units of character height, without the internal leading that a
// positive cell height would include.
CWaveFormGraph::CWaveFormGraph() {
    m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Arial");
}

// Delegates to the default constructor first so that the copy has its own font, which the
// assignment doesn't carry over.
CWaveFormGraph::CWaveFormGraph(const CWaveFormGraph& other) : CWaveFormGraph() {
    *this = other;
}

CWaveFormGraph::~CWaveFormGraph() = default;

CWaveFormGraph& CWaveFormGraph::operator=(const CWaveFormGraph& other) {
    if (this == &other) return *this;
    // Must run before m_times is overwritten: the axis of this graph's last drawing is still
    // indices into its own old stamps, and would otherwise be read from the other graph's.
    GetTimeAxis();
    m_times = other.m_times;
    m_enabled = other.m_enabled;
    m_channels.clear();
    // Every channel is built before the links are re-pointed below, as a channel may link to one
    // that comes after it.
    for (const CWaveFormChannel& c : other.m_channels) m_channels.emplace_back(*this, c);
    // The copied links still point into the other graph: re-point them by channel ID.
    for (CWaveFormChannel& c : m_channels)
        for (int k = 0; k < c.GetPropagationZoneCount(); ++k)
            if (const CWaveFormChannel* linked = c.GetPropagationZoneAt(k))
                c.SetPropagationZoneAt(k, &GetChannel(static_cast<int>(linked->GetID())));
    m_disableMask = other.m_disableMask;
    m_withoutLegend = other.m_withoutLegend;
    m_withoutLegendX = other.m_withoutLegendX;
    m_start = other.m_start;
    m_count = other.m_count;
    m_cursor = other.m_cursor;
    m_selStart = other.m_selStart;
    m_selCount = other.m_selCount;
    m_rectDisplay = other.m_rectDisplay;
    m_rectEvents = other.m_rectEvents;
    m_rectCurves = other.m_rectCurves;
    m_rectChanges = other.m_rectChanges;
    m_rectScroll = other.m_rectScroll;
    m_curveLeft = other.m_curveLeft;
    m_legendLeft = other.m_legendLeft;
    m_displayRight = other.m_displayRight;
    m_eachMinute = other.m_eachMinute;
    m_pdfPageSize = other.m_pdfPageSize;
    m_pdfFirst = other.m_pdfFirst;
    m_pdfCount = other.m_pdfCount;
    m_pdfTitle = other.m_pdfTitle;
    return *this;
}

// Stamps are compared by their GetDt part and flags by their effect. The PDF settings take no part
// in the comparison.
bool CWaveFormGraph::operator==(const CWaveFormGraph& other) const {
    for (int i = 0; i < other.GetChannelCount(); ++i)
        if (GetChannel(i) != other.GetChannel(i)) return false;
    for (int i = 0; i < other.GetTotalValueCount(); ++i) {
        if (i >= GetTotalValueCount()) return false;
        if (m_times[i].GetDt() != other.m_times[i].GetDt()) return false;
        // With the mask off a sample counts as enabled whatever its flag; with it on, a sample
        // that has no flag counts as disabled.
        const bool mine = !m_disableMask || (i < m_enabled.GetSize() && m_enabled[i]);
        const bool theirs = !other.m_disableMask || (i < other.m_enabled.GetSize() && other.m_enabled[i]);
        if (mine != theirs) return false;
    }
    return m_disableMask == other.m_disableMask && m_withoutLegend == other.m_withoutLegend &&
           m_withoutLegendX == other.m_withoutLegendX && m_start == other.m_start && m_count == other.m_count &&
           m_cursor == other.m_cursor && m_selStart == other.m_selStart && m_selCount == other.m_selCount &&
           m_rectDisplay == other.m_rectDisplay && m_rectEvents == other.m_rectEvents &&
           m_rectCurves == other.m_rectCurves && m_rectChanges == other.m_rectChanges &&
           m_rectScroll == other.m_rectScroll && m_curveLeft == other.m_curveLeft &&
           m_legendLeft == other.m_legendLeft && m_displayRight == other.m_displayRight &&
           m_eachMinute == other.m_eachMinute;
}

// Emptying the data keeps a new channel from joining others that already hold samples. The ID is
// the channel's position, which operator= relies on to find the matching channel in a copy; it is
// written into the caller's object before the graph's own channel is built from it.
void CWaveFormGraph::AddChannel(CWaveFormChannel& channel) {
    ClearData();
    channel.SetID(static_cast<UINT>(m_channels.size()));
    m_channels.emplace_back(*this, channel);
}

void CWaveFormGraph::AddBloc(CMilliSecDateTime& time, CArray<UINT>& values, bool enabled) {
    // Checked before anything is added, so that a throw leaves stamps, flags and samples as they
    // were.
    if (values.GetSize() > GetChannelCount()) ThrowBadChannel();
    m_times.Add(time);
    m_enabled.Add(enabled);
    for (INT_PTR k = 0; k < values.GetSize(); ++k) m_channels[static_cast<std::size_t>(k)].AddValue(values[k]);
    m_cursor = GetTotalValueCount() / 2;
}

void CWaveFormGraph::AddBloc(CMyOleDateTime& time, CArray<UINT>& values, bool enabled) {
    CMilliSecDateTime t;
    t.Dt() = time;
    AddBloc(t, values, enabled);
}

// Replaces the whole record, or empties it when the sizes disagree. The sizes are all checked
// before any data is touched, and too many arrays throw while the old record is still whole.
bool CWaveFormGraph::FillData(CArray<CMilliSecDateTime>& times, CArray<bool>& enabled,
                              CArray<CArray<UINT>*>& channelValues) {
    if (channelValues.GetSize() > GetChannelCount()) ThrowBadChannel();
    bool mismatch = enabled.GetSize() != times.GetSize();
    // A channel given no array holds no sample under the stamps, which the drawing of the cursor
    // reads: as wrong a size as any other, rather than read through a null pointer.
    for (INT_PTR k = 0; k < channelValues.GetSize(); ++k)
        if (!channelValues[k] || channelValues[k]->GetSize() != times.GetSize()) mismatch = true;
    GetTimeAxis();
    m_times.Assign(times);
    m_enabled = enabled;
    for (INT_PTR k = 0; k < channelValues.GetSize(); ++k) {
        CWaveFormChannel& c = m_channels[static_cast<std::size_t>(k)];
        if (channelValues[k] && !mismatch)
            c.CopyData(*channelValues[k]);
        else
            c.ClearData();
    }
    if (mismatch) {
        m_times.RemoveAll();
        m_enabled.RemoveAll();
    }
    // The view is reset to the whole record: 1001 stamps give start 0, count 1001 and cursor 500;
    // after a mismatch all three are 0.
    m_count = static_cast<UINT>(GetTotalValueCount());
    m_start = 0;
    m_cursor = GetTotalValueCount() / 2;
    return mismatch;
}

void CWaveFormGraph::ClearData() {
    GetTimeAxis();
    m_times.RemoveAll();
    m_enabled.RemoveAll();
    for (CWaveFormChannel& c : m_channels) c.ClearData();
}

CWaveFormChannel& CWaveFormGraph::GetChannel(int index) {
    if (index < 0 || index >= GetChannelCount()) ThrowBadChannel();
    return m_channels[static_cast<std::size_t>(index)];
}

const CWaveFormChannel& CWaveFormGraph::GetChannel(int index) const {
    if (index < 0 || index >= GetChannelCount()) ThrowBadChannel();
    return m_channels[static_cast<std::size_t>(index)];
}

CMyOleDateTime CWaveFormGraph::GetTimeAt(int index) const {
    return GetMilliSecTimeAt(index).GetDt();
}

CMilliSecDateTime CWaveFormGraph::GetMilliSecTimeAt(int index) const {
    if (index < 0 || index >= GetTotalValueCount()) AfxThrowInvalidArgException();
    return m_times[index];
}

// With the mask off the index isn't checked at all, and even one outside the record gives true.
bool CWaveFormGraph::IsDateEnabled(int index) const {
    if (!m_disableMask) return true;
    if (index < 0 || index >= m_enabled.GetSize()) AfxThrowInvalidArgException();
    return m_enabled[index];
}

void CWaveFormGraph::SetTwin(int index, const CWaveFormChannel* twin) {
    GetChannel(index).SetTwin(twin);
}

void CWaveFormGraph::AddPropagationZone(int index, const CWaveFormChannel* channel) {
    GetChannel(index).AddPropagationZone(channel);
}

void CWaveFormGraph::ClearPropagationZone(int index) {
    GetChannel(index).ClearPropagationZone();
}

void CWaveFormGraph::SetChannelYDrawZoneDC(UINT index, int top, int bottom) {
    GetChannel(static_cast<int>(index)).SetYDrawZoneDC(top, bottom);
}

// A start equal to the total is allowed and means an empty view at the end of the record.
void CWaveFormGraph::SetStartOfDisplayDC(UINT n) {
    const UINT total = static_cast<UINT>(GetTotalValueCount());
    m_start = n > total ? total : n;
}

// With 1000 samples and a start of 900, asking for 200 moves the start to 800, or with keepStart
// leaves it at 900 and cuts the count to 100. The sum is taken in 64 bits because a large n would
// wrap in a UINT.
void CWaveFormGraph::SetDiplayedPointCountDC(UINT n, bool keepStart) {
    const UINT total = static_cast<UINT>(GetTotalValueCount());
    m_count = n;
    if (static_cast<unsigned long long>(m_start) + n > total) {
        // More points than there are would put the start before index 0: show them all instead.
        if (!keepStart) m_start = n > total ? 0 : total - n;
        // A start kept from a longer record (ClearData keeps the view) would wrap the count.
        if (m_start > total) m_start = total;
        m_count = total - m_start;
    }
}

// Events rows are stacked from the top and changes rows from the bottom; the curves get what is
// left between them. Importance is a channel's weight: a number of rows for events and changes, a
// share of the height for curves.
wave::BandsLayout CWaveFormGraph::LayOutBands(const wave::Medium& medium, const CDoubleRect& inner, double legendWidth,
                                              double rowHeight, double scrollHeight) const {
    int curvesSum = 0, eventsSum = 0, changesSum = 0;
    for (const CWaveFormChannel& c : m_channels) {
        if (c.GetType() == CHANNEL_CURVE) curvesSum += c.GetImportance();
        if (c.GetType() == CHANNEL_EVENTS) eventsSum += c.GetImportance();
        if (c.GetType() == CHANNEL_CHANGES) changesSum += c.GetImportance();
    }
    wave::BandsLayout l;
    const double L = inner.left, T = inner.top, R = inner.right, B = inner.bottom;
    const bool gaps = medium.bandGapsAlways;
    l.legend = R - legendWidth;
    l.events = CDoubleRect(L, T, R, T + rowHeight * eventsSum);
    l.changes = CDoubleRect(L, B - rowHeight * changesSum, R, B);
    // Built outwards from the changes band, and the curves then end above the strip. With gaps,
    // changes starting at 200 and a scroll height of 10, the strip runs from 188 to 198 and the
    // curves end at 186.
    l.scroll =
        CDoubleRect(L, l.changes.top - (gaps || changesSum != 0 ? 2 : 0) - scrollHeight, l.legend, l.changes.top - 2);
    l.curves = CDoubleRect(L, l.events.bottom + (gaps || eventsSum != 0 ? 2 : 0), R,
                           l.scroll.top - (scrollHeight != 0 ? 2 : 0));
    // Without a visible curve there is no curve band to share out.
    double curveRow = 0;
    if (curvesSum != 0) {
        const double height = l.curves.bottom - l.curves.top;
        // Whole rows drop the remainder: a height of 100 shared by a sum of 3 gives rows of 33,
        // against 33.33 otherwise.
        curveRow = medium.wholeCurveRows ? static_cast<double>(static_cast<long long>(height) / curvesSum)
                                         : std::fabs(height) / curvesSum;
    }
    int curvesTotal = 0, eventsTotal = 0, changesTotal = 0;
    // An events or changes channel takes its rows of its band, after the rows of the ones before.
    const auto placeRow = [rowHeight](wave::BandsLayout::Strip& s, const CDoubleRect& band, int& total, int sum,
                                      int importance) {
        s.placed = true;
        s.top = band.top + total * rowHeight;
        // Measured up from the band's bottom by the rows still to come. With rows of 10 in a band
        // from 0 to 30, a channel of importance 1 after one row gets 10 to 20.
        s.bottom = band.bottom - (sum - importance - total) * rowHeight;
        total += importance;
    };
    l.strips.resize(m_channels.size());
    for (std::size_t k = 0; k < m_channels.size(); ++k) {
        const CWaveFormChannel& c = m_channels[k];
        const int importance = c.GetImportance();
        wave::BandsLayout::Strip& s = l.strips[k];
        switch (c.GetType()) {
            case CHANNEL_CURVE:
                s.placed = true;
                s.top = l.curves.top + curvesTotal * curveRow + 2;
                // The channel that completes the sum runs to the band's bottom and takes up the
                // units lost in rounding, such as the last 1 of 100 above.
                s.bottom = medium.wholeCurveRows && curvesTotal + importance == curvesSum
                               ? l.curves.bottom
                               : l.curves.top + (curvesTotal + importance) * curveRow;
                curvesTotal += importance;
                break;
            case CHANNEL_EVENTS:
                placeRow(s, l.events, eventsTotal, eventsSum, importance);
                break;
            case CHANNEL_CHANGES:
                placeRow(s, l.changes, changesTotal, changesSum, importance);
                break;
            // Overlays and zones get no strip here, but keep their entry so that strips and
            // channels share the same index.
            default:
                break;
        }
    }
    return l;
}
