/*
 * Exercises CMilliSecDateTime, which keeps a millisecond count beside a date value. It covers the
 * carry of surplus milliseconds into the seconds, ordering, adding spans and formatting. Results
 * are compared mainly as one text built by Fields, so a wrong field shows up next to the right
 * ones. The formatting test needs the program's string table, which is registered before the tests
 * start.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/base/CMilliSecDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "heron/resources/ProgramResources.h"

namespace {

class TextTable : public ::testing::Environment {
public:
    void SetUp() override { heron::RegisterStringTable(); }
};
// Initialising this constant registers the environment before the tests run; the test framework
// owns the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TextTable);

// Adds " invalid" for a bad date, so a comparison with plain fields also checks validity.
std::string Fields(const CMilliSecDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d%s", t.GetYear(), t.GetMonth(), t.GetDay(),
                  t.GetHour(), t.GetMinute(), t.GetSecond(), t.GetMilliSecond(), t.IsValid() ? "" : " invalid");
    return text;
}

CMyOleDateTimeSpan Seconds(double s) {
    // A span counts in days, and a day has 86400 seconds.
    return CMyOleDateTimeSpan(s / 86400.0);
}

}  // namespace

TEST(CMilliSecDateTime, MillisecondsCarryIntoTheSeconds) {
    EXPECT_EQ(Fields(CMilliSecDateTime()), "1899-12-30 00:00:00.000");
    EXPECT_EQ(Fields(CMilliSecDateTime(2013, 6, 14, 10, 30, 59, 1500)), "2013-06-14 10:31:00.500");
    EXPECT_EQ(Fields(CMilliSecDateTime(2013, 12, 31, 23, 59, 58, 2999)), "2014-01-01 00:00:00.999");
    // April has 30 days: the date fields read -1, but the millisecond count is kept.
    const CMilliSecDateTime impossible(2013, 4, 31, 10, 0, 0, 5);
    EXPECT_FALSE(impossible.IsValid());
    EXPECT_EQ(impossible.GetYear(), -1);
    EXPECT_EQ(impossible.GetMilliSecond(), 5);

    // 999 + 600 = 1599 becomes one second and 599; 500 + 2500 = 3000 leaves exactly 0.
    const struct {
        unsigned start;
        int add;
        const char* fields;
    } steps[] = {
        {999, 600, "2013-06-14 10:30:01.599"},
        {0, 999, "2013-06-14 10:30:00.999"},
        {500, 2500, "2013-06-14 10:30:03.000"},
        {100, 100, "2013-06-14 10:30:00.200"},
    };
    for (const auto& s : steps) {
        CMilliSecDateTime t(2013, 6, 14, 10, 30, 0, s.start);
        t.IncMilliSeconds(s.add);
        EXPECT_EQ(Fields(t), s.fields) << s.start << " + " << s.add;
    }
}

TEST(CMilliSecDateTime, OrderBySecondThenMilliseconds) {
    const CMilliSecDateTime a(2013, 6, 14, 10, 30, 45, 100);
    CMilliSecDateTime aFraction = a;  // the same second, its stored value 0.3 s later
    // Changes the stored date value only; the millisecond count stays at 100, and 45.3 still
    // rounds to second 45.
    aFraction.Dt() += Seconds(0.3);
    const struct {
        const char* what;
        CMilliSecDateTime x, y;
        bool eq, lt, gt;
    } cases[] = {
        {"same", a, a, true, false, false},
        {"fewer milliseconds", a, CMilliSecDateTime(2013, 6, 14, 10, 30, 45, 101), false, true, false},
        {"earlier second, more milliseconds", CMilliSecDateTime(2013, 6, 14, 10, 30, 44, 900), a, false, true, false},
        {"later second", CMilliSecDateTime(2013, 6, 14, 10, 30, 46, 0), a, false, false, true},
        // The date order is exact while equality is to the second.
        {"same second, later stored value", aFraction, a, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x == c.y, c.eq);
        EXPECT_EQ(c.x != c.y, !c.eq);
        EXPECT_EQ(c.x < c.y, c.lt);
        EXPECT_EQ(c.x > c.y, c.gt);
    }
    CMilliSecDateTime invalid(2013, 2, 30, 0, 0, 0, 0);
    // An invalid date is less than nothing, and nothing is less than it.
    EXPECT_FALSE(invalid < a);
    EXPECT_FALSE(a < invalid);
}

TEST(CMilliSecDateTime, SpanAdditionRoundsOnlyTheSum) {
    const CMilliSecDateTime t(2013, 6, 14, 10, 30, 59, 750);
    // The milliseconds stay out of the sum: 59 + 0.4 rounds back to second 59, while 59 + 0.6
    // rounds to 60 and carries into the minute. The 750 is attached unchanged in both.
    EXPECT_EQ(Fields(t + Seconds(0.4)), "2013-06-14 10:30:59.750");
    EXPECT_EQ(Fields(t + Seconds(0.6)), "2013-06-14 10:31:00.750");
    // 10:30:59 plus 13:29:01 is exactly 24 hours, so with the extra day the date moves on by two.
    EXPECT_EQ(Fields(t + CMyOleDateTimeSpan(1, 13, 29, 1)), "2013-06-16 00:00:00.750");

    CMilliSecDateTime moved = t;
    moved += Seconds(0.4);
    // Unlike the sum above, += keeps the 0.4 s in the stored value.
    EXPECT_NEAR((moved.GetDt() - t.GetDt()) * 86400.0, 0.4, 1e-6);  // no rounding in place
    EXPECT_EQ(moved.GetMilliSecond(), 750);
}

TEST(CMilliSecDateTime, Formats) {
    const CMilliSecDateTime t(2013, 6, 14, 10, 30, 45, 123);
    EXPECT_EQ(t.FormatCString(u"%H:%M:%S", false), u"10:30:45");
    EXPECT_EQ(t.FormatCString(u"%H:%M:%S", true), u"10:30:45 123ms");
    // Milliseconds are padded to three digits, so 7 prints as 007.
    EXPECT_EQ(CMilliSecDateTime(2013, 6, 14, 10, 30, 45, 7).FormatCString(u"%S", true), u"45 007ms");
    EXPECT_EQ(t.FormatFullCString(3, 4), u"06/14/2013 - 10:30:45 123ms");
}
