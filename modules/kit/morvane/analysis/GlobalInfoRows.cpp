/*
 * Fills a report window with three groups of rows: the device with its usage figures, the identity
 * read from the data's patient block, and the patient's free notes. Dates, day count and meter
 * spans are worked out first, with unknown ones marked invalid, and the rows then test them and
 * mostly show a dash in their place. All rows go through one lambda that shares a single item and
 * the current group index, so the order of the calls is the order on the page. Without data a
 * single group caption is shown.
 */
#include "modules/kit/morvane/analysis/GlobalInfoRows.h"

#include "common/base/CColor.h"
#include "common/base/CDM.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/GlobalInfo.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "plover/morvane/CBaseData.h"
#include "plover/morvane/CBaseSettings.h"

namespace modkit::morvane {

namespace {

constexpr LANGID kJapanese = 1041;
constexpr UINT kTextUnknown = 2070;
const CString kDash(u"-");
const CString kBlank(u" ");

CString Caption(UINT id) {
    return LoadText(id) + u" :";
}

// Seconds are dropped. The hours are those left over after whole days, so the days are added
// separately: 1 day 2 h 5 min gives 1440 + 120 + 5 = 1565.
int Minutes(const CMyOleDateTimeSpan& span) {
    return static_cast<int>(span.GetDays() * 1440 + span.GetHours() * 60 + span.GetMinutes());
}

// A span's whole minutes shared out over `days`, to the nearest minute, as "%02dh%02d".
CString PerDay(const CMyOleDateTimeSpan& span, int days) {
    // The caller must make sure that days is not zero. For example 26h07 is 1567 minutes; over 4
    // days that is 391.75, rounded to 392 and shown as "06h32".
    const int m = CDM::Round(static_cast<double>(Minutes(span)) / days);
    return CString::Formatted(u"%02dh%02d", m / 60, m % 60);
}

}  // namespace

void BuildGlobalInfo(CReportWnd& report, const GlobalInfoSource& source, const CString& font, LANGID language) {
    if (!report.GetSafeHwnd()) return;
    // Stays alive until the function returns, by the early exit too, so all groups and rows are
    // added during its lifetime.
    const ReportListRebuild rebuild(report, LoadText(2609), &report);
    CBaseData* data = source.data;
    if (!data) {
        report.AddGroup(LoadText(2614));
        return;
    }
    // Every value is worked out before the first row.
    const auto* settings = dynamic_cast<const CBaseSettings*>(data->GetCurrentSettings());
    const CMyOleDateTime first = data->GetDateTime1stCompliance();
    const int sessions = data->GetSessionCount();
    CMyOleDateTime lastStart, lastEnd;
    // A default COleDateTime is a valid date, so without this a missing last session would pass
    // for a known one.
    lastStart.SetStatus(COleDateTime::invalid);
    lastEnd.SetStatus(COleDateTime::invalid);
    if (sessions > 0)
        if (CPPCSession* last = data->GetSession(sessions - 1)) {
            lastStart = last->GetDateTime();
            lastEnd = lastStart + last->GetGlobalDuration();
        }
    // Divisor of the daily means below; they are worked out only when it is at least 1.
    const int days = GlobalPeriod(sessions > 0, first, lastEnd);
    const CMyOleDateTimeSpan meterFirst = data->GetHourMeterAt1stCompliance();
    CMyOleDateTimeSpan meter;
    meter.SetStatus(COleDateTimeSpan::invalid);
    // The current meter comes from the settings; without them it stays invalid, and so does the
    // operation time.
    if (settings) meter = settings->GetHourMeter();
    // Hours run since the first compliance: a meter at 1250 h that stood at 1190 h then gives 60
    // h.
    CMyOleDateTimeSpan operation = meter - meterFirst;
    // A meter that went backwards gives no operation time.
    if (!IsKnown(meter) || !IsKnown(meterFirst) || static_cast<double>(operation) < 0)
        operation.SetStatus(COleDateTimeSpan::invalid);
    const CMyOleDateTimeSpan usage = data->GetComplianceDuration();
    // Taken off both ends of the period so that a night counts for the day it began: 22:00 on the
    // 3rd and 07:00 on the 4th both fall on the 3rd.
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);

