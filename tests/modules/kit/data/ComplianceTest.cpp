// The compliance rules every module shares: the criteria's clamps and defaults, the test of a
// night, the nights a selection takes, the usage axis and a session's hour blocks.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "modules/kit/data/Compliance.h"
#include "platform/core/Profile.h"

namespace {

using modkit::HourBlocks;
using modkit::NightUse;

CMyOleDateTimeSpan HoursMinutes(int hours, int minutes) {
    return CMyOleDateTimeSpan(0, hours, minutes, 0);
}

// A value out of range is replaced by the default, not moved to the nearest bound: 24 hours
// becomes 3, not 23, and 101 % becomes 90, not 100. Hours run from 1 to 23 and percentages from 0
// to 100, so 0 is a valid percentage but not a valid number of hours.
TEST(ComplianceTest, CriteriaOutsideTheirRangesTakeTheirDefaults) {
    struct Case {
        int hours, expectHours, percent, expectPercent;
    } cases[] = {
        {3, 3, 90, 90}, {0, 3, 101, 90}, {24, 3, 100, 100}, {-1, 3, -5, 90}, {1, 1, 0, 0}, {23, 23, 55, 55},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modkit::ClampHoursNumber(c.hours), c.expectHours) << c.hours;
        EXPECT_EQ(modkit::ClampTimePercent(c.percent), c.expectPercent) << c.percent;
    }
}

TEST(ComplianceTest, CriteriaAreReadFromTheMainSettingsEachTime) {
    // The process id in the name keeps test processes running at the same time from sharing one
    // settings file.
    const auto file =
        std::filesystem::temp_directory_path() / ("heron-compliance-" + std::to_string(::getpid()) + ".ini");
    // The profile path is shared by the whole process, so it is kept here and put back at the end.
    // Otherwise later tests would read their settings from a removed file.
    const CString before = GetProfileFile();
    SetProfileFile(CString::FromUtf8(file.string()));
    // The file is not written yet, so these reads show the defaults used when a key is absent.
    EXPECT_EQ(modkit::ReadComplianceCriteria().hoursNumber, 3);
    EXPECT_EQ(modkit::ReadComplianceCriteria().timePercent, 90);
    {
        // The inner block closes the stream, which flushes the text to disk before the next read.
        std::ofstream out(file);
        out << "[Compliance]\r\nHoursNumber=4\r\nTimePercent=120\r\nToutEvenement=1\r\nWithoutApneaCNT=1\r\n";
    }
    // The same call now gives other values, so nothing from the first reads may be kept. The 120 %
    // in the file goes through the range rule and comes back as 90, and the hypopnea key, absent
    // from the file, reads as 0.
    const modkit::ComplianceCriteria c = modkit::ReadComplianceCriteria();
    EXPECT_EQ(c.hoursNumber, 4);
    EXPECT_EQ(c.timePercent, 90);
    EXPECT_EQ(c.toutEvenement, 1);
    EXPECT_EQ(c.withoutApneaCNT, 1);
    EXPECT_EQ(c.withoutHypopneaCNT, 0);
    // The checks above are EXPECTs, which let the test go on after a failure, so the path is
    // restored and the file removed in any case. An ASSERT among them could return before this.
    SetProfileFile(before);
    std::filesystem::remove(file);
}

TEST(ComplianceTest, ANightIsCompliantFromItsWholeHoursOfUse) {
    // Minutes are dropped before comparing, so 2 h 59 min counts as 2 hours and misses a limit of
    // 3, while exactly 3 hours meets it.
    EXPECT_FALSE(modkit::IsCompliantNight(HoursMinutes(2, 59), 3));
    EXPECT_TRUE(modkit::IsCompliantNight(HoursMinutes(3, 0), 3));
    // Whole days count: a day and an hour is 25 hours.
    EXPECT_TRUE(modkit::IsCompliantNight(CMyOleDateTimeSpan(1, 1, 0, 0), 23));
    EXPECT_EQ(modkit::WholeHoursOfUse(CMyOleDateTimeSpan(1, 1, 30, 0)), 25);
    CMyOleDateTimeSpan invalid;
    invalid.SetStatus(COleDateTimeSpan::invalid);
    // An invalid span fails even the lowest limit the criteria allow, 1 hour.
    EXPECT_FALSE(modkit::IsCompliantNight(invalid, 1));
}

