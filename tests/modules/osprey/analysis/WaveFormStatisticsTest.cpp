// The Osprey waveforms report's arithmetic apart from its window: a session's minutes as blocks
// (masks, shifts, sign, the leak limit and its replacements, which minutes are valid), the
// channels the graph is given, the pressure bins, and the statistics of a displayed stretch,
// excluded minutes and the effective pressure included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/osprey/analysis/COspreyWaveFormStatistics.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "tests/modules/osprey/analysis/OspreyNights.h"

namespace osprey {
namespace {

using test::Minute;

// Minutes take the full path here: they are written into a session record, read back as a
// COspreySession, turned into blocks on the graph and only then summed up. A test can thus check
// any stage, from one block's values to the statistics of a stretch. Each test starts with a graph
// that has its channels but no minutes.
class WaveFormStatisticsTest : public ::testing::Test {
protected:
    // Run once by gtest before the first SetUp, so the strings are registered by the time the
    // channels are added.
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
    void SetUp() override { AddWaveFormChannels(graph, &font); }

    // A session of these minutes, from 22:00 on 2 March 2026, its header's totals those of the
    // minutes.
    static COspreySession Session(const std::vector<Minute>& minutes, unsigned number = 1) {
        test::SessionPlan plan{.day = 2, .minutes = static_cast<int>(minutes.size())};
        test::SessionHeader h = test::HeaderOf(plan);
        for (const Minute& m : minutes) {
            // One event value holds two counts, obstructive in the low four bits and central in
            // the next four: 0x21 adds 1 and 2. For snoring and flow the top bit is not part of
            // the count, so 0x82 adds 2.
            h.obstructiveApneas = static_cast<WORD>(h.obstructiveApneas + (m.event & 0x0F));
            h.centralApneas = static_cast<WORD>(h.centralApneas + ((m.event >> 4) & 0x0F));
            h.snorings = static_cast<WORD>(h.snorings + (m.snoring & 0x7F));
            h.runs = static_cast<WORD>(h.runs + (m.flow & 0x7F));
        }
        const std::vector<BYTE> record = test::SessionRecord(h, minutes);
        return COspreySession(number, record.data(), record.size(), 72, 0, 0);
    }
    // Minutes of these pressures, leak 10.
    void AddPressures(const std::vector<short>& pressures, short leak = 10) {
        std::vector<Minute> minutes;
        for (short p : pressures) minutes.push_back({.pressure = p, .leak = leak});
        AddSessionBlocks(graph, Session(minutes), {});
    }

