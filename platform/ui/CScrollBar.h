#pragma once
// The scroll-bar control with the platform's model: SetScrollInfo(min, max, page, pos), the
// reachable position max - page + 1, the position pulled into range when range or page change,
// and user actions reported to the parent as WM_HSCROLL / WM_VSCROLL with SB_* codes (the bar
// moves only when the parent sets the position).

#include "platform/ui/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    // SBS_HORZ or SBS_VERT in the style.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const;
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(LPINT minPos, LPINT maxPos) const;
    int GetScrollLimit() const;
    void ShowScrollBar(BOOL show = TRUE);
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    const char16_t* DefaultClassName() const override { return u"SCROLLBAR"; }
};
