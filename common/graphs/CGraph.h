#pragma once
// The base graph: a child window that draws axes, grids, curves, legends, a title and a frame
// into a rectangle, on a device context or onto the pages of a PDF document. The whole layout is
// computed in points (1/72 inch, y downwards); only the last step turns points into pixels (on a
// device context) or hands them to the PDF writer, so that both outputs show the same thing.
//
// The date-axis and calendar graphs derive from it and replace the virtual operations they
// need (date projections, pages, visible items, axis drawers).

#include <memory>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CMyOleDateTime.h"
#include "common/controls/MyButton.h"
#include "common/graphs/CCurve.h"
#include "common/graphs/CDoubleRect.h"
#include "common/graphs/GraphSink.h"
#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CToolTipCtrl.h"
#include "platform/ui/CWnd.h"

class CPDF;
class CPDFDocument;

enum GRAPH_OUTPUT : int {
    GRAPH_OUTPUT_DC = 1,
    GRAPH_OUTPUT_PDF = 2,
};

enum GRAPH_AXIS_TYPE : int {
    GRAPH_AXIS_NUMBER = 1,
    GRAPH_AXIS_DATE = 2,
};

// The graduation step of a date axis, read by the date-axis graphs; 0 makes a date range
// invalid.
enum GRAPH_AXIS_STEP : int {
    GRAPH_STEP_NONE = 0,
    GRAPH_STEP_DAY = 2,
};

class CGraph : public CWnd {
public:
    CGraph();
    ~CGraph() override;

