// The waveform reports' print rules: the 18 pressure levels of the reports, the pages the shown
// sessions are cut into, the page size the options ask for and the period text of a printed
// window.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/data/PressureLevels.h"
#include "modules/kit/data/WaveFormPrint.h"

namespace {

// Pins the waveform print calculations with tables of input and expected result: pressure to
// level, session lengths to page lengths, option value to page size, and first time plus point
// count to period text. Each test calls one modkit function and shares no state with the others.
// Page and session lengths are in minutes, and the tables concentrate on the edges: zero,
// negative, exact fits and the values on both sides of a step.
TEST(WaveFormPrint, EighteenLevelsOfWholeCentimetres) {
    struct Case {
        int pressure, level;
    };
    // Pairs on both sides of a step fix the bounds: 44 is level 1 and 45 level 2, 194 is level 16
    // and 195 level 17. Values out of range are clamped to levels 0 and 17.
    for (const Case& c : {Case{0, 0},
                          {39, 0},
                          {40, 1},
                          {44, 1},
                          {45, 2},
                          {94, 6},
                          {95, 7},
                          {194, 16},
                          {195, 17},
                          {200, 17},
                          {201, 17},
                          {255, 17},
                          {-5, 0}})
        EXPECT_EQ(modkit::PressureLevel(modkit::kEighteenPressureLevels, c.pressure), c.level) << c.pressure;
}

TEST(WaveFormPrint, SessionsArePackedWholeIntoPages) {
    struct Case {
        const char* what;
        std::vector<int> sessions;
        int pageSize;
        std::vector<UINT> pages;
    };
    // A session that fits in what is left of the page joins it, otherwise it starts a new one: 500
    // + 400 = 900, and 300 more would pass 960. A session longer than a page is cut, and its
    // remainder stays open: 1000 leaves 40, and 40 + 200 + 700 = 940.
    const Case cases[] = {
        {"no session: one empty page", {}, 960, {960}},
        {"three that fit two pages", {500, 400, 300}, 960, {900, 300}},
        {"one longer than two pages", {2000}, 960, {960, 960, 80}},
        {"the remainder page takes the following", {1000, 200, 700}, 960, {960, 940}},
        {"exactly a page", {960}, 960, {960}},
        {"a whole number of pages followed by one", {1920, 30}, 960, {960, 960, 30}},
        {"a whole number of pages at the end: no empty page", {100, 1920}, 960, {100, 960, 960}},
        {"sessions of no minute are left out", {0, 300, 0, 200}, 960, {500}},
        {"a page of one minute", {1, 1, 1}, 1, {1, 1, 1}},
        {"page size 0 taken as a page of one", {3}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(modkit::ComputePDFPages(c.sessions, c.pageSize), c.pages) << c.what;
}

// The option counts hours: 16 * 60 = 960. Zero and negative values fall back to the same 960.
TEST(WaveFormPrint, PageSizeOfTheOptionsInMinutes) {
    EXPECT_EQ(modkit::WaveFormPageSize(16), 960);
    EXPECT_EQ(modkit::WaveFormPageSize(1), 60);
    EXPECT_EQ(modkit::WaveFormPageSize(0), 960);
    EXPECT_EQ(modkit::WaveFormPageSize(-4), 960);
}

TEST(WaveFormPrint, PeriodTextOfTheDisplayedWindow) {
    struct Case {
        CMyOleDateTime first;
        int points;
        const char* text;
        // Cases that name no span use BetweenPoints, which counts the intervals: 481 points are
        // 480 minutes, so 8h0. With Points, 465 points are 465 minutes, so 7h45. No point gives an
        // empty text in both.
        modkit::PeriodSpan span = modkit::PeriodSpan::BetweenPoints;
    };
    // The caller supplies the minute unit. The start time is padded to two digits, the duration is
    // not: 05H04 but 1h5min.
    const CString min(u"min.");
    constexpr auto kPoints = modkit::PeriodSpan::Points;
    const Case cases[] = {
        {CMyOleDateTime(2024, 3, 1, 22, 31, 0), 481, "20240301@22H31_8h0min."},
        {CMyOleDateTime(2024, 3, 1, 22, 31, 0), 1, "20240301@22H31_0h0min."},
        {CMyOleDateTime(2024, 12, 9, 5, 4, 0), 66, "20241209@05H04_1h5min."},
        {CMyOleDateTime(2024, 12, 9, 5, 4, 0), 76, "20241209@05H04_1h15min."},
        {CMyOleDateTime(2024, 12, 9, 5, 4, 0), 0, ""},
        // The Morvane reports count the minutes shown.
        {CMyOleDateTime(2008, 3, 15, 22, 5, 0), 465, "20080315@22H05_7h45min.", kPoints},
        {CMyOleDateTime(2008, 3, 15, 22, 5, 0), 425, "20080315@22H05_7h5min.", kPoints},
        {CMyOleDateTime(2008, 3, 15, 22, 5, 0), 60, "20080315@22H05_1h0min.", kPoints},
        {CMyOleDateTime(2008, 3, 15, 22, 5, 0), 0, "", kPoints},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modkit::WaveFormPeriodName(c.first, c.points, min, c.span).ToUtf8(), c.text) << c.points;
}

}  // namespace
