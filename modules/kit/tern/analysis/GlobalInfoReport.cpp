/*
 * Writes the general information list of a report: the device with its meters and usage, the
 * patient details the device keeps, and the notes from the patient record. BuildGlobalInfo works
 * out the last session's times and the period first, since many of the device rows depend on them.
 * It then adds groups and rows from top to bottom through one reused item. Values that are not
 * known are mostly shown as a dash, so the layout stays the same whatever the device delivered.
 */
#include "modules/kit/tern/analysis/GlobalInfoReport.h"

#include "common/base/CDM.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "platform/ui/CWinApp.h"
#include "plover/tern/CTernBaseData.h"
#include "plover/tern/CTernBaseSettings.h"

namespace modkit::tern {

namespace {

constexpr UINT kTextTitle = 2609;
constexpr UINT kTextNoData = 2614;
constexpr UINT kTextInvalidData = 2673;
constexpr UINT kTextDateTime = 2352;

const CString kDash(u"-");
constexpr LANGID kJapanese = 1041;

int Minutes(const CMyOleDateTimeSpan& span) {
    // Seconds are dropped, not rounded: 1 day, 2 hours and 5 minutes give 1440 + 120 + 5 = 1565.
    return static_cast<int>(span.GetDays() * 1440 + span.GetHours() * 60 + span.GetMinutes());
}

// The mean of a span per night, to the nearest whole minute.
CString MeanPerNight(const CMyOleDateTimeSpan& span, int nights) {
    // Divides by `nights`, so callers make sure it is at least 1. 1000 minutes over 3 nights is
    // 333.33, rounded to 333, or 5 hours 33 minutes.
    return modkit::FormatHours(CMyOleDateTimeSpan(0, 0, CDM::Round(static_cast<double>(Minutes(span)) / nights), 0));
}

// Taken off a time before its date is printed, so that a morning hour shows the date of the
// evening before.
const CMyOleDateTimeSpan kHalfDay(0, 12, 0, 0);

// Sets both texts on every call, even empty ones, because the item is shared and would otherwise
// keep the caption of the row before.
void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

}  // namespace

void BuildGlobalInfo(CalendarReportPanes& panes, CTernBaseData* data, const CString& inventoryNumber,
                     const CQLDataPatient* patient, const CString& font, LANGID language, ModelText modelText) {
    CReportWnd& report = panes.Report();
    if (!report.GetSafeHwnd()) return;
    // A named local, so it exists until either return and all groups and rows are added during its
    // lifetime.
    const ReportListRebuild rebuild(report, LoadText(kTextTitle), &report);
    if (!data) {
        report.AddGroup(LoadText(kTextNoData));
        return;
    }
    // Null when there are no settings or they are of another type; each use below has a fallback
    // for that.
    const auto* settings = dynamic_cast<const CTernBaseSettings*>(data->GetCurrentSettings());

    const int sessions = data->GetSessionCount();
    CMyOleDateTime lastStart, lastEnd;
    // Marked invalid up front, so that with no session the rows below do not take a default date
    // for a real one.
    lastStart.SetStatus(COleDateTime::invalid);
    lastEnd.SetStatus(COleDateTime::invalid);
    if (sessions > 0)
        if (CPPCSession* last = data->GetSession(sessions - 1)) {
            lastStart = last->GetDateTime();
            lastEnd = lastStart + last->GetGlobalDuration();
        }
    const CMyOleDateTime first = data->GetDateTime1stCompliance();
    const int P = GlobalPeriod(sessions > 0, first, lastEnd);

    CDCTxtBox style;
    style.SetFont(font);
    style.SetFontColor(CColor(BC_BLACK, CS_RGB));
    style.SetFontStyle(language == kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
    CReportWndItem item;
    item.SetTextProperties(&style);

    // The device.
    int g = report.AddGroup(LoadText(2075));
    const DeviceType type = settings ? settings->GetDeviceType() : DEVICE_TYPE_NONE;
    // The caller's function names the model from the device type; without one a fixed text stands
    // in.
    const CString model = modelText ? modelText(type) : LoadText(2070);
    AddRow(report, g, item, LoadText(2487), model + u" (" + data->GetSoftwareVersion() + u")");
    AddRow(report, g, item, LoadText(2483), data->GetSerialNumber());
    AddRow(report, g, item, LoadText(2482), settings ? settings->GetPatientReference() : CString());
    report.AddBlankItemToGroup(g, item);

    const CMyOleDateTimeSpan meterFirst = data->GetHourMeterAt1stCompliance();
    const CMyOleDateTimeSpan meter = data->GetHourMeter();
    AddRow(report, g, item, LoadText(2430) + u" - " + LoadText(2425),
           IsKnown(meterFirst) ? modkit::FormatHours(meterFirst) : kDash);
    AddRow(report, g, item, LoadText(2430) + u" - " + LoadText(2426),
           IsKnown(meter) ? modkit::FormatHours(meter) : kDash);
    // P alone is not enough, because the row also prints both dates. lastEnd is set together with
    // lastStart, so testing the start covers it.
    const bool periodKnown = P >= 1 && IsKnown(first) && IsKnown(lastStart);
    // Both ends are shown by night: a last session ending at 07:00 is given the date of the day
    // before.
    AddRow(report, g, item, LoadText(2427),
           periodKnown
               ? CString::Formatted(u"%01d ", P) + LoadText(2428) + u" ( " + (first - kHalfDay).FormatDate(0, 0) +
                     u" - " + (lastEnd - kHalfDay).FormatDate(0, 0) + u" )"
               : kDash);
    // A meter that went backwards gives no operation time.
    CMyOleDateTimeSpan operation = meter - meterFirst;
    // The difference was taken before either meter was checked, so an unknown reading is turned
    // into an invalid result here, which the next row shows as a dash.
    if (!IsKnown(meter) || !IsKnown(meterFirst) || static_cast<double>(operation) < 0)
        operation.SetStatus(COleDateTimeSpan::invalid);
    // Gives the mean per night first and the total in brackets; P >= 1 also protects the division.
    AddRow(report, g, item, LoadText(2431),
           P >= 1 && IsKnown(operation)
               ? MeanPerNight(operation, P) + u" ( " + LoadText(2445) + u" = " + modkit::FormatHours(operation) + u" )"
               : kDash);
    report.AddBlankItemToGroup(g, item);

    const CMyOleDateTimeSpan usage = data->GetComplianceDuration();
    AddRow(report, g, item, LoadText(2433), IsKnown(usage) && P > 0 ? modkit::FormatHours(usage) : kDash);
    // Needs more than one night, as the mean of a single one would only repeat the total above.
    AddRow(report, g, item, LoadText(2434), IsKnown(usage) && P > 1 ? MeanPerNight(usage, P) : kDash);
    report.AddBlankItemToGroup(g, item);

    AddRow(report, g, item, LoadText(2072), IsKnown(first) ? first.Format(kTextDateTime) : kDash);
    const CMyOleDateTime downloaded = data->GetDownloadDateTime();
    // An unknown download time is called invalid in words, unlike the dash used for the other
    // dates.
    AddRow(report, g, item, LoadText(2071),
           IsKnown(downloaded) ? downloaded.Format(kTextDateTime) : LoadText(kTextInvalidData));
    const unsigned total = data->GetTotalSessionsCount();
    AddRow(report, g, item, LoadText(2435), CString::Formatted(u"%d", static_cast<int>(total)));
    // Uses the total from GetTotalSessionsCount, not the number of sessions held in the data,
    // which has its own row below. 45 sessions with P = 30 give "1.50"; P below 1 gives "0.00"
    // instead of a division by zero.
    AddRow(report, g, item, LoadText(2436), CString::Formatted(u"%.02f", P < 1 ? 0.0 : static_cast<double>(total) / P));
    AddRow(report, g, item, LoadText(2676), CString::Formatted(u"%d", sessions));

    // What the device keeps of the patient.
    g = report.AddGroup(LoadText(2481));
    // The inventory number is the caller's; the four rows after it are read from the device's own
    // patient block.
    AddRow(report, g, item, LoadText(2484), inventoryNumber);
    CByteArray block;
    data->GetInfosPat(block);
    const DeviceIdentity identity = ReadPatientBlock(block);
    AddRow(report, g, item, LoadText(2449), identity.lastName);
    AddRow(report, g, item, LoadText(2450), identity.firstName);
    AddRow(report, g, item, LoadText(2067), identity.sleepSpecialist);
    AddRow(report, g, item, LoadText(2065), identity.generalPractitioner);

    // The patient's notes.
    g = report.AddGroup(LoadText(2033));
    // The notes get their own look, grey and not bold, set before the first note row. The lambda
    // is there because LoadColor fills an existing colour.
    style.SetFontColor([] {
        CColor c;
        c.LoadColor(BYTE{77}, BYTE{77}, BYTE{77});
        return c;
    }());
    style.SetFontStyle(TXT_FONT_NORMAL);
    style.AddTabStop(10, TXT_ALIGN_LEFT);
    item.SetTextProperties(&style);
    // A missing patient record counts as empty notes; the group's heading has been added by then
    // either way.
    const std::vector<CString> lines = NoteLines(patient ? patient->GetFreeNotes() : CString());
    // The first line gets an extra line break to set it off from the rest, and the captions stay
    // empty.
    for (std::size_t i = 0; i < lines.size(); ++i)
        AddRow(report, g, item, CString(), i == 0 ? lines[i] + u"\n" : lines[i]);
    // A blank row closes the notes, but only when there were lines to close.
    if (!lines.empty()) AddRow(report, g, item, CString(), CString());
}

}  // namespace modkit::tern
