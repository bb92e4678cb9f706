#pragma once
// The fullest card the Morvane fixed-pressure card's session area holds, for the module's
// benchmarks: 150 nights from 1 March 2025, of 5 to 9 hours, bedtimes between 21:00 and 23:59,
// the set pressure changed every month, the last record just before the error area.

#include "common/base/CMyOleDateTime.h"
#include "tests/modules/finch/data/CardImages.h"

namespace finch_bench {

inline finch_test::CardSpec FullestCard() {
    finch_test::CardSpec plan;
    plan.sessions.clear();
    CMyOleDateTime day(2025, 3, 1, 0, 0, 0);
    for (int n = 0; n < 150; ++n, day += CMyOleDateTimeSpan(1, 0, 0, 0)) {
        finch_test::SessionBytes s;
        s.day = static_cast<BYTE>(day.GetDay());
        s.month = static_cast<BYTE>(day.GetMonth());
        s.year = static_cast<BYTE>(day.GetYear() - 2000);
        s.hour = static_cast<BYTE>(21 + n % 3);
        s.minute = static_cast<BYTE>((n * 17) % 60);
        s.totalHours = static_cast<BYTE>(5 + n % 5);
        s.totalMinutes = static_cast<BYTE>((n * 7) % 60);
        s.usageHours = s.totalHours;
        s.usageMinutes = static_cast<BYTE>(s.totalMinutes / 2);
        s.meanPressure = static_cast<BYTE>(70 + (n * 13) % 60);
        s.setPressure = static_cast<BYTE>(80 + 10 * (n / 30));
        plan.sessions.push_back(s);
    }
    plan.totalSessions = 150;
    return plan;
}

}  // namespace finch_bench
