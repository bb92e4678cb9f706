// What one poll of the session display costs: the parse of a full day's stored record (the
// 84-byte header and 1,440 minutes of 14 bytes) as the display parses the worker's buffer, beside
// the byte copy of the same record (x_copy), the copy the display takes of the buffer anyway.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/BenchTiming.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "tests/modules/bilevel/data/NightRecords.h"

namespace {

std::vector<BYTE> DayRecord() {
    bilevel::test::SessionHeader h;
    h.durationHours = 24;
    h.usageHours = 23;
    std::vector<bilevel::test::Minute> minutes(1440);
    for (int m = 0; m < 1440; ++m)
        minutes[static_cast<std::size_t>(m)] = {.rate = static_cast<short>(10 + m % 25),
                                                .spontaneous = static_cast<short>(m % 100),
                                                .leak = static_cast<short>(10 + m % 90),
                                                .events = static_cast<short>(m % 17 == 0),
                                                .runs = static_cast<short>(m % 300 == 0 ? 0x80 : 0)};
    return bilevel::test::SessionRecord(h, minutes);
}

double CopyMilliseconds(const std::vector<BYTE>& record) {
    std::vector<BYTE> copy(record.size());
    std::vector<double> runs;
    for (int r = 0; r < 101; ++r)
        runs.push_back(bench::Milliseconds([&] {
            std::memcpy(copy.data(), record.data(), record.size());
            benchmark::ClobberMemory();
        }));
    return bench::Median(runs);
}

void BM_ParseFullDayRecord(benchmark::State& state) {
    const std::vector<BYTE> record = DayRecord();
    std::vector<double> runs;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bilevel::CBilevelSession session(3, record.data(), record.size(), 0, 0, 0);
        benchmark::DoNotOptimize(session.GetMinuteCount());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (session.GetState() != SESSION_VALID) state.SkipWithError("the record did not parse");
    }
    state.counters["x_copy"] = bench::Median(runs) / CopyMilliseconds(record);
}
BENCHMARK(BM_ParseFullDayRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
