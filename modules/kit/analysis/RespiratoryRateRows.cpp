/*
 * Adds a selection's leak figures to one group of a report list, a row of column heads and then
 * three rows of figures, by refilling the caller's single item for each row.
 */
#include "modules/kit/analysis/RespiratoryRateRows.h"

#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"

namespace modkit {

void AddLeakRows(CReportWnd& report, int group, CReportWndItem& item, const CTextBox& header, const CTextBox& value,
                 const LeakFigures& leaks, bool withData) {
    const auto add = [&](const CString& caption, const CString& text) {
        item.SetCaption(caption);
        item.SetText(text);
        report.AddItemToGroup(group, item);
    };
    // The caller's item comes back changed, with no caption properties and the `value` style.
    item.SetCaptionProperties(nullptr);
    item.SetTextProperties(&header);
    add(CString(), LoadText(2680) + u"   \t" + LoadText(2501));
    item.SetTextProperties(&value);
    // Without data the numbers are never formatted, so a default 0 cannot pass for a measured
    // leak.
    const auto leak = [&](double hundredths) { return withData ? FormatLeak(hundredths) : CString(kNoFigure); };
    // "Min.", "Max.", "Aver."
    add(LoadText(2512), leak(leaks.min));
    add(LoadText(2513), leak(leaks.max));
    add(LoadText(2478), leak(leaks.mean));
}

}  // namespace modkit
