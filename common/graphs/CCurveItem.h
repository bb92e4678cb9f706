#pragma once
// One point of a curve: an x value or a date, a y value, and the lower end of the range that a
// bar or a vertical range item stands for (0 for plain points, so that their bars start at 0).

#include "common/base/CMyOleDateTime.h"

// Which fields the item was built from.
enum CURVE_ITEM_TYPE : int {
    CIT_XY = 0,          // x and y
    CIT_X_DATE = 1,      // x and a date (the y value of a date Y axis)
    CIT_DATE_Y = 2,      // a date and y
    CIT_X_RANGE = 3,     // x and a y range
    CIT_DATE_RANGE = 4,  // a date and a y range
};

class CCurveItem {
public:
    CCurveItem() = default;
    CCurveItem(double x, double y) : m_x(x), m_y(y) {}
    CCurveItem(double x, const CMyOleDateTime& date) : m_type(CIT_X_DATE), m_x(x), m_date(date) {}
    CCurveItem(const CMyOleDateTime& date, double y) : m_type(CIT_DATE_Y), m_y(y), m_date(date) {}
    CCurveItem(double x, double yMin, double y) : m_type(CIT_X_RANGE), m_x(x), m_y(y), m_yMin(yMin) {}
    CCurveItem(const CMyOleDateTime& date, double yMin, double y)
        : m_type(CIT_DATE_RANGE), m_y(y), m_yMin(yMin), m_date(date) {}
    CCurveItem(const CCurveItem&) = default;
    CCurveItem& operator=(const CCurveItem&) = default;

    // The setters leave the type as it was.
    double GetX() const { return m_x; }
    void SetX(double x) { m_x = x; }
    double GetY() const { return m_y; }
    void SetY(double y) { m_y = y; }
    double GetYMin() const { return m_yMin; }
    void SetYMin(double yMin) { m_yMin = yMin; }
    const CMyOleDateTime& GetDate() const { return m_date; }
    void SetDate(const CMyOleDateTime& date) { m_date = date; }
    CURVE_ITEM_TYPE GetType() const { return m_type; }

    void SetYRange(double yMin, double y) {
        m_yMin = yMin;
        m_y = y;
    }
    void GetYRange(double& yMin, double& y) const {
        yMin = m_yMin;
        y = m_y;
    }

private:
    CURVE_ITEM_TYPE m_type = CIT_XY;
    double m_x = 0;
    double m_y = 0;
    double m_yMin = 0;
    CMyOleDateTime m_date{0.0};
};
