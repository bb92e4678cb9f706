// Waveforms of a whole night on a 1600 x 600 memory context: four plain curves redrawn, at 25 Hz (720,000 samples a
// channel) and at 100 Hz (2,880,000); and the device panes' night at 25 Hz (four strips, the set pressure over the
// pressure curve, a ramp zone across both curves) redrawn, panned by a screen's width, a cursor moved on it (a repaint
// from state), and its time axis alone. Beside them, in the same run (between the redraws), the floor: every sample of
// the same four channels folded to the screen's columns with the program's own instructions (bench/Floors.h), read from
// the graph's own samples, and one 60 Hz frame; the ratios are printed as counters (x_floor, x_frame). The four curves'
// redraw also prints the process's memory: as a bare Qt process before the night is loaded (qt_MiB), its peak while the
// night was filled from the caller's arrays (fill_peak_MiB), its peak during a redraw of the loaded night once those
// arrays are given back (peak_MiB), and the samples' summaries (summary_MiB).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "tests/common/waveforms/WaveTestSupport.h"

namespace {

using bench::Median;
using bench::Milliseconds;

constexpr int kWidth = 1600, kHeight = 600;
constexpr int kNight = 8 * 3600;

class ProbeGraph : public CWaveFormGraph {
public:
    using CWaveFormGraph::DrawXAxisLegendDC;
};

using bench::kFrameMs;

UINT Sample(int i, int k) {
    return static_cast<UINT>(100 + 60 * std::sin(i / (40.0 + 7 * k)));
}

// The floor over a graph's own samples, so that it adds no array of its own to the memory figure.
UINT ReduceToColumns(CWaveFormGraph& g, int columns) {
    UINT check = 0;
    for (int k = 0; k < g.GetChannelCount(); ++k) {
        const CArray<UINT>& d = g.GetChannel(k).GetData();
        check += bench::ReduceToColumns(d.GetData(), static_cast<std::size_t>(d.GetSize()), columns);
    }
    return check;
}

double FloorOnceMs(CWaveFormGraph& g) {
    return Milliseconds([&] { benchmark::DoNotOptimize(ReduceToColumns(g, kWidth)); });
}

// Times each iteration of `work`: median and slowest, against the floor and a frame. The floor is
// taken in turns with the runs, fifteen times in a row after every 64th run, so that both meet the
// same moments of a shared machine: taken after them alone, it met other ones, and moved from 0.4
// to 1.2 ms between sets.
void Timed(benchmark::State& state, const auto& work, CWaveFormGraph* againstFloor) {
    std::vector<double> runs, floors;
    const auto floorTurn = [&] {
        for (int k = 0; k < 15; ++k) floors.push_back(FloorOnceMs(*againstFloor));
    };
    for (auto _ : state) {
        runs.push_back(Milliseconds(work));
        if (againstFloor && runs.size() % 64 == 0) {
            state.PauseTiming();
            floorTurn();
            state.ResumeTiming();
        }
    }
    const double median = Median(runs);
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    state.counters["x_frame"] = median / kFrameMs;
    if (againstFloor) {
        if (floors.empty()) floorTurn();
        const double floor = Median(floors);
        state.counters["floor_ms"] = floor;
        state.counters["x_floor"] = median / floor;
    }
}

// Four plain curves of a night at `hertz`, for the figure of four channels alone.
void FillFourCurves(CWaveFormGraph& g, CFont* font, int hertz) {
    for (int k = 0; k < 4; ++k) {
        CWaveFormChannel c(g, u"Flow", CHANNEL_CURVE, CColor(BC_BLUE, CS_RGB), font, u"l/min", u"%d", true, 0, 200, 20,
                           0, 1, true);
        g.AddChannel(c);
    }
    const int count = kNight * hertz;
    CArray<CMilliSecDateTime> times =
        wavetest::Stamps(CMilliSecDateTime(2013, 6, 14, 22, 47, 30, 0), count, 1000 / hertz);
    CArray<bool> enabled;
    enabled.SetSize(count);
    std::vector<CArray<UINT>> values(4);
    for (auto& v : values) v.SetSize(count);
    for (int i = 0; i < count; ++i) {
        enabled[i] = true;
        for (int k = 0; k < 4; ++k) values[static_cast<size_t>(k)][i] = Sample(i, k);
    }
    CArray<CArray<UINT>*> channelValues;
    for (auto& v : values) channelValues.Add(&v);
    g.FillData(times, enabled, channelValues);
}

struct Screen {
    // hertz 0: the device panes' night; else four plain curves at that rate.
    explicit Screen(int hertz) {
        heron::RegisterStringTable();
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        if (hertz > 0) {
            FillFourCurves(graph, &font.font, hertz);
        } else {
            wavetest::DefineNightChannels(graph, &font.font);
            wavetest::FillNight(graph, kNight, 25, 600);
        }
        graph.SetDisplayRectDC(dc, CRect(0, 0, kWidth, kHeight), 0);
        graph.DrawGraphContextDC(dc, &font.font);
    }
    ~Screen() { dc.SelectObject(old); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    wavetest::Font font;
    ProbeGraph graph;
};

Screen& TheScreen() {
    static Screen screen(0);
    return screen;
}

// Four curves of a whole night on the screen, at the rate of the argument. Each rate's figures
// come from a process of its own (--benchmark_filter), so that one night's memory is not the
// other's.
void RedrawFourCurves(benchmark::State& state) {
    // Taken once: the benchmark calls this more than once, and each call after the first starts
    // with what the one before freed still in the heap.
    static const double qt = [] {
        heron::RegisterStringTable();
        platform::ui::EnsureApplication();
        return bench::StatusMiB("VmRSS");
    }();
    const int hertz = static_cast<int>(state.range(0));
    bench::ReleaseFreed();
    bench::ResetPeak();
    Screen s(hertz);
    const double fillPeak = bench::StatusMiB("VmHWM");
    // The caller's arrays the night was filled from are freed, but the allocator keeps their
    // pages: given back, so that the figures below are the graph's.
    bench::ReleaseFreed();
    // The view moves by one sample each time: a repaint of an unchanged view reuses its reduction.
    const UINT total = static_cast<UINT>(s.graph.GetTotalValueCount());
    UINT start = 0;
    Timed(
        state,
        [&] {
            start = 1 - start;
            s.graph.SetStartOfDisplayDC(start);
            s.graph.SetDiplayedPointCountDC(total - 1, true);
            s.graph.DrawGraphDataDC(s.dc, &s.font.font);
        },
        &s.graph);
    bench::ResetPeak();
    s.graph.SetStartOfDisplayDC(1 - start);
    s.graph.DrawGraphDataDC(s.dc, &s.font.font);
    state.counters["qt_MiB"] = qt;
    state.counters["fill_peak_MiB"] = fillPeak;
    state.counters["peak_MiB"] = bench::StatusMiB("VmHWM");
    state.counters["summary_MiB"] =
        static_cast<double>(s.graph.GetChannel(0).GetSummaryBytes()) * s.graph.GetChannelCount() / (1024.0 * 1024.0);
}

// The floor alone, over the four curves at 25 Hz.
void MinMaxReduction(benchmark::State& state) {
    static Screen s(25);
    for (auto _ : state) benchmark::DoNotOptimize(ReduceToColumns(s.graph, kWidth));
}

// The whole night on the screen, less a sample at one end or the other, so that no redraw reuses
// the one before.
void RedrawNight(benchmark::State& state) {
    Screen& s = TheScreen();
    const UINT total = static_cast<UINT>(s.graph.GetTotalValueCount());
    UINT start = 0;
    for (auto _ : state) {
        start = 1 - start;
        s.graph.SetStartOfDisplayDC(start);
        s.graph.SetDiplayedPointCountDC(total - 1, true);
        s.graph.DrawGraphDataDC(s.dc, &s.font.font);
    }
}

// An hour on the screen, panned by one screen (an hour) each time, back to the start at the end.
void PanHour(benchmark::State& state) {
    Screen& s = TheScreen();
    const UINT hour = 3600 * 25;
    const UINT total = static_cast<UINT>(s.graph.GetTotalValueCount());
    UINT start = 0;
    for (auto _ : state) {
        s.graph.SetStartOfDisplayDC(start);
        s.graph.SetDiplayedPointCountDC(hour, true);
        s.graph.DrawGraphDataDC(s.dc, &s.font.font);
        start = start + 2 * hour <= total ? start + hour : 0;
    }
}

// A cursor move over the whole night: the strips are painted again from state, the new line once.
void MoveCursorNight(benchmark::State& state) {
    Screen& s = TheScreen();
    s.graph.SetStartOfDisplayDC(0);
    s.graph.SetDiplayedPointCountDC(static_cast<UINT>(s.graph.GetTotalValueCount()), true);
    s.graph.DrawGraphDataDC(s.dc, &s.font.font);
    s.graph.DrawCursorDC(s.dc, false);
    int cursor = 1000;
    Timed(
        state,
        [&] {
            s.graph.SetCursorPosInDtArray(cursor);
            s.graph.DrawCursorDC(s.dc, true);
            cursor = (cursor + 7919) % s.graph.GetTotalValueCount();
        },
        nullptr);
}

// The time axis and graduation alone: one pass over every displayed stamp.
void TimeAxisNight(benchmark::State& state) {
    Screen& s = TheScreen();
    s.graph.SetStartOfDisplayDC(0);
    s.graph.SetDiplayedPointCountDC(static_cast<UINT>(s.graph.GetTotalValueCount()), true);
    for (auto _ : state) s.graph.DrawXAxisLegendDC(s.dc, &s.font.font);
}

}  // namespace

BENCHMARK(RedrawFourCurves)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(MinMaxReduction)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawNight)->Unit(benchmark::kMillisecond);
BENCHMARK(PanHour)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveCursorNight)->Unit(benchmark::kMillisecond);
BENCHMARK(TimeAxisNight)->Unit(benchmark::kMillisecond);
