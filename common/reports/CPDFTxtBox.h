#pragma once
// A text box written into a PDF page as the kit's text flows. Defaults: "Arial" 8, CMYK black,
// left, top, transparent, leading 100 %.

#include "common/reports/CPDF.h"
#include "common/reports/CTextBox.h"
#include "platform/pdf/Types.h"

enum PDF_TXT_FIT_METHOD : int {
    PDF_TXT_FIT_NONE = 0,  // wrapped at the box width, whole lines while they fit (the first always)
    PDF_TXT_FIT_BOX = 1,   // smaller, 0.5 point at a time down to 4 points, until all of it fits
    PDF_TXT_FIT_AUTO = 2,  // as 1: the text is never made larger
};

class CPDFTxtBox : public CTextBox {
public:
    explicit CPDFTxtBox(CPDF* pdf);
    CPDFTxtBox(CPDF* pdf, const CString& font, double size, const CColor& color, int hAlign, int vAlign);

    // 0 when drawn, 1 for an empty text (nothing drawn), -1 without a PDF.
    int Draw(const CString& text, double left, double top, double right, double bottom, int fit = PDF_TXT_FIT_NONE);
    template <PDFRect R>
    int Draw(const CString& text, const R& r, int fit = PDF_TXT_FIT_NONE) {
        return Draw(text, r.left, r.top, r.right, r.bottom, fit);
    }
    // Draws as Draw and hands the text flow to the caller, who deletes it (delete_textflow);
    // -1 without a PDF or for an empty text.
    int ProcessText(int mode, const CString& text, double left, double top, double right, double bottom, int fit);

    double GetTextWidth(const CString& text);
    // The height of the text laid out in width x height; 0 stands for the current page's width or
    // height.
    double GetTextHeight(const CString& text, double width = 0, double height = 0);

    void Reinit();

    // The box's properties as the kit's text style.
    platform::pdf::TextStyle Style() const;

private:
    CPDF* m_pdf;
};