TEST(ComplianceTest, SelectionTakesTheNightsOfTheChosenDaysAndCountsTheCompliantOnes) {
    const std::vector<NightUse> nights = {
        {CMyOleDateTime(2024, 3, 1, 0, 0, 0), HoursMinutes(7, 0)},
        {CMyOleDateTime(2024, 3, 2, 0, 0, 0), HoursMinutes(2, 59)},
        {CMyOleDateTime(2024, 3, 3, 0, 0, 0), HoursMinutes(3, 0)},
        {CMyOleDateTime(2024, 3, 4, 0, 0, 0), HoursMinutes(0, 0)},
    };
    // All four nights are selected, the one without use too, but only those of 7 h and 3 h count
    // as compliant. The last selected value is an index into the nights, not a date.
    const auto all = modkit::SelectNights(nights,
                                          {CMyOleDateTime(2024, 3, 1, 0, 0, 0), CMyOleDateTime(2024, 3, 2, 0, 0, 0),
                                           CMyOleDateTime(2024, 3, 3, 0, 0, 0), CMyOleDateTime(2024, 3, 4, 0, 0, 0)},
                                          3);
    EXPECT_EQ(all.SelectedCount(), 4);
    EXPECT_EQ(all.compliantCount, 2);
    EXPECT_EQ(all.LastSelected(), 3);

    // A day given with a time of day still names its night; a day without a night takes nothing.
    const auto two = modkit::SelectNights(nights,
                                          {CMyOleDateTime(2024, 3, 3, 18, 0, 0), CMyOleDateTime(2024, 3, 9, 0, 0, 0),
                                           CMyOleDateTime(2024, 3, 2, 0, 0, 0)},
                                          3);
    // The indices come in the order of the nights, not of the chosen days: the 3rd was given
    // before the 2nd, yet 1 precedes 2. The 9th matches no night and leaves no gap.
    EXPECT_EQ(two.nights, (std::vector<int>{1, 2}));
    EXPECT_EQ(two.compliantCount, 1);

    const auto none = modkit::SelectNights(nights, {}, 3);
    EXPECT_FALSE(none.NotEmpty());
    // -1 means that nothing is selected, so a caller must test for it before using the value as an
    // index.
    EXPECT_EQ(none.LastSelected(), -1);
    EXPECT_EQ(none.compliantCount, 0);
}

// A multiple of five is its own top, 10 stays 10, and the smallest excess moves it up a step,
// 10.01 to 15. No use at all still gives 5, so the axis never has zero height.
TEST(ComplianceTest, UsageAxisEndsAtTheNextMultipleOfFive) {
    struct Case {
        double longest, top;
    } cases[] = {{7.2, 10}, {10, 10}, {10.01, 15}, {0.5, 5}, {0, 5}, {23.9, 25}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(modkit::UsageAxisTop(c.longest), c.top) << c.longest;
}

// Blocks are counted from the session's start, not from the clock's full hours: the first one here
// runs from 22:30 to 23:30, and seven hours end at 05:30 the next day. A session of 7 h 1 min gets
// an eighth block of one minute, and one of no length still gets a single empty block.
TEST(ComplianceTest, ASessionGivesABlockPerHourAndOneForAStartedHour) {
    const CMyOleDateTime start(2024, 3, 1, 22, 30, 0);
    struct Case {
        CMyOleDateTimeSpan length;
        std::size_t blocks;
        CMyOleDateTimeSpan last;
    } cases[] = {
        {HoursMinutes(7, 0), 7, HoursMinutes(1, 0)},
        {HoursMinutes(7, 1), 8, HoursMinutes(0, 1)},
        {HoursMinutes(0, 40), 1, HoursMinutes(0, 40)},
        {HoursMinutes(0, 0), 1, HoursMinutes(0, 0)},
    };
    for (const Case& c : cases) {
        const auto blocks = HourBlocks(start, c.length);
        // This has to stop the test on failure, since the lines below take the first and last
        // block and an empty list has neither.
        ASSERT_EQ(blocks.size(), c.blocks) << c.length.GetTotalMinutes();
        EXPECT_EQ(blocks.front().start, start);
        EXPECT_EQ(blocks.back().end, start + c.length);
        EXPECT_NEAR((blocks.back().end - blocks.back().start).GetTotalMinutes(), c.last.GetTotalMinutes(), 1e-6)
            << c.length.GetTotalMinutes();
        // Each block must begin where the one before it ended, so no time of the session is lost
        // or counted twice. Together with the checks of the first start and the last end this
        // covers the whole session.
        for (std::size_t k = 1; k < blocks.size(); ++k) {
            EXPECT_EQ(blocks[k].start, blocks[k - 1].end);
            EXPECT_EQ(blocks[k].hour, static_cast<int>(k));
        }
    }
}

}  // namespace
