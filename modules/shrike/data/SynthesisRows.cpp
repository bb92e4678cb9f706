#include "modules/shrike/data/SynthesisRows.h"

#include <cmath>

#include "common/base/CDM.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"

namespace shrike {

namespace {

long WholeHours(const CMyOleDateTimeSpan& s) {
    return s.GetDays() * 24 + s.GetHours();
}

CString HoursMinutes(const CMyOleDateTimeSpan& s) {
    CString t;
    t.Format(u"%02dh%02d", static_cast<int>(WholeHours(s)), static_cast<int>(s.GetMinutes()));
    return t;
}

long DayNumber(const CMyOleDateTime& t) {
    return static_cast<long>(std::floor(static_cast<DATE>(t)));
}

CString Text(UINT id) {
    return LoadText(id);
}

CString Pressure(double tenths) {
    CString t;
    t.Format(u"%.2f %s", tenths / 10.0, static_cast<const char16_t*>(Text(2477)));
    return t;
}

class Rows {
public:
    void Title(UINT id) { rows.push_back({SynthesisRow::Title, Text(id), CString(), false}); }
    void Add(const CString& label, const CString& value, bool gap = false) {
        rows.push_back({SynthesisRow::Row, label.IsEmpty() ? CString() : label + u" :", value, gap});
    }
    void Add(UINT id, const CString& value, bool gap = false) { Add(Text(id), value, gap); }
    std::vector<SynthesisRow> rows;
};

// The average of a span over the period's P days beside the span itself.
CString Average(const CMyOleDateTimeSpan& span, long days) {
    long minutes = WholeHours(span) * 60 + span.GetMinutes();
    if (days > 1) minutes /= days;
    CString t;
    t.Format(u"%02dh%02d ( %s = %02dh%02d )", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60),
             static_cast<const char16_t*>(Text(2445)), static_cast<int>(WholeHours(span)),
             static_cast<int>(span.GetMinutes()));
    return t;
}

}  // namespace

int SynthesisScrollStep(int overflow) {
    return overflow <= 0 ? 0 : (overflow + 9) / 10;
}

std::vector<CString> SynthesisMeasuredLabels() {
    std::vector<CString> labels;
    for (UINT id : {2487u, 2485u, 2071u}) labels.push_back(Text(id));
    labels.push_back(Text(2430) + u" " + Text(2426));
    labels.push_back(Text(2430) + u" " + Text(2425));
    for (UINT id : {2483u, 2438u, 2439u, 2437u, 2433u, 2668u, 2424u, 2512u, 2513u, 2478u, 2434u, 2431u, 2676u, 2045u})
        labels.push_back(Text(id));
    return labels;
}

