#pragma once
// A text drawn on screen at a position of its own, in a font given as a LOGFONT and a colour
// (black by default), on a transparent background.

#include "platform/core/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

class TextItem {
public:
    TextItem();
    // Option 0 is the plain text; other values are kept but change nothing.
    TextItem(const CString& text, const LOGFONT& font, unsigned option, const CPoint& position);

    void SetTextItemText(const CString& text) { m_text = text; }
    void SetTextItemLogFont(const LOGFONT& font) { m_font = font; }
    void SetTextItemPosition(const CPoint& position, unsigned option);
    void SetTextItemColor(COLORREF color) { m_color = color; }
    void Clear() { m_text.Empty(); }

    const CString& GetTextItemText() const { return m_text; }
    const LOGFONT& GetTextItemLogFont() const { return m_font; }
    const CPoint& GetTextItemPosition() const { return m_position; }
    unsigned GetTextItemOption() const { return m_option; }
    COLORREF GetTextItemColor() const { return m_color; }

    // In the context's pixels; an empty text is as high as its font.
    CSize GetTextExtent(CDC& dc) const;
    // At the item's position moved by `offset`.
    void Display(CDC& dc, const CPoint& offset) const;

private:
    CString m_text;
    LOGFONT m_font;
    unsigned m_option = 0;
    CPoint m_position{0, 0};
    COLORREF m_color = RGB(0, 0, 0);
};
