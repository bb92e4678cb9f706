// What the bilevel session records of both platforms share: the minute statistics, the surplus
// of minute counts given back on the first minute, and the mean rate over a window.

#include <gtest/gtest.h>

#include <vector>

#include "modules/kit/data/BilevelSessionRecord.h"
#include "modules/kit/data/Statistics.h"

namespace {

TEST(BilevelSessionRecordTest, MinuteBinsAtTheirEdges) {
    const struct {
        int rate;
        std::size_t bin;
    } rates[] = {{-3, 0}, {0, 0}, {2, 0}, {3, 1}, {30, 28}, {31, 29}, {400, 29}};
    for (const auto& c : rates) {
        modkit::BilevelMinuteStats stats;
        EXPECT_EQ(stats.Add(0, c.rate, 0, 0), c.bin) << c.rate;
        EXPECT_EQ(stats.RateBins[c.bin], 1.0) << c.rate;
    }

    constexpr int kNone = -1;
    const struct {
        int leak;  // hundredths of l/s
        int ls, lmin;
    } leaks[] = {
        {15, 1, 1},           // 9 l/min
        {16, 2, 1},           // 9.6 -> 10 l/min
        {255, 25, 15},        // 153 l/min: the last classes
        {256, kNone, 15},     // 154 l/min: still a class in l/min
        {260, kNone, kNone},  // 156 l/min
        {-5, 0, 0},           // a remainder toward zero
        {-15, kNone, 0},      // -9 l/min: only the l/s class is out
    };
    for (const auto& c : leaks) {
        modkit::BilevelMinuteStats stats;
        stats.Add(0, 10, 0, c.leak);
        double ls = 0, lmin = 0;
        for (double v : stats.LeakBinsLS) ls += v;
        for (double v : stats.LeakBinsLMIN) lmin += v;
        EXPECT_EQ(ls, c.ls == kNone ? 0.0 : 1.0) << c.leak;
        EXPECT_EQ(lmin, c.lmin == kNone ? 0.0 : 1.0) << c.leak;
        if (c.ls != kNone) {
            EXPECT_EQ(stats.LeakBinsLS[static_cast<std::size_t>(c.ls)], 1.0) << c.leak;
        }
        if (c.lmin != kNone) {
            EXPECT_EQ(stats.LeakBinsLMIN[static_cast<std::size_t>(c.lmin)], 1.0) << c.leak;
        }
    }
}

TEST(BilevelSessionRecordTest, FinishTurnsCountsIntoSharesAndHourlyMeans) {
    modkit::BilevelMinuteStats stats;
    stats.Finish(0);  // nothing to divide by: nothing changes
    EXPECT_EQ(stats.MinSessionFreq, 255);
    // 61 minutes: 60 at rate 10, leak 20, share 30; one at rate 20, leak 50, share 70.
    for (std::size_t i = 0; i < 60; ++i) stats.Add(i, 10, 30, 20);
    stats.Add(60, 20, 70, 50);
    stats.Finish(61);
    EXPECT_DOUBLE_EQ(stats.RateBins[8], 6000.0 / 61);
    EXPECT_DOUBLE_EQ(stats.RateBins[18], 100.0 / 61);
    EXPECT_EQ(stats.RatePerHour[0], 10);
    EXPECT_EQ(stats.RatePerHour[1], 20);
    EXPECT_EQ(stats.LeakPerHour[1], 50);  // over the one minute of that hour
    EXPECT_EQ(stats.SponPerHour[0], 30);
    EXPECT_EQ(stats.MaxSessionLeak, 50);
    EXPECT_EQ(stats.MinSessionFreq, 10);
}

TEST(BilevelSessionRecordTest, SurplusComesOffTheFirstMinuteWhenItHoldsIt) {
    const struct {
        const char* what;
        unsigned short value;
        unsigned shift, mask;
        long long minutes, total;
        unsigned short expected;
    } cases[] = {
        {"surplus 2 of a nibble of 2", 0x12, 0, 0x0F, 5, 3, 0x10},
        {"a nibble of 1 keeps it", 0x11, 0, 0x0F, 5, 3, 0x11},
        {"no surplus", 0x12, 0, 0x0F, 3, 3, 0x12},
        {"fewer than the total", 0x12, 0, 0x0F, 1, 3, 0x12},
        {"surplus modulo the nibble", 0x05, 0, 0x0F, 20, 2, 0x03},
        {"the high nibble, the low one kept", 0x3A, 4, 0x0F, 4, 2, 0x1A},
        {"seven bits, bit 7 kept", 0x85, 0, 0x7F, 9, 5, 0x81},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modkit::TakeSurplus(c.value, c.shift, c.mask, c.minutes, c.total), c.expected) << c.what;
}

TEST(BilevelSessionRecordTest, WindowRespRateOfEitherChannel) {
    const CMyOleDateTime start(2024, 3, 1, 22, 0, 0);
    const CMyOleDateTimeSpan duration(0, 0, 4, 0);
    const auto at = [&](int minutes) { return start + CMyOleDateTimeSpan(0, 0, minutes, 0); };
    const std::vector<unsigned short> words = {10, 20, 30};
    const std::vector<short> signal = {10, 20, 30};
    const struct {
        const char* what;
        int from, to;
        double rate;
    } cases[] = {
        {"the whole session: its own mean", -5, 10, 14},
        {"the middle minutes", 1, 3, (400.0 + 900.0) / 50},
        {"from the start", 0, 1, 10},
        {"past the last minute recorded", 3, 4, 0},
        {"before the session", -10, -5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(modkit::WindowRespRate(start, duration, 14, words, at(c.from), at(c.to)), c.rate) << c.what;
        EXPECT_DOUBLE_EQ(modkit::WindowRespRate(start, duration, 14, signal, at(c.from), at(c.to)), c.rate) << c.what;
    }
}

// The session being recorded, its device header of 4 bytes before its minutes, for a parser that
// wants a header of `parser` bytes: the header cut or padded, the minutes as read (Tern) or the
// second byte of each unit (Morvane), nothing past the buffer.
TEST(BilevelSessionRecordTest, TheSessionInProgressIsSplicedForTheParser) {
    using modkit::RunningMinutes;
    const std::vector<BYTE> buffer = {0x11, 0x22, 0x33, 0x44, 0x00, 0x0C, 0x00, 0x3C, 0x01};
    const struct {
        const char* what;
        std::size_t device, parser;
        RunningMinutes minutes;
        std::vector<BYTE> expected;
    } cases[] = {
        {"a longer parser header padded",
         4,
         6,
         RunningMinutes::AsRead,
         {0x11, 0x22, 0x33, 0x44, 0, 0, 0x00, 0x0C, 0x00, 0x3C, 0x01}},
        {"a shorter one cut", 4, 2, RunningMinutes::AsRead, {0x11, 0x22, 0x00, 0x0C, 0x00, 0x3C, 0x01}},
        {"a byte a unit, the unit cut short left",
         4,
         4,
         RunningMinutes::ValueBytes,
         {0x11, 0x22, 0x33, 0x44, 0x0C, 0x3C}},
        {"a header longer than the buffer: no minute", 12, 4, RunningMinutes::ValueBytes, {0x11, 0x22, 0x33, 0x44}},
    };
    CByteArray in;
    for (BYTE b : buffer) in.Add(b);
    for (const auto& c : cases) {
        const CByteArray out = modkit::SpliceCurrentSession(in, c.device, c.parser, c.minutes);
        EXPECT_EQ(std::vector<BYTE>(out.GetData(), out.GetData() + out.GetSize()), c.expected) << c.what;
    }
}

}  // namespace
