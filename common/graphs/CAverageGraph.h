/*
 * Carries daily figures from the caller to three curves drawn on the day columns of
 * CCalendarGraph. Each CAverageGraphItem holds one date with its average, its set and measured
 * limits and a settings-change value, and is handed over singly or as a vector. The base class
 * supplies the date range, paging, selection and axes, while CAverageGraph adds the curves, their
 * colours and their legends.
 */
#pragma once
// A calendar graph of one day's worked-out values per column: the set range as a filled bar,
// the measured range as a hatched bar and the average as a thick step line.

#include <vector>

#include "common/graphs/CCalendarGraph.h"

class CAverageGraphItem {
public:
    CAverageGraphItem() { InitMembers(); }
    // The average comes before the four limits here, although the fields are declared with it
    // after the set range. All five are doubles, so swapped arguments compile silently.
    CAverageGraphItem(const CMyOleDateTime& date, double average, double minSet, double maxSet, double minMeasured,
                      double maxMeasured, int settingsChanged)
        : m_date(date),
          m_minSet(minSet),
          m_maxSet(maxSet),
          m_average(average),
          m_minMeasured(minMeasured),
          m_maxMeasured(maxMeasured),
          m_settingsChanged(settingsChanged) {}
    // Declaring the copy operations leaves the class without implicit moves, so a vector that
    // grows copies its items.
    CAverageGraphItem(const CAverageGraphItem&) = default;
    CAverageGraphItem& operator=(const CAverageGraphItem&) = default;
    virtual ~CAverageGraphItem() = default;

    const CMyOleDateTime& GetDate() const { return m_date; }
    double GetAverageValue() const { return m_average; }
    double GetMinSetValue() const { return m_minSet; }
    double GetMaxSetValue() const { return m_maxSet; }
    double GetMinMeasuredValue() const { return m_minMeasured; }
    double GetMaxMeasuredValue() const { return m_maxMeasured; }
    int GetSettingsChanged() const { return m_settingsChanged; }

protected:
    // Leaves m_date as its own default constructor made it.
    void InitMembers() {
        m_minSet = m_maxSet = m_average = m_minMeasured = m_maxMeasured = 0;
        m_settingsChanged = 0;
    }

    CMyOleDateTime m_date;
    double m_minSet = 0;
    double m_maxSet = 0;
    double m_average = 0;
    double m_minMeasured = 0;
    double m_maxMeasured = 0;
    int m_settingsChanged = 0;
};

class CAverageGraph : public CCalendarGraph {
public:
    CAverageGraph();
    // The matching base constructor cuts both dates to whole days, and both ends count: the 1st to
    // the 3rd gives 2 + 1 = 3 columns.
    CAverageGraph(double yMin, double yMax, CMyOleDateTime start, CMyOleDateTime end);
    ~CAverageGraph() override = default;

    void AddItem(const CAverageGraphItem& item);
    void AddItem(const CMyOleDateTime& date, double average, double minSet, double maxSet, double minMeasured,
                 double maxMeasured, int settingsChanged);
    void SetItems(const std::vector<CAverageGraphItem>& items);
    // The colour setters only store the value; they do not request a repaint.
    void SetColorSetValue(const CColor& color) { m_setColor = color; }
    void SetColorMeasuredValue(const CColor& color) { m_measuredColor = color; }
    void SetColorAverageValue(const CColor& color) { m_averageColor = color; }

    void ResetGraph() override;
    using CCalendarGraph::ExportPDF;
    void ExportPDF(CPDFDocument* document) override;
    void ExportPDF(CPDFDocument* document, const CDoubleRect& rect) override;

    CCurve* GetSetValueCurve() const { return m_setCurve; }
    CCurve* GetMeasuredCurve() const { return m_measuredCurve; }
    CCurve* GetAverageCurve() const { return m_averageCurve; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetYCaption() const { return m_yCaption; }
    const CString& GetXCaption() const { return m_xCaption; }

protected:
    void InitMembers();
    virtual void InitLegends();
    // Reached virtually from the base's zoom handler, so the layout must be repeatable.
    void ComputeProjections() override;
    using CCalendarGraph::ComputeProjections;
    // Title, Y caption and maximum, and the three legends.
    void ApplyLegends(const CString& title, const CString& yCaption, double yMax, const CString& setLegend,
                      const CString& measuredLegend, const CString& averageLegend);

    // Null until assigned, so the curve getters can return null. The defaulted destructor does not
    // delete these raw pointers.
    CCurve* m_setCurve = nullptr;
    CCurve* m_measuredCurve = nullptr;
    CCurve* m_averageCurve = nullptr;
    CColor m_setColor;
    CColor m_measuredColor;
    CColor m_averageColor;
};
