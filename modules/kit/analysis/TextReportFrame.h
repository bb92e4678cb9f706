#pragma once
// The frame the text report of a calendar report is built in: the list's title set, its drawing
// stopped and every group gone (ReportListRebuild); the single group "No data available" when the
// view's data holds no session, or "Please select a period to analyze" when the calendar has no
// selected range; otherwise the report's own groups, written with the two text boxes of its rows
// (values in the report font, black, bold or normal in Japanese; header rows in grey 77, normal);
// then drawing on again. The rows stay each report's; the period's three rows are shared.

#include <functional>
#include <type_traits>
#include <utility>

#include "common/base/CMyOleDateTime.h"
#include "common/reports/CDCTxtBox.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "modules/kit/data/Compliance.h"
#include "platform/core/ResourceChain.h"

class CReportWndItem;

namespace modkit {

// The two text boxes of the rows in the report font, for the interface language.
void StyleTextReportBoxes(CDCTxtBox& value, CDCTxtBox& header, const CString& font, LANGID language);
// A row of `group` with the item's current style.
void AddReportRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text);
// The "Start date", "End date" and "Period" rows: the range's ends as "%m/%d/%Y", the selected
// nights as "%d " + "days".
void AddPeriodRows(CReportWnd& report, int group, CReportWndItem& item, const CMyOleDateTime& start,
                   const CMyOleDateTime& end, int selectedNights);

// What the groups of a text report are built from.
template <class View>
struct TextReportContext {
    using Data = std::remove_pointer_t<decltype(std::declval<const View&>().GetData())>;
    CReportWnd& report;
    const View& view;
    Data& data;
    ComplianceCriteria criteria;
    int nights;  // the view's selected nights
    CMyOleDateTime start, end;
    CDCTxtBox value, header;
};

// The text report of `panes` rebuilt from `view` under `title`; `paintNow` is painted at once at
// the end.
template <class View>
void BuildTextReport(CalendarReportPanes& panes, View* view, CWnd* paintNow, UINT title, const CString& font,
                     LANGID language, const std::function<void(TextReportContext<View>&)>& groups) {
    CReportWnd& report = panes.Report();
    if (!report.GetSafeHwnd()) return;
    const ReportListRebuild rebuild(report, LoadText(title), paintNow);
    auto* data = view ? view->GetData() : nullptr;
    if (!data || data->GetSessionCount() <= 0) {
        report.AddGroup(LoadText(2614));
        return;
    }
    TextReportContext<View> c{
        report, *view, *data, ReadComplianceCriteria(), static_cast<int>(view->GetSelectedNights().GetSize()), {},
        {},     {},    {}};
    panes.InvalidateInView(view);
    if (panes.Calendar().GetRangeOfSelection(c.start, c.end, true) != 1) {
        report.AddGroup(LoadText(2059));
        return;
    }
    StyleTextReportBoxes(c.value, c.header, font, language);
    groups(c);
}

}  // namespace modkit
