#pragma once
// The application's paged, owner-painted list: titled columns over a fixed number of striped
// lines, a navigation bar with the page text, and up to ten extra command icons. Rows are
// selected by their identifier, so a selection survives sorting and paging. Every user action
// is told to the owner by one of the messages of SmartListMessages.h.

#include <array>
#include <memory>
#include <vector>

#include "common/controls/CCustWnd.h"
#include "common/controls/CSmartList2Row.h"
#include "common/controls/SmartListMessages.h"

class CToolTipCtrl;

class CSmartList2Ctrl : public CCustWnd {
    DECLARE_DYNAMIC(CSmartList2Ctrl)
public:
    static constexpr UINT kMaxColumns = 10;
    static constexpr UINT kMaxLines = 30;
    static constexpr int kExtraIconSlots = 10;
    static constexpr int kLineHeight = 15;
    // Pictures of the navigation bar, 32 x 32, in the library's resources.
    static constexpr UINT IDB_NAV_FIRST = 6000;
    static constexpr UINT IDB_NAV_PREVIOUS = 6001;
    static constexpr UINT IDB_NAV_NEXT = 6002;
    static constexpr UINT IDB_NAV_LAST = 6003;
    static constexpr UINT IDB_NAV_FIRST_HOVER = 6004;
    static constexpr UINT IDB_NAV_LAST_HOVER = 6005;
    static constexpr UINT IDB_NAV_PREVIOUS_HOVER = 6006;
    static constexpr UINT IDB_NAV_NEXT_HOVER = 6007;
    static constexpr UINT IDS_PAGE_TEXT = 2142;       // "Displaying %s %d-%d of %d"
    static constexpr UINT IDS_HEADER_MEASURE = 2449;  // "Last name": the header's text height

    CSmartList2Ctrl();
    // A copy is an empty list that is not created: windows are not copied.
    CSmartList2Ctrl(const CSmartList2Ctrl&) : CSmartList2Ctrl() {}
    CSmartList2Ctrl& operator=(const CSmartList2Ctrl&) { return *this; }
    ~CSmartList2Ctrl() override;

    // Columns are described with SetAttrib before Create.
    BOOL Create(UINT columns, UINT lines, int listId, const CString& listName, const RECT& rect, CWnd* owner, UINT id,
                CCreateContext* context = nullptr, UINT style = 0);
    BOOL DestroyWindow() override;

    int SetAttrib(UINT column, const CSmartList2ColumnAttrib& attrib);
    int AddRow(const CSmartList2Row& row);
    int DeleteRow(const CString& id);
    int EraseAllRows();
    int InitPage();
    int GetRow(UINT n, CSmartList2Row& out) const;
    int GetRowNumber(UINT& count) const;
    int SetSelectedRow(const CString& id);
    bool GetSelectedRowID(CString& id) const;
    int SetSelectingParam(int param);
    int SelectAllRows();
    bool IsSelectAllRows() const { return m_selectAll; }
    int SortColumn(UINT column);
    int SortRow(UINT n);
    // Keyboard stepping; the owner calls these for its arrow keys.
    int IncrementSelLine();
    int DecrementSelLine();
    int AddExtraIcon(int slot, int pictureId, int hoverPictureId, bool needsSelection, UINT tooltipTextId);
    // Where "%s" stands among the first three "%d": 1 before the first ... 4 after the third (or
    // when there is none); -1 with fewer than two "%d" or no "%s".
    static int GetFormatStyle(const CString& format);
    int GetControlSize(CSize& size) const;
    // The text as a column of that width shows it: cut, with "..", until it is narrower.
    static CString FitText(CDC& dc, const CString& text, int width);

    // State the owner and the tests read.
    int GetPage() const { return m_page; }
    int GetVisibleLines() const { return m_visibleLines; }
    int GetSelectedLine() const { return m_selLine; }
    int GetHoveredLine() const { return m_hoverLine; }
    int GetHoveredButton() const { return m_hoverButton; }
    int GetSortedColumn() const { return m_sortedColumn; }
    // The page text as the navigation bar shows it; empty when the format has no usable shape.
    CString GetPageText() const;
    // Geometry, in client coordinates (valid once created).
    CRect GetLineRect(int line) const;
    CRect GetTitleRect(UINT column) const;
    // 0 first, 1 previous, 2 next, 3 last page; 4 + slot for the extra icons.
    CRect GetButtonRect(int button) const;
    // Made when the first icon with a tip text is added; nullptr before.
    CToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    struct ExtraIcon {
        CBitmap picture;
        CBitmap hoverPicture;
        int command = 0;
        bool needsSelection = false;
        UINT tooltipTextId = 0;
    };

    int SumOfWidths() const;
    int LastPage() const;
    int LineAt(CPoint point) const;
    int ButtonAt(CPoint point) const;
    bool IconAvailable(int slot) const;
    void LayoutBar(CDC& dc);
    void InvalidateLine(int line);
    void InvalidateButton(int button);
    void InvalidateIcons();
    void InvalidatePageText();
    void InvalidateAllLines();
    LRESULT Notify(UINT message, LPARAM lParam);
    void DrawPicture(CDC& dc, CBitmap& picture, int x, int y);

    CWnd* m_owner = nullptr;
    int m_listId = 0;
    CString m_listName;
    UINT m_style = 0;
    CRect m_creationRect;
    UINT m_columnCount = 0;
    std::array<CSmartList2ColumnAttrib, kMaxColumns> m_columns;
    int m_linesPerPage = 0;
    std::vector<CSmartList2Row> m_rows;
    int m_rowCount = 0;
    int m_visibleLines = 0;
    int m_page = 0;
    std::array<CString, kMaxLines> m_pageRowIds;
    CString m_selectedRowId;
    int m_selLine = -1;
    int m_hoverLine = -1;
    bool m_selectAll = false;
    int m_sortedColumn = -1;
    int m_hoverButton = -1;
    int m_selectingParam = 0;
    int m_width = 0;
    int m_height = 0;
    std::array<CRect, 4 + kExtraIconSlots> m_buttonRects;
    CRect m_pageTextRect;
    std::array<CBitmap, 8> m_navPictures;  // 6000 to 6007
    std::array<ExtraIcon, kExtraIconSlots> m_icons;
    std::unique_ptr<CToolTipCtrl> m_toolTip;
};
