// Walking a Tern-platform session ring: n records of 64 bytes each (markers, a 4-word header,
// 52 bytes of data), one a night, the ring written past its end, read back from the newest into
// the data object's sessions. Beside it, in the same run, the floor: the same ring's bytes
// copied. Printed: the ring's bytes parsed per second (MBps), the time per session
// (ns_per_session, flat across the sizes when the walk is linear) and the ratio to the copy
// (x_copy).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/BenchTiming.h"
#include "heron/resources/ProgramResources.h"
#include "tests/plover/tern/TernTestData.h"

namespace {

using bench::Median;

using Bytes = std::vector<BYTE>;

constexpr DWORD kBase = 0x1000;
constexpr DWORD kRingStart = 0x1010;
constexpr DWORD kImageOffset = 64;
constexpr DWORD kH = tern_test::TestData::kHeaderWords;
constexpr std::size_t kRecordBytes = 64;

struct Ring {
    CByteArray image;
    DWORD words = 0, write = 0, newest = 0;
    Bytes raw;  // the ring's bytes as they lie in the image
};

Ring MakeRing(int sessions) {
    Bytes linear;
    std::vector<std::size_t> starts;
    for (int i = 0; i < sessions; ++i) {
        const CMyOleDateTime night = CMyOleDateTime(2000, 1, 1, 22, 0, 0) + CMyOleDateTimeSpan(i, 0, 0, 0);
        starts.push_back(linear.size());
        const BYTE head[] = {0xFE,
                             0xA1,
                             0,
                             0,
                             0,
                             0,
                             static_cast<BYTE>(night.GetDay()),
                             static_cast<BYTE>(night.GetMonth()),
                             static_cast<BYTE>(night.GetYear() - 2000),
                             static_cast<BYTE>(night.GetHour()),
                             0x03,
                             0x92};
        for (BYTE b : head) linear.push_back(b);
        for (std::size_t k = 4 + 2 * kH; k < kRecordBytes; ++k) linear.push_back(static_cast<BYTE>(i + k));
    }
    // Written past its end: the oldest byte lies a third of the way in.
    const std::size_t size = linear.size();
    const std::size_t shift = (size / 3) & ~std::size_t{1};
    Ring ring;
    ring.words = static_cast<DWORD>(size / 2);
    ring.write = kRingStart + static_cast<DWORD>(shift / 2);
    const auto addressOf = [&](std::size_t p) { return kRingStart + static_cast<DWORD>(((p + shift) % size) / 2); };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const DWORD previous = addressOf(i == 0 ? 0 : starts[i - 1]);
        for (int k = 0; k < 4; ++k) linear[starts[i] + 2 + k] = static_cast<BYTE>(previous >> (24 - 8 * k));
    }
    ring.newest = addressOf(starts.back());
    ring.raw.resize(size);
    for (std::size_t p = 0; p < size; ++p) ring.raw[(p + shift) % size] = linear[p];
    const std::size_t before = kImageOffset + (kRingStart - kBase) * 2;
    ring.image.SetSize(static_cast<INT_PTR>(before + size));
    std::fill(ring.image.GetData(), ring.image.GetData() + before, BYTE{0x11});
    std::copy(ring.raw.begin(), ring.raw.end(), ring.image.GetData() + before);
    return ring;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The floor: the ring's bytes copied once.
double CopySeconds(const Ring& ring) {
    Bytes copy(ring.raw.size());
    std::vector<double> runs;
    for (int r = 0; r < 51; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), ring.raw.data(), ring.raw.size());
        benchmark::ClobberMemory();
        runs.push_back(Seconds(t0));
    }
    return Median(runs);
}

void ParseSessionRing(benchmark::State& state) {
    heron::RegisterStringTable();
    const int sessions = static_cast<int>(state.range(0));
    const Ring ring = MakeRing(sessions);
    tern_test::TestData data;
    data.SetRawData(ring.image);
    std::vector<double> runs;
    for (auto _ : state) {
        data.DestroySessions();
        data.SetTotalSessionsCount(static_cast<unsigned int>(sessions));
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(
            data.ParseSessions(kBase, kRingStart, ring.words, ring.newest, ring.write, kH, kImageOffset));
        runs.push_back(Seconds(t0));
        state.SetIterationTime(runs.back());
    }
    if (data.GetSessionCount() != sessions) state.SkipWithError("sessions lost");
    const double median = Median(runs);
    const double bytes = static_cast<double>(ring.raw.size());
    state.counters["MBps"] = bytes / median / 1e6;
    state.counters["ns_per_session"] = median / sessions * 1e9;
    state.counters["x_copy"] = median / CopySeconds(ring);
}

}  // namespace

BENCHMARK(ParseSessionRing)->Arg(1250)->Arg(2500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);