    using CWnd::Create;
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, CCreateContext* context = nullptr);

    // Drawing. The pixel rectangle form is the screen path; the points form draws on any DC.
    virtual void Draw(CDC* dc, const CRect& pixels);
    virtual void Draw(CDC* dc, const CDoubleRect& points);
    // Nothing when the print flag is off. Without a rectangle: the current page inside its
    // margins.
    virtual void ExportPDF(CPDFDocument* document);
    virtual void ExportPDF(CPDFDocument* document, const CDoubleRect& rect);

    // The graph owns the curve from now on; a null pointer is ignored.
    virtual void AddCurve(CCurve* curve);
    // Deletes the curves and settings-change dates, hides the scroll bars and drops the buttons.
    virtual void ResetGraph();
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    CCurve* GetCurve(int index) const;

    virtual void SetTitle(const CString& title, const CString& fontName = u"Arial", double fontSize = 10.0,
                          TXT_FONT_STYLE style = TXT_FONT_BOLD);
    virtual void SetTitleFont(const CString& fontName) { m_titleFontName = fontName; }
    void SetTitleColor(const CColor& color) { m_titleColor = color; }
    void SetTitleDrawBorder(int draw) { m_titleDrawBorder = draw; }
    // Each non-zero value replaces that side of the drawing rectangle for the title.
    virtual void SetTitleClipRect(double left, double top, double right, double bottom);
    virtual void SetCaptionStyle(TXT_FONT_STYLE style) { m_captionStyle = style; }

    virtual void SetXAxisCaption(const CString& caption) { m_xCaption = caption; }
    virtual void SetXAxisRange(const CMyOleDateTime& from, const CMyOleDateTime& to, GRAPH_AXIS_STEP step);
    virtual void SetXAxisRange(const CString& caption, const CMyOleDateTime& from, const CMyOleDateTime& to,
                               GRAPH_AXIS_STEP step);
    virtual void SetXAxisRange(const CString& caption, double min, double max, double step,
                               const CString& format = u"%.f");
    virtual void ReverseXAxis(int reverse) { m_reverseX = reverse; }
    virtual void SetXAxisColor(const CColor& color) { m_xAxisColor = color; }
    virtual void SetXAxisLimitsColor(const CColor& color) { m_xAxisLimitsColor = color; }
    // The name is always taken, the size only when it is not 0.
    virtual void SetXAxisFont(const CString& name, double size);
    virtual void SetXAxisGraduationIterator(double value) { m_xGraduationIterator = value; }
    virtual void SetXAxisLimited() { m_xAxisLimited = 1; }
    virtual void SetXCaptionUnderAxis() { m_xCaptionUnderAxis = 1; }
    virtual void SetYAxisCaption(const CString& caption) { m_yCaption = caption; }
    virtual void SetYAxisRange(const CString& caption, const CMyOleDateTime& from, const CMyOleDateTime& to,
                               GRAPH_AXIS_STEP step);
    virtual void SetYAxisRange(const CString& caption, double min, double max, double step,
                               const CString& format = u"%.f");
    virtual void ReverseYAxis(int reverse) { m_reverseY = reverse; }
    virtual void SetYAxisColor(const CColor& color) { m_yAxisColor = color; }
    virtual void SetYAxisFont(const CString& name, double size);
    virtual void SetYAxisGraduationIterator(double value) { m_yGraduationIterator = value; }
    virtual void SetDrawGrids(int horizontal, int vertical);
    virtual void SetDrawAxis(int x, int y);
    virtual void SetCurvesLegendsFont(const CString& name, double size, TXT_FONT_STYLE style);
    void SetTranslateLegende(int x, int y);
    virtual void SetParentGraph(CGraph* parent) { m_parentGraph = parent; }
    virtual void Frame(int draw) { m_drawFrame = draw; }
    void SetDrawFrame(int draw) { Frame(draw); }
    virtual void SetGridLineWidth(double width, double dashOn = 0, double dashOff = 0);
    virtual void ShowOptions(int show) { m_showOptions = show; }
    virtual int CanShowOptions() const { return m_showOptions; }
    virtual void SetPrint(int print) { m_print = print; }
    virtual int CanPrint() const { return m_print; }
    virtual CDoubleRect GetDrawRect() const { return m_drawRect; }

    // Palettes. The standard one has 24 colours; the shading ones are ramps between two or three
    // colours over a value range, whose ends are the palette's low and high values.
    virtual int LoadStandardPalette();
    virtual int LoadShadingPalette(const CColor& a, const CColor& b, int value1, int value2);
    virtual int LoadShadingPalette(const CColor& a, const CColor& b, const CColor& c, int value1, int value2);
    // The colour at index modulo the palette size; a negative index is an invalid argument.
    virtual CColor GetColor(int index) const;
    // 1 below the low value (first colour), 2 above the high value (last colour), else 0.
    virtual int GetColorFromValue(double value, CColor& color) const;
    int GetPaletteSize() const { return static_cast<int>(m_palette.size()); }

    void AddSettingChange(const CMyOleDateTime& date) { m_settingsChanges.push_back(date); }
    const std::vector<CMyOleDateTime>& GetSettingChanges() const { return m_settingsChanges; }
    int SettingsHaveBeenChanged(const CMyOleDateTime& date) const;

    // Points to device pixels, rounded half away from zero.
    int RATIO_X(double points) const;
    int RATIO_Y(double points) const;
    CRect RATIO_RECT(const CRect& points) const;
    CRect RATIO_RECT(const CDoubleRect& points) const;
    CDoubleRect RATIO_DRECT(const CDoubleRect& points) const;

    // Read by tests and by the owners of a graph.
    int GetOutputMode() const { return m_outputMode; }
    double GetXMin() const { return m_xMin; }
    double GetXMax() const { return m_xMax; }
    double GetXStep() const { return m_xStep; }
    double GetYMin() const { return m_yMin; }
    double GetYMax() const { return m_yMax; }
    double GetYStep() const { return m_yStep; }
    const CString& GetXFormat() const { return m_xFormat; }
    const CString& GetYFormat() const { return m_yFormat; }
    CDoubleRect GetPlotArea() const { return CDoubleRect(m_plotLeft, m_plotTop, m_plotRight, m_plotBottom); }
    const CDoubleRect& GetLegendsRect() const { return m_legendsRect; }
    int GetHScrollPosition() const { return m_hScrollPos; }
    int GetVScrollPosition() const { return m_vScrollPos; }
    int IsZoomed() const { return m_zoomed; }
    CWnd* GetOptionsButton() const { return m_optionsButton.get(); }

