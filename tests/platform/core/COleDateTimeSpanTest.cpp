/*
 * Checks spans of time held as a double count of days beside a status of valid, invalid or null.
 * The tests follow a span from construction through its parts, range, arithmetic and comparisons
 * to its text. Their tables mostly start from plain day counts, with WithStatus forcing a status
 * where the value alone would not give it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/CException.h"
#include "platform/core/COleDateTimeSpan.h"
#include "platform/core/ResourceChain.h"

namespace {

// Lets a table state a span in seconds: 5430 s is 5430 / 86400, about 0.0628 days.
constexpr double Seconds(double s) {
    return s / 86400.0;
}

// The status is set last because construction picks one from the value. The value stays readable
// under a forced status, which the negation test relies on.
COleDateTimeSpan WithStatus(double days, COleDateTimeSpan::DateTimeSpanStatus status) {
    COleDateTimeSpan s(days);
    s.SetStatus(status);
    return s;
}

}  // namespace

TEST(COleDateTimeSpan, PartsAndTotalsAfterRoundingToTheSecond) {
    const struct {
        double days;
        long d, h, m, s;
        // Totals are whole units cut towards zero, not fractions: 2 days 3:04:05 is a little over
        // 51 hours and gives 51, and -1.25 days gives -1.
        double totalDays, totalHours, totalMinutes, totalSeconds;
    } cases[] = {
        {0.0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1.5, 1, 12, 0, 0, 1, 36, 2160, 129600},
        {Seconds(5430), 0, 1, 30, 30, 0, 1, 90, 5430},  // 1:30:30
        {2 + Seconds(11045), 2, 3, 4, 5, 2, 51, 3064, 183845},
        // Half a second away from zero first: a hair short of a unit counts as that unit.
        {Seconds(86399.6), 1, 0, 0, 0, 1, 24, 1440, 86400},
        {Seconds(59.6), 0, 0, 1, 0, 0, 0, 1, 60},
        {Seconds(59.4), 0, 0, 0, 59, 0, 0, 0, 59},
        // Negative spans give negative parts.
        {-1.25, -1, -6, 0, 0, -1, -30, -1800, -108000},
        {-Seconds(5430), 0, -1, -30, -30, 0, -1, -90, -5430},
        {-Seconds(86399.6), -1, 0, 0, 0, -1, -24, -1440, -86400},
        // Totals beyond 32 bits still give the right parts.
        {3000000 + Seconds(3723), 3000000, 1, 2, 3, 3000000, 72000001, 4320000062, 259200003723},
    };
    for (const auto& c : cases) {
        const COleDateTimeSpan span(c.days);
        EXPECT_EQ(span.GetDays(), c.d) << c.days;
        EXPECT_EQ(span.GetHours(), c.h) << c.days;
        EXPECT_EQ(span.GetMinutes(), c.m) << c.days;
        EXPECT_EQ(span.GetSeconds(), c.s) << c.days;
        EXPECT_EQ(span.GetTotalDays(), c.totalDays) << c.days;
        EXPECT_EQ(span.GetTotalHours(), c.totalHours) << c.days;
        EXPECT_EQ(span.GetTotalMinutes(), c.totalMinutes) << c.days;
        EXPECT_EQ(span.GetTotalSeconds(), c.totalSeconds) << c.days;
    }
}

TEST(COleDateTimeSpan, BuiltFromPartsSumsThemInDays) {
    const COleDateTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetStatus(), COleDateTimeSpan::valid);
    // Compared with a small tolerance, since adding the parts in another order may change the last
    // bits.
    EXPECT_DOUBLE_EQ(span.m_span, 2 + 3 / 24.0 + 4 / 1440.0 + 5 / 86400.0);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);
    // Parts need not be reduced.
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(0, 36, 0, 0).m_span, 1.5);
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(0, 0, -90, 0).m_span, -Seconds(5400));
}

TEST(COleDateTimeSpan, ValidOnlyWithinTheFrameworksRange) {
    // The limit itself is valid on both sides and anything past it is not. NaN needs its own row
    // because it fails every ordered comparison, so a test for "too large" alone would let it
    // pass.
    const struct {
        double days;
        bool valid;
    } cases[] = {
        {3615897.0, true},
        {-3615897.0, true},
        {3615897.001, false},
        {-3615898.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        const auto expected = c.valid ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid;
        EXPECT_EQ(COleDateTimeSpan(c.days).GetStatus(), expected) << c.days;
        // Starts out null to show that assigning a number sets the status afresh, to valid or
        // invalid, instead of keeping the old one.
        COleDateTimeSpan assigned = WithStatus(1.0, COleDateTimeSpan::null);
        assigned = c.days;
        EXPECT_EQ(assigned.GetStatus(), expected) << c.days;
    }
    EXPECT_EQ(COleDateTimeSpan(3615897, 1, 0, 0).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(COleDateTimeSpan, ArithmeticCarriesTheWorstStatus) {
    const auto V = COleDateTimeSpan::valid, I = COleDateTimeSpan::invalid, N = COleDateTimeSpan::null;
    const struct {
        // Null outranks invalid and invalid outranks valid, whichever side the operand is on.
        COleDateTimeSpan::DateTimeSpanStatus a, b, result;
    } cases[] = {
        {V, V, V}, {V, I, I}, {I, V, I}, {I, I, I}, {V, N, N}, {N, V, N}, {I, N, N}, {N, I, N},
    };
    for (const auto& c : cases) {
        // 1.5 and 0.25 have exact binary forms, so the results 1.75 and 1.25 can be compared with
        // plain equality below.
        const auto a = WithStatus(1.5, c.a), b = WithStatus(0.25, c.b);
        EXPECT_EQ((a + b).GetStatus(), c.result) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).GetStatus(), c.result) << c.a << " - " << c.b;
        auto sum = a;
        sum += b;
        EXPECT_EQ(sum.GetStatus(), c.result) << c.a << " += " << c.b;
        auto difference = a;
        difference -= b;
        EXPECT_EQ(difference.GetStatus(), c.result) << c.a << " -= " << c.b;
        if (c.result == V) {
            EXPECT_EQ((a + b).m_span, 1.75);
            EXPECT_EQ((a - b).m_span, 1.25);
            EXPECT_EQ(sum.m_span, 1.75);
            EXPECT_EQ(difference.m_span, 1.25);
        }
    }
    // Both operands are valid, but the sum of 3615898 days is past the limit, so the result's
    // range is checked as well as the operands' statuses.
    EXPECT_EQ((COleDateTimeSpan(3615897.0) + COleDateTimeSpan(1.0)).GetStatus(), I);
    // Negation turns the value round and keeps the status, even an invalid one.
    const auto negated = -WithStatus(1.5, I);
    EXPECT_EQ(negated.m_span, -1.5);
    EXPECT_EQ(negated.GetStatus(), I);
}

TEST(COleDateTimeSpan, ComparisonsOnlyBetweenValidSpans) {
    const auto V = COleDateTimeSpan::valid, I = COleDateTimeSpan::invalid, N = COleDateTimeSpan::null;
    const struct {
        COleDateTimeSpan a, b;
        // Two null spans are equal whatever their values, here 1.0 and 2.0, yet neither <= nor >=
        // holds for them. An invalid span equals nothing, not even one with the same value.
        bool eq, lt, gt, le, ge;
    } cases[] = {
        {WithStatus(1.0, V), WithStatus(1.0, V), true, false, false, true, true},
        {WithStatus(-1.0, V), WithStatus(0.5, V), false, true, false, true, false},
        {WithStatus(1.0, I), WithStatus(1.0, I), false, false, false, false, false},
        {WithStatus(1.0, N), WithStatus(2.0, N), true, false, false, false, false},
        {WithStatus(1.0, V), WithStatus(2.0, I), false, false, false, false, false},
        {WithStatus(1.0, N), WithStatus(1.0, I), false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.a.m_span) + "/" + std::to_string(c.a.m_status) + " vs " +
                                 std::to_string(c.b.m_span) + "/" + std::to_string(c.b.m_status);
        EXPECT_EQ(c.a == c.b, c.eq) << what;
        EXPECT_EQ(c.a != c.b, !c.eq) << what;
        EXPECT_EQ(c.a < c.b, c.lt) << what;
        EXPECT_EQ(c.a > c.b, c.gt) << what;
        EXPECT_EQ(c.a <= c.b, c.le) << what;
        EXPECT_EQ(c.a >= c.b, c.ge) << what;
        // The mirrored call must agree: a < b and b > a are the same question.
        EXPECT_EQ(c.b > c.a, c.lt) << what;
    }
}

TEST(COleDateTimeSpan, FormatsTheDayPartTime) {
    const struct {
        double days;
        // A # after the percent sign drops the leading zero, so 03:04:05 becomes 3:4:5. %% gives
        // one percent sign, and a conversion that spans don't have, such as %Y, stays as written.
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {1.5, u"%H:%M", u"12:00"},  // the hours of the day part only
        {2 + Seconds(11045), u"%D %H:%M:%S", u"2 03:04:05"},
        {2 + Seconds(11045), u" : %H:%M:%S - ", u" : 03:04:05 - "},
        {2 + Seconds(11045), u"%#H:%#M:%#S", u"3:4:5"},
        {Seconds(86399.6), u"%D %H:%M:%S", u"1 00:00:00"},
        {-1.25, u"%D %H", u"-1 -6"},
        {-Seconds(5430), u"%H:%M:%S", u"-1:-30:-30"},
        {0.0, u"100%% %Y %", u"100% %Y %"},
    };
    for (const auto& c : cases) EXPECT_EQ(COleDateTimeSpan(c.days).Format(c.format), c.text) << CString(c.format);
    // The status decides before the format does: null gives empty text and invalid a fixed
    // message, though the value 1.5 could be formatted.
    EXPECT_EQ(WithStatus(1.5, COleDateTimeSpan::null).Format(u"%H:%M"), u"");
    EXPECT_EQ(WithStatus(1.5, COleDateTimeSpan::invalid).Format(u"%H:%M"), u"Invalid DateTimeSpan");
}

TEST(COleDateTimeSpan, FormatByStringId) {
    platform::ResourceTable table("spans");
    table.AddString(4001, u"%H:%M");
    auto& chain = platform::ResourceChain::Instance();
    // The chain is shared, and the table dies with this test, so the former module must be put
    // back before the end.
    const platform::ResourceModule* previous = chain.Current();
    chain.SetCurrent(&table);
    EXPECT_EQ(COleDateTimeSpan(0, 7, 45, 0).Format(4001u), u"07:45");
    // Set only in the handler, so a call that returns normally fails the check after it.
    bool thrown = false;
    try {
        COleDateTimeSpan(1.0).Format(4002u);
    } catch (CException* e) {
        thrown = e->IsKindOf(RUNTIME_CLASS(CResourceException));
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    chain.SetCurrent(previous);
}
