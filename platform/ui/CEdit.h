#pragma once
// The edit control, one line or several (ES_MULTILINE): password, number, upper-case, read-only,
// alignment, a text limit. EN_CHANGE follows every change of the text, typed or set by code;
// EN_SETFOCUS / EN_KILLFOCUS follow the focus. Typed characters pass through WM_CHAR, so a
// class that does not pass one on (OnChar without the base call) keeps it out.

#include "platform/ui/CWnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // (0, -1) selects all; (-1, ...) removes the selection; (n, n) puts the caret at n.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE) {
        SetSel(LOWORD(selection), static_cast<short>(HIWORD(selection)), noScroll);
    }
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    // Replaces the selection (inserts at the caret), undoably when `canUndo`.
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetPasswordChar(char16_t ch);
    char16_t GetPasswordChar() const;
    int GetLineCount() const;
    int LineLength(int line = -1) const;
    BOOL Undo();
    BOOL CanUndo() const;
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const char16_t* DefaultClassName() const override { return u"EDIT"; }
    void StyleChanged(DWORD oldStyle) override;
};
