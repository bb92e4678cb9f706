#pragma once
// One series of a graph: how it is drawn (chart kind, mark, colour, width, dash), its legend,
// its value labels and its points in drawing order. A graph given a curve owns it.

#include "common/base/CColor.h"
#include "common/graphs/CCurveItem.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

// The numbers are the interface: other libraries pass them as such.
enum CURVE_CHART : int {
    CC_LINE = 1,         // polyline through the points
    CC_LINE2 = 2,        // the same
    CC_PLOT = 3,         // a mark at each point
    CC_PLOT_LINE = 4,    // marks, then the polyline
    CC_DIAGRAM = 5,      // a stick from each point down to the bottom of the Y range
    CC_HISTOGRAM = 6,    // a filled (or hatched) bar per item
    CC_STEPS = 7,        // a step outline over the bars
    CC_LINE_NOLEG = 8,   // a polyline without legend sample
    CC_FILLED_AREA = 9,  // the area between the values and the lower bounds
    CC_BAR = 10,         // an empty rectangle per item
};

enum CURVE_PLOT : int {
    CP_CIRCLE = 1,
    CP_PLUS = 2,
    CP_CROSS = 3,
    CP_SQUARE = 4,
    CP_DIAMOND = 5,
};

using CCurveItemArray = CArray<CCurveItem, const CCurveItem&>;

class CCurve {
public:
    CCurve();
    explicit CCurve(const CCurveItemArray& items);
    CCurve(const CCurve& other);
    CCurve& operator=(const CCurve& other);
    virtual ~CCurve();

    virtual void SetItems(const CCurveItemArray& items);
    virtual void AddItem(const CCurveItem& item);
    virtual void AddItem(double x, double y);
    virtual void AddItem(double x, const CMyOleDateTime& date);
    virtual void AddItem(const CMyOleDateTime& date, double y);
    virtual void RemoveAllItems();

    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    // 1 with the item copied out; 0, the output untouched, past the end. A negative index is an
    // invalid argument.
    int GetItem(int index, CCurveItem& item) const;
    const CCurveItemArray& GetItems() const { return m_items; }

    void SetChart(CURVE_CHART chart) { m_chart = chart; }
    void SetChart(CURVE_CHART chart, const CColor& color, double width);
    CURVE_CHART GetChart() const { return m_chart; }
    void SetLegend(const CString& legend) { m_legend = legend; }
    CString GetLegend() const { return m_legend; }
    void SetPlotShape(CURVE_PLOT shape) { m_plotShape = shape; }
    CURVE_PLOT GetPlotShape() const { return m_plotShape; }
    void SetPlotWidth(double width) { m_plotWidth = width; }
    double GetPlotWidth() const { return m_plotWidth; }
    void SetColor(const CColor& color) { m_color = color; }
    const CColor& GetColor() const { return m_color; }
    void SetCurveWidth(double width) { m_curveWidth = width; }
    double GetCurveWidth() const { return m_curveWidth; }
    void SetDash(double on, double off) {
        m_dashOn = on;
        m_dashOff = off;
    }
    double GetDashOn() const { return m_dashOn; }
    double GetDashOff() const { return m_dashOff; }
    void SetDrawValuesAttributes(int draw, const CString& fontName, double fontSize);
    int GetDrawValues() const { return m_drawValues; }
    const CString& GetValuesFontName() const { return m_valuesFontName; }
    double GetValuesFontSize() const { return m_valuesFontSize; }
    void SetHistogramRectHatched(int hatched) { m_histogramRectHatched = hatched; }
    int GetHistogramRectHatched() const { return m_histogramRectHatched; }
    void SetHistogramItemsSpace(double space) { m_histogramItemsSpace = space; }
    double GetHistogramItemsSpace() const { return m_histogramItemsSpace; }
    // 0: the line kinds leave out items below zero and the mark kinds those not above zero.
    void SetNegatifValue(int keep) { m_negatifValue = keep; }
    int GetNegatifValue() const { return m_negatifValue; }

private:
    CURVE_CHART m_chart = CC_LINE;
    CString m_legend;
    CURVE_PLOT m_plotShape = CP_CIRCLE;
    double m_plotWidth = 1.0;
    CColor m_color;
    double m_curveWidth = 1.0;
    double m_dashOn = 0;
    double m_dashOff = 0;
    CCurveItemArray m_items;
    int m_drawValues = 0;
    CString m_valuesFontName = u"Arial";
    double m_valuesFontSize = 8.0;
    int m_histogramRectHatched = 0;
    double m_histogramItemsSpace = 2.0;
    int m_negatifValue = 1;
};
