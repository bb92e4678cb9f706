#pragma once
// A vertical strip of the letters A to Z beside a smart list, with which the owner filters or
// jumps in the list: a click selects a letter (or deselects it) and tells the owner.

#include <array>

#include "common/controls/CCustWnd.h"
#include "common/controls/SmartListMessages.h"

class CSmartList2SortCtrl : public CCustWnd {
    DECLARE_DYNAMIC(CSmartList2SortCtrl)
public:
    static constexpr int kLetters = 26;
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 397;

    CSmartList2SortCtrl() = default;
    // A copy is an empty strip that is not created.
    CSmartList2SortCtrl(const CSmartList2SortCtrl&) : CSmartList2SortCtrl() {}
    CSmartList2SortCtrl& operator=(const CSmartList2SortCtrl&) { return *this; }

    BOOL Create(int listId, const RECT& rect, CWnd* owner, UINT id, CCreateContext* context = nullptr);
    // 1 = A ... 26 = Z, 0 = none.
    int SetInitialState(int letter);
    int GetControlSize(CSize& size) const;

    // 0 = A ... 25 = Z, -1 none.
    int GetSelectedLetter() const { return m_selected; }
    bool IsLetterHovered(int letter) const { return letter >= 0 && letter < kLetters && m_hover[letter]; }
    static CRect GetLetterRect(int letter);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    void InvalidateLetter(int letter);

    CWnd* m_owner = nullptr;
    int m_listId = 0;
    CRect m_creationRect;
    int m_selected = -1;
    std::array<bool, kLetters> m_hover{};
};
