/*
 * Lays out a titled table of label and value rows on a PDF page, and makes the document such
 * tables are drawn in. MakePdf opens the document, gives the caller's callback a position of 0 and
 * closes the file when the callback returns. The callback can pass that position on to Draw, which
 * takes 0 as the top margin and updates it by reference.
 */
#include "modules/kit/reports/SettingsSheet.h"

#include "common/base/CColor.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiConstants.h"

namespace modkit {

namespace {

CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

}  // namespace

void SettingsSheet::Draw(CPDFDocument& document, double& y, const CString& font, const CString& title,
                         const std::vector<Row>& rows, double rowAdvance) {
    CPDF* pdf = document.GetPDFAPI();
    if (!pdf) return;
    CPDFPageSize size;
    document.GetPageSize(-1, size);
    const double right = size.GetWidth() - size.GetRMargin();
    const double bottom = size.GetHeight() - size.GetBMargin();
    const bool atTop = y == 0;
    const double left = size.GetLMargin() + (atTop ? 0 : kInsetLeft);
    // Title and bar start from the left margin, but the row columns count from the page's own
    // edge: labels at 40 and values at 240, or 60 and 260 on an inset sheet.
    const double edge = atTop ? 0 : kInsetLeft;
    double top = atTop ? size.GetTMargin() : y;

    CPDFTxtBox titleBox(pdf, font, kTitleSize, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    titleBox.SetFontStyle(TXT_FONT_BOLD);
    titleBox.Draw(title, left, top, right, bottom);
    top += 1.3 * titleBox.GetTextHeight(title, right - left);

    pdf->SetColor(u"fill", Rgb(191, 215, 219));
    pdf->Rect(left, top, right - left, kBarHeight);
    pdf->Fill();
    top += kBarGap;
    // Set before the rows are drawn, so the caller's position does not include their height.
    y = top;

    CPDFTxtBox label(pdf, font, kRowSize, CColor(BC_GRAY77, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    label.SetFontStyle(TXT_FONT_BOLD_ITALIC);
    CPDFTxtBox value(pdf, font, kRowSize, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    value.SetFontStyle(TXT_FONT_BOLD);
    for (const Row& row : rows) {
        label.Draw(row.label, edge + kLabelLeft, top, right, bottom);
        value.Draw(row.value, edge + kValueLeft, top, right, bottom);
        // Measured over the width the label is drawn in; a label 10 high with a rowAdvance of 1.5
        // puts the next row 15 lower.
        top += rowAdvance * label.GetTextHeight(row.label, right - edge - kLabelLeft);
    }
}

int SettingsSheet::MakePdf(const CString& path, int protect, WORD language, const CString& font,
                           const std::function<void(CPDFDocument& document, double& y)>& draw) {
    CWaitCursor wait;
    try {
        // Local to the try block, so unwinding destroys the document before the handler shows its
        // message.
        CPDFDocument document;
        document.SetProtected(protect);
        document.SetLanguage(language);
        document.SetBMarginInfos(CString(), font, 8, TXT_ALIGN_RIGHT, TXT_ALIGN_TOP, TXT_FONT_ITALIC,
                                 CColor(BC_GRAY77, CS_RGB));
        if (!document.NewDocument(path)) return 0;
        double y = 0;
        draw(document, y);
        document.Close();
        return 1;
    } catch (CPDFException* e) {
        // A sheet cut short is not printed: the document leaves no file behind it.
        AfxMessageBox(e->GetErrMsg(), MB_ICONERROR);
        e->Delete();
        return 0;
    }
}

}  // namespace modkit
