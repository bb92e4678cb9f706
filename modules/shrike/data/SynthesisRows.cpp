/*
 * Builds the synthesis report as one list of rows, appended in the order they are shown. Values
 * come from settings record 0, the device's meters and counters, and the caller's input; the
 * figures for the device and usage sections are gathered in one structure first, which the kit's
 * helpers then turn into rows. Two early returns hand back a shortened list and leave `complete`
 * false.
 */
#include "modules/shrike/data/SynthesisRows.h"

#include <algorithm>
#include <cmath>

#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace shrike {

namespace {

using modkit::fixed::HoursMinutes;

// The whole part of a DATE is its day, so a difference counts midnights crossed: 23:00 to 01:00
// gives 1.
long DayNumber(const CMyOleDateTime& t) {
    return static_cast<long>(std::floor(static_cast<DATE>(t)));
}

}  // namespace

std::vector<CString> SynthesisMeasuredLabels() {
    return modkit::fixed::SynthesisMeasuredLabels(true, u" ");
}

std::vector<SynthesisRow> SynthesisReportRows(CTernStdData& data, const SynthesisInput& in, bool& complete) {
    complete = false;
    modkit::fixed::SynthesisRowList r;
    // The cast gives null for a missing record and for one of another type; both end in the
    // message row.
    const auto* settings = dynamic_cast<const CTernStdSettings*>(data.GetSettings(0));
    if (!settings) {
        r.Message(2134);
        return r.rows;
    }
    r.Title(2609);
    CString device;
    device.Format(u"%s (%s)", static_cast<const char16_t*>(LoadText(2694)),
                  static_cast<const char16_t*>(data.GetSoftwareVersion()));
    r.Add(2487, device);
    r.Add(2483, settings->GetSerialNumber());
    r.Add(LoadText(2430) + u" " + LoadText(2425), HoursMinutes(data.GetHourMeterAt1stCompliance()));
    r.Add(LoadText(2430) + u" " + LoadText(2426), HoursMinutes(data.GetHourMeter()));
    if (data.GetTotalSessionsCount() == 0 && !in.forPdf) return r.rows;

    modkit::fixed::DeviceFigures figures;
    figures.sessionCount = data.GetSessionCount();
    figures.totalSessions = data.GetTotalSessionsCount();
    figures.download = data.GetDownloadDateTime();
    // The meter's advance since the first compliance: 1250 h less 1200 h leaves 50 h.
    figures.operating = data.GetHourMeter() - data.GetHourMeterAt1stCompliance();
    figures.compliance = data.GetComplianceDuration();
    // Checked apart from the total count above: with no session to read, the period keeps its
    // defaults and index -1 is not asked for.
    if (figures.sessionCount > 0) {
        const auto* last = dynamic_cast<const CTernStdSession*>(data.GetSession(data.GetSessionCount() - 1));
        const CMyOleDateTime firstCompliance = data.GetDateTime1stCompliance();
        figures.period = modkit::fixed::ShiftedPeriod(
            firstCompliance, last ? CMyOleDateTime(last->GetDateTime() + last->GetGlobalDuration()) : firstCompliance);
        if (in.forPdf) {
            // Calendar days from the first compliance to the last session's start, with the
            // morning of the first and the evening of the last.
            modkit::fixed::DevicePeriod& p = figures.period;
            p.first = firstCompliance;
            p.end = last ? last->GetDateTime() : p.first;
            // First compliance on the 3rd at 09:00 and last start on the 5th at 22:00 give 2 + 1 +
            // 1 = 4 days; 20:00 and 02:00 on the same dates give 2. Hour 12 adds nothing at either
            // end, and a last start before the first compliance counts as 0 days, not as a
            // negative number.
            p.days = std::max(0L, DayNumber(p.end) - DayNumber(p.first)) + (p.first.GetHour() < 12 ? 1 : 0) +
                     (p.end.GetHour() >= 13 ? 1 : 0);
        }
    }
    modkit::fixed::AddDeviceRows(r, figures);
    modkit::fixed::AddUsageRows(r, figures);

    modkit::fixed::AddDaysRows(r, in, false);

    r.Title(2641);
    const auto setting = [&](double tenths) {
        return in.forPdf ? modkit::fixed::PressureText(tenths) : settings->FormatPressure(tenths);
    };
    r.Add(2497, setting(settings->GetPressure()));
    // Any value other than 1 reads as not allowed and, on screen, hides the patient pressure.
    const bool alter = settings->GetPressureAlter() == 1;
    r.Add(2340, LoadText(alter ? 2060 : 2341));
    if (alter || in.forPdf) r.Add(2669, setting(settings->GetPatientPressure()));
    CString text;
    text.Format(u"%dmin (%dmin)", static_cast<int>(settings->GetRampTime()),
                static_cast<int>(settings->GetMaxRampTime()));
    r.Add(2571, text);
    r.Add(2667, setting(settings->GetComfortPressure()), true);

    complete = true;
    modkit::fixed::AddSelectionRows(r, in);
    return r.rows;
}

}  // namespace shrike
