#include "modules/kit/tern/analysis/GlobalInfoReport.h"

#include <cmath>

#include "common/base/CDM.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CReportWndItem.h"
#include "modules/kit/analysis/ReportFormat.h"
#include "modules/kit/analysis/ReportListRebuild.h"
#include "platform/ui/CWinApp.h"
#include "plover/patient/PatientInformations.h"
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

// A date the device never set reads as the framework's empty date, which is no date either.
bool Known(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && date != CMyOleDateTime();
}

bool Known(const CMyOleDateTimeSpan& span) {
    return span.GetStatus() == COleDateTimeSpan::valid;
}

int Minutes(const CMyOleDateTimeSpan& span) {
    return static_cast<int>(span.GetDays() * 1440 + span.GetHours() * 60 + span.GetMinutes());
}

// The mean of a span per night, to the nearest whole minute.
CString MeanPerNight(const CMyOleDateTimeSpan& span, int nights) {
    return modkit::FormatHours(CMyOleDateTimeSpan(0, 0, CDM::Round(static_cast<double>(Minutes(span)) / nights), 0));
}

// Whole days of the date's value: the day it falls on.
double Day(const CMyOleDateTime& date) {
    return std::floor(static_cast<DATE>(date));
}

const CMyOleDateTimeSpan kHalfDay(0, 12, 0, 0);

void AddRow(CReportWnd& report, int group, CReportWndItem& item, const CString& caption, const CString& text) {
    item.SetCaption(caption);
    item.SetText(text);
    report.AddItemToGroup(group, item);
}

}  // namespace

int GlobalPeriod(bool anySession, const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastEnd) {
    // Without the dates there is no period to count nights in.
    if (!anySession || !Known(firstCompliance) || !Known(lastEnd)) return -1;
    const double nights = Day(lastEnd - kHalfDay) - Day(firstCompliance - kHalfDay) + 1;
    return nights < 1 ? 1 : static_cast<int>(nights);
}

DeviceIdentity ReadPatientBlock(const CByteArray& block) {
    DeviceIdentity identity;
    const std::size_t size = static_cast<std::size_t>(block.GetSize());
    std::size_t at = 0;
    auto field = [&](CString& text, int characters) {
        bool ended = false;
        for (int i = 0; i < characters; ++i, at += 2) {
            if (at + 1 >= size) continue;
            const char16_t c =
                static_cast<char16_t>(block[static_cast<INT_PTR>(at)] << 8 | block[static_cast<INT_PTR>(at + 1)]);
            if (c == 0) ended = true;
            if (!ended) text += c;
        }
    };
    field(identity.lastName, PatientInformations::GetMaxByteLastName());
    field(identity.firstName, PatientInformations::GetMaxByteFirstName());
    field(identity.sleepSpecialist, PatientInformations::GetMaxByteSpeDoctor());
    field(identity.generalPractitioner, PatientInformations::GetMaxByteGenDoctor());
    return identity;
}

std::vector<CString> NoteLines(const CString& notes) {
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < notes.GetLength(); ++i) {
        const char16_t c = notes[i];
        if (c == u'\r' || c == u'\n') {
            if (!line.IsEmpty()) lines.push_back(line);
            line.Empty();
        } else {
            line += c;
        }
    }
    if (!line.IsEmpty()) lines.push_back(line);
    return lines;
}

