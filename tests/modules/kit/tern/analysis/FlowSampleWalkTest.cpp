// The flow report's samples without windows: the flow sessions inside a date window, the nights
// they cover, the dating of every sample and the minute values beside it, the samples a print
// period takes and the period text of the displayed window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/waveforms/CWaveFormChannel.h"
#include "modules/kit/tern/analysis/FlowReportPanes.h"
#include "modules/kit/tern/analysis/FlowSampleWalk.h"
#include "plover/flow/CTernFlowHRInterpreter.h"
#include "tests/plover/flow/FlowFixtures.h"

namespace {

using flow_test::Bytes;
using modkit::tern::FlowRole;
using modkit::tern::FlowSampleTable;

struct Start {
    int year, month, day, hour, minute, minutes;
};

// An interpreter over flow sessions laid oldest first, each with `samples` samples (-1: all).
class Flow {
public:
    Flow(const std::vector<Start>& starts, const std::vector<int>& samples = {}) {
        Bytes ring;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const Start& s = starts[i];
            const int kept = i < samples.size() && samples[i] >= 0 ? samples[i] : s.minutes * 600;
            const Bytes one = flow_test::Session(
                kept, 100, flow_test::Header(s.year, s.month, s.day, s.hour, s.minute, s.minutes / 60, s.minutes % 60));
            ring.insert(ring.end(), one.begin(), one.end());
        }
        if (ring.size() % 2) ring.insert(ring.begin(), BYTE{0});
        m_area = flow_test::Area(ring, 0, 0x2000);
        m_flow = CTernFlowHRInterpreter(m_area.data(), static_cast<unsigned>(m_area.size()), 0x2000);
    }
    const CTernFlowHRInterpreter& Get() const { return m_flow; }

private:
    Bytes m_area;
    CTernFlowHRInterpreter m_flow;
};

CMyOleDateTime Day(int year, int month, int day) {
    return CMyOleDateTime(year, month, day, 0, 0, 0);
}

TEST(FlowSampleWalk, TheFilterWindowKeepsTheSessionsOfItsNights) {
    // Nights of 1, 2 (a start after midnight), 3 and 4 March.
    const Flow flow(
        {{2024, 3, 1, 22, 0, 10}, {2024, 3, 3, 2, 0, 10}, {2024, 3, 3, 21, 0, 10}, {2024, 3, 4, 23, 0, 10}});
    struct Case {
        bool filtered;
        int fromDay, toDay;
        int first, last;
        bool empty;
    } cases[] = {
        {false, 0, 0, 0, 3, false},  // no window: every session
        {true, 2, 3, 1, 2, false},   // the middle nights
        {true, 1, 1, 0, 0, false},   // the first night only
        {true, 5, 9, 4, 3, true},    // after every session: first passes last
        {true, 1, 4, 0, 3, false},
    };
    for (const Case& c : cases) {
        const modkit::tern::FlowShownRange r = modkit::tern::ShownFlowSessions(
            flow.Get(), c.filtered, Day(2024, 3, std::max(c.fromDay, 1)), Day(2024, 3, std::max(c.toDay, 1)));
        EXPECT_EQ(r.first, c.first) << c.fromDay << "-" << c.toDay;
        EXPECT_EQ(r.last, c.last) << c.fromDay << "-" << c.toDay;
        EXPECT_EQ(r.Empty(), c.empty) << c.fromDay << "-" << c.toDay;
    }
}