protected:
    virtual void Draw(const CDoubleRect& rect);
    virtual void DrawTitle();
    virtual void DrawAxis();
    virtual void DrawAxisPDF();
    virtual void DrawAxisDC();
    virtual void DrawXAxisPDF();
    virtual void DrawXAxisDC();
    virtual void DrawYAxisPDF();
    virtual void DrawYAxisDC();
    virtual void DrawCurves();
    virtual void DrawGrids();
    virtual void DrawHGrid(double end);
    virtual void DrawHGridPDF(double end);
    virtual void DrawHGridDC(double end);
    virtual void DrawVGrid(double end);
    virtual void DrawVGridPDF(double end);
    virtual void DrawVGridDC(double end);
    virtual void DrawFrame();
    virtual void DrawFramePDF();
    virtual void DrawFrameDC();
    virtual void DrawCurve(CCurve* curve);
    virtual bool IsItemVisible(const CCurveItem& item);
    // Whether a bar is printed: its date within the X range (by day on a date axis); items without
    // a valid date, or a range without valid dates, always are.
    bool IsInPrintedRange(const CCurveItem& item) const;
    virtual void DrawCurveLine(CCurve* curve);
    virtual void DrawCurveLinePDF(CCurve* curve);
    virtual void DrawCurveLineDC(CCurve* curve);
    virtual void DrawCurvePlot(CCurve* curve);
    virtual void DrawCurveBezier(CCurve* curve);
    virtual void DrawCurveDiagram(CCurve* curve);
    virtual void DrawCurveDiagramPDF(CCurve* curve);
    virtual void DrawCurveDiagramDC(CCurve* curve);
    virtual void DrawCurveHistogram(CCurve* curve);
    virtual void DrawCurveHistogramPDF(CCurve* curve);
    virtual void DrawCurveHistogramDC(CCurve* curve);
    virtual void DrawCurveFilledArea(CCurve* curve);
    virtual void DrawCurveFilledAreaPDF(CCurve* curve);
    virtual void DrawCurveFilledAreaDC(CCurve* curve);
    virtual void DrawCurveBart(CCurve* curve);
    virtual void DrawCurveBartPDF(CCurve* curve);
    virtual void DrawCurveBartDC(CCurve* curve);
    virtual void DrawPlot(double x, double y, double size, CURVE_PLOT shape, const CColor& color);
    virtual void DrawPlotPDF(double x, double y, double size, CURVE_PLOT shape, const CColor& color);
    virtual void DrawPlotDC(double x, double y, double size, CURVE_PLOT shape, const CColor& color);
    virtual void DrawCurveSample(CCurve* curve, double x, double y, double width, double height);
    virtual void DrawCurveSamplePDF(CCurve* curve, double x, double y, double width, double height);
    virtual void DrawCurveSampleDC(CCurve* curve, double x, double y, double width, double height);
    virtual void DrawSettingsChangedSymbols() {}
    virtual void DrawSettingsChangedSymbol(double x, double y, double width, double height);
    virtual void DrawSettingsChangedSymbolPDF(double x, double y, double width, double height);
    virtual void DrawSettingsChangedSymbolDC(double x, double y, double width, double height);
    virtual void DrawCurvesLegends();
    virtual void DrawNoData();
    virtual int DataAvailable();
    // Index of the first curve at or after `start` drawn as bars (kinds 6, 7, 10); -1 when none.
    virtual int FindHistogram(int start);
    virtual void GetScrolledHOffset(double& offset);
    virtual void GetScrolledHOffset(CMyOleDateTime& offset);
    virtual void GetScrolledVOffset(double& offset);
    virtual void GetScrolledVOffset(CMyOleDateTime& offset);
    // x0 maps to p0, x1 to p1, y0 to q0 and y1 to q1; a degenerate pair keeps the old mapping.
    virtual void ComputeProjections(double p0, double p1, double q0, double q1, double x0, double x1, double y0,
                                    double y1);
    virtual void ComputeProjections();
    virtual void ComputeAxisRanges();
    virtual double ProjectX(const CMyOleDateTime& date, int& page);
    virtual double ProjectX(const CMyOleDateTime& date);
    virtual double ProjectX(double x, int& page);
    virtual double ProjectX(double x);
    virtual double ProjectY(const CMyOleDateTime& date);
    virtual double ProjectY(double y);
    virtual int ProjectCurveItem(const CCurveItem& item, double& x, double& yMin, double& y);
    virtual int ProjectCurveItem(CCurve* curve, int index, double& x, double& yMin, double& y);
    virtual int ProjectCurveItem(const CCurveItem& item, double& x, double& y);
    virtual int ProjectCurveItem(CCurve* curve, int index, double& x, double& y);
    virtual void GotoPage(int page);
    virtual int GetCurrentPage();
    virtual int GetPageCount();
    virtual int CheckRangesValues();
    virtual int CheckXRangeValues();
    virtual int CheckYRangeValues();

    // Window handlers.
    BOOL PreTranslateMessage(MSG* msg) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    virtual void OnBnClickedButtonOptions();
    virtual void OnMenuOptionsPrint();
    virtual void OnBnClickedButtonZoom();

    // The pen of a curve on a DC: its colour, its width in pixels and its dash when it has one.
    void CreateCurvePen(CCurve* curve, CPen& pen);
    // Runs `draw` once on every page of the graph, going to each page first (once on a DC).
    template <class F>
    void OnEveryPage(F draw);
    // The graduation values from `min` in steps of `step` while they do not pass `max`; never
    // endless, whatever the step.
    static std::vector<double> Graduations(double min, double max, double step);
    bool IsPDF() const { return m_outputMode == GRAPH_OUTPUT_PDF && m_pdf; }
    bool IsDC() const { return m_outputMode == GRAPH_OUTPUT_DC && m_dc; }

    // Each element computed once, in points, for a medium, then emitted through the screen or the
    // paper sink.
    const graphs::Medium& Medium() const { return IsPDF() ? graphs::kPaper : graphs::kScreen; }
    graphs::ScreenSink Screen() const { return graphs::ScreenSink(m_dc, m_hRatio, m_vRatio); }
    graphs::PaperSink Paper() const { return graphs::PaperSink(m_pdf, m_pdfDocument); }
    // A text's width, and its height in a width x height layout, on the current output.
    double MeasureTextWidth(const CTextBox& style, const CString& text);
    double MeasureTextHeight(const CTextBox& style, const CString& text, double width, double height);
    // The projection of ProjectCurveItem, with the page the item falls on, without going there.
    int ProjectItemOnPage(const CCurveItem& item, double& x, double& y, int& page);
    int ProjectItemOnPage(const CCurveItem& item, double& x, double& yMin, double& y, int& page);
    graphs::BarsLayout LayOutBars(CCurve* curve, const graphs::Medium& medium);
    graphs::LineLayout LayOutLine(CCurve* curve);
    graphs::DiagramLayout LayOutDiagram(CCurve* curve);
    graphs::AreaLayout LayOutArea(CCurve* curve);
    graphs::LegendsLayout LayOutLegends(const graphs::Medium& medium);
    graphs::SampleMark LayOutSample(CCurve* curve, double x, double y, double width, double height);
    graphs::AxisLayout LayOutXAxis(const graphs::Medium& medium);
    graphs::AxisLayout LayOutYAxis(const graphs::Medium& medium);
    graphs::RulesLayout LayOutHGrid(double end);
    graphs::RulesLayout LayOutVGrid(double end);

    // Output.
    int m_outputMode = GRAPH_OUTPUT_DC;
    CPDF* m_pdf = nullptr;
    CPDFDocument* m_pdfDocument = nullptr;
    CDC* m_dc = nullptr;
    double m_hRatio = 1.0;
    double m_vRatio = 1.0;

    // Captions and title.
    CString m_xCaption;
    CString m_yCaption;
    TXT_FONT_STYLE m_captionStyle = TXT_FONT_BOLD;
    CString m_title;
    double m_titleFontSize = 10.0;
    CString m_titleFontName = u"Arial";
    CColor m_titleColor;
    TXT_ALIGN m_titleHAlign = TXT_ALIGN_CENTER;
    TXT_ALIGN m_titleVAlign = TXT_ALIGN_TOP;
    TXT_FONT_STYLE m_titleFontStyle = TXT_FONT_BOLD;
    double m_titleClipLeft = 0, m_titleClipTop = 0, m_titleClipRight = 0, m_titleClipBottom = 0;

    // Axes.
    int m_xAxisType = GRAPH_AXIS_NUMBER;
    int m_yAxisType = GRAPH_AXIS_NUMBER;
    double m_xMin = 0, m_xMax = 0, m_xStep = 0;
    double m_yMin = 0, m_yMax = 0, m_yStep = 0;
    CString m_xFormat = u"%.f";
    CString m_yFormat = u"%.f";
    double m_xGraduationIterator = 0;
    double m_yGraduationIterator = 0;
    CMyOleDateTime m_xFromDate, m_xToDate, m_yFromDate, m_yToDate;
    int m_xStepKind = GRAPH_STEP_DAY;
    int m_yStepKind = GRAPH_STEP_DAY;
    CColor m_xAxisLineColor, m_yAxisLineColor;
    CString m_xAxisFontName = u"Arial";
    CString m_yAxisFontName = u"Arial";
    double m_xAxisFontSize = 8.0;
    double m_yAxisFontSize = 8.0;
    CColor m_xAxisColor, m_yAxisColor, m_xAxisLimitsColor;
    double m_gridLineWidth = 0.25, m_gridDashOn = 0, m_gridDashOff = 0;
    int m_reverseX = 0, m_reverseY = 0;
    int m_drawXAxis = 1, m_drawYAxis = 1;
    int m_drawHGrid = 0, m_drawVGrid = 0;
    int m_drawFrame = 1;
    int m_xAxisLimited = 0;
    int m_xCaptionUnderAxis = 0;

    // Data.
    std::vector<std::unique_ptr<CCurve>> m_curves;
    std::vector<CColor> m_palette;
    int m_firstPage = 0;
    int m_pageCount = 1;

    // Layout and projections.
    CDoubleRect m_drawRect;
    double m_xScale = 0, m_xOffset = 0, m_yScale = 0, m_yOffset = 0;
    double m_plotLeft = 0, m_plotRight = 0, m_plotTop = 0, m_plotBottom = 0;
    CGraph* m_parentGraph = nullptr;
    CDoubleRect m_legendsRect;
    CString m_legendsFontName = u"Arial";
    double m_legendsFontSize = 8.0;
    TXT_FONT_STYLE m_legendsFontStyle = TXT_FONT_ITALIC;
    int m_legendShiftX = 0, m_legendShiftY = 0;
    std::vector<CMyOleDateTime> m_settingsChanges;
    int m_overflow = 0;
    int m_zoomed = 0;
    int m_showOptions = 0;
    int m_print = 1;
    int m_titleDrawBorder = 1;

    // Window parts.
    std::unique_ptr<MyButton> m_zoomButton;
    std::unique_ptr<MyButton> m_optionsButton;
    CToolTipCtrl m_tooltip;
    CRect m_plotAreaPx;
    CScrollBar m_hScroll;
    CScrollBar m_vScroll;
    int m_hScrollPos = 0;
    int m_vScrollPos = 0;
    int m_paletteLow = 0;
    int m_paletteHigh = 24;
};

template <class F>
void CGraph::OnEveryPage(F draw) {
    if (!IsPDF()) {
        draw();
        return;
    }
    const int count = GetPageCount();
    for (int page = m_firstPage; page < m_firstPage + count; ++page) {
        GotoPage(page);
        draw();
    }
}
