// Time stamps of a flow session of the high-resolution flow buffer: an 8-hour session (288,000
// one-byte samples at 10 per second), each sample stamped by the session. Beside it, in the
// same run, the floor: stepped stamps, a start and a tenth of a second added per sample.
// Printed: the flow bytes stamped per second (MBps) and the ratio to the stepped stamps
// (x_stepped).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchTiming.h"
#include "plover/flow/CTernFlowSessionInterpreter.h"

namespace {

using bench::Median;

using Bytes = std::vector<BYTE>;

constexpr unsigned kHours = 8;
constexpr unsigned kSamples = kHours * 3600 * 10;

BYTE Bcd(int v) {
    return static_cast<BYTE>((v / 10) << 4 | v % 10);
}

Bytes Session() {
    Bytes bytes(kSamples);
    for (unsigned i = 0; i < kSamples; ++i) bytes[i] = static_cast<BYTE>(i * 7);
    const BYTE header[] = {0xFF, 0x00, 0xFF, 0x00, Bcd(14), Bcd(6), Bcd(13), 0, Bcd(22), Bcd(47), kHours, 0};
    bytes.insert(bytes.end(), std::begin(header), std::end(header));
    return bytes;
}

double Seconds(const auto& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// What a drawing does with a stamp: reads its date and milliseconds.
long long Use(const CMilliSecDateTime& t) {
    return static_cast<long long>(static_cast<DATE>(t.GetDt()) * 86400.0) + t.GetMilliSecond();
}

double SteppedSeconds() {
    std::vector<double> runs;
    for (int r = 0; r < 15; ++r)
        runs.push_back(Seconds([&] {
            CMilliSecDateTime t(2013, 6, 14, 22, 47, 0, 0);
            long long sum = 0;
            for (unsigned i = 0; i < kSamples; ++i) {
                sum += Use(t);
                t.IncMilliSeconds(100);
            }
            benchmark::DoNotOptimize(sum);
        }));
    return Median(runs);
}

void StampEverySample(benchmark::State& state) {
    const Bytes bytes = Session();
    const CTernFlowSessionInterpreter session(bytes.data(), static_cast<unsigned>(bytes.size()));
    std::vector<double> runs;
    for (auto _ : state) {
        runs.push_back(Seconds([&] {
            long long sum = 0;
            for (unsigned i = 0; i < kSamples; ++i) sum += Use(session.GetTimeStampOfPoint(i));
            benchmark::DoNotOptimize(sum);
        }));
        state.SetIterationTime(runs.back());
    }
    // The stamps are those of the steps.
    CMilliSecDateTime t(2013, 6, 14, 22, 47, 0, 0);
    for (unsigned i = 0; i < kSamples; ++i, t.IncMilliSeconds(100)) {
        if (i % 97 != 0) continue;
        const CMilliSecDateTime s = session.GetTimeStampOfPoint(i);
        if (s.GetDay() != t.GetDay() || s.GetHour() != t.GetHour() || s.GetMinute() != t.GetMinute() ||
            s.GetSecond() != t.GetSecond() || s.GetMilliSecond() != t.GetMilliSecond()) {
            state.SkipWithError("stamps differ from the steps");
            break;
        }
    }
    const double stepped = SteppedSeconds();
    const double median = Median(runs);
    state.counters["MBps"] = kSamples / median / 1e6;
    state.counters["stepped_MBps"] = kSamples / stepped / 1e6;
    state.counters["x_stepped"] = median / stepped;
}

}  // namespace

BENCHMARK(StampEverySample)->UseManualTime()->Unit(benchmark::kMillisecond);
