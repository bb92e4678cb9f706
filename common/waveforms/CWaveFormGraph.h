#pragma once
// A multi-channel waveform graph that is not a window: its channels, one time stamp and one
// enabled flag per sample index, the horizontal view, a cursor and a selection. The owner gives
// it a device-context rectangle, asks it to draw, forwards mouse positions, and exports it to
// PDF pages.
//
// Screen layout inside the display rectangle, top to bottom: the events rows, the curve band
// (with an optional scroll-bar strip at its bottom), the changes rows and a 20-unit time strip;
// a legend column on the right holds each channel's labels, name and cursor value.

#include <deque>
#include <functional>
#include <vector>

#include "common/base/CMilliSecDateTime.h"
#include "common/base/CMyOleDateTime.h"
#include "common/waveforms/CWaveFormChannel.h"
#include "common/waveforms/WaveTimeStamps.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/Geometry.h"

class CPDFDocument;

class CWaveFormGraph {
public:
    CWaveFormGraph();
    CWaveFormGraph(const CWaveFormGraph& other);
    // Channels are copied bound to this graph and their links re-pointed to this graph's
    // channels of the same ID.
    CWaveFormGraph& operator=(const CWaveFormGraph& other);
    virtual ~CWaveFormGraph();

    bool operator==(const CWaveFormGraph& other) const;
    bool operator!=(const CWaveFormGraph& other) const { return !(*this == other); }

    // Channels and data. AddChannel empties all data first: channels come before samples.
    void AddChannel(CWaveFormChannel& channel);
    void AddBloc(CMilliSecDateTime& time, CArray<UINT>& values, bool enabled);
    void AddBloc(CMyOleDateTime& time, CArray<UINT>& values, bool enabled);
    // True when the sizes do not match (a channel given no array among them); the graph is then
    // left empty.
    bool FillData(CArray<CMilliSecDateTime>& times, CArray<bool>& enabled, CArray<CArray<UINT>*>& channelValues);
    void ClearData();
    // An index outside the channels throws std::out_of_range ("invalid vector<T> subscript").
    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
    CWaveFormChannel& GetChannel(int index);
    const CWaveFormChannel& GetChannel(int index) const;
    int GetTotalValueCount() const { return static_cast<int>(m_times.GetSize()); }
    // Outside the time stamps: CInvalidArgException*.
    CMyOleDateTime GetTimeAt(int index) const;
    CMilliSecDateTime GetMilliSecTimeAt(int index) const;
    bool IsDateEnabled(int index) const;
    void SetTwin(int index, const CWaveFormChannel* twin);
    void AddPropagationZone(int index, const CWaveFormChannel* channel);
    void ClearPropagationZone(int index);
    void SetChannelYDrawZoneDC(UINT index, int top, int bottom);

    // View, cursor, selection and options.
    void SetStartOfDisplayDC(UINT n);
    UINT GetStartOfDisplayDC() const { return m_start; }
    void SetDiplayedPointCountDC(UINT n, bool keepStart);
    UINT GetDisplayedPointCountDC() const { return m_count; }
    int GetCursorPosInDtArray() const { return m_cursor; }
    void SetCursorPosInDtArray(int index) { m_cursor = index; }
    int GetSelectionStartPosInDtArray() const { return m_selStart; }
    int GetSelectionCountInDtArray() const { return m_selCount; }
    void SetSelectionInDtArray(int start, int count) {
        m_selStart = start;
        m_selCount = count;
    }
    void SetDisableMask(bool on) { m_disableMask = on; }
    bool IsDisableMaskON() const { return m_disableMask; }
    // Both legend flags.
    void SetDrawWithoutLegend(bool on) { m_withoutLegend = m_withoutLegendX = on; }
    void SetDrawWithoutLegendX(bool on) { m_withoutLegendX = on; }
    bool IsDrawWithoutLegend() const { return m_withoutLegend; }
    bool IsDrawWithoutLegendX() const { return m_withoutLegendX; }
    void SetAbsGradEachMinute() { m_eachMinute = true; }
    void BlocContextReDraw() { m_contextRedraw = false; }
    void UnblocContextReDraw() { m_contextRedraw = true; }

    // The horizontal layout the channels read.
    int GetCurveLeft() const { return m_curveLeft; }
    int GetLegendLeft() const { return m_legendLeft; }
    int GetDisplayRight() const { return m_displayRight; }
    CRect GetRectDisplayDC() const { return m_rectDisplay; }
    CRect GetRectEventsDC() const { return m_rectEvents; }
    CRect GetRectCurvesDC() const { return m_rectCurves; }
    CRect GetRectChangementsDC() const { return m_rectChanges; }
    CRect GetRectScrollDC() const { return m_rectScroll; }
    // One time per pixel column of the last data drawing (an invalid date where no sample fell).
    const CArray<CMilliSecDateTime>& GetTimeAxis() const;

    // PDF settings.
    void SetPDFMaxPageSize(UINT n) { m_pdfPageSize = n; }
    UINT GetPDFMaxPageSize() const { return m_pdfPageSize; }
    void SetPDFPointsToDisplay(UINT first, UINT count) {
        m_pdfFirst = static_cast<int>(first);
        m_pdfCount = static_cast<int>(count);
    }
    void SetPDFTitle(CString& title) { m_pdfTitle = title; }

    // The date format of a time block's first label, a text of the library's table (English
    // "%m/%d %H:%M"), and that text as loaded, the English one when no module holds it.
    static constexpr UINT kBlockLabelFormatId = 2870;
    static CString GetBlockLabelFormat();

