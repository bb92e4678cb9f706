#pragma once
// The two-tab strip of the notes dialog, over the template's tab control: tabs drawn along the
// top of a framed page, a click on another tab selects it and tells the parent with WM_NOTIFY
// TCN_SELCHANGE, as the platform's tab control does.

#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"

class CDlgCommentsTabs : public CWnd {
    DECLARE_DYNAMIC(CDlgCommentsTabs)
public:
    CDlgCommentsTabs() = default;

    int InsertItem(int index, const CString& text);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_items.empty() ? -1 : m_current; }
    int SetCurSel(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    CString GetItemText(int index) const;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    std::vector<CString> m_items;
    int m_current = 0;
};
