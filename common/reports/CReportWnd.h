#pragma once
// The scrolling report window of the analysis views: a report title and titled groups of
// caption/text rows, each group with an optional graph below its rows. The same layout
// (ReportLayout.h) draws it on screen and writes it into PDF pages.
//
// Its background is the parent's: while erasing it asks the parent (UM_REPORT_ERASEBKGND, the
// erased box in screen coordinates) and paints nothing under it. A right click tells the parent
// (WM_NOTIFY, code 104). Rebuilds run between WM_SETREDRAW 0 and 1.

#include <map>
#include <memory>
#include <vector>

#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "common/reports/ReportLayout.h"
#include "platform/ui/CWnd.h"

class CGraph;
class CPDFDocument;
class CFont;

class CReportWnd : public CWnd {
    DECLARE_DYNAMIC(CReportWnd)
public:
    static constexpr UINT NM_REPORT_RCLICK = 104;

    CReportWnd();
    ~CReportWnd() override;

    // Non-zero on success. The rectangle may be empty: callers move the window later.
    BOOL Create(const CRect& rect, CWnd* parent, const UINT& id);

    void SetTitle(const CString& title);
    // The face of every default style.
    void SetAllFont(const CString& face);
    // TXT_FONT_STYLE of the group titles, of the report title (both bold by default).
    void SetGroupProperties(int style);
    void SetTitleProperties(int style);

    void DeleteAllItems();
    int AddGroup(const CString& title);
    int AddGroup(const CReportWndGroup& group);
    // A copy of the item with its caption, text and styles; its index in the group, -1 for a
    // group that does not exist.
    int AddItemToGroup(int group, const CReportWndItem& item);
    // The same with an empty caption and text, the item's styles kept.
    int AddBlankItemToGroup(int group, const CReportWndItem& item);
    // 1 and a copy of the first group of that title; 0 when there is none.
    int GetGroup(const CString& title, CReportWndGroup& group) const;
    // A graph the report does not own, width and height in points; a bad index is ignored.
    void SetGroupGraph(int group, CGraph* graph, const double& width, const double& height);
    void SetTitleToRect(int group, int on);

    // From y (0: the top margin) on the current page size, adding pages of that size when a band
    // does not fit above the bottom margin; y ends below the last line. With keepTogether a
    // report that fits an empty page but not the rest of this one starts on a new page. Nothing
    // without an open document. PDF failures are thrown (CPDFException*), as by the document.
    void ExportPDF(CPDFDocument& document, double& y, bool keepTogether);

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // In the order they were added.
    const std::vector<CReportWndGroup>& GetGroups() const { return m_groups; }
    const ReportStyles& GetStyles() const { return m_styles; }
    // The layout on screen, in points from the top of the report, as last painted or measured.
    const ReportLayout& GetScreenLayout();
    int GetScrollOffset() const { return m_scroll; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    // Laid out on the next paint.
    void Changed();
    void EnsureLayout(CDC& dc);
    void UpdateScrollBar();
    void ScrollTo(int position);
    double PixelsPerPoint(CDC& dc) const;

    CString m_title;
    std::vector<CReportWndGroup> m_groups;
    ReportStyles m_styles;
    ReportLayout m_layout;
    bool m_dirty = true;
    int m_scroll = 0;  // pixels
    int m_contentPixels = 0;
    std::map<CString, std::unique_ptr<CFont>> m_fonts;  // screen fonts by face, size and style
};
