#pragma once
// The texts every module's report rows show for a duration, a leak and the percentile pressure,
// written once as plain functions of their values.

#include <functional>

#include "common/base/CMyOleDateTimeSpan.h"
#include "platform/core/CString.h"

namespace modkit {

// What a row shows for a figure the selection has no data for.
inline constexpr const char16_t* kNoFigure = u"--";

// "%d h %02d": whole days × 24 + hours, then minutes; one day, three hours and five minutes
// read "27 h 05".
CString FormatHours(const CMyOleDateTimeSpan& span);

// A leak held in hundredths of l/s: in l/min rounded half away from zero, and in l/s.
int LeakPerMinute(double hundredths);
double LeakPerSecond(double hundredths);
// "%d\t%.2f": l/min, a tab, l/s.
CString FormatLeak(double hundredths);

// The pressure levels stop at 3 and 20 cmH2O (in tenths): a percentile pressure outside them
// is shown as "<" or ">" the bound it passed, none (0 or below) as "--". `format` writes a
// pressure in tenths of cmH2O in the user's unit.
inline constexpr double kPercentileLowest = 30;
inline constexpr double kPercentileHighest = 200;
CString FormatPercentilePressure(double tenths, const std::function<CString(double)>& format);

// --- the Morvane reports' rows ---

// "%dh%02d": whole hours (days × 24 + hours) and minutes; "%dh%02dmn" the same with "mn";
// "%02dh%02d" with two-digit hours, as a calendar's tooltip shows a session's length.
CString FormatHoursMinutes(const CMyOleDateTimeSpan& span);
CString FormatHoursMinutesMn(const CMyOleDateTimeSpan& span);
CString FormatTwoDigitHours(const CMyOleDateTimeSpan& span);
// The span shared out over `count` nights; 0 for no night.
CMyOleDateTimeSpan PerNight(const CMyOleDateTimeSpan& span, int count);
// A per-day duration: "0" for no night, else FormatHoursMinutes of the share.
CString FormatPerNight(const CMyOleDateTimeSpan& span, int count);
// The share of compliant nights: "-" for no night, else "%d%%" rounded half away from zero.
CString FormatNightShare(int compliant, int nights);
// Hours of use of a span (days × 24), and the events per hour of use: 0 without use.
double UsageHours(const CMyOleDateTimeSpan& usage);
double EventIndex(double count, double usageHours);
// A count with its index: "%d" + twelve blanks + "\t%.1f"; "--", twelve blanks, "\t--" without data.
CString FormatCountIndex(long long count, double usageHours, bool hasData);

}  // namespace modkit