std::vector<SynthesisRow> SynthesisReportRows(CTernStdData& data, const SynthesisInput& in, bool& complete) {
    complete = false;
    Rows r;
    const auto* settings = dynamic_cast<const CTernStdSettings*>(data.GetSettings(0));
    if (!settings) {
        r.rows.push_back({SynthesisRow::Message, Text(2134), CString(), false});
        return r.rows;
    }
    r.Title(2609);
    CString device;
    device.Format(u"%s (%s)", static_cast<const char16_t*>(Text(2694)),
                  static_cast<const char16_t*>(data.GetSoftwareVersion()));
    r.Add(2487, device);
    r.Add(2483, settings->GetSerialNumber());
    r.Add(Text(2430) + u" " + Text(2425), HoursMinutes(data.GetHourMeterAt1stCompliance()));
    r.Add(Text(2430) + u" " + Text(2426), HoursMinutes(data.GetHourMeter()));
    if (data.GetTotalSessionsCount() == 0 && !in.forPdf) return r.rows;

    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    long period = 1;
    if (data.GetSessionCount() == 0) {
        r.Add(2445, u"--");
        r.Add(2071, u"--");
        r.Add(2435, u"--");
        r.Add(2676, u"--", true);
    } else {
        const auto* last = dynamic_cast<const CTernStdSession*>(data.GetSession(data.GetSessionCount() - 1));
        CMyOleDateTime first = data.GetDateTime1stCompliance() - halfDay;
        CMyOleDateTime end = last ? CMyOleDateTime(last->GetDateTime() + last->GetGlobalDuration() - halfDay) : first;
        period = std::max(1L, DayNumber(end) - DayNumber(first) + 1);
        if (in.forPdf) {
            // Calendar days from the first compliance to the last session's start, with the
            // morning of the first and the evening of the last.
            first = data.GetDateTime1stCompliance();
            end = last ? last->GetDateTime() : first;
            period = std::max(0L, DayNumber(end) - DayNumber(first)) + (first.GetHour() < 12 ? 1 : 0) +
                     (end.GetHour() >= 13 ? 1 : 0);
        }
        CString text;
        text.Format(u"%01d %s ( %s - %s )", static_cast<int>(period), static_cast<const char16_t*>(Text(2428)),
                    static_cast<const char16_t*>(first.FormatDate(0, 0)),
                    static_cast<const char16_t*>(end.FormatDate(0, 0)));
        r.Add(2445, text);
        r.Add(2071, data.GetDownloadDateTime().FormatDateTime());
        text.Format(u"%d", static_cast<int>(data.GetTotalSessionsCount()));
        r.Add(2435, text);
        text.Format(u"%d", data.GetSessionCount());
        r.Add(2676, text, true);
    }

    r.Title(2263);
    if (data.GetSessionCount() == 0) {
        r.Add(2431, u"--");
        r.Add(2434, u"--", true);
    } else {
        r.Add(2431, Average(data.GetHourMeter() - data.GetHourMeterAt1stCompliance(), period));
        r.Add(2434, Average(data.GetComplianceDuration(), period), true);
    }

    r.Title(2045);
    const SynthesisCounts none;
    const SynthesisCounts& c = in.counts ? *in.counts : none;
    const int n = c.nightsWithUse + c.nightsWithoutUse;
    const CString spacer(u"            ");
    r.Add(CString(), Text(2443) + u"   \t" + Text(2444));
    CString text;
    text.Format(u"%d%s\t%d", c.nightsWithUse, static_cast<const char16_t*>(spacer), c.nightsWithoutUse);
    r.Add(2440, text);
    const auto perWeek = [n](int nights) { return n == 0 ? 0 : CDM::Round(nights * 7.0 / n); };
    text.Format(u"%d%s\t%d", perWeek(c.nightsWithUse), static_cast<const char16_t*>(spacer),
                perWeek(c.nightsWithoutUse));
    r.Add(2441, text);
    const auto share = [n](int nights) { return n == 0 ? 0.0 : 100.0 * nights / n; };
    text.Format(u"%.1f%s\t%.1f", share(c.nightsWithUse), static_cast<const char16_t*>(spacer),
                share(c.nightsWithoutUse));
    r.Add(2442, text, true);

    r.Title(2641);
    const auto setting = [&](double tenths) { return in.forPdf ? Pressure(tenths) : settings->FormatPressure(tenths); };
    r.Add(2497, setting(settings->GetPressure()));
    const bool alter = settings->GetPressureAlter() == 1;
    r.Add(2340, Text(alter ? 2060 : 2341));
    if (alter || in.forPdf) r.Add(2669, setting(settings->GetPatientPressure()));
    text.Format(u"%dmin (%dmin)", static_cast<int>(settings->GetRampTime()),
                static_cast<int>(settings->GetMaxRampTime()));
    r.Add(2571, text);
    r.Add(2667, setting(settings->GetComfortPressure()), true);

    complete = true;
    if (in.selectedNights <= 0) return r.rows;
    r.Title(2476);
    r.Add(2438, in.firstSelected.FormatDate(0, 0));
    r.Add(2439, in.lastSelected.FormatDate(0, 0));
    text.Format(u"%d %s", in.selectedNights, static_cast<const char16_t*>(Text(2428)));
    r.Add(2437, text);
    CString threshold;
    threshold.Format(u"%d", in.hoursNumber);
    if (n < 1)
        text = u"-";
    else
        text.Format(u"%d%%", CDM::Round(static_cast<double>(c.compliantNights) / n * 100));
    r.Add(Text(2446) + u" >= " + threshold + u" " + Text(2473), text);
    const CTernStdSession empty;
    const CTernStdSession& s = in.summary ? *in.summary : empty;
    // Values of a period with a session that is not OK are not shown.
    const bool ok = s.GetState() == SESSION_VALID;
    r.Add(2497, ok ? Pressure(s.GetPressure()) : CString(u"-- "));
    r.Add(2433, ok ? HoursMinutes(s.GetUsingDuration()) : CString(u"--"));
    if (ok) {
        const CMyOleDateTimeSpan& use = s.GetUsingDuration();
        double x = static_cast<double>(WholeHours(use) * 60 + use.GetMinutes());
        if (in.selectedNights > 0) x /= in.selectedNights;
        const int hours = static_cast<int>(x / 60);
        text.Format(u"%02dh%02d", hours, static_cast<int>(x - hours * 60));
    }
    r.Add(2434, ok ? text : CString(u"-- "));
    text.Format(u"%dmin", static_cast<int>(s.GetRampDuration().GetMinutes()));
    r.Add(2668, ok ? text : CString(u"-- "));
    r.Add(2525, ok ? Pressure(in.lowestMeanPressure) : CString(u"-- "));
    r.Add(2526, ok ? Pressure(in.highestMeanPressure) : CString(u"-- "));
    r.Add(2335, ok ? Pressure(s.GetMeanPressure()) : CString(u"-- "));
    return r.rows;
}

}  // namespace shrike
