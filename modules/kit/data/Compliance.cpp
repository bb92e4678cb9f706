/*
 * Judges nights of use against an hours threshold and prepares usage times for display. The
 * criteria come from the application profile, with hours and percentage checked on reading.
 * SelectNights applies the threshold to the chosen days through IsCompliantNight, and the
 * percentage is only read here, not applied. HourBlocks and UsageAxisTop work from their arguments
 * alone.
 */
#include "modules/kit/data/Compliance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Profile.h"

namespace modkit {

ComplianceCriteria ReadComplianceCriteria() {
    const CWinAppProfile profile;
    ComplianceCriteria c;
    c.hoursNumber = ClampHoursNumber(profile.GetProfileInt(kComplianceSection, u"HoursNumber", 3));
    c.timePercent = ClampTimePercent(profile.GetProfileInt(kComplianceSection, u"TimePercent", 90));
    c.actionTypeVisuRampe = profile.GetProfileInt(kComplianceSection, u"ActionTypeVisuRampe", 0);
    c.toutEvenement = profile.GetProfileInt(kComplianceSection, u"ToutEvenement", 0);
    c.withoutHypopneaCNT = profile.GetProfileInt(kComplianceSection, u"WithoutHypopneaCNT", 0);
    c.withoutApneaCNT = profile.GetProfileInt(kComplianceSection, u"WithoutApneaCNT", 0);
    return c;
}

// An out-of-range value falls back to the default, not to the nearest bound: 24 gives 3, not 23.
// ClampTimePercent does the same with 90. Both repeat the defaults in ReadComplianceCriteria, so
// change them together.
int ClampHoursNumber(int hours) {
    return hours < 1 || hours > 23 ? 3 : hours;
}

int ClampTimePercent(int percent) {
    return percent < 0 || percent > 100 ? 90 : percent;
}

int WholeHoursOfUse(const CMyOleDateTimeSpan& usage) {
    if (usage.GetStatus() != COleDateTimeSpan::valid) return 0;
    // GetHours leaves out whole days, so they are added: 1 day 2 h gives 26. Minutes are dropped,
    // so 2 h 59 misses a threshold of 3.
    return static_cast<int>(usage.GetDays()) * 24 + static_cast<int>(usage.GetHours());
}

bool IsCompliantNight(const CMyOleDateTimeSpan& usage, int hoursNumber) {
    return WholeHoursOfUse(usage) >= hoursNumber;
}

SelectionResult SelectNights(const std::vector<NightUse>& nights, const std::vector<CMyOleDateTime>& selected,
                             int hoursNumber) {
    std::vector<CMyOleDateTime> days;
    days.reserve(selected.size());
    for (const CMyOleDateTime& d : selected) days.push_back(d.GetTruncate('d'));
    SelectionResult result;
    for (std::size_t i = 0; i < nights.size(); ++i) {
        const CMyOleDateTime day = nights[i].date.GetTruncate('d');
        // Nights sharing a selected day are all kept, and a day selected twice adds nothing. The
        // results are indexes into `nights`, in ascending order.
        if (std::find(days.begin(), days.end(), day) == days.end()) continue;
        result.nights.push_back(static_cast<int>(i));
        if (IsCompliantNight(nights[i].usage, hoursNumber)) ++result.compliantCount;
    }
    return result;
}

double UsageAxisTop(double longestHours) {
    // Written as a negation so that NaN also gives 5.
    if (!(longestHours > 0)) return 5;
    // Rounds up to a multiple of 5: 7.2 gives 10, and 10 stays 10.
    return std::ceil(longestHours / 5) * 5;
}

std::vector<HourBlock> HourBlocks(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration) {
    const CMyOleDateTime end = start + duration;
    const double minutes = duration.GetStatus() == COleDateTimeSpan::valid ? duration.GetTotalMinutes() : 0;
    // Whole minutes as the session record counts them; a started hour takes a block of its own.
    const long whole = minutes > 0 ? static_cast<long>(std::floor(minutes + 0.5 / 60)) : 0;
    // 150 minutes give 2 + 1 = 3 blocks, 120 give 2, and an empty or invalid duration still gives
    // one.
    const int blocks = std::max(1, static_cast<int>(whole / 60 + (whole % 60 != 0 ? 1 : 0)));
    std::vector<HourBlock> out;
    out.reserve(static_cast<std::size_t>(blocks));
    CMyOleDateTime from = start;
    for (int k = 0; k < blocks; ++k) {
        // Each boundary is counted from `start`, so rounding does not build up; the last block
        // ends at `end` and takes any leftover seconds.
        CMyOleDateTime to = k + 1 < blocks ? start + CMyOleDateTimeSpan(0, k + 1, 0, 0) : end;
        if (to > end) to = end;
        out.push_back({from, to, k});
        from = to;
    }
    return out;
}

}  // namespace modkit