void BuildGlobalInfo(CalendarReportPanes& panes, CTernBaseData* data, const CString& inventoryNumber,
                     const CQLDataPatient* patient, const CString& font, LANGID language, ModelText modelText) {
    CReportWnd& report = panes.Report();
    if (!report.GetSafeHwnd()) return;
    const ReportListRebuild rebuild(report, LoadText(kTextTitle), &report);
    if (!data) {
        report.AddGroup(LoadText(kTextNoData));
        return;
    }
    const auto* settings = dynamic_cast<const CTernBaseSettings*>(data->GetCurrentSettings());

    const int sessions = data->GetSessionCount();
    CMyOleDateTime lastStart, lastEnd;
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
    const CString model = modelText ? modelText(type) : LoadText(2070);
    AddRow(report, g, item, LoadText(2487), model + u" (" + data->GetSoftwareVersion() + u")");
    AddRow(report, g, item, LoadText(2483), data->GetSerialNumber());
    AddRow(report, g, item, LoadText(2482), settings ? settings->GetPatientReference() : CString());
    report.AddBlankItemToGroup(g, item);

    const CMyOleDateTimeSpan meterFirst = data->GetHourMeterAt1stCompliance();
    const CMyOleDateTimeSpan meter = data->GetHourMeter();
    AddRow(report, g, item, LoadText(2430) + u" - " + LoadText(2425),
           Known(meterFirst) ? modkit::FormatHours(meterFirst) : kDash);
    AddRow(report, g, item, LoadText(2430) + u" - " + LoadText(2426),
           Known(meter) ? modkit::FormatHours(meter) : kDash);
    const bool periodKnown = P >= 1 && Known(first) && Known(lastStart);
    AddRow(report, g, item, LoadText(2427),
           periodKnown
               ? CString::Formatted(u"%01d ", P) + LoadText(2428) + u" ( " + (first - kHalfDay).FormatDate(0, 0) +
                     u" - " + (lastEnd - kHalfDay).FormatDate(0, 0) + u" )"
               : kDash);
    // A meter that went backwards gives no operation time.
    CMyOleDateTimeSpan operation = meter - meterFirst;
    if (!Known(meter) || !Known(meterFirst) || static_cast<double>(operation) < 0)
        operation.SetStatus(COleDateTimeSpan::invalid);
    AddRow(report, g, item, LoadText(2431),
           P >= 1 && Known(operation)
               ? MeanPerNight(operation, P) + u" ( " + LoadText(2445) + u" = " + modkit::FormatHours(operation) + u" )"
               : kDash);
    report.AddBlankItemToGroup(g, item);

    const CMyOleDateTimeSpan usage = data->GetComplianceDuration();
    AddRow(report, g, item, LoadText(2433), Known(usage) && P > 0 ? modkit::FormatHours(usage) : kDash);
    AddRow(report, g, item, LoadText(2434), Known(usage) && P > 1 ? MeanPerNight(usage, P) : kDash);
    report.AddBlankItemToGroup(g, item);

    AddRow(report, g, item, LoadText(2072), Known(first) ? first.Format(kTextDateTime) : kDash);
    const CMyOleDateTime downloaded = data->GetDownloadDateTime();
    AddRow(report, g, item, LoadText(2071),
           Known(downloaded) ? downloaded.Format(kTextDateTime) : LoadText(kTextInvalidData));
    const unsigned total = data->GetTotalSessionsCount();
    AddRow(report, g, item, LoadText(2435), CString::Formatted(u"%d", static_cast<int>(total)));
    AddRow(report, g, item, LoadText(2436), CString::Formatted(u"%.02f", P < 1 ? 0.0 : static_cast<double>(total) / P));
    AddRow(report, g, item, LoadText(2676), CString::Formatted(u"%d", sessions));

    // What the device keeps of the patient.
    g = report.AddGroup(LoadText(2481));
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
    style.SetFontColor([] {
        CColor c;
        c.LoadColor(BYTE{77}, BYTE{77}, BYTE{77});
        return c;
    }());
    style.SetFontStyle(TXT_FONT_NORMAL);
    style.AddTabStop(10, TXT_ALIGN_LEFT);
    item.SetTextProperties(&style);
    const std::vector<CString> lines = NoteLines(patient ? patient->GetFreeNotes() : CString());
    for (std::size_t i = 0; i < lines.size(); ++i)
        AddRow(report, g, item, CString(), i == 0 ? lines[i] + u"\n" : lines[i]);
    if (!lines.empty()) AddRow(report, g, item, CString(), CString());
}

}  // namespace modkit::tern
