#pragma once
// A titled group of report rows, with an optional graph drawn below them. The graph is not
// owned: its view keeps it.

#include <vector>

#include "common/reports/CReportWndItem.h"
#include "platform/core/CString.h"

class CGraph;

class CReportWndGroup {
public:
    explicit CReportWndGroup(const CString& title = CString());

    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }

    // An expanded graph spans the whole text column and keeps its height.
    void SetGraphExpanded(int expanded) { m_graphExpanded = expanded != 0; }
    bool IsGraphExpanded() const { return m_graphExpanded; }
    // The title stays with its rows and is drawn as a band across the report.
    void SetTitleToRect(int on) { m_titleToRect = on != 0; }
    bool IsTitleToRect() const { return m_titleToRect; }

    // Width and height in points.
    void SetGraph(CGraph* graph, double width, double height);
    CGraph* GetGraph() const { return m_graph; }
    double GetGraphWidth() const { return m_graphWidth; }
    double GetGraphHeight() const { return m_graphHeight; }

    void AddItem(const CReportWndItem& item) { m_items.push_back(item); }
    const std::vector<CReportWndItem>& GetItems() const { return m_items; }

private:
    CString m_title;
    bool m_graphExpanded = false;
    bool m_titleToRect = false;
    CGraph* m_graph = nullptr;
    double m_graphWidth = 0, m_graphHeight = 0;
    std::vector<CReportWndItem> m_items;
};
