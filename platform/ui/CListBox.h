#pragma once
// The list box: entries in the order added (sorted with LBS_SORT), single, multiple or no
// selection (LBS_NOSEL), tab stops in dialog units (LBS_USETABSTOPS). With LBS_NOTIFY it sends
// LBN_SELCHANGE for the user's selections and LBN_DBLCLK for double clicks.

#include <vector>

#include "platform/ui/CWnd.h"

constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindString(int startAfter, LPCTSTR prefix) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR prefix);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // Tab stops in dialog units: none = every 32; one = every n; several = those positions.
    void SetTabStops();
    BOOL SetTabStops(const int& each);
    BOOL SetTabStops(int count, LPINT stops);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const char16_t* DefaultClassName() const override { return u"LISTBOX"; }
};