    // Screen operations.
    // Lays the graph out in rect; the scroll strip.
    CRect& SetDisplayRectDC(CDC& dc, const CRect& rect, int scrollHeight);
    void DrawGraphContextDC(CDC& dc, CFont* font);
    void DrawGraphDataDC(CDC& dc, CFont* legendFont);
    // With eraseOld a mark on screen is removed by repainting the data from state, never by
    // drawing it a second time.
    void DrawCursorDC(CDC& dc, bool eraseOld);
    void DrawSelectionDC(CDC& dc, bool eraseOld);
    void DrawDisableMaskDC(CDC& dc);
    bool MoveCursor(CDC& dc, CPoint point);
    CString GetValueTagAt(CPoint point) const;
    UINT GetPosInTimeAxisFromX(UINT x) const;
    int GetPosInDtArray(const CMilliSecDateTime& time) const;
    // Repaints one channel's strip (or, with null, every strip) from state: data, grid, zones,
    // overlays, disable mask and the marks that were on screen, except the one being moved.
    void RepaintFromStateDC(CDC& dc, const CWaveFormChannel* only);

    // PDF export onto the current page and the pages it adds.
    void ExportPDF(CPDFDocument& doc, double& y, UINT pageSize);
    void ExportPDF(CPDFDocument& doc, double& y, CUIntArray& counts);
    void DrawWaveFormPartPDF(CPDFDocument& doc);
    void DrawWaveFormPartPDF(CPDFDocument& doc, UINT start, UINT count);

protected:
    // The horizontal layout without a device context (tests of the channels' drawing).
    void SetHorizontalLayoutDC(int curveLeft, int legendLeft, int displayRight) {
        m_curveLeft = curveLeft;
        m_legendLeft = legendLeft;
        m_displayRight = displayRight;
    }
    void DrawXAxisLegendDC(CDC& dc, CFont* legendFont);
    void ClearXAxisLegendDC(CDC& dc);
    int GetXDCPosFromPosInDTArray(int index) const;

    double DefineDisplayRectsPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& events, CDoubleRect& curves,
                                 CDoubleRect& changes);
    void DrawGraphContextPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& events, CDoubleRect& changes,
                             double& right, UINT start, UINT count);
    void DrawXAxisLegendPDF(CPDFDocument& doc, CDoubleRect& page, CDoubleRect& changes, double& right, UINT start,
                            UINT count);
    void DrawDisableMaskPDF(CPDFDocument& doc, double& right, UINT start, UINT count);

private:
    // The runs of disabled samples from `first` up to `end`: each run's first and last index, the
    // last one open when it goes on to `end`. The same runs for screen and paper.
    struct DisabledRun {
        long long first, last;
        bool open;
    };
    std::vector<DisabledRun> DisabledRuns(long long first, long long end) const;
    // The disabled runs from `first` up to `end` across `strips`, placed by `xOf` (an index to the
    // medium's x); with flags `missing` under the samples, a run open at the end is left out.
    wave::MaskLayout LayOutDisableMask(const wave::Medium& medium, std::vector<CDoubleRect> strips,
                                       const std::function<double(long long)>& xOf, long long first, long long end,
                                       bool missing) const;
    // The bands inside `inner` and the channels' strips in them, from the legend column's width
    // (0: no column) and the height of a row, as the medium measured them, and the height of the
    // scroll strip under the curves (none on paper).
    wave::BandsLayout LayOutBands(const wave::Medium& medium, const CDoubleRect& inner, double legendWidth,
                                  double rowHeight, double scrollHeight) const;
    // The time strip's marks for the stamps first .. end - 1: `perUnit` the samples per unit of
    // the strip's width, `xOf` a stamp's x on the medium, `room` the labels' room.
    wave::TimeMarksLayout LayOutTimeMarks(const wave::Medium& medium, long long first, long long end, double perUnit,
                                          const std::function<double(long long)>& xOf,
                                          const wave::TimeLabelRoom& room) const;
    // RepaintFromStateDC, redrawing only the kinds of mark asked for of those that were on screen.
    void RepaintStripsDC(CDC& dc, const CWaveFormChannel* only, bool cursors, bool selections);

    // Deque: channels link to each other by address, and appending must not move them.
    std::deque<CWaveFormChannel> m_channels;
    WaveTimeStamps m_times;
    CArray<bool> m_enabled;
    // The time axis of the last data drawing as the index of each column's stamp (-1 where no
    // sample fell): a redraw reads no stamp, each of which lies pages from the last. The stamps
    // are read when asked for, and kept before the stamps are replaced.
    std::vector<long long> m_timeAxisAt;
    mutable CArray<CMilliSecDateTime> m_timeAxis;
    mutable bool m_timeAxisMade = true;
    long long TimeAxisSize() const;
    CMilliSecDateTime TimeAxisEntry(long long column) const;
    bool m_disableMask = false;
    bool m_withoutLegend = false;
    bool m_withoutLegendX = false;
    UINT m_start = 0;
    UINT m_count = 0;
    int m_cursor = 0;
    int m_selStart = 0;
    int m_selCount = 0;
    CFont m_font;  // own: Arial -12, sizes the legend column and writes the cursor time
    CRect m_rectDisplay, m_rectEvents, m_rectCurves, m_rectChanges, m_rectScroll;
    int m_curveLeft = 0;
    int m_legendLeft = 0;
    int m_displayRight = 0;
    bool m_eachMinute = false;
    UINT m_pdfPageSize = 0;
    int m_pdfFirst = -1;
    int m_pdfCount = -1;
    CString m_pdfTitle;
    bool m_contextRedraw = true;
    // The last data drawing's legend font, for repaints: a copy, since the caller's may have been
    // made for that paint only.
    CFont m_repaintLegendFont;
    CFont* m_lastLegendFont = nullptr;  // the copy, or null when that drawing had none
};
