#pragma once
// A plain child window that owns the fixed palette of brushes, pens and fonts that the painted
// windows of the system draw with, and a memory context for blitting pictures. The list, the
// letter strip, the calendar and several forms of the program derive from it and select the
// palette's entries by index.

#include <array>

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CWnd.h"

class CCustWnd : public CWnd {
    DECLARE_DYNAMIC(CCustWnd)
public:
    static constexpr int kBrushCount = 14;
    static constexpr int kPenCount = 10;
    static constexpr int kFontCount = 6;
    // The one brush slot never created: selecting it selects an empty brush.
    static constexpr int kEmptyBrush = 8;

    CCustWnd();
    ~CCustWnd() override;

    BOOL DestroyWindow() override;

    std::array<CBrush, kBrushCount> m_brushes;
    std::array<CPen, kPenCount> m_pens;
    std::array<CFont, kFontCount> m_fonts;
    COLORREF m_textColour;
    COLORREF m_textColour2 = 0;
    CFont* m_pOldFont = nullptr;
    CPen* m_pOldPen = nullptr;
    CBrush* m_pOldBrush = nullptr;
    CBitmap* m_pOldObject = nullptr;
    CDC m_memDC;

    // Whether the six fonts exist (between creation and DestroyWindow).
    bool HasFonts() const { return m_fonts[0].GetSafeHandle() != nullptr; }

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs) override;

private:
    void MakeFonts();
    void DeleteFonts();
};