    CDCTxtBox style;
    style.SetFont(font);
    style.SetFontStyle(language == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    style.SetFontColor(CColor(BC_BLACK, CS_RGB));
    CReportWndItem item;
    item.SetTextProperties(&style);
    int g = 0;
    // Captures g by reference, so a row lands in the group opened last. Caption and text are both
    // set at each call, so nothing carries over from the row before.
    const auto add = [&](const CString& caption, const CString& text) {
        item.SetCaption(caption);
        item.SetText(text);
        report.AddItemToGroup(g, item);
    };

    g = report.AddGroup(LoadText(2075));
    // Without settings, or without a function to name the model, the unknown text stands in, and
    // without settings the brackets after it are empty.
    const UINT model = settings && source.modelName ? source.modelName(settings->GetDeviceType()) : kTextUnknown;
    add(Caption(2487), LoadText(model) + u" (" + (settings ? settings->GetSoftVersion() : CString()) + u")");
    add(Caption(2483), data->GetSerialNumber());
    add(Caption(2482), settings ? settings->GetPatientReference() : CString());
    add(kBlank, kBlank);
    add(LoadText(2430) + u" - " + LoadText(2425) + u" :",
        IsKnown(meterFirst) ? FormatTwoDigitHours(meterFirst) : kDash);
    add(LoadText(2430) + u" - " + LoadText(2426) + u" :", IsKnown(meter) ? FormatTwoDigitHours(meter) : kDash);
    add(Caption(2427), days > 0 && IsKnown(first) && IsKnown(lastStart)
                           ? CString::Formatted(u"%01d ", days) + LoadText(2428) + u" ( " +
                                 (first - halfDay).FormatDate(0, 0) + u" - " + (lastEnd - halfDay).FormatDate(0, 0) +
                                 u" )"
                           : kDash);
    // The daily mean comes first, then the total in brackets: 60 h over 30 days gives "02h00" and
    // the 60 h.
    add(Caption(2431), days >= 1 && IsKnown(operation) ? PerDay(operation, days) + u" ( " + LoadText(2445) + u" = " +
                                                             FormatTwoDigitHours(operation) + u" )"
                                                       : kDash);
    add(kBlank, kBlank);
    add(LoadText(2433), IsKnown(usage) && days > 0 ? FormatTwoDigitHours(usage) : kDash);
    // A single day's mean is its total.
    add(LoadText(2434), IsKnown(usage) && days >= 1 ? PerDay(usage, days) : kDash);
    add(kBlank, kBlank);
    add(Caption(2072), IsKnown(first) ? first.FormatDateTime() : kDash);
    const CMyOleDateTime downloaded = data->GetDownloadDateTime();
    // An unknown download date has its own text instead of the dash.
    add(Caption(2071), IsKnown(downloaded) ? downloaded.FormatDateTime() : LoadText(2673));
    const unsigned total = data->GetTotalSessionsCount();
    add(Caption(2435), CString::Formatted(u"%d", static_cast<int>(total)));
    // Sessions per day, such as 45 over 30 days as "1.50"; with no day counted it shows 0.00
    // rather than dividing by zero.
    add(Caption(2436), CString::Formatted(u"%.02f", days >= 1 ? static_cast<double>(total) / days : 0.0));
    add(Caption(2676), CString::Formatted(u"%d", sessions));

    g = report.AddGroup(LoadText(2481));
    add(Caption(2484), source.inventoryNumber);
    CByteArray block;
    data->GetInfosPat(block);
    // Names and doctors come from the block held in the data, not from source.patient, so they can
    // differ from the patient record whose notes follow.
    const DeviceIdentity identity = ReadPatientBlock(block);
    add(Caption(2449), identity.lastName);
    add(Caption(2450), identity.firstName);
    add(Caption(2067), identity.sleepSpecialist);
    add(Caption(2065), identity.generalPractitioner);

    g = report.AddGroup(LoadText(2033));
    // The style is changed only now, after the rows above were added, because the same item serves
    // for the notes.
    style.SetFontColor(CColor(BC_GRAY77, CS_RGB));
    style.SetFontStyle(TXT_FONT_NORMAL);
    style.AddTabStop(10, TXT_ALIGN_LEFT);
    item.SetTextProperties(&style);
    const std::vector<CString> lines = NoteLines(source.patient ? source.patient->GetFreeNotes() : CString());
    // Each note line is a row without a caption; only the first has a line break added.
    for (std::size_t i = 0; i < lines.size(); ++i) add(CString(), i == 0 ? lines[i] + u"\n" : lines[i]);
    // Closes the notes with an empty row, left out when there are none.
    if (!lines.empty()) add(CString(), CString());
}

}  // namespace modkit::morvane