TEST(FlowSampleWalk, TheNightsCoveredRunFromTheFirstStartToTheLastEnd) {
    struct Case {
        Start first, last;
        int startDay, endDay;
    } cases[] = {
        {{2024, 3, 10, 11, 30, 60}, {2024, 3, 10, 11, 30, 60}, 9, 10},  // 11:30 is the night before; ends 12:30
        {{2024, 3, 10, 12, 0, 60}, {2024, 3, 10, 12, 0, 60}, 10, 10},   // 12:00 is its own day
        {{2024, 3, 10, 22, 0, 60}, {2024, 3, 11, 23, 0, 120}, 10, 11},  // ends 01:00 on the 12th: the 11th
        {{2024, 3, 10, 22, 0, 60}, {2024, 3, 12, 3, 0, 600}, 10, 12},   // ends 13:00 on the 12th
        {{2024, 3, 10, 22, 0, 60}, {2024, 3, 12, 3, 0, 540}, 10, 12},   // ends at noon: its own day
    };
    for (const Case& c : cases) {
        const Flow flow({c.first, c.last});
        const int lastIndex = flow.Get().GetSessionCount() - 1;
        CMyOleDateTime start, end;
        ASSERT_TRUE(modkit::tern::FlowNightSpan(flow.Get(), {0, lastIndex}, start, end));
        EXPECT_EQ(start.GetDay(), c.startDay) << c.first.day << " " << c.first.hour;
        EXPECT_EQ(end.GetDay(), c.endDay) << c.last.day << " " << c.last.hour << " " << c.last.minutes;
    }
    CMyOleDateTime start, end;
    EXPECT_FALSE(modkit::tern::FlowNightSpan(Flow({}).Get(), {0, -1}, start, end));
}

// The flow pane's four kinds of channel and one overview channel.
FlowSampleTable SmallTable() {
    return FlowSampleTable({FlowRole::Sample, FlowRole::AtMinute, FlowRole::Held, FlowRole::Mark, FlowRole::Held}, 1);
}

TEST(FlowSampleWalk, SamplesAreDatedFromTheFirstStoredOneAndMinutesEndOnTheirLastSample) {
    // Ten minutes, of which only the newest 1500 samples (2.5 minutes) were kept: the first
    // stored sample is sample 4500 of the session, 7 min 30 s after its start.
    const Flow flow({{2024, 3, 1, 22, 30, 10}}, {1500});
    const CTernFlowSessionInterpreter& session = *flow.Get().GetSessionAt(0);
    ASSERT_EQ(session.GetPosOfFirstPoint(), 4500);
    FlowSampleTable table = SmallTable();
    std::vector<int> minutesRead;
    table.Append(session, 0x10007, [&](int minute, std::vector<UINT>& v) {
        minutesRead.push_back(minute);
        v[1] = 10 + minute;
        v[2] = 20 + minute;
        v[4] = 30 + minute;
    });
    table.Trim();
    ASSERT_EQ(table.GetCount(), 1500);
    EXPECT_EQ(minutesRead, (std::vector<int>{7, 8, 9}));
    struct Case {
        int index;
        int minute, second, ms;
        UINT atMinute, held, overview;
    } cases[] = {
        {0, 37, 30, 100, 0, 0, 0},     // first stored sample, dated a tenth after its own stamp
        {298, 37, 59, 900, 0, 0, 0},   // just before minute 7 ends
        {299, 38, 0, 0, 17, 27, 37},   // minute 7's last sample (position 5099)
        {300, 38, 0, 100, 0, 27, 37},  // held
        {899, 39, 0, 0, 18, 28, 38},   // minute 8
        {1499, 40, 0, 0, 19, 29, 39},  // minute 9, the session's last sample
    };
    for (const Case& c : cases) {
        const CMilliSecDateTime& t = table.Times()[c.index];
        EXPECT_EQ(t.GetHour(), 22) << c.index;
        EXPECT_EQ(t.GetMinute(), c.minute) << c.index;
        EXPECT_EQ(t.GetSecond(), c.second) << c.index;
        EXPECT_EQ(t.GetMilliSecond(), c.ms) << c.index;
        EXPECT_EQ(table.Channel(1)[c.index], c.atMinute) << c.index;
        EXPECT_EQ(table.Channel(2)[c.index], c.held) << c.index;
        EXPECT_EQ(table.Channel(3)[c.index], 0x10007u) << c.index;
        EXPECT_EQ(table.Channel(4)[c.index], c.overview) << c.index;
        EXPECT_TRUE(table.Enabled()[c.index]) << c.index;
    }
    EXPECT_EQ(table.FlowArrays().GetSize(), 4);
    EXPECT_EQ(table.OverviewArrays().GetSize(), 1);
}

