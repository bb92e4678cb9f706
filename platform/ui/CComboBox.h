#pragma once
// The combo box: drop-down list (CBS_DROPDOWNLIST) or drop-down with an edit (CBS_DROPDOWN,
// CBS_SIMPLE). Entries keep the order they were added in, CBS_SORT notwithstanding (the system
// relies on it). CBN_SELCHANGE follows a selection the user makes (not SetCurSel);
// CBN_EDITCHANGE text typed in the edit. Searches ignore case; SelectString and FindString match
// the beginning of an entry.

#include "platform/ui/CWnd.h"

constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection (and the edit) and returns CB_ERR.
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // The first entry after `startAfter` (-1: from the top) that begins with `prefix`, wrapping.
    int FindString(int startAfter, LPCTSTR prefix) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR prefix);
    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const;
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    BOOL LimitText(int maxChars);
    BOOL SetEditSel(int start, int end);
    int SetDroppedWidth(UINT width);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const char16_t* DefaultClassName() const override { return u"COMBOBOX"; }
};
