#pragma once
// The groups and rows of a report window as the tests read them: titles in order, a group's
// caption and text pairs, one row's text.

#include <string>
#include <utility>
#include <vector>

#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"

namespace osprey::test {

using Rows = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::string> Titles(const CReportWnd& report) {
    std::vector<std::string> out;
    for (const CReportWndGroup& g : report.GetGroups()) out.push_back(g.GetTitle().ToUtf8());
    return out;
}

inline Rows GroupRows(const CReportWnd& report, const std::string& title) {
    CReportWndGroup group;
    Rows rows;
    if (!report.GetGroup(CString::FromUtf8(title), group)) return rows;
    for (const CReportWndItem& item : group.GetItems())
        rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
    return rows;
}

inline std::string RowText(const CReportWnd& report, const std::string& title, const std::string& caption) {
    for (const auto& [c, t] : GroupRows(report, title))
        if (c == caption) return t;
    return "<none>";
}

}  // namespace osprey::test
