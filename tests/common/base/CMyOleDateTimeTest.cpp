/*
 * Pins down the behaviour of CMyOleDateTime and its span: comparison, arithmetic, truncation,
 * moves by months and weeks, night dates, ages, formatting and the archived form. A date is a
 * count of days in a double plus a status, and most tests look at both, because a refused
 * operation must leave the value alone. Fields turns a date into one comparable text. The
 * environment has to set the time zone and the string table before the clock and format tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/core/ResourceChain.h"

namespace {

// The texts come from the program's table; the local zone is pinned so that the clock-based
// cases do not depend on the machine.
class DateEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "Europe/Paris", 1);
        // Makes the C library take up the new TZ value.
        tzset();
        heron::RegisterStringTable();
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DateEnvironment);

// The fraction of a second goes in through a span, since the constructor takes whole seconds. Such
// a sum is valid whatever its operand, so invalid and null dates have to come from WithStatus.
CMyOleDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, double fraction = 0.0) {
    return CMyOleDateTime(y, mo, d, h, mi, s) + CMyOleDateTimeSpan(fraction / 86400.0);
}

// The default value is 14 June 2013, 10:30. A date marked invalid or null still holds it, so a
// test can show that a refused call did not touch it.
CMyOleDateTime WithStatus(COleDateTime::DateTimeStatus status, double value = 41439.4375) {
    CMyOleDateTime d(value);
    d.SetStatus(status);
    return d;
}

// The number after the slash is the status: 0 valid, 1 invalid, 2 null.
std::string Fields(const CMyOleDateTime& d) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d/%d", d.GetYear(), d.GetMonth(), d.GetDay(),
                  d.GetHour(), d.GetMinute(), d.GetSecond(), static_cast<int>(d.GetStatus()));
    return text;
}

}  // namespace

TEST(CMyOleDateTime, ComparisonsMixSecondEqualityWithFrameworkOrder) {
    const CMyOleDateTime invalid = WithStatus(COleDateTime::invalid);
    const CMyOleDateTime null = WithStatus(COleDateTime::null);
    // Equality compares rounded seconds, the other operators the exact values, so == and != can
    // both be true: 45.1 s and 45.3 s are equal, different and in order. With 45.4 and 45.6 the
    // seconds round to 45 and 46, and equality fails too. Two invalid dates are equal, yet neither
    // <= nor >= holds.
    const struct {
        const char* what;
        CMyOleDateTime a, b;
        bool eq, ne, lt, gt, le, ge;
    } cases[] = {
        {"same second, 0.2 s apart", At(2013, 6, 14, 10, 30, 45, 0.1), At(2013, 6, 14, 10, 30, 45, 0.3), true, true,
         true, false, true, false},
        {"rounding to different seconds", At(2013, 6, 14, 10, 30, 45, 0.4), At(2013, 6, 14, 10, 30, 45, 0.6), false,
         true, true, false, true, false},
        {"identical values", At(2013, 6, 14, 10, 30, 45), At(2013, 6, 14, 10, 30, 45), true, false, false, false, true,
         true},
        {"rounding carries into the next day", At(2013, 6, 14, 23, 59, 59, 0.7), At(2013, 6, 15), true, true, true,
         false, true, false},
        {"one minute later", At(2013, 6, 14, 10, 31), At(2013, 6, 14, 10, 30), false, true, false, true, false, true},
        {"invalid and null", invalid, null, true, true, false, false, false, false},
        {"two nulls", null, null, true, false, false, false, true, true},
        {"two invalid dates", invalid, invalid, true, true, false, false, false, false},
        {"valid and invalid with one value", CMyOleDateTime(41439.4375), invalid, false, true, false, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a != c.b, c.ne);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a >= c.b, c.ge);
    }
}

TEST(CMyOleDateTime, ArithmeticKeepsTheSystemTypes) {
    const CMyOleDateTime a = At(2013, 6, 14, 10, 0);
    // The results keep the derived types, so calls such as GetNCDate can follow a sum directly.
    static_assert(std::is_same_v<decltype(a + CMyOleDateTimeSpan(1.0)), CMyOleDateTime>);
    static_assert(std::is_same_v<decltype(a - CMyOleDateTimeSpan(1.0)), CMyOleDateTime>);
    static_assert(std::is_same_v<decltype(a - a), CMyOleDateTimeSpan>);
    static_assert(std::is_same_v<decltype(CMyOleDateTimeSpan(1.0) + CMyOleDateTimeSpan(1.0)), CMyOleDateTimeSpan>);

    // 10:00 plus 14:30 is 24:30, half past midnight on the next day.
    EXPECT_EQ(Fields(a + CMyOleDateTimeSpan(0, 14, 30, 0)), "2013-06-15 00:30:00/0");
    EXPECT_DOUBLE_EQ(static_cast<double>(At(2013, 6, 15) - At(2013, 6, 14, 12)), 0.5);
    // A sum is valid whatever the operand; the in-place forms keep the status.
    const CMyOleDateTime invalid = WithStatus(COleDateTime::invalid);
    EXPECT_EQ((invalid + CMyOleDateTimeSpan(1.0)).GetStatus(), COleDateTime::valid);
    CMyOleDateTime moved = invalid;
    moved += CMyOleDateTimeSpan(1.0);
    EXPECT_EQ(moved.GetStatus(), COleDateTime::invalid);
    // The two values lie 3657337 days apart, and the resulting span is marked invalid.
    EXPECT_EQ((At(2013, 6, 14) - CMyOleDateTime(-3615898.0)).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(CMyOleDateTime, TruncateToEachUnit) {
    // The codes are case-sensitive: 'm' cuts to the month and 'M' to the minute, while 'D' is
    // unknown and leaves the date alone. In -1.25 the whole part is the day, 29 December 1899, and
    // the fraction still counts forward from midnight, so the day cut gives -1.
    const struct {
        CMyOleDateTime date;
        char code;
        bool result;
        const char* fields;
    } cases[] = {
        {At(2013, 6, 14, 10, 31, 59), 'y', true, "2013-01-01 00:00:00/0"},
        {At(2013, 6, 14, 10, 31, 59), 'm', true, "2013-06-01 00:00:00/0"},
        {At(2013, 6, 14, 10, 31, 59), 'd', true, "2013-06-14 00:00:00/0"},
        {At(2013, 6, 14, 10, 31, 59), 'H', true, "2013-06-14 10:00:00/0"},
        {At(2013, 6, 14, 10, 31, 59), 'M', true, "2013-06-14 10:31:00/0"},
        {At(2013, 6, 14, 10, 31, 59, 0.7), 'M', true, "2013-06-14 10:32:00/0"},  // rounds first
        {At(2013, 6, 14, 10, 31, 59), 'x', false, "2013-06-14 10:31:59/0"},
        {At(2013, 6, 14, 10, 31, 59), 'D', false, "2013-06-14 10:31:59/0"},
        {CMyOleDateTime(-1.25), 'd', true, "1899-12-29 00:00:00/0"},
    };
    for (const auto& c : cases) {
        CMyOleDateTime d = c.date;
        EXPECT_EQ(d.Truncate(c.code), c.result) << c.code << " " << c.fields;
        EXPECT_EQ(Fields(d), c.fields) << c.code;
        // The const form returns a changed copy and, for an unknown code, an unchanged one.
        EXPECT_EQ(Fields(c.date.GetTruncate(c.code)), c.fields) << c.code;
    }
    CMyOleDateTime invalid = WithStatus(COleDateTime::invalid);
    EXPECT_FALSE(invalid.Truncate('d'));
    EXPECT_DOUBLE_EQ(invalid.m_dt, 41439.4375);
}

TEST(CMyOleDateTime, ADayTruncatedIsTheDayItsFieldsName) {
    // The day made from the fields the date breaks down into, to the last bit of its value.
    const auto byFields = [](double value) {
        const CMyOleDateTime d(value);
        CMyOleDateTime day(value);
        day.SetDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0);
        return day;
    };
    // Chosen around midnight and the ends of the calendar. 41439.999994 is 86399.48 s into the day
    // and rounds down; 41439.999995 is 86399.57 s and rounds into the next day.
    std::vector<double> values = {0.0,          -0.0,           0.5,      41439.0,   41439.99999,
                                  41439.999994, 41439.999995,   -1.25,    -1.999999, 2958464.99999,
                                  2958465.2,    2958465.999999, -657434.5};
    // Each step grows by more than a third and shifts the fraction, so a few dozen values span the
    // calendar at varied times of day.
    for (double v = 3.3; v < 2958466; v = v * 1.37 + 0.123457) values.push_back(v);
    // The last ten seconds of a day, just below and just above the half: 86399.4999 stays in day
    // 45000, 86399.5001 belongs to day 45001.
    for (int s = 86390; s < 86400; ++s) values.push_back(45000 + (s + 0.4999) / 86400.0);
    for (int s = 86390; s < 86400; ++s) values.push_back(45000 + (s + 0.5001) / 86400.0);
    for (const double v : values) {
        CMyOleDateTime d(v);
        const CMyOleDateTime expected = byFields(v);
        EXPECT_TRUE(d.Truncate('d')) << v;
        EXPECT_EQ(d.GetStatus(), expected.GetStatus()) << v;
        // Compares the bits, because == would accept -0.0 for 0.0.
        EXPECT_EQ(std::memcmp(&d.m_dt, &expected.m_dt, sizeof(double)), 0)
            << std::setprecision(17) << v << ": " << d.m_dt << " " << expected.m_dt;
    }
}

TEST(CMyOleDateTime, AddMonthsAtMonthEndsAndAcrossYears) {
    // The negative cases cross year boundaries: January 2013 less 13 months is December 2011, less
    // 12 is January 2012. A day that ends its month goes to the end of the target month, even when
    // that is a later day: 28 February becomes 31 March.
    const struct {
        CMyOleDateTime date;
        int months;
        int status;
        const char* fields;
    } cases[] = {
        {At(2013, 1, 31, 8, 15, 30), 1, 0, "2013-02-28 08:15:30/0"},
        {At(2012, 1, 31), 1, 0, "2012-02-29 00:00:00/0"},
        {At(2012, 2, 29), 12, 0, "2013-02-28 00:00:00/0"},  // a month's last day stays the last
        {At(2013, 2, 28), 1, 0, "2013-03-31 00:00:00/0"},   // and so does 28 February
        {At(2013, 12, 31, 23, 0), -1, 0, "2013-11-30 23:00:00/0"},
        {At(2013, 1, 15), -13, 0, "2011-12-15 00:00:00/0"},
        {At(2013, 12, 15), -24, 0, "2011-12-15 00:00:00/0"},
        {At(2013, 1, 15), -12, 0, "2012-01-15 00:00:00/0"},
        {At(2013, 11, 15), 2, 0, "2014-01-15 00:00:00/0"},
        {At(2013, 12, 15), -12, 0, "2012-12-15 00:00:00/0"},
        {At(2013, 6, 14, 10, 30, 45), 0, 0, "2013-06-14 10:30:45/0"},
    };
    for (const auto& c : cases) {
        CMyOleDateTime d = c.date;
        EXPECT_EQ(d.AddMonths(c.months), c.status) << c.fields;
        EXPECT_EQ(Fields(d), c.fields);
    }
    // 30 January has no counterpart in February.
    CMyOleDateTime d = At(2013, 1, 30);
    // The 30th does not end January, so the day is kept and 30 February is refused; the 31st above
    // went to the 28th.
    EXPECT_EQ(d.AddMonths(1), COleDateTime::invalid);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    CMyOleDateTime null = WithStatus(COleDateTime::null);
    // A date that is not valid returns its own status and keeps its value.
    EXPECT_EQ(null.AddMonths(3), COleDateTime::null);
    EXPECT_DOUBLE_EQ(null.m_dt, 41439.4375);
}

TEST(CMyOleDateTime, AddWeeks) {
    // Seven days from 27 December cross into 2014; two weeks back cross the year again.
    CMyOleDateTime d = At(2013, 12, 27, 9, 0);
    EXPECT_EQ(d.AddWeeks(1), COleDateTime::valid);
    EXPECT_EQ(Fields(d), "2014-01-03 09:00:00/0");
    EXPECT_EQ(d.AddWeeks(-2), COleDateTime::valid);
    EXPECT_EQ(Fields(d), "2013-12-20 09:00:00/0");
    CMyOleDateTime invalid = WithStatus(COleDateTime::invalid);
    EXPECT_EQ(invalid.AddWeeks(1), COleDateTime::invalid);
    EXPECT_DOUBLE_EQ(invalid.m_dt, 41439.4375);
}

// A night carries the date of the evening it began on: times before noon belong to the previous
// day, noon and later to the day itself. The cut is made on the rounded second.
TEST(CMyOleDateTime, NightDateTurnsAtNoon) {
    const struct {
        CMyOleDateTime date;
        const char* night;
    } cases[] = {
        {At(2013, 6, 14, 9, 30), "2013-06-13 00:00:00/0"},
        {At(2013, 6, 14, 11, 59, 59), "2013-06-13 00:00:00/0"},
        {At(2013, 6, 14, 11, 59, 59, 0.6), "2013-06-14 00:00:00/0"},  // rounds to noon
        {At(2013, 6, 14, 12, 0), "2013-06-14 00:00:00/0"},
        {At(2013, 6, 14, 23, 59), "2013-06-14 00:00:00/0"},
        {At(2012, 3, 1), "2012-02-29 00:00:00/0"},
        {At(2013, 3, 1), "2013-02-28 00:00:00/0"},
        {At(2014, 1, 1, 3, 0), "2013-12-31 00:00:00/0"},
        {CMyOleDateTime(-1.25), "1899-12-28 00:00:00/0"},  // 29 December 1899, 06:00
    };
    for (const auto& c : cases) {
        // GetNCDate must leave its date alone, as the same one is then copied for the in-place
        // form.
        EXPECT_EQ(Fields(c.date.GetNCDate()), c.night);
        CMyOleDateTime d = c.date;
        EXPECT_TRUE(d.ToNCDate());
        EXPECT_EQ(Fields(d), c.night);
    }
    CMyOleDateTime invalid = WithStatus(COleDateTime::invalid);
    // Refused with false, and the value below stays as it was.
    EXPECT_FALSE(invalid.ToNCDate());
    EXPECT_DOUBLE_EQ(invalid.m_dt, 41439.4375);
    // Whole night dates compare exactly, as the night lists rely on.
    EXPECT_FALSE(At(2013, 6, 14, 1, 0).GetNCDate() != At(2013, 6, 13, 22, 0).GetNCDate());
}

TEST(CMyOleDateTime, AgeFromTodaysDate) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // 28 years back keeps 29 February a valid birthday.
    const CMyOleDateTime birthday(now.GetYear() - 28, now.GetMonth(), now.GetDay(), 23, 59, 0);
    // Adding a span carries over the end of a month or year, which day + 1 would not.
    const CMyOleDateTime tomorrow =
        CMyOleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0) + CMyOleDateTimeSpan(1.0);
    // Born 28 years before tomorrow, so the 28th year is still one day short.
    const CMyOleDateTime dayBefore(tomorrow.GetYear() - 28, tomorrow.GetMonth(), tomorrow.GetDay(), 0, 0, 0);
    int years = 0;
    EXPECT_TRUE(birthday.GetAge(years));
    EXPECT_EQ(years, 28);
    EXPECT_TRUE(dayBefore.GetAge(years));
    EXPECT_EQ(years, 27);
    // Preset to a wrong number, so the failing call must really write -1.
    years = 5;
    EXPECT_FALSE((tomorrow + CMyOleDateTimeSpan(366.0)).GetAge(years));
    EXPECT_EQ(years, -1);
    years = 5;
    EXPECT_FALSE(WithStatus(COleDateTime::null).GetAge(years));
    EXPECT_EQ(years, -1);
    // A birth only one day ahead is refused as well, while a birth today gives the age 0.
    EXPECT_FALSE(tomorrow.GetAge(years));
    EXPECT_EQ(years, -1);
    EXPECT_TRUE((tomorrow - CMyOleDateTimeSpan(1.0)).GetAge(years));
    EXPECT_EQ(years, 0);
}

TEST(CMyOleDateTime, TickCountIsTheWallClockToTheSecond) {
    const COleDateTime before = COleDateTime::GetCurrentTime();
    const CMyOleDateTime now = CMyOleDateTime::GetTickCount();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    // The other clock was read first, so this one cannot be earlier, and it should follow within
    // two seconds.
    EXPECT_GE(now.m_dt, before.m_dt);
    EXPECT_LT(now.m_dt - before.m_dt, 2.0 / 86400.0);
    // In seconds the value is whole; the tolerance covers the error of storing a second as a
    // fraction of a day.
    EXPECT_NEAR(now.m_dt * 86400.0, std::round(now.m_dt * 86400.0), 1e-3);
}

TEST(CMyOleDateTime, FormatsFromTheTextTable) {
    // 59.6 s rounds up to the next minute, so the time is expected as 14:06.
    const CMyOleDateTime june12 = At(2013, 6, 12, 14, 5, 59, 0.6);
    // The static forms take day, month, year, though the text shows the month first. An impossible
    // day or the hour 24 gives the invalid text, and a null date gives an empty one.
    const struct {
        CString text, expected;
    } cases[] = {
        {june12.FormatDate(), u"06/12/2013"},
        {june12.FormatDate(1), u"We 06/12/2013"},
        {At(2013, 6, 16).FormatDate(1, 7), u"Su 06/16/2013"},
        {At(2013, 6, 15).FormatDate(1), u"Sa 06/15/2013"},
        {june12.FormatDateTime(), u"06/12/2013 - 14:06"},
        {CMyOleDateTime::FormatDate(9, 3, 2014), u"03/09/2014"},
        {CMyOleDateTime::FormatDate(31, 4, 2014), u"Invalid DateTime"},
        {CMyOleDateTime::FormatDateTime(9, 3, 2014, 7, 45), u"03/09/2014 - 07:45"},
        {CMyOleDateTime::FormatDateTime(9, 3, 2014, 24, 0), u"Invalid DateTime"},
        {WithStatus(COleDateTime::null).FormatDate(1), u""},
        {WithStatus(COleDateTime::null).FormatDateTime(), u""},
        // No weekday for a date that has none.
        {WithStatus(COleDateTime::invalid).FormatDate(1), u"Invalid DateTime"},
        {june12.Format(u"%Y%m%d%H%M"), u"201306121406"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(CMyOleDateTime, MissingFormatTextThrows) {
    auto& chain = platform::ResourceChain::Instance();
    const platform::ResourceModule* program = chain.Program();
    const platform::ResourceModule* current = chain.Current();
    // Must stay alive while the chain points to it, which is why the old tables are put back
    // before the test ends.
    const platform::ResourceTable empty("empty");
    chain.SetProgram(&empty);
    // Both places are emptied, so neither can supply the format text.
    chain.SetCurrent(&empty);
    for (int which = 0; which < 2; ++which) {
        bool thrown = false;
        try {
            // Only the exception matters, so the text is dropped; the first pass tries the date
            // form, the second the date with time.
            which == 0 ? At(2013, 6, 12).FormatDate() : At(2013, 6, 12).FormatDateTime();
        } catch (CException* e) {
            thrown = e->IsKindOf(RUNTIME_CLASS(CResourceException));
            e->Delete();
        }
        EXPECT_TRUE(thrown) << which;
    }
    // Later tests need the real texts again.
    chain.SetProgram(program);
    chain.SetCurrent(current);
}

TEST(CMyOleDateTime, ArchiveFormIsStatusThenValue) {
    CMemFile file;
    {
        // Destroying the archive at the end of the scope flushes it, so the file holds all the
        // bytes when they are compared.
        CArchive ar(&file, CArchive::store);
        ar << WithStatus(COleDateTime::null, 1.5) << CMyOleDateTimeSpan(-0.25);
    }
    // Each object takes 12 bytes, a four-byte status and an eight-byte double, low byte first: 1.5
    // is 3FF8 followed by zeros, so F8 3F comes last. A change of order or width would make stored
    // data unreadable.
    const std::vector<BYTE> expected = {
        0x02, 0x00, 0x00, 0x00,                          // date status: null
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // 1.5
        0x00, 0x00, 0x00, 0x00,                          // span status: valid
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF,  // -0.25
    };
    EXPECT_EQ(file.Data(), expected);

    // Writing left the position at the end, so it has to go back before loading.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CMyOleDateTime date;
    CMyOleDateTimeSpan span;
    ar >> date >> span;
    // The status is read back as stored, and a null date still brings its value 1.5 along.
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
    EXPECT_DOUBLE_EQ(date.m_dt, 1.5);
    EXPECT_EQ(span.GetStatus(), COleDateTimeSpan::valid);
    EXPECT_DOUBLE_EQ(span.m_span, -0.25);
}
