/*
 * Turns figures worked out elsewhere into the finished label and value texts of a synthesis
 * report. The caller owns one row list and passes it to the section functions in turn, so the
 * order of the calls is the order on the page. ShiftedPeriod gives a period with the day count by
 * which the usage rows divide their totals. Empty figures give dashes, zeros or no section at all,
 * so no average divides by zero.
 */
#include "modules/kit/fixed/data/FixedSynthesisRows.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"

namespace modkit::fixed {

namespace {

constexpr UINT kTextDays = 2428;
constexpr UINT kTextTotalPeriod = 2445;
constexpr UINT kTextCmH2O = 2477;
const char16_t* const kSpacer = u"            ";

// Days are folded into the hours, so a span of 2 days and 3 hours gives 51; the minutes left over
// are for the caller to add.
long WholeHours(const CMyOleDateTimeSpan& s) {
    return s.GetDays() * 24 + s.GetHours();
}

// A DATE holds the day in its whole part and the time in its fraction, so flooring gives all the
// times of one day the same number: 45000.9 becomes 45000.
long DayNumber(const CMyOleDateTime& t) {
    return static_cast<long>(std::floor(static_cast<DATE>(t)));
}

// The average of a span over the period's days beside the span itself.
CString Average(const CMyOleDateTimeSpan& span, long days) {
    // Works in whole minutes, so a fraction of a minute is dropped: 100 hours over 30 days is 6000
    // / 30 = 200 minutes, shown as 03h20 beside the total of 100h00.
    long minutes = WholeHours(span) * 60 + span.GetMinutes();
    // A period of one day keeps its total, and a count of zero never reaches the division.
    if (days > 1) minutes /= days;
    CString t;
    t.Format(u"%02dh%02d ( %s = %02dh%02d )", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60),
             static_cast<const char16_t*>(LoadText(kTextTotalPeriod)), static_cast<int>(WholeHours(span)),
             static_cast<int>(span.GetMinutes()));
    return t;
}

CString Count(long n) {
    CString t;
    t.Format(u"%d", static_cast<int>(n));
    return t;
}

}  // namespace

void SynthesisRowList::Title(UINT id, bool tight) {
    rows.push_back({SynthesisRow::Title, LoadText(id), CString(), false, tight});
}

void SynthesisRowList::Add(const CString& label, const CString& value, bool gap) {
    // An empty label stays empty instead of becoming a lone " :"; the column headings of the days
    // section rely on this.
    rows.push_back({SynthesisRow::Row, label.IsEmpty() ? CString() : label + u" :", value, gap, false});
}

void SynthesisRowList::Add(UINT id, const CString& value, bool gap) {
    Add(LoadText(id), value, gap);
}

void SynthesisRowList::Message(UINT id) {
    rows.push_back({SynthesisRow::Message, LoadText(id), CString(), false, false});
}

CString HoursMinutes(const CMyOleDateTimeSpan& s) {
    CString t;
    t.Format(u"%02dh%02d", static_cast<int>(WholeHours(s)), static_cast<int>(s.GetMinutes()));
    return t;
}

// Takes tenths, so 125 reads 12.50 before the unit.
CString PressureText(double tenths) {
    CString t;
    t.Format(u"%.2f %s", tenths / 10.0, static_cast<const char16_t*>(LoadText(kTextCmH2O)));
    return t;
}

// The shift by half a day puts a night that crosses midnight on one date. From the 1st at 22:00 to
// the 3rd at 07:00 becomes the 1st at 10:00 to the 2nd at 19:00, which is 2 days.
DevicePeriod ShiftedPeriod(const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastSessionEnd) {
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    DevicePeriod p;
    p.first = firstCompliance - halfDay;
    p.end = lastSessionEnd - halfDay;
    // Both end days count, hence the + 1; the lower bound covers an end that falls before the
    // start.
    p.days = std::max(1L, DayNumber(p.end) - DayNumber(p.first) + 1);
    return p;
}

void AddDeviceRows(SynthesisRowList& r, const DeviceFigures& f) {
    // The same four rows are added with or without sessions, the last with its gap, so the layout
    // below does not move.
    if (f.sessionCount == 0) {
        r.Add(kTextTotalPeriod, u"--");
        r.Add(2071, u"--");
        r.Add(2435, u"--");
        r.Add(2676, u"--", true);
        return;
    }
    CString text;
    text.Format(u"%01d %s ( %s - %s )", static_cast<int>(f.period.days),
                static_cast<const char16_t*>(LoadText(kTextDays)),
                static_cast<const char16_t*>(f.period.first.FormatDate(0, 0)),
                static_cast<const char16_t*>(f.period.end.FormatDate(0, 0)));
    r.Add(kTextTotalPeriod, text);
    r.Add(2071, f.download.FormatDateTime());
    r.Add(2435, Count(static_cast<long>(f.totalSessions)));
    r.Add(2676, Count(f.sessionCount), true);
}

