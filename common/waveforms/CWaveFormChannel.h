#pragma once
// One signal of a multi-channel waveform graph: its samples (32-bit, as the devices give them),
// the conversion to displayed values, its Y axis, colour and fonts, and its links to other
// channels of the same graph (a twin for an overlay, the channels a zone or a settings change is
// drawn across). It draws itself into the strip its graph gives it, on screen or on a PDF page.
//
// A screen drawing reduces the samples to one low/high pair per pixel column, read from a summary
// of the samples by blocks, so its cost follows the strip's width, not the record's length.

#include <utility>
#include <vector>

#include "common/base/CColor.h"
#include "common/graphs/CDoubleRect.h"
#include "common/waveforms/DisplayCoef.h"
#include "common/waveforms/MinMaxSummary.h"
#include "common/waveforms/WaveSink.h"
#include "common/waveforms/ZoneShading.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/Geometry.h"

class CWaveFormGraph;
class CPDFDocument;

enum CHANNEL_TYPE : int {
    CHANNEL_CURVE = 0,    // raw values through offset and scale
    CHANNEL_EVENTS = 1,   // counts or flags, 0 = none
    CHANNEL_CHANGES = 2,  // low 16 bits the new value, bit 16 the marker flag
    CHANNEL_OVERLAY = 3,  // a second curve in its twin's strip
    CHANNEL_ZONE = 4,     // bit 7 set = inside the zone, shaded across its zone list
};

// One pixel column of a channel on screen; what low and high hold depends on the reduction rule.
struct stChannelDisplayPoint {
    bool valid = false;
    UINT low = 0;
    UINT high = 0;
};

class CWaveFormChannel {
public:
    // A sample that breaks the curve.
    static constexpr UINT kMissingSample = 0xFFFFFFFF;
    static constexpr UINT kChangeMarker = 0x10000;
    static constexpr UINT kInsideZone = 0x80;

    // An empty channel bound to a graph.
    explicit CWaveFormChannel(CWaveFormGraph& graph);
    CWaveFormChannel(CWaveFormGraph& graph, CString name, CHANNEL_TYPE type, CColor colour, CFont* font, CString unit,
                     CString yLegendTagFormat, bool yLegendInt, double yMin, double yMax, double yStep, double offset,
                     double scale, bool normalPosNameTag);
    // A copy bound to another graph.
    CWaveFormChannel(CWaveFormGraph& graph, const CWaveFormChannel& other);
    CWaveFormChannel(const CWaveFormChannel& other);
    CWaveFormChannel& operator=(const CWaveFormChannel& other);
    virtual ~CWaveFormChannel();

    // The other's sample count is compared index by index; a shorter left-hand side throws
    // CInvalidArgException*.
    bool operator==(const CWaveFormChannel& other) const;
    bool operator!=(const CWaveFormChannel& other) const { return !(*this == other); }

    // Accessors.
    const CString& GetName() const { return m_name; }
    const CString& GetUnit() const { return m_unit; }
    const CString& GetSecondUnit() const { return m_secondUnit; }
    const CString& GetSecondUnitValueFormat() const { return m_secondUnitValueFormat; }
    const CString& GetYLegendTagFormat() const { return m_yLegendTagFormat; }
    bool IsYLegendInt() const { return m_yLegendInt; }
    double GetYAxisMax() const { return m_yMax; }
    void SetYAxisMax(double v) { m_yMax = v; }
    double GetYAxisMin() const { return m_yMin; }
    void SetYAxisMin(double v) { m_yMin = v; }
    double GetYAxisStep() const { return m_yStep; }
    void SetYAxisStep(double v) { m_yStep = v; }
    double GetOffset() const { return m_offset; }
    void SetOffset(double v) { m_offset = v; }
    double GetScale() const { return m_scale; }
    void SetScale(double v) { m_scale = v; }
    double GetSecondUnitFactor() const { return m_secondUnitFactor; }
    const CColor& GetColor() const { return m_color; }
    CFont* GetFont() const { return m_font; }
    CHANNEL_TYPE GetType() const { return m_type; }
    BYTE GetImportance() const { return m_importance; }
    void SetImportance(BYTE importance) { m_importance = importance; }
    bool IsEmpty() const { return m_empty; }
    void SetNormalPosNameTag(bool normal) { m_normalPosNameTag = normal; }
    UINT GetID() const { return m_id; }
    void SetID(UINT id) { m_id = id; }
    // An overlay follows its twin chain to the first channel that is not an overlay.
    CDoubleRect GetRectDisplayPDF() const;
    void SetDisplayRectPDF(const CDoubleRect& rect) { m_rectPDF = rect; }
    void SetYDrawZoneDC(int top, int bottom) {
        m_zoneTop = top;
        m_zoneBottom = bottom;
    }
    bool HaveChannelSecondUnit() const { return !m_secondUnit.IsEmpty(); }
    // The name, then " (unit)" when there is a unit.
    CString GetLegendLabel() const {
        return m_unit.IsEmpty() ? m_name : m_name + CString(u" (") + m_unit + CString(u")");
    }
    void SetSecondUnit(CString unit, CString valueFormat, double factor);
    const CUIntArray& GetBitmapLegends() const { return m_bitmapLegends; }