TEST(FlowSampleWalk, AMissingSampleBreaksTheCurveInsteadOfRepeatingFlow) {
    Bytes samples = {255, 100, 120, 255, 255, 90};
    samples.resize(600, 100);
    const Bytes ring = flow_test::Join({samples, flow_test::Header(2024, 3, 1, 22, 30, 0, 1)});
    const Bytes area = flow_test::Area(ring, 0, 0x2000);
    const CTernFlowHRInterpreter flow(area.data(), static_cast<unsigned>(area.size()), 0x2000);
    ASSERT_EQ(flow.GetSessionCount(), 1);
    FlowSampleTable table = SmallTable();
    table.Append(*flow.GetSessionAt(0), 1, nullptr);
    const UINT gap = CWaveFormChannel::kMissingSample;
    const std::vector<UINT> expected = {gap, 100, 120, gap, gap, 90};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table.Channel(0)[static_cast<INT_PTR>(i)], expected[i]);
}

TEST(FlowSampleWalk, SessionsFollowEachOtherAndHeldValuesStartAgain) {
    const Flow flow({{2024, 3, 1, 22, 0, 2}, {2024, 3, 2, 1, 0, 1}});
    FlowSampleTable table = SmallTable();
    table.Reserve(10);  // too little: the table grows
    for (int j = 0; j < 2; ++j)
        table.Append(*flow.Get().GetSessionAt(j), static_cast<UINT>(j + 1),
                     [j](int minute, std::vector<UINT>& v) { v[2] = static_cast<UINT>(100 * (j + 1) + minute); });
    table.Trim();
    ASSERT_EQ(table.GetCount(), 1800);
    EXPECT_EQ(table.Channel(2)[1199], 101u);
    // The second session shows nothing of the first one's minutes before its own first minute.
    EXPECT_EQ(table.Channel(2)[1200], 0u);
    EXPECT_EQ(table.Channel(2)[1799], 200u);
    EXPECT_EQ(table.Channel(3)[1200], 2u);
    EXPECT_EQ(table.Times()[1200].GetHour(), 1);
}

TEST(FlowSampleWalk, APrintPeriodTakesTheNewestSamplesThatExist) {
    const CMyOleDateTime from(2024, 3, 1, 22, 0, 0);
    struct Case {
        int mode;
        CMyOleDateTimeSpan span;
        int total;
        int expected;
    } cases[] = {
        {2, CMyOleDateTimeSpan(0, 8, 0, 0), 400000, 288000},  // 8 hours
        {2, CMyOleDateTimeSpan(0, 8, 0, 0), 1000, 1000},      // longer than the stored flow
        {2, CMyOleDateTimeSpan(1, 0, 0, 0), 900000, 864000},  // a whole day, not its zero hours
        {2, CMyOleDateTimeSpan(0, 0, 0, 0), 1000, 0},
        {2, CMyOleDateTimeSpan(-1, 0, 0, 0), 1000, 0},    // backwards
        {1, CMyOleDateTimeSpan(0, 0, 0, 0), 5000, 5000},  // the nights on screen: all the flow
        {-1, CMyOleDateTimeSpan(0, 0, 0, 0), 5000, 5000},
        {2, CMyOleDateTimeSpan(0, 1, 0, 0), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modkit::tern::FlowReportPanes::PrintedSampleCount(from, from + c.span, c.mode, c.total), c.expected)
            << c.mode << " " << static_cast<double>(c.span);
}

TEST(FlowSampleWalk, ThePeriodTextCountsTenthsOfASecond) {
    const CMyOleDateTime start(2024, 3, 1, 22, 5, 30);
    struct Case {
        int count;
        const char* expected;
    } cases[] = {
        {1801, "20240301@22H05_0h3min."},  {1, "20240301@22H05_0h0min."},     {0, "20240301@22H05_0h0min."},
        {36001, "20240301@22H05_1h0min."}, {9000, "20240301@22H05_0h14min."}, {288001, "20240301@22H05_8h0min."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modkit::tern::FlowReportPanes::PeriodName(start, c.count, u"min.").ToUtf8(), c.expected) << c.count;
}

}  // namespace
