#include "common/reports/CReportWndGroup.h"

CReportWndGroup::CReportWndGroup(const CString& title) : m_title(title) {}

void CReportWndGroup::SetGraph(CGraph* graph, double width, double height) {
    m_graph = graph;
    // A size that is no size draws nothing rather than a graph turned inside out.
    m_graphWidth = width > 0 ? width : 0;
    m_graphHeight = height > 0 ? height : 0;
}