    // Samples. GetAt outside the samples throws CInvalidArgException*.
    void AddValue(UINT value) {
        m_samples.Add(value);
        SamplesChanged();
    }
    void CopyData(const CArray<UINT>& values);
    UINT GetAt(int index) const;
    int GetDataCount() const { return static_cast<int>(m_samples.GetSize()); }
    void ClearData() {
        m_samples.RemoveAll();
        SamplesChanged();
    }
    const CArray<UINT>& GetData() const { return m_samples; }
    // What the curves' summary of the samples takes.
    std::size_t GetSummaryBytes() const { return m_summary.Bytes(); }

    // Links to other channels of the same graph (not owned). GetPropagationZoneAt outside the
    // list throws CInvalidArgException*.
    void SetTwin(const CWaveFormChannel* twin);
    const CWaveFormChannel* GetTwin() const;
    void AddPropagationZone(const CWaveFormChannel* channel) { m_zones.Add(channel); }
    void SetPropagationZoneAt(int index, const CWaveFormChannel* channel);
    const CWaveFormChannel* GetPropagationZoneAt(int index) const;
    int GetPropagationZoneCount() const { return static_cast<int>(m_zones.GetSize()); }
    void ClearPropagationZone() { m_zones.RemoveAll(); }

    // Geometry in device units, from the graph's horizontal layout and this channel's zone.
    // The whole strip, legend column included; an overlay answers its twin's.
    CRect GetRectDisplayDC() const;
    // The plotting area: the strip left of the legend column, one unit in on every side.
    CRect GetRectDrawDC() const;
    // Strictly inside the plotting area.
    bool IsPointInDCRect(CPoint point) const;

    // Screen drawing. DrawDataDC with start and count both negative redraws the last range.
    void DrawDataDC(CDC& dc, long start, long count);
    void DrawContextDC(CDC& dc);
    void DrawYAxisLegendDC(CDC& dc, bool withText);
    // Paints the strip white; afterwards cursor and selection count as not on screen.
    void ClearDisplayRectDC(CDC& dc, bool whole);
    // Draws the cursor line (and its value tag) at x. The line is drawn once over a background
    // painted from state: with eraseOld, while a cursor is on screen, the graph first repaints
    // this channel's strip from state instead of inverting the old line a second time.
    void UpdateCursorPosDC(CDC& dc, long x, int sampleIndex, bool eraseOld);
    // Same rule for the selection rectangle.
    void UpdateSelectionDC(CDC& dc, int x1, int x2, bool eraseOld);
    bool IsCursorOnScreen() const { return !m_cursorNotDrawn; }
    bool IsSelectionOnScreen() const { return !m_selectionNotDrawn; }
    int GetLastCursorX() const { return m_lastCursorX; }
    int GetLastSelectionLeft() const { return m_lastSelLeft; }
    int GetLastSelectionRight() const { return m_lastSelRight; }
    CString GetMaxYLegendTag() const;
    CSize GetMaxLegendStringSize(CDC& dc);
    // The value under a pixel column of the last drawing, or "NODATA".
    CString GetValueTagAt(UINT column) const;
    const CArray<stChannelDisplayPoint>& GetDisplayPoints() const { return m_points; }

    // PDF drawing onto the current page; right is the left edge of the legend column.
    void DrawDataPDF(CPDFDocument& doc, double right, UINT start, UINT count);
    void DrawContextPDF(CPDFDocument& doc, double right);

    // The value tag of a channel that has none.
    static constexpr const char16_t* kNoData = u"NODATA";

private:
    void InitDefaults();
    void ReadBitmapLegends();
    const CWaveFormChannel* DrawingTwin() const;

    void DefineDCDisplayedPoints(UINT start, UINT count, CHANNEL_TYPE rule);
    void DrawCurveDC(CDC& dc, CRect& plot, UINT start, UINT count);
    void DrawEventsDC(CDC& dc, CRect& plot, UINT start, UINT count);
    void DrawChangementsDC(CDC& dc, CRect& plot, UINT start, UINT count);
    void DrawZoneDC(CDC& dc, UINT start, UINT count);
    void DrawYAxisBitmapLegendDC(CDC& dc);
    void DrawCursorTagDC(CDC& dc, long x, int sampleIndex, bool eraseOld);
    int CorrectPosToNotDrawOnBorderDC(int x, int penWidth) const;

