/*
 * Holds the date and duration arithmetic behind the header's templates. ComplianceNights cuts a
 * session with NightPiece and passes each piece to MergeNightPiece; both see times already moved
 * back 12 hours, so their midnight is noon on the clock. NightHours and ComplianceAxisTop turn
 * durations into figures for the hours axis.
 */
#include "modules/kit/fixed/data/FixedPeriodRules.h"

#include <cmath>

namespace modkit::fixed {

namespace {

constexpr UINT IDS_DATE = 2491;
constexpr UINT IDS_DURATION = 2493;
constexpr UINT IDS_AVERAGE_PRESSURE = 2335;
constexpr double kSecondsPerDay = 86400.0;

// GetHours is only the remainder within a day, so days are added: 1 day 2 h gives 26.
long TotalHours(const CMyOleDateTimeSpan& span) {
    return span.GetDays() * 24 + span.GetHours();
}

double Seconds(const CMyOleDateTimeSpan& span) {
    return std::round(span.GetTotalSeconds());
}

CMyOleDateTime NextMidnight(const CMyOleDateTime& t) {
    return CMyOleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0) + CMyOleDateTimeSpan(1, 0, 0, 0);
}

}  // namespace

namespace detail {

double Days(const CMyOleDateTimeSpan& span) {
    // GetTotalDays gives whole days only.
    return static_cast<double>(span);
}

long DayNumber(const CMyOleDateTime& t) {
    return static_cast<long>(std::floor(static_cast<DATE>(t)));
}

// A start at 02:00 on 15 March belongs to 14 March; one at 12:00 stays on the 15th.
long NightDayOf(const CMyOleDateTime& start) {
    CMyOleDateTime night = start;
    if (night.GetHour() < 12) night -= CMyOleDateTimeSpan(1, 0, 0, 0);
    return DayNumber(night);
}

CString CalendarTooltip(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration, double cmH2O) {
    CString hours;
    hours.Format(u"%02dh%02d", static_cast<int>(TotalHours(duration)), static_cast<int>(duration.GetMinutes()));
    CString pressure;
    pressure.Format(u"%.1f cmH²O", cmH2O);
    return LoadText(IDS_DATE) + u" : " + start.FormatDateTime() + u"\n" + LoadText(IDS_DURATION) + u" : " + hours +
           u"\n" + LoadText(IDS_AVERAGE_PRESSURE) + u" : " + pressure;
}

bool NightPiece(const CMyOleDateTime& from, const CMyOleDateTime& end, CMyOleDateTime& to) {
    const CMyOleDateTime midnight = NextMidnight(from);
    // Strictly less: an end exactly at midnight answers false with `to` equal to `end`, which the
    // caller tests to avoid adding an empty piece to the next day.
    const bool last = end < midnight;
    to = last ? end : midnight;
    return last;
}

void MergeNightPiece(std::vector<ComplianceNight>& nights, const CMyOleDateTime& from, const CMyOleDateTimeSpan& piece,
                     double meanPressure) {
    auto night = std::find_if(nights.begin(), nights.end(), [&](const ComplianceNight& n) {
        return n.start.GetYear() == from.GetYear() && n.start.GetDayOfYear() == from.GetDayOfYear();
    });
    if (night == nights.end()) {
        nights.push_back(ComplianceNight{from, piece, meanPressure});
        return;
    }
    // Weights are seconds: 6 h at 90 joined by 2 h at 110 give (540 + 220) / 8 = 95.
    const double before = Seconds(night->duration);
    const double added = Seconds(piece);
    // A night of no use at all keeps the mean it had: there is nothing to weigh.
    if (before + added > 0)
        night->meanPressure = (before * night->meanPressure + added * meanPressure) / (before + added);
    night->duration = night->duration + piece;
}

}  // namespace detail

double NightHours(const CMyOleDateTimeSpan& duration) {
    // Rounded to the second first, so that a whole number of hours is not read as one less.
    const CMyOleDateTimeSpan span(Seconds(duration) / kSecondsPerDay);
    // 7 h 45 min 50 s gives 7.75.
    return static_cast<double>(TotalHours(span)) + static_cast<double>(span.GetMinutes()) / 60.0;
}

// A limit includes its own value: 5.0 gives 5, 5.1 gives 10. Zero or less matches no limit and
// falls through to 24.
int ComplianceAxisTop(double longestHours) {
    for (const int top : {5, 10, 15, 20})
        if (longestHours > 0 && longestHours <= top) return top;
    return 24;
}

}  // namespace modkit::fixed
