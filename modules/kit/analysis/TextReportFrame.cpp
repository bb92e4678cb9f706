/*
 * Gives the text reports their common look and rows: one function styles the value and header
 * boxes, another writes a row by refilling a shared item, and the period rows go through it.
 */
#include "modules/kit/analysis/TextReportFrame.h"

#include "common/base/CColor.h"
#include "common/reports/CReportWndItem.h"

namespace modkit {

namespace {

constexpr LANGID kJapanese = 1041;

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

}  // namespace

void StyleTextReportBoxes(CDCTxtBox& value, CDCTxtBox& header, const CString& font, LANGID language) {
    value.SetFont(font);
    value.SetFontColor(CColor(BC_BLACK, CS_RGB));
    value.SetFontStyle(language == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    header.SetFont(font);
    header.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    header.SetFontStyle(TXT_FONT_NORMAL);
}

// Only caption and text are replaced, so the style set on the item beforehand carries over from
// row to row.
void AddReportRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

void AddPeriodRows(CReportWnd& report, int group, CReportWndItem& item, const CMyOleDateTime& start,
                   const CMyOleDateTime& end, int selectedNights) {
    AddReportRow(report, group, item, Caption(2438), start.FormatDate(0));
    AddReportRow(report, group, item, Caption(2439), end.FormatDate(0));
    // The count is the caller's and is not derived from the two dates: 4 nights picked within a
    // ten-day range give "4 " plus the unit text.
    AddReportRow(report, group, item, Caption(2437), CString::Formatted(u"%d ", selectedNights) + LoadText(2428));
}

}  // namespace modkit
