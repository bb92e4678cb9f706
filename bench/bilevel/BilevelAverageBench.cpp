// Five years of nights (1,826, two 8-hour sessions of 480 minutes each): averaged night by night
// and then over the period, beside its floor, one plain pass over the same minutes' rate, share
// and leak.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "modules/bilevel/data/CBilevelAvSession.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/Bcd.h"

namespace {

using bilevel::CBilevelAvSession;
using bilevel::CBilevelSession;

// The five calendar years from 1 January 2019, one of them (2020) a leap year: 5 × 365 + 1. With
// two sessions a night, the data holds 3,652 sessions.
constexpr int kNights = 1826;
constexpr int kMinutes = 480;

// A record of the session being recorded (record size 1): the header and its minutes.
std::vector<BYTE> SessionBytes(const CMyOleDateTime& start) {
    // The header starts zeroed, so a byte not set below reads 0. Each `put` goes to an odd offset
    // and leaves the even byte before it at 0.
    std::vector<BYTE> b(CBilevelSession::kHeaderSize, 0);
    const auto put = [&b](std::size_t at, BYTE v) { b[at] = v; };
    // The date and hour go in as BCD: day 14 is stored as 0x14, not 0x0E.
    put(1, modkit::DecimalToBcd(start.GetDay()));
    put(3, modkit::DecimalToBcd(start.GetMonth()));
    put(5, modkit::DecimalToBcd(start.GetYear() % 100));
    put(7, modkit::DecimalToBcd(start.GetHour()));
    put(11, 8);  // 8 h on and in use
    put(15, 8);
    put(19, 15);
    put(23, 40);
    put(27, 35);
    put(49, 10);
    // The minute count needs two bytes, high byte first: 480 is 0x01E0, so 0x01 goes to 50 and
    // 0xE0 to 51. It has to match the minutes appended below.
    b[50] = kMinutes >> 8;
    b[51] = kMinutes & 0xFF;
    put(71, 120);
    for (int m = 0; m < kMinutes; ++m) {
        // Seven values of two bytes make 14 bytes a minute, 6,720 after the header. Minute 0 gives
        // 8, 20, 10, 0x11, 1, 0, 0.
        const int values[7] = {8 + m % 20, 20 + m % 60, 10 + m % 200, m % 7 == 0 ? 0x11 : 0, m % 13 == 0, 0, 0};
        for (int v : values) {
            b.push_back(static_cast<BYTE>(v >> 8));
            b.push_back(static_cast<BYTE>(v));
        }
    }
    return b;
}

struct FiveYears {
    std::vector<std::unique_ptr<CBilevelSession>> sessions;
    FiveYears() {
        CMyOleDateTime night(2019, 1, 1, 0, 0, 0);
        for (int n = 0; n < kNights; ++n) {
            // The first session's 8 hours end at 22:00, just as the second begins, so the two
            // don't overlap; the second runs on to 06:00 the next day.
            for (const int hour : {14, 22}) {
                const CMyOleDateTime start(night.GetYear(), night.GetMonth(), night.GetDay(), hour, 0, 0);
                const std::vector<BYTE> bytes = SessionBytes(start);
                sessions.push_back(std::make_unique<CBilevelSession>(static_cast<int>(sessions.size() + 1),
                                                                     bytes.data(), bytes.size(), 0, 1ul, 0));
            }
            night += COleDateTimeSpan(1.0);
        }
    }
};

// Built on the first call and kept to the end of the run. The benchmark calls it ahead of its
// timed loop, so making the sessions is not measured.
const FiveYears& Data() {
    static const FiveYears data;
    return data;
}

double AverageOnce(const FiveYears& data) {
    // Sized in full at the start: `records` keeps pointers to these elements, and growing the
    // vector would leave them dangling.
    std::vector<CBilevelAvSession> nights(kNights);
    CBilevelAvSession::AverageArray records;
    for (int n = 0; n < kNights; ++n) {
        CBilevelAvSession::SessionArray night;
        // Night n owns sessions 2n and 2n + 1 (night 3 takes 6 and 7), which relies on the order
        // FiveYears adds them in. The pointers are borrowed; `data` keeps ownership.
        night.Add(data.sessions[2 * n].get());
        night.Add(data.sessions[2 * n + 1].get());
        nights[n].ProcessAverageSession(night);
        records.Add(&nights[n]);
    }
    CBilevelAvSession period;
    period.ProcessAverageSession(records);
    return period.GetRespRate();
}

// The floor: every minute's rate, share and leak read once and summed.
double ReadEveryMinute(const FiveYears& data) {
    // The loop runs to the length of the rates, so the other two signals must be at least as long.
    double sum = 0;
    for (const auto& s : data.sessions) {
        const std::vector<short>& rates = s->GetSignal(CBilevelSession::SIGNAL_RESP_RATE);
        const std::vector<short>& shares = s->GetSignal(CBilevelSession::SIGNAL_CYCLE_SPON);
        const std::vector<short>& leaks = s->GetSignal(CBilevelSession::SIGNAL_LEAK);
        for (std::size_t i = 0; i < rates.size(); ++i) sum += rates[i] + shares[i] + leaks[i];
    }
    return sum;
}

void BM_AverageNightsThenPeriod(benchmark::State& state) {
    const FiveYears& data = Data();
    std::vector<double> runs;
    for (auto _ : state) runs.push_back(bench::Milliseconds([&] { benchmark::DoNotOptimize(AverageOnce(data)); }));
    std::vector<double> floors;
    // Five passes after the main loop, outside the benchmark's own time; their median is the third
    // fastest.
    for (int r = 0; r < 5; ++r)
        floors.push_back(bench::Milliseconds([&] { benchmark::DoNotOptimize(ReadEveryMinute(data)); }));
    const double median = bench::Median(runs);
    const double floor = bench::Median(floors);
    state.counters["median_ms"] = median;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? median / floor : 0;
    state.counters["sessions"] = static_cast<double>(data.sessions.size());
}
BENCHMARK(BM_AverageNightsThenPeriod)->Unit(benchmark::kMillisecond);

}  // namespace
