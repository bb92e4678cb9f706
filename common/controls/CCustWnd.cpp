/*
 * Keeps a palette of drawing objects with two lifetimes. Brushes and pens are made by the
 * constructor and last as long as the object, while fonts are made as the window comes into being
 * and deleted when DestroyWindow is called. Derived windows pick entries by index, so the order of
 * the tables is part of the contract.
 */
#include "common/controls/CCustWnd.h"

#include "common/controls/ControlFonts.h"

IMPLEMENT_DYNAMIC(CCustWnd, CWnd)

namespace {

struct PenSpec {
    int style;
    COLORREF colour;
};

// The entry at kEmptyBrush only holds the place, keeping the later colours at their indexes.
constexpr std::array<COLORREF, CCustWnd::kBrushCount> kBrushColours{
    RGB(100, 100, 255), RGB(247, 247, 255), RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(255, 255, 30),  RGB(255, 151, 119),
    RGB(132, 255, 157), RGB(30, 30, 200),   0,
    RGB(161, 104, 224), RGB(133, 159, 217), RGB(204, 255, 88),
    RGB(191, 215, 219), RGB(231, 185, 138)};

constexpr std::array<PenSpec, CCustWnd::kPenCount> kPens{{
    {PS_SOLID, RGB(0, 0, 0)},
    {PS_SOLID, RGB(240, 240, 255)},
    {PS_SOLID, RGB(240, 240, 25)},
    {PS_SOLID, RGB(200, 200, 200)},
    {PS_SOLID, RGB(255, 255, 255)},
    {PS_SOLID, RGB(0, 200, 0)},
    {PS_SOLID, RGB(247, 247, 255)},
    {PS_DOT, RGB(200, 200, 200)},
    {PS_SOLID, RGB(200, 200, 0)},
    {PS_SOLID, RGB(255, 212, 140)},
}};

}  // namespace

CCustWnd::CCustWnd() : m_textColour(RGB(100, 100, 100)) {
    for (int i = 0; i < kBrushCount; ++i)
        if (i != kEmptyBrush) m_brushes[i].CreateSolidBrush(kBrushColours[i]);
    for (int i = 0; i < kPenCount; ++i) m_pens[i].CreatePen(kPens[i].style, 1, kPens[i].colour);
}

CCustWnd::~CCustWnd() {
    // Covers a window that went away without DestroyWindow being called on this object.
    DeleteFonts();
}

void CCustWnd::MakeFonts() {
    using common::controls::CreateControlFont;
    // Both creation hooks come here, and the second finds the fonts made.
    if (HasFonts()) return;
    // Made in the order the palette always has been, underlined Arial before the large one.
    CreateControlFont(m_fonts[0], {u"Verdana", -11});
    CreateControlFont(m_fonts[1], {u"Verdana", -11});
    CreateControlFont(m_fonts[2], {u"Arial", -9});
    CreateControlFont(m_fonts[4], {u"Arial", -9, FW_NORMAL, true});
    CreateControlFont(m_fonts[5], {u"Arial", -18});
    CreateControlFont(m_fonts[3], {u"MS Mincho", -14});
}

void CCustWnd::DeleteFonts() {
    for (CFont& font : m_fonts) font.DeleteObject();
}

// Windows made by Create and windows taken over from a template both get their fonts.
void CCustWnd::PreSubclassWindow() {
    MakeFonts();
    CWnd::PreSubclassWindow();
}

int CCustWnd::OnCreate(LPCREATESTRUCT cs) {
    MakeFonts();
    return CWnd::OnCreate(cs);
}

BOOL CCustWnd::DestroyWindow() {
    // Deleted ahead of the window, so handlers running during destruction find HasFonts false.
    DeleteFonts();
    return CWnd::DestroyWindow();
}
