// Five years of nights (1,826, two 8-hour sessions each with their minute records): averaged night
// by night and then over the period, and exported as the text table.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoAvSession.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/kit/data/Bcd.h"

namespace {

using gannet::CTernAutoAvSession;
using gannet::CTernAutoData;
using gannet::CTernAutoSession;

// Five years from 1 January 2019 hold one leap day: 5 * 365 + 1 = 1826.
constexpr int kNights = 1826;
// Does not fit one byte, so the header stores it in two: 480 >> 8 = 1 and 480 & 0xFF = 224, high
// byte first.
constexpr int kMinutes = 480;

// A record of version 1 (no checksum verdict): header, four skipped bytes, the minute records.
std::vector<BYTE> SessionBytes(const CMyOleDateTime& start) {
    // Zero-filled, so header fields not set below stay 0. With the minute records appended, a
    // session comes to 80 + 480 * 6 = 2960 bytes.
    std::vector<BYTE> b(76 + 4, 0);
    const auto put = [&b](std::size_t at, BYTE v) { b[at] = v; };
    put(1, modkit::DecimalToBcd(start.GetDay()));
    put(3, modkit::DecimalToBcd(start.GetMonth()));
    // One BCD byte holds two decimal digits, hence the century is dropped: 2019 is stored as 19.
    put(5, modkit::DecimalToBcd(start.GetYear() % 100));
    put(7, modkit::DecimalToBcd(start.GetHour()));
    put(11, 8);  // 8 h on and in use
    put(15, 8);
    put(19, 95);
    put(21, 20);
    put(23, 12);
    put(25, 3);
    put(43, 15);
    b[44] = kMinutes >> 8;
    b[45] = kMinutes & 0xFF;
    put(51, 80);
    put(55, 40);
    put(57, 15);
    put(59, 30);
    put(63, 150);
    put(65, 50);
    put(67, 0x30);
    // The remainders keep the values within a byte and varied: the first runs from 60 to 159, the
    // second from 10 to 49.
    for (int m = 0; m < kMinutes; ++m) {
        const BYTE record[6] = {static_cast<BYTE>(60 + m % 100),       static_cast<BYTE>(10 + m % 40),
                                static_cast<BYTE>(m % 7 == 0 ? 1 : 0), 0,
                                static_cast<BYTE>(m % 11 == 0),        0};
        b.insert(b.end(), record, record + 6);
    }
    return b;
}

// Sessions lie in time order, two per night, so night n owns indexes 2n and 2n + 1. The averaging
// benchmark relies on this layout.
struct FiveYears {
    std::vector<std::unique_ptr<CTernAutoSession>> sessions;
    FiveYears() {
        heron::RegisterStringTable();
        CMyOleDateTime night(2019, 1, 1, 0, 0, 0);
        for (int n = 0; n < kNights; ++n) {
            // Eight hours from 14:00 end at 22:00, where the second session starts, so the two do
            // not overlap.
            for (const int hour : {14, 22}) {
                CMyOleDateTime start(night.GetYear(), night.GetMonth(), night.GetDay(), hour, 0, 0);
                const std::vector<BYTE> bytes = SessionBytes(start);
                // The number is taken before the vector grows, so sessions count from 1 to 3652.
                sessions.push_back(std::make_unique<CTernAutoSession>(
                    static_cast<int>(sessions.size() + 1), bytes.data(), static_cast<int>(bytes.size()), 1, 0));
            }
            night += COleDateTimeSpan(1.0);
        }
    }
};

// Built on the first call and shared by both benchmarks. They call it ahead of their loops, so the
// construction is not timed.
const FiveYears& Data() {
    static const FiveYears data;
    return data;
}

void BM_AverageNightsThenPeriod(benchmark::State& state) {
    const FiveYears& data = Data();
    for (auto _ : state) {
        // Sized up front because records keeps pointers to the elements, and a vector that grew
        // would move them.
        std::vector<CTernAutoAvSession> nights(kNights);
        CArray<CTernAutoAvSession*> records;
        for (int n = 0; n < kNights; ++n) {
            CArray<CTernAutoSession*> night;
            night.Add(data.sessions[2 * n].get());
            night.Add(data.sessions[2 * n + 1].get());
            nights[n].ProcessAverageSession(night);
            records.Add(&nights[n]);
        }
        CTernAutoAvSession period;
        // Averages the nights' results, not the sessions, so each night must have been processed
        // before this call.
        period.ProcessAverageSession(records);
        benchmark::DoNotOptimize(period.GetPressure());
    }
}
BENCHMARK(BM_AverageNightsThenPeriod)->Unit(benchmark::kMillisecond);

void BM_ExportFiveYears(benchmark::State& state) {
    const FiveYears& data = Data();
    CTernAutoData object;
    // Filled once before the loop, leaving the text export as the timed work.
    for (const auto& s : data.sessions) object.AddSession(s.get(), true);
    for (auto _ : state) {
        CString text;
        object.ASCIIExport(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    // Adds both counts, so sessions the data object files as not OK are reported too.
    state.counters["sessions"] = object.GetSessionCount() + object.GetNotOKSessionCount();
}
BENCHMARK(BM_ExportFiveYears)->Unit(benchmark::kMillisecond);

}  // namespace
