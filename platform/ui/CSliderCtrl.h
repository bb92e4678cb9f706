#pragma once
// The trackbar: a thumb over a range (TBS_VERT, ticks on both sides with TBS_BOTH). It moves
// with the user and tells its parent by WM_HSCROLL / WM_VSCROLL (lParam: the trackbar) with
// TB_LINEUP ... TB_THUMBTRACK, TB_THUMBPOSITION at the end of a drag, TB_ENDTRACK at release.

#include "platform/ui/CWnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void SetRangeMin(int minPos, BOOL redraw = FALSE);
    void SetRangeMax(int maxPos, BOOL redraw = FALSE);
    void GetRange(int& minPos, int& maxPos) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
    int GetPageSize() const;
    int SetLineSize(int size);
    int GetLineSize() const;
    void ClearTics(BOOL redraw = FALSE);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    const char16_t* DefaultClassName() const override { return u"msctls_trackbar32"; }
};
