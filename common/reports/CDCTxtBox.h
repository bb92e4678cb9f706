#pragma once
// A text box drawn on a device context, laid out as the PDF box is: paragraphs at "\n", words
// wrapped at the box width, tab stops in points from the box's left (the middle of the box when
// there are none), lines a leading apart, whole lines while they fit (the first always), turned
// as the orientation says. Justified text is drawn left-aligned. Defaults: "Arial" 8, CMYK black,
// left, top, transparent.

#include "common/reports/CTextBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Geometry.h"

class CDCTxtBox : public CTextBox {
public:
    CDCTxtBox() = default;
    CDCTxtBox(const CString& font, double size, const CColor& color, int hAlign, int vAlign);

    // The box in points, converted to the context's pixels (its logical pixels per inch / 72).
    int Draw(CDC* dc, const CString& text, double left, double top, double right, double bottom);
    // The box in pixels: 0 when drawn, 1 for an empty text (nothing drawn), 2 without a context,
    // -1 when the font cannot be made.
    int Draw(CDC* dc, const CString& text, const CRect& rect);

    // In points, on that context; 0 without one.
    double GetTextWidth(CDC* dc, const CString& text);
    double GetTextHeight(CDC* dc, const CString& text);

private:
    bool MakeFont(CDC& dc, CFont& font) const;
};
