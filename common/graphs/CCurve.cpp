/*
 * Holds one series of a graph: its points in drawing order and the attributes they are drawn with.
 * SetItems replaces the point list, AddItem appends to it, and GetItem copies a point out by
 * index. Construction is chained: the item constructor runs the default one first for the blue
 * colour, and the copy constructor does its work through operator=.
 */
#include "common/graphs/CCurve.h"

#include "platform/core/CException.h"

CCurve::CCurve() {
    m_color.LoadColor(BYTE(0), BYTE(0), BYTE(255));
}

CCurve::CCurve(const CCurveItemArray& items) : CCurve() {
    m_items.Copy(items);
}

CCurve::CCurve(const CCurve& other) {
    *this = other;
}

// Copies field by field, with the items going through the array's own Copy. A field added to the
// class needs a line here too, or copies keep its default value.
CCurve& CCurve::operator=(const CCurve& other) {
    if (this == &other) return *this;
    m_chart = other.m_chart;
    m_legend = other.m_legend;
    m_plotShape = other.m_plotShape;
    m_plotWidth = other.m_plotWidth;
    m_color = other.m_color;
    m_curveWidth = other.m_curveWidth;
    m_dashOn = other.m_dashOn;
    m_dashOff = other.m_dashOff;
    m_items.Copy(other.m_items);
    m_drawValues = other.m_drawValues;
    m_valuesFontName = other.m_valuesFontName;
    m_valuesFontSize = other.m_valuesFontSize;
    m_histogramRectHatched = other.m_histogramRectHatched;
    m_histogramItemsSpace = other.m_histogramItemsSpace;
    m_negatifValue = other.m_negatifValue;
    return *this;
}

CCurve::~CCurve() = default;

void CCurve::SetItems(const CCurveItemArray& items) {
    m_items.Copy(items);
}

void CCurve::AddItem(const CCurveItem& item) {
    m_items.Add(item);
}

void CCurve::AddItem(double x, double y) {
    m_items.Add(CCurveItem(x, y));
}

void CCurve::AddItem(double x, const CMyOleDateTime& date) {
    m_items.Add(CCurveItem(x, date));
}

void CCurve::AddItem(const CMyOleDateTime& date, double y) {
    m_items.Add(CCurveItem(date, y));
}

void CCurve::RemoveAllItems() {
    m_items.RemoveAll();
    m_items.FreeExtra();
}

// With 3 items, index 2 gives 1, index 3 gives 0 and -1 throws, so a caller can count up until it
// gets 0.
int CCurve::GetItem(int index, CCurveItem& item) const {
    if (index < 0) AfxThrowInvalidArgException();
    if (index >= m_items.GetSize()) return 0;
    item = m_items.GetAt(index);
    return 1;
}

void CCurve::SetChart(CURVE_CHART chart, const CColor& color, double width) {
    m_chart = chart;
    m_curveWidth = width;
    m_color = color;
}

void CCurve::SetDrawValuesAttributes(int draw, const CString& fontName, double fontSize) {
    m_drawValues = draw;
    m_valuesFontName = fontName;
    m_valuesFontSize = fontSize;
}