void AddUsageRows(SynthesisRowList& r, const DeviceFigures& f) {
    r.Title(2263);
    if (f.sessionCount == 0) {
        r.Add(2431, u"--");
        r.Add(2434, u"--", true);
        return;
    }
    r.Add(2431, Average(f.operating, f.period.days));
    r.Add(2434, Average(f.compliance, f.period.days), true);
}

void AddDaysRows(SynthesisRowList& r, int used, int unused, bool tightTitle) {
    r.Title(2045, tightTitle);
    const int n = used + unused;
    // A row without a label carries the two column headings; the tab in each value lines the
    // figures up under them.
    r.Add(CString(), LoadText(2443) + u"   \t" + LoadText(2444));
    CString text;
    text.Format(u"%d%s\t%d", used, kSpacer, unused);
    r.Add(2440, text);
    // The factor 7.0 keeps the division out of integers. With 20 used and 10 unused nights, 4.67
    // and 2.33 a week are shown as 5 and 2.
    const auto perWeek = [n](int nights) { return n == 0 ? 0 : CDM::Round(nights * 7.0 / n); };
    text.Format(u"%d%s\t%d", perWeek(used), kSpacer, perWeek(unused));
    r.Add(2441, text);
    // For the same 20 and 10 nights the shares are 66.7 and 33.3.
    const auto share = [n](int nights) { return n == 0 ? 0.0 : 100.0 * nights / n; };
    text.Format(u"%.1f%s\t%.1f", share(used), kSpacer, share(unused));
    r.Add(2442, text, true);
}

void AddSelectionRows(SynthesisRowList& r, const SelectionFigures& f) {
    // Also guards the division by the selected nights further down.
    if (f.selectedNights <= 0) return;
    r.Title(2476);
    r.Add(2438, f.firstSelected.FormatDate(0, 0));
    r.Add(2439, f.lastSelected.FormatDate(0, 0));
    CString text;
    text.Format(u"%d %s", f.selectedNights, static_cast<const char16_t*>(LoadText(kTextDays)));
    r.Add(2437, text);
    // The compliant share is taken over the counted nights, not over selectedNights: 20 compliant
    // out of 30 gives 67%, and no counted night gives a dash.
    const int n = f.used + f.unused;
    if (n < 1)
        text = u"-";
    else
        text.Format(u"%d%%", CDM::Round(static_cast<double>(f.compliant) / n * 100));
    r.Add(LoadText(2446) + u" >= " + Count(f.hoursNumber) + u" " + LoadText(2473), text);
    // Values of a period with a session that is not OK are not shown.
    const bool ok = f.state == SESSION_VALID;
    const CString none(u"-- ");
    r.Add(2497, ok ? PressureText(f.pressure) : none);
    r.Add(2433, ok ? HoursMinutes(f.usingDuration) : CString(u"--"));
    if (ok) {
        // Total minutes are spread over the selected nights, then split again: 6000 minutes over
        // 30 nights is 200, so 3 hours and 200 - 180 = 20 minutes.
        double x = static_cast<double>(WholeHours(f.usingDuration) * 60 + f.usingDuration.GetMinutes());
        x /= f.selectedNights;
        const int hours = static_cast<int>(x / 60);
        text.Format(u"%02dh%02d", hours, static_cast<int>(x - hours * 60));
    }
    r.Add(2434, ok ? text : none);
    // Whole minutes: a mean ramp of 75 minutes is not 15.
    text.Format(u"%dmin", static_cast<int>(f.rampDuration.GetTotalMinutes()));
    r.Add(2668, ok ? text : none);
    r.Add(2525, ok ? PressureText(f.lowestMeanPressure) : none);
    r.Add(2526, ok ? PressureText(f.highestMeanPressure) : none);
    r.Add(2335, ok ? PressureText(f.meanPressure) : none);
}

std::vector<CString> SynthesisMeasuredLabels(bool withDevice, const char16_t* joint) {
    std::vector<CString> labels;
    if (withDevice)
        for (UINT id : {2487u, 2485u}) labels.push_back(LoadText(id));
    labels.push_back(LoadText(2071));
    // The joint goes between the two texts as it stands, so any space wanted around it must be
    // part of it.
    labels.push_back(LoadText(2430) + joint + LoadText(2426));
    labels.push_back(LoadText(2430) + joint + LoadText(2425));
    for (UINT id : {2483u, 2438u, 2439u, 2437u, 2433u, 2668u, 2424u, 2512u, 2513u, 2478u, 2434u, 2431u, 2676u, 2045u})
        labels.push_back(LoadText(id));
    return labels;
}

int SynthesisScrollStep(int overflow) {
    // Rounds up so that the tenth position reaches the end: 95 pixels give steps of 10, where a
    // plain division would give 9 and leave 5 pixels hidden.
    return overflow <= 0 ? 0 : (overflow + 9) / 10;
}

}  // namespace modkit::fixed
