// The row texts of the Morvane reports, as tables of values and what they show: durations in
// their three forms and shared out over nights, shares of compliant nights, and counts with their
// index per hour of use, with and without data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/kit/analysis/ReportFormat.h"

namespace modkit {
namespace {

CMyOleDateTimeSpan Hm(int hours, int minutes) {
    return CMyOleDateTimeSpan(0, hours, minutes, 0);
}

TEST(MorvaneRows, Durations) {
    struct Case {
        CMyOleDateTimeSpan span;
        const char* plain;
        const char* mn;
        const char* twoDigits;
    };
    const std::vector<Case> cases = {
        {Hm(0, 0), "0h00", "0h00mn", "00h00"},
        {Hm(7, 5), "7h05", "7h05mn", "07h05"},
        // Whole hours count every day.
        {CMyOleDateTimeSpan(1, 6, 15, 0), "30h15", "30h15mn", "30h15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHoursMinutes(c.span).ToUtf8(), c.plain);
        EXPECT_EQ(FormatHoursMinutesMn(c.span).ToUtf8(), c.mn);
        EXPECT_EQ(FormatTwoDigitHours(c.span).ToUtf8(), c.twoDigits);
    }
}

TEST(MorvaneRows, PerNightAndShares) {
    struct Case {
        CMyOleDateTimeSpan total;
        int nights;
        const char* perNight;
    };
    const std::vector<Case> cases = {
        {Hm(12, 0), 3, "4h00"},
        {CMyOleDateTimeSpan(1, 6, 15, 0), 4, "7h33"},
        {Hm(5, 0), 0, "0"},
        {Hm(5, 0), -1, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPerNight(c.total, c.nights).ToUtf8(), c.perNight) << c.nights;
    const std::vector<std::tuple<int, int, const char*>> shares = {
        {1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "13%"}, {0, 4, "0%"}, {0, 0, "-"}};
    for (const auto& [compliant, nights, text] : shares)
        EXPECT_EQ(FormatNightShare(compliant, nights).ToUtf8(), text) << compliant << "/" << nights;
}

TEST(MorvaneRows, CountsWithTheirIndex) {
    struct Case {
        long long count;
        CMyOleDateTimeSpan usage;
        bool hasData;
        const char* text;
    };
    const std::vector<Case> cases = {
        {12, Hm(8, 0), true, "12            \t1.5"},
        // No use: every index is 0.
        {5, Hm(0, 0), true, "5            \t0.0"},
        {0, Hm(8, 0), true, "0            \t0.0"},
        {5, Hm(8, 0), false, "--            \t--"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCountIndex(c.count, UsageHours(c.usage), c.hasData).ToUtf8(), c.text);
    EXPECT_DOUBLE_EQ(UsageHours(CMyOleDateTimeSpan(1, 6, 0, 0)), 30);
}

}  // namespace
}  // namespace modkit