    void DrawCurvePDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count);
    void DrawEventsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count);
    void DrawChangementsPDF(CPDFDocument& doc, CDoubleRect& plot, UINT start, UINT count);
    void DrawZonePDF(CPDFDocument& doc, double right, UINT start, UINT count);
    void DrawYAxisLegendPDF(CPDFDocument& doc, double right);

    // A Y step of 0 or below would never end the axis loops: it counts as 1.
    double AxisStep() const { return m_yStep > 0 ? m_yStep : 1.0; }
    // What the samples draw as, on screen and on paper: an events channel with a range of values
    // as a curve, a changes channel without zones as events.
    CHANNEL_TYPE DrawnAs() const;
    // The Y legend's graduations from `from` up to below the maximum, a step apart, with their
    // labels.
    struct LegendGraduation {
        double value;
        CString label;
    };
    std::vector<LegendGraduation> YLegendGraduations(double from) const;
    // What the screen and the paper draw of a channel, in the medium's units: `plot` the
    // plotting area, `strip` the whole strip, `legend` the legend column's left edge.
    wave::YLegendLayout LayOutYLegend(const wave::Medium& medium, const CDoubleRect& plot, double legend) const;
    wave::ContextLayout LayOutContext(const wave::Medium& medium, const CDoubleRect& strip, double legend,
                                      bool withLegend) const;
    // An events row's marks from top to bottom of `plot`, without their places yet; a zone's bands
    // across the strips of its channels, without its spans yet.
    wave::EventsLayout LayOutEvents(const wave::Medium& medium, const CDoubleRect& plot) const;
    wave::ZoneLayout LayOutZone(const wave::Medium& medium) const;
    // How the samples go up `plot`, whose edges are in the medium's units.
    wave::CurveProjection CurveProjectionIn(const CDoubleRect& plot) const;
    // The strips of the zones a changes row marks, in the medium's units.
    std::vector<wave::ChangesBuilder::Zone> ChangeZones(const wave::Medium& medium) const;

    CWaveFormGraph* m_graph;  // the owner, whose layout this channel reads
    UINT m_id = static_cast<UINT>(-1);
    CArray<UINT> m_samples;
    CArray<stChannelDisplayPoint> m_points;
    // What m_points was reduced from: a repaint of the same view (a cursor or selection moved)
    // uses it again. Every change of the samples clears it.
    struct PointsKey {
        bool valid = false;
        UINT start = 0, count = 0;
        int left = 0, right = 0;
        CHANNEL_TYPE rule = CHANNEL_CURVE;
        bool operator==(const PointsKey&) const = default;
    };
    PointsKey m_pointsKey;
    // The same for a zone's spans (left and right the zone's first strip and the legend column).
    PointsKey m_zoneKey;
    std::vector<std::pair<int, int>> m_zoneSpans;
    std::vector<wave::ShadedColumns> m_zoneRuns;  // what the spans change, column by column
    // The low and high of the samples by blocks, for the curves' reduction; made when the data is
    // set and whenever a reduction finds it made from other samples.
    wave::MinMaxSummary m_summary;
    void SamplesChanged() {
        m_pointsKey = {};
        m_zoneKey = {};
        m_summary.Clear();
    }
    CString m_name, m_unit, m_secondUnit;
    CString m_secondUnitValueFormat = u"%.0f";
    bool m_yLegendInt = true;
    bool m_normalPosNameTag = true;
    double m_yMax = 0, m_yMin = 0, m_yStep = 1;
    double m_offset = 0, m_scale = 1;
    double m_secondUnitFactor = 1;
    CColor m_color;
    CFont* m_font = nullptr;  // the caller's
    CFont m_legendFont;       // own: Arial -12, for the unit part of the legend and the cursor tag
    CString m_yLegendTagFormat = u"%d";
    int m_zoneTop = 0, m_zoneBottom = 0;
    CHANNEL_TYPE m_type = CHANNEL_CURVE;
    BYTE m_importance = 1;
    bool m_empty = true;
    CArray<const CWaveFormChannel*> m_zones;
    CUIntArray m_bitmapLegends;
    CDoubleRect m_rectPDF;
    CRect m_lastDrawnRect;
    long m_lastStart = 0, m_lastCount = 0;
    int m_lastCursorX = 0;
    bool m_cursorNotDrawn = true;
    int m_lastSelLeft = 0, m_lastSelRight = 0;
    bool m_selectionNotDrawn = true;
};
