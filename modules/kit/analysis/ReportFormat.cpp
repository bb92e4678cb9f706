#include "modules/kit/analysis/ReportFormat.h"

#include "common/base/CDM.h"

namespace modkit {

CString FormatHours(const CMyOleDateTimeSpan& span) {
    return CString::Formatted(u"%d h %02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                              static_cast<int>(span.GetMinutes()));
}

int LeakPerMinute(double hundredths) {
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
    if (tenths < kPercentileLowest) return u"<" + format(kPercentileLowest);
    if (tenths > kPercentileHighest) return u">" + format(kPercentileHighest);
    return format(tenths);
}

}  // namespace modkit
