#pragma once
// The tab control: a row of tabs over a framed page area where the owner places its controls.
// A tab the user chooses sends TCN_SELCHANGING then TCN_SELCHANGE (WM_NOTIFY); SetCurSel does not.

#include "platform/ui/CWnd.h"

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertItem(int index, LPCTSTR text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // The page area of a window rectangle (larger = FALSE), or the reverse.
    void AdjustRect(BOOL larger, LPRECT rect) const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    const char16_t* DefaultClassName() const override { return u"SysTabControl32"; }
};
