#pragma once
// A titled view whose body is one waveform graph. It owns the graph, draws it into the working
// rectangle and offers the graph's operations again as virtual operations, so that a derived pane
// can add its own behaviour around each of them. Where the graph and the pane's own controls go
// is the derived pane's choice (DefineControlsRect).

#include "common/base/CColor.h"
#include "common/base/CMilliSecDateTime.h"
#include "common/base/CMyOleDateTime.h"
#include "common/controls/CBarTitledView.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Geometry.h"

class CPDFDocument;

class CBarTitledWaveForm : public CBarTitledView {
public:
    explicit CBarTitledWaveForm(CString title = CString(), double titleFontSize = 10.0,
                                TXT_FONT_STYLE style = TXT_FONT_BOLD, TXT_ALIGN hAlign = TXT_ALIGN_LEFT,
                                TXT_ALIGN vAlign = TXT_ALIGN_CENTER);
    ~CBarTitledWaveForm() override;
    CBarTitledWaveForm(const CBarTitledWaveForm&) = delete;
    CBarTitledWaveForm& operator=(const CBarTitledWaveForm&) = delete;

    // The all-zero rectangle leaves the layout to DefineControlsRect; any other lays the graph out
    // in it, without a scroll strip.
    void DrawContent(CDC& dc, CRect rect) override;
    // The window's own WM_SIZE handler is the route here, so a derived pane needs none.
    void OnSize(UINT type, int cx, int cy) override;
    const CWaveFormGraph* getWaveFormGraph() const { return &m_graph; }

    // Channels and their links. A channel index outside the channels throws std::out_of_range.
    virtual void AddChannel(BYTE importance, CString name, CHANNEL_TYPE type, CColor colour, CFont* font, CString unit,
                            CString yLegendTagFormat, bool yLegendInt, double yMin, double yMax, double yStep,
                            double offset, double scale, bool normalPosNameTag);
    virtual void AddPropagationZone(int index, const CWaveFormChannel* zone);
    virtual void AddSecondUnit(int index, CString unit, CString valueFormat, double factor);
    virtual void SetAbsGradEachMinute();
    // Not owned; without one the time strip has no ticks and no labels.
    virtual void SetLegendFont(CFont* font);
    virtual void ClearPropagationZone(int index);
    // Never beyond the time count.
    virtual void SetStartOfDisplayDC(UINT n);
    // The start never moves: the count is cut to what lies after it.
    virtual void SetDiplayedPointCountDC(UINT n);
    virtual void SetCursorPosInDtArray(UINT index);
    // True when the data were rejected (the graph is then empty); both forms run
    // AdjustControlsToData, only this one resets the draw counter.
    virtual bool FillData(CArray<CMyOleDateTime>& times, CArray<CArray<UINT>*>& channelValues, CArray<bool>& enabled);
    virtual bool FillData(CArray<CMilliSecDateTime>& times, CArray<bool>& enabled,
                          CArray<CArray<UINT>*>& channelValues);
    virtual void ClearData();
    virtual void AdjustControlsToData() {}
    virtual int GetCursorPosInDtArray() const;
    virtual int GetChannelCount() const;
    virtual int GetTotalValueCount() const;
    virtual int GetStartOfDisplayDC() const;
    virtual int GetDisplayedPointCountDC() const;
    virtual const CWaveFormChannel& GetChannel(int index) const;
    // The twin is checked before the channel; the zone list becomes that one entry.
    virtual void SetTwinChannel(int index, int twin);
    // Outside the time stamps: CInvalidArgException*.
    virtual CMyOleDateTime GetTimeAt(long index) const;

    // PDF export through the graph.
    virtual void SetPDFTitle(CString& title);
    virtual void SetPDFPointsToDisplay(UINT first, UINT count);
    virtual void SetPDFMaxPageSize(UINT n);
    // The displayed range on the current page, at the scale of the displayed count.
    virtual void DrawWaveFormPartPDF(CPDFDocument& doc);
    virtual void DrawWaveFormPartPDF(CPDFDocument& doc, UINT start, UINT count);
    virtual void ExportPDF(CPDFDocument& doc, double& y, CUIntArray& counts);
    virtual void ExportPDF(CPDFDocument& doc, double& y, UINT pageSize);

protected:
    // Places the pane's controls and gives the graph its rectangle (SetDisplayRectDC).
    virtual void DefineControlsRect() = 0;
    // A control without a window is left alone.
    void ResizeControl(CWnd& control, int left, int top, int right, int bottom, bool repaint);

    CWaveFormGraph m_graph;
    CFont* m_legendFont = nullptr;  // the caller's
    CFont m_smallFont;              // own: Arial -12
    CFont m_largeFont;              // own: Arial -18
    // Paintings since the last fill by whole-second times: the overview pane draws its marks on
    // top of the graph only once the graph has been painted.
    int m_drawCount = 0;
};
