#pragma once
// The settings history report of a Tern analysis view: the settings records in force over the
// period selected on its night calendar, newest first, one group a record titled with the moment
// it took effect, its rows given by the module.

#include <functional>
#include <vector>

#include "common/base/CColor.h"
#include "common/base/CMyOleDateTime.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/CalendarReportPanes.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "platform/core/CString.h"

namespace modkit {

inline constexpr UINT kTextSettingsList = 2678;
inline constexpr UINT kTextNoDataAvailable = 2614;
inline constexpr UINT kTextSelectAPeriod = 2059;
inline constexpr UINT kTextRecordDateTime = 2352;

// The records of `Settings` in force between `start` and `end` (both included), newest first:
// those dated within, and the one already in force at `start`, which the device ran with when the
// period began.
template <class Settings, class Data>
std::vector<const Settings*> SettingsInForce(Data& data, const CMyOleDateTime& start, const CMyOleDateTime& end) {
    std::vector<const Settings*> listed;
    const Settings* before = nullptr;
    bool startCovered = false;
    for (int i = data.GetSettingsCount() - 1; i >= 0; --i) {
        const auto* settings = dynamic_cast<const Settings*>(data.GetSettings(i));
        if (!settings) continue;
        const CMyOleDateTime date = settings->GetDateTime();
        if (date.GetStatus() != COleDateTime::valid) continue;
        if (start <= date && date <= end) {
            listed.push_back(settings);
            if (date == start) startCovered = true;
        } else if (date < start && (!before || before->GetDateTime() < date)) {
            before = settings;
        }
    }
    if (before && !startCovered) listed.push_back(before);
    return listed;
}

// The report's groups: "No data available" without data (`hasData` false) or without a record in
// force, "Please select a period to analyze" without a period on the calendar, else a group a
// record with the rows `addRows(report, group, item, settings)` adds, in black, bold but for
// Japanese, in the report's font.
template <class Settings, class Data, class AddRows>
void BuildSettingsHistory(CalendarReportPanes& panes, CWnd* view, Data* data, bool hasData, const CString& font,
                          LANGID language, AddRows addRows) {
    CReportWnd& report = panes.Report();
    if (!report.GetSafeHwnd()) return;
    const ReportListRebuild rebuild(report, LoadText(kTextSettingsList), &report);
    if (!data || !hasData) {
        report.AddGroup(LoadText(kTextNoDataAvailable));
        return;
    }
    panes.InvalidateInView(view);
    CMyOleDateTime start, end;
    if (panes.Calendar().GetRangeOfSelection(start, end, true) != 1) {
        report.AddGroup(LoadText(kTextSelectAPeriod));
        return;
    }
    CDCTxtBox style;
    style.SetFont(font);
    style.SetFontColor(CColor(BC_BLACK, CS_RGB));
    style.SetFontStyle(language == 1041 ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    CReportWndItem item;
    item.SetTextProperties(&style);
    const std::vector<const Settings*> listed = SettingsInForce<Settings>(*data, start, end);
    for (const Settings* settings : listed) {
        const int group = report.AddGroup(settings->GetDateTime().Format(kTextRecordDateTime));
        addRows(report, group, item, *settings);
    }
    if (listed.empty()) report.AddGroup(LoadText(kTextNoDataAvailable));
}

}  // namespace modkit