    // Declared before the graph, whose channels are given its address, so that it is destroyed
    // after the graph.
    CFont font;
    CWaveFormGraph graph;
};

TEST_F(WaveFormStatisticsTest, LeakLimitAndValidMinute) {
    COspreySettings zero(MORVANE_CEDAR), own(MORVANE_CEDAR);
    // Set to 0 explicitly, so that the replacement values are tested whatever a new settings
    // object starts with.
    zero.SetCoefficient_A_fuite(0);
    zero.SetCoefficient_B_fuite(0);
    own.SetCoefficient_A_fuite(30);
    own.SetCoefficient_B_fuite(0);
    struct Case {
        const char* what;
        const COspreySettings* settings;
        short pressure, leak;
        short limit;
        bool enabled;
    };
    // The limit is (pressure * A + 100 * B) / 60 in whole numbers. With 25 and 50, a pressure of
    // 100 gives 7500 / 60 = 125, 101 gives 7525 / 60 = 125 with the rest dropped, and 0 gives 5000
    // / 60 = 83. A leak must stay below the limit: 124 is valid, 125 is not.
    const Case cases[] = {
        {"both coefficients 0 read as 25 and 50", &zero, 100, 124, 125, true},
        {"a leak at its limit is not valid", &zero, 100, 125, 125, false},
        {"no settings: the defaults", nullptr, 100, 126, 125, false},
        {"A of its own, B of 0 replaced", &own, 100, 10, (100 * 30 + 5000) / 60, true},
        {"the division truncates", nullptr, 101, 10, (101 * 25 + 5000) / 60, true},
        {"pressure 0 leaves B's share", nullptr, 0, 83, 83, false},
        {"a negative leak is a large unsigned value", nullptr, 100, -5, 125, false},
    };
    for (const Case& c : cases) {
        const LeakCoefficients k = LeakCoefficientsOf(c.settings);
        EXPECT_EQ(LeakLimit(c.pressure, k), c.limit) << c.what;
        const COspreySession s = Session({{.pressure = c.pressure, .leak = c.leak}});
        // The limit is checked twice, from the function alone and as stored in the block, so the
        // two cannot drift apart.
        const MinuteBlock b = MinuteBlockOf(s, 0, k);
        EXPECT_EQ(b.values[kChannelLeakLimit], static_cast<UINT>(c.limit)) << c.what;
        // A leak of -5 becomes 4294967291 when read as unsigned, far above 125, so that minute is
        // not valid.
        EXPECT_EQ(b.enabled, c.enabled) << c.what;
    }
}

TEST_F(WaveFormStatisticsTest, MinuteValuesByMaskShiftAndSign) {
    const COspreySession s = Session({{.pressure = 95,
                                       .leak = -3,
                                       .event = static_cast<short>(0x3A),
                                       .flow = static_cast<short>(0x85),
                                       .snoring = static_cast<short>(0x83),
                                       .status = 200}},
                                     7);
    const MinuteBlock b = MinuteBlockOf(s, 0, {});
    struct Row {
        int channel;
        UINT value;
    };
    // The event 0x3A splits into 0xA obstructive and 0x3 central. Flow 0x85 and snoring 0x83 leave
    // 5 and 3 without their top bits, and the flag channels keep 0x80 in place instead of shifting
    // it down to 1. The leak of -3 is sign-extended to 32 bits before it is stored as unsigned.
    const Row rows[] = {
        {kChannelRamp, 0x80},     {kChannelLeak, 0xFFFFFFFDu}, {kChannelPressure, 95},      {kChannelObstructive, 0xA},
        {kChannelCentral, 0x3},   {kChannelSnoring, 0x03},     {kChannelFlowLimitation, 5}, {kChannelUAStatus, 200},
        {kChannelSettings, 0x80}, {kChannelSession, 7},
    };
    for (const Row& r : rows) EXPECT_EQ(b.values[static_cast<std::size_t>(r.channel)], r.value) << r.channel;
}

TEST_F(WaveFormStatisticsTest, BlocksAreStampedAtTheEndOfTheirMinute) {
    AddPressures({80, 90, 100});
    ASSERT_EQ(graph.GetTotalValueCount(), 3);
    // Index 0 is the minute from 22:00 to 22:01 and carries its end, so the first stamp is one
    // minute after the session's start.
    EXPECT_EQ(graph.GetTimeAt(0), CMyOleDateTime(2026, 3, 2, 22, 1, 0));
    EXPECT_EQ(graph.GetTimeAt(2), CMyOleDateTime(2026, 3, 2, 22, 3, 0));
    EXPECT_EQ(graph.GetChannel(kChannelPressure).GetAt(2), 100u);
}

TEST_F(WaveFormStatisticsTest, ChannelsZonesAndTwin) {
    ASSERT_EQ(graph.GetChannelCount(), kWaveFormChannelCount);
    EXPECT_EQ(graph.GetChannel(kChannelLeak).GetName(), CString(u"Leaks"));
    EXPECT_EQ(graph.GetChannel(kChannelLeak).GetSecondUnit(), CString(u"l/s"));
    EXPECT_DOUBLE_EQ(graph.GetChannel(kChannelLeak).GetSecondUnitFactor(), 1.0 / 60);
    EXPECT_EQ(graph.GetChannel(kChannelPressure).GetImportance(), 2);
    // The twin is compared by address: it has to be the graph's own leak channel, not a copy of
    // it.
    EXPECT_EQ(graph.GetChannel(kChannelLeakLimit).GetTwin(), &graph.GetChannel(kChannelLeak));
    // Turns a channel's zones, held as pointers, into channel indexes in the order of the zones. A
    // zone that is not one of this graph's channels adds nothing, so the list would come out
    // shorter and the comparison would fail.
    const auto zones = [&](int channel) {
        std::vector<int> out;
        const CWaveFormChannel& c = graph.GetChannel(channel);
        for (int z = 0; z < c.GetPropagationZoneCount(); ++z)
            for (int i = 0; i < graph.GetChannelCount(); ++i)
                if (c.GetPropagationZoneAt(z) == &graph.GetChannel(i)) out.push_back(i);
        return out;
    };
    EXPECT_EQ(zones(kChannelRamp), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(zones(kChannelSession), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
}

TEST_F(WaveFormStatisticsTest, PressureBins) {
    struct Case {
        short pressure;
        int drawnAt;  // cmH2O, bin + 2
    };
    // From 30 up, pressures go to the nearest whole cmH2O with halves rounded up: 34 is drawn at 3
    // and 35 at 4. Below that 29 falls in the first bin, drawn at 2, as 0 does, and 205 and 250
    // stay in the last, at 20.
    for (const Case c : {Case{29, 2}, {30, 3}, {34, 3}, {35, 4}, {200, 20}, {250, 20}, {0, 2}, {205, 20}}) {
        // A new graph for each case, so that its one minute is all that is displayed and its bin
        // holds the full 100 %.
        CWaveFormGraph g;
        AddWaveFormChannels(g, &font);
        AddSessionBlocks(g, Session({{.pressure = c.pressure}}), {});
        const WaveFormStatistics st = ProcessDisplayStatistics(g, 0, 1, 90);
        EXPECT_DOUBLE_EQ(st.binMinutes[static_cast<std::size_t>(c.drawnAt - 2)], 100) << c.pressure;
    }
}

TEST_F(WaveFormStatisticsTest, EffectivePressureIsTheBinWhereTheShareIsReached) {
    // 60 % at 8, 35 % at 9 and 5 % at 10 cmH2O.
    std::vector<short> pressures(60, 80);
    pressures.insert(pressures.end(), 35, 90);
    pressures.insert(pressures.end(), 5, 100);
    AddPressures(pressures);
    struct Case {
        int timePercent;
        double effective;
    };
    // The shares add up from the lowest bin: 60 at 8 cmH2O, 95 at 9, 100 at 10. Reaching the
    // percentage exactly is enough, so 60 gives 80 and 95 gives 90, while 96 needs the next bin. A
    // percentage of 0 is already met at the first bin, hence 20, though no minute lies there.
    for (const Case c : {Case{90, 90}, {95, 90}, {96, 100}, {60, 80}, {59, 80}, {100, 100}, {0, 20}}) {
        const WaveFormStatistics st = ProcessDisplayStatistics(graph, 0, 100, c.timePercent);
        EXPECT_DOUBLE_EQ(st.effectivePressure, c.effective) << c.timePercent;
    }
}

TEST_F(WaveFormStatisticsTest, ThirdsStillReachAHundredPercent) {
    AddPressures({80, 90, 100});
    // Each bin holds 100 / 3 %, which has no exact double, so the running sum may end slightly off
    // 100. The last bin must still be found.
    EXPECT_DOUBLE_EQ(ProcessDisplayStatistics(graph, 0, 3, 100).effectivePressure, 100);
}

TEST_F(WaveFormStatisticsTest, FiguresOfTheDisplayedValidMinutes) {
    std::vector<Minute> minutes;
    // Minutes 0-3 shown below; minute 2's leak reaches its limit (125 at 10 cmH2O).
    minutes.push_back({.pressure = 100, .leak = 25, .event = 0x21, .flow = 2, .snoring = 1});
    minutes.push_back({.pressure = 120, .leak = 60, .event = 0x01});
    minutes.push_back({.pressure = 100, .leak = 300, .event = 0x03});
    minutes.push_back({.pressure = 80, .leak = 35, .snoring = static_cast<short>(0x82)});
    // Were the count ignored, this minute would show at once: the highest pressure would become
    // 200 and the lowest leak 5.
    minutes.push_back({.pressure = 200, .leak = 5});  // not displayed
    AddSessionBlocks(graph, Session(minutes), {});

    struct Case {
        const char* what;
        bool exclude;
        int start, count;
        int obs, cnt, sng, fl, valid;
        double low, high, mean;  // pressure
        double leakLow, leakHigh, leakMean;
    };
    // Over all four minutes the obstructive events are 1 + 1 + 3 + 0 = 5 and the mean leak is 420
    // / 4 = 105. Without minute 2 they are 2 and 120 / 3 = 40, while the mean pressure stays 100.
    // With the exclusion off, the valid count takes in minute 2 as well, hence 4.
    const Case cases[] = {
        {"every displayed minute", false, 0, 4, 5, 2, 3, 2, 4, 80, 120, 100, 25, 300, 105},
        {"the invalid minute excluded", true, 0, 4, 2, 2, 3, 2, 3, 80, 120, 100, 25, 60, 40},
        {"a stretch of one minute", false, 1, 1, 1, 0, 0, 0, 1, 120, 120, 120, 60, 60, 60},
        {"nothing displayed", false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"only the invalid minute, excluded", true, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Switched on the same graph from case to case, with no blocks added again: the statistics
        // follow the mask as it is when they are called.
        graph.SetDisableMask(c.exclude);
        const WaveFormStatistics st = ProcessDisplayStatistics(graph, c.start, c.count, 90);
        EXPECT_EQ(st.obsAH, c.obs) << c.what;
        EXPECT_EQ(st.cntAH, c.cnt) << c.what;
        EXPECT_EQ(st.sng, c.sng) << c.what;
        EXPECT_EQ(st.flRuns, c.fl) << c.what;
        EXPECT_EQ(st.validMinutes, c.valid) << c.what;
        EXPECT_DOUBLE_EQ(st.lowestPressure, c.low) << c.what;
        EXPECT_DOUBLE_EQ(st.highestPressure, c.high) << c.what;
        EXPECT_DOUBLE_EQ(st.meanPressure, c.mean) << c.what;
        EXPECT_DOUBLE_EQ(st.lowestLeak, c.leakLow) << c.what;
        EXPECT_DOUBLE_EQ(st.highestLeak, c.leakHigh) << c.what;
        EXPECT_DOUBLE_EQ(st.meanLeak, c.leakMean) << c.what;
        // With no minute to count, each mean and share would divide by zero. They have to be plain
        // zeros, and a NaN would fail these comparisons.
        if (c.valid == 0) {
            EXPECT_DOUBLE_EQ(st.effectivePressure, 0) << c.what;
            for (double share : st.binMinutes) EXPECT_DOUBLE_EQ(share, 0) << c.what;
            for (double leak : st.binLeak) EXPECT_DOUBLE_EQ(leak, 0) << c.what;
        }
    }
}

TEST_F(WaveFormStatisticsTest, MeanLeakPerBinInLitresPerSecond) {
    // Two minutes at 10 cmH2O with 0.20 and 0.40 l/s, one at 12 cmH2O with 0.90 l/s.
    std::vector<Minute> minutes{
        {.pressure = 100, .leak = 20}, {.pressure = 100, .leak = 40}, {.pressure = 120, .leak = 90}};
    AddSessionBlocks(graph, Session(minutes), {});
    const WaveFormStatistics st = ProcessDisplayStatistics(graph, 0, 3, 90);
    // A bin's index is its pressure in cmH2O less 2, so 10 cmH2O is bin 8 and 12 is bin 10. The
    // mean is taken within the bin: (20 + 40) / 2 hundredths make 0.30 l/s. Bin 9 has no minute
    // and reads 0.
    EXPECT_DOUBLE_EQ(st.binLeak[8], 0.30);
    EXPECT_DOUBLE_EQ(st.binLeak[10], 0.90);
    EXPECT_DOUBLE_EQ(st.binLeak[9], 0);
    // The bins hold percentages of the counted minutes, not minutes: two of three make 66.7.
    EXPECT_NEAR(st.binMinutes[8], 200.0 / 3, 1e-9);
}

TEST_F(WaveFormStatisticsTest, LeaksAllAboveTwoAndAHalfLitresKeepTheirLowest) {
    AddPressures({100, 100}, 300);
    const WaveFormStatistics st = ProcessDisplayStatistics(graph, 0, 2, 90);
    // The lowest leak has to come from the minutes themselves. A search that began at a fixed 250
    // would return 250 here, as no leak lies below it.
    EXPECT_DOUBLE_EQ(st.lowestLeak, 300);
}

TEST_F(WaveFormStatisticsTest, ChannelsShorterThanThePressuresReadZero) {
    COspreySession s = Session({{.pressure = 90, .leak = 10, .event = 1}});
    // The session has one minute, so index 5 lies past its end. The value must read as 0 and not
    // pick up the event of minute 0.
    EXPECT_EQ(MinuteBlockOf(s, 5, {}).values[kChannelObstructive], 0u);
}

}  // namespace
}  // namespace osprey
