#pragma once
// A report list whose content is built anew: its title set, its drawing stopped and its groups
// removed when the rebuild begins; when it ends, whatever return the builder takes, what the
// builder asks for last (fonts, styles), drawing again, the list invalidated and, when one is
// named, a window painted at once.

#include <functional>
#include <utility>

#include "common/reports/CReportWnd.h"

namespace modkit {

class ReportListRebuild {
public:
    ReportListRebuild(CReportWnd& list, const CString& title, CWnd* paintNow = nullptr,
                      std::function<void()> beforeRedraw = {})
        : m_list(list), m_paintNow(paintNow), m_beforeRedraw(std::move(beforeRedraw)) {
        m_list.SetTitle(title);
        m_list.SendMessage(WM_SETREDRAW, 0, 0);
        m_list.DeleteAllItems();
    }
    ~ReportListRebuild() {
        if (m_beforeRedraw) m_beforeRedraw();
        m_list.SendMessage(WM_SETREDRAW, 1, 0);
        m_list.Invalidate();
        if (m_paintNow) m_paintNow->UpdateWindow();
    }
    ReportListRebuild(const ReportListRebuild&) = delete;
    ReportListRebuild& operator=(const ReportListRebuild&) = delete;

private:
    CReportWnd& m_list;
    CWnd* m_paintNow;
    std::function<void()> m_beforeRedraw;
};

}  // namespace modkit
