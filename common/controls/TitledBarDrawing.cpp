/*
 * Draws the shared frame of titled windows in separate steps: the outline with its bar, then the
 * title text, while a third function gives the area left for content. All three use offsets from
 * the same rectangle, so a change to the bar's height has to be made in each of them. The drawing
 * functions put back the background mode they found.
 */
#include "common/controls/TitledBarDrawing.h"

#include "common/base/CColor.h"
#include "common/controls/DrawUtils.h"
#include "common/reports/CDCTxtBox.h"
#include "common/resources/CommonResourceIds.h"

namespace common::controls {

void DrawTitledOutline(CDC* dc, const CRect& rect, const CString& title) {
    CColor grey;
    grey.LoadColor(BYTE{128}, BYTE{128}, BYTE{128});
    CPen pen(PS_SOLID, 1, grey.GetCOLORREF());
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 10, 10);
    if (!title.IsEmpty()) {
        // Without the pattern picture the null brush stays and the bar is left unfilled.
        CBrush barBrush;
        if (CreateBitmapBrush(res::IDB_TITLE_BAR, barBrush)) dc->SelectObject(&barBrush);
        dc->SelectStockObject(NULL_PEN);
        dc->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.top - 1 + 30);
        // Takes the pattern brush out of the device context before barBrush is destroyed at the
        // end of this block.
        dc->SelectStockObject(NULL_BRUSH);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void DrawTitledTitle(CDC* dc, const CRect& rect, const CString& title, double fontSize, TXT_FONT_STYLE style,
                     TXT_ALIGN hAlign, TXT_ALIGN vAlign) {
    const int oldMode = dc->SetBkMode(OPAQUE);
    CColor white;
    white.LoadColor(BYTE{255}, BYTE{255}, BYTE{255});
    CDCTxtBox box(u"Arial", fontSize, white, hAlign, vAlign);
    box.SetFontStyle(style);
    CString text;
    text.Format(u" %s ", title);
    // The blanks around an empty title would still be drawn; an empty title draws nothing.
    if (!title.IsEmpty()) box.Draw(dc, text, CRect(rect.left + 20, rect.top + 5, rect.right, rect.top + 30));
    dc->SetBkMode(oldMode);
}

// A client area of (0, 0, 200, 100) gives (2, 32, 197, 97): the top inset clears the bar, the
// others the outline.
CRect TitledWorkingRect(const CRect& client) {
    return CRect(client.left + 2, client.top + 32, client.right - 3, client.bottom - 3);
}

}  // namespace common::controls
