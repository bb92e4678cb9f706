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

}  // namespace modkit
