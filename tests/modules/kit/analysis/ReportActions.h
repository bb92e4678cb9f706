#pragma once
// What the Morvane report tests do to a report as the user and the document do: a double click on
// a night-calendar bar starting at a given time (or on no bar), and the report written into a
// PDF document of its own.

#include <string>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "modules/kit/morvane/analysis/MorvaneReportWnd.h"

namespace analysis_test {

// Notification 102 of calendar 951 to `report`, for a bar of half an hour from `start`.
inline void DoubleClickBar(CWnd& report, CNightCalendar& calendar, const CMyOleDateTime& start) {
    CNightCalendarItem item(start, start + CMyOleDateTimeSpan(0, 0, 30, 0), 15);
    NMNIGHTCALENDAR note{};
    note.hdr = {calendar.GetSafeHwnd(), 951, 102};
    note.item = &item;
    report.SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
}

// The same notification without a bar.
inline void DoubleClickNoBar(CWnd& report, CNightCalendar& calendar) {
    NMNIGHTCALENDAR note{};
    note.hdr = {calendar.GetSafeHwnd(), 951, 102};
    report.SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
}

// The report's PDF part from the top of a new document at `path`; false when it cannot be made.
inline bool ExportReport(modkit::morvane::MorvaneReportWnd& report, const std::string& path) {
    CPDFDocument doc;
    if (doc.NewDocument(CString::FromUtf8(path)) != 1) return false;
    double y = 0;
    report.ExportPDF(doc, y);
    doc.Close();
    return true;
}

}  // namespace analysis_test
