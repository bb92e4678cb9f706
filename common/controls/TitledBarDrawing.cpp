#include "common/controls/TitledBarDrawing.h"

#include <cmath>

#include "common/base/CColor.h"
#include "common/base/CommonLibrary.h"
#include "common/controls/ControlFonts.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CBitmap.h"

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
        CBitmap pattern;
        CBrush barBrush;
        if (pattern.LoadBitmap(res::IDB_TITLE_BAR, GetGraphicsHINSTANCE())) barBrush.CreatePatternBrush(&pattern);
        if (barBrush.GetSafeHandle()) dc->SelectObject(&barBrush);
        dc->SelectStockObject(NULL_PEN);
        dc->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.top - 1 + 30);
        dc->SelectStockObject(NULL_BRUSH);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void DrawTitledTitle(CDC* dc, const CRect& rect, const CString& title, double fontSize, TXT_FONT_STYLE style,
                     TXT_ALIGN hAlign, TXT_ALIGN vAlign) {
    if (title.IsEmpty()) return;
    const int oldMode = dc->SetBkMode(OPAQUE);
    CString text;
    text.Format(u" %s ", title);
    const int pixels = static_cast<int>(std::lround(fontSize * dc->GetDeviceCaps(LOGPIXELSY) / 72.0));
    LOGFONT lf = MakeLogFont({u"Arial", -pixels,
                              style == TXT_FONT_BOLD || style == TXT_FONT_BOLD_ITALIC ? FW_BOLD : FW_NORMAL});
    lf.lfItalic = style == TXT_FONT_ITALIC || style == TXT_FONT_BOLD_ITALIC ? 1 : 0;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColour = dc->SetTextColor(RGB(255, 255, 255));
    // The text box draws on a transparent background whatever the context's mode.
    dc->SetBkMode(TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    format |= hAlign == TXT_ALIGN_CENTER ? DT_CENTER : hAlign == TXT_ALIGN_RIGHT ? DT_RIGHT : DT_LEFT;
    format |= vAlign == TXT_ALIGN_CENTER ? DT_VCENTER : vAlign == TXT_ALIGN_BOTTOM ? DT_BOTTOM : DT_TOP;
    CRect box(rect.left + 20, rect.top + 5, rect.right, rect.top + 30);
    dc->DrawText(text, &box, format);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

CRect TitledWorkingRect(const CRect& client) {
    return CRect(client.left + 2, client.top + 32, client.right - 3, client.bottom - 3);
}

}  // namespace common::controls
