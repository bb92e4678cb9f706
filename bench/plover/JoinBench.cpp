// Joining a newer download of the same device: the kept data has a night's session for each of
// n nights, the newer download the same nights and ten more, as a device's memory gives them.
// Run at two sizes: the time per session (ns_per_session) stays flat when the join is linear.

#include <benchmark/benchmark.h>

#include <memory>

#include "heron/resources/ProgramResources.h"
#include "tests/plover/tern/TernTestData.h"

namespace {

CTernBaseSession* Night(int day) {
    auto* s = new CTernBaseSession;
    s->SetState(SESSION_VALID);
    s->SetDateTime(CMyOleDateTime(2010, 1, 1, 22, 0, 0) + CMyOleDateTimeSpan(day, 0, 0, 0));
    s->SetGlobalDuration(CMyOleDateTimeSpan(0, 8, 0, 0));
    return s;
}

// Newest first, as the session ring is read back from the last session written.
void Fill(tern_test::TestData& data, int nights) {
    for (int day = nights - 1; day >= 0; --day) data.AddSession(Night(day), false);
}

void JoinDownloads(benchmark::State& state) {
    heron::RegisterStringTable();
    const int nights = static_cast<int>(state.range(0));
    tern_test::TestData newer;
    Fill(newer, nights + 10);
    for (auto _ : state) {
        state.PauseTiming();
        auto kept = std::make_unique<tern_test::TestData>();
        Fill(*kept, nights);
        state.ResumeTiming();
        benchmark::DoNotOptimize(kept->ConcatenateWith(&newer, 0, 0));
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_session"] = benchmark::Counter(
        static_cast<double>(nights), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The sessions of a download filed one by one, newest first.
void FileSessions(benchmark::State& state) {
    heron::RegisterStringTable();
    const int nights = static_cast<int>(state.range(0));
    for (auto _ : state) {
        tern_test::TestData data;
        Fill(data, nights);
        benchmark::DoNotOptimize(data.GetSessionCount());
    }
    state.counters["ns_per_session"] = benchmark::Counter(
        static_cast<double>(nights), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(JoinDownloads)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FileSessions)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
