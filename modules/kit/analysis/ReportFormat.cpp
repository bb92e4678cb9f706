/*
 * Turns durations, counts, leaks and pressures into the text of report rows. The formatters rest
 * on small numeric helpers: WholeHours and Minutes split a span, PerNight and EventIndex divide,
 * LeakPerMinute and LeakPerSecond convert units. Divisors of zero or less are caught before
 * dividing, so a row gets a placeholder or a zero instead. Nothing is stored between calls.
 */
#include "modules/kit/analysis/ReportFormat.h"

#include "common/base/CDM.h"

namespace modkit {

namespace {

// Days are folded into the hours, since GetHours holds just the part below a day; an invalid span
// counts as 0.
int WholeHours(const CMyOleDateTimeSpan& span) {
    if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
    return static_cast<int>(span.GetDays() * 24 + span.GetHours());
}

int Minutes(const CMyOleDateTimeSpan& span) {
    if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
    return static_cast<int>(span.GetMinutes());
}

constexpr const char16_t* kTwelveBlanks = u"            ";

}  // namespace

CString FormatHoursMinutes(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%dh%02d", WholeHours(span), Minutes(span));
}

CString FormatHoursMinutesMn(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%dh%02dmn", WholeHours(span), Minutes(span));
}

CString FormatTwoDigitHours(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%02dh%02d", WholeHours(span), Minutes(span));
}

CMyOleDateTimeSpan PerNight(const CMyOleDateTimeSpan& span, int count) {
    if (count <= 0 || span.GetStatus() != COleDateTimeSpan::valid) return CMyOleDateTimeSpan(0.0);
    return CMyOleDateTimeSpan(static_cast<double>(span) / count);
}

CString FormatPerNight(const CMyOleDateTimeSpan& span, int count) {
    return count < 1 ? CString(u"0") : FormatHoursMinutes(PerNight(span, count));
}

CString FormatNightShare(int compliant, int nights) {
    if (nights < 1) return CString(u"-");
    // 20 compliant nights out of 30 give 66.67, shown as 67%.
    return CString::Formatted(u"%d%%", CDM::Round(compliant * 100.0 / nights));
}

double UsageHours(const CMyOleDateTimeSpan& usage) {
    if (usage.GetStatus() != COleDateTimeSpan::valid) return 0;
    // A span's value is in days, so 0.25 gives 6 hours.
    return static_cast<double>(usage) * 24;
}

double EventIndex(double count, double usageHours) {
    return usageHours > 0 ? count / usageHours : 0;
}

CString FormatCountIndex(long long count, double usageHours, bool hasData) {
    if (!hasData) return CString(kNoFigure) + kTwelveBlanks + u"\t--";
    // 12 events over 6 hours put 2.0 after the tab; with data but no usage the index reads 0.0.
    return CString::Formatted(u"%d%s\t%.1f", static_cast<int>(count), CString(kTwelveBlanks),
                              EventIndex(static_cast<double>(count), usageHours));
}

CString FormatHours(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%d h %02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                              static_cast<int>(span.GetMinutes()));
}

int LeakPerMinute(double hundredths) {
    // 40 hundredths are 0.4 l/s, hence 24 l/min.
    return CDM::Round(hundredths / 100.0 * 60.0);
}

double LeakPerSecond(double hundredths) {
    return hundredths / 100.0;
}

CString FormatLeak(double hundredths) {
    return CString::Formatted(u"%d\t%.2f", LeakPerMinute(hundredths), LeakPerSecond(hundredths));
}

CString FormatPercentilePressure(double tenths, const std::function<CString(double)>& format) {
    if (tenths <= 0) return CString(kNoFigure);
    // The bounds themselves are printed plainly: 30 goes to format as it is, while 25 gives "<"
    // and the text of 30.
    if (tenths < kPercentileLowest) return u"<" + format(kPercentileLowest);
    if (tenths > kPercentileHighest) return u">" + format(kPercentileHighest);
    return format(tenths);
}

}  // namespace modkit
