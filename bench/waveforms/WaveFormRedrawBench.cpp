// Waveforms of a whole night (8 h at 25 Hz, 720,000 samples a channel) on a 1600 x 600 memory
// context: four plain curves redrawn; and the device panes' night (four strips, the set pressure
// over the pressure curve, a ramp zone across both curves) redrawn, panned by a screen's width,
// a cursor moved on it (a repaint from state), and its time axis alone. Beside them, in the same
// run, the floor: the bare min/max reduction of the same four channels to the screen's columns,
// and one 60 Hz frame; the ratios are printed as counters (x_floor, x_frame). The four curves'
// redraw also prints the process's memory: as a bare Qt process before the night is loaded
// (qt_MiB), its peak while the night was filled from the caller's arrays (fill_peak_MiB), and
// its peak during a redraw of the loaded night (peak_MiB).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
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

constexpr double kFrameMs = 1000.0 / 60;

UINT Sample(int i, int k) {
    return static_cast<UINT>(100 + 60 * std::sin(i / (40.0 + 7 * k)));
}

// The floor's data: the four curves' samples.
const std::vector<std::vector<UINT>>& FloorSamples() {
    static const std::vector<std::vector<UINT>> samples = [] {
        std::vector<std::vector<UINT>> v(4, std::vector<UINT>(static_cast<size_t>(kNight) * 25));
        for (int k = 0; k < 4; ++k)
            for (size_t i = 0; i < v[0].size(); ++i) v[static_cast<size_t>(k)][i] = Sample(static_cast<int>(i), k);
        return v;
    }();
    return samples;
}

// The least any redraw does: each channel's samples folded into a low and a high per column.
UINT ReduceToColumns(const std::vector<std::vector<UINT>>& channels, int columns) {
    std::vector<UINT> lo(static_cast<size_t>(columns)), hi(static_cast<size_t>(columns));
    UINT check = 0;
    for (const auto& c : channels) {
        const size_t n = c.size();
        for (int col = 0; col < columns; ++col) {
            const size_t from = n * static_cast<size_t>(col) / static_cast<size_t>(columns);
            const size_t to = n * static_cast<size_t>(col + 1) / static_cast<size_t>(columns);
            const auto [mn, mx] = std::minmax_element(c.begin() + static_cast<std::ptrdiff_t>(from),
                                                      c.begin() + static_cast<std::ptrdiff_t>(to));
            lo[static_cast<size_t>(col)] = *mn;
            hi[static_cast<size_t>(col)] = *mx;
        }
        check += lo[0] + hi[static_cast<size_t>(columns) - 1];
    }
    return check;
}

double FloorMs() {
    std::vector<double> runs;
    for (int r = 0; r < 15; ++r)
        runs.push_back(Milliseconds([] { benchmark::DoNotOptimize(ReduceToColumns(FloorSamples(), kWidth)); }));
    return Median(runs);
}

// Times each iteration of `work`: median and slowest, against the floor and a frame.
void Timed(benchmark::State& state, const auto& work, bool againstFloor) {
    std::vector<double> runs;
    for (auto _ : state) runs.push_back(Milliseconds(work));
    const double median = Median(runs);
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    state.counters["x_frame"] = median / kFrameMs;
    if (againstFloor) {
        const double floor = FloorMs();
        state.counters["floor_ms"] = floor;
        state.counters["x_floor"] = median / floor;
    }
}

// Four plain curves of a night, for the figure of four channels alone.
void FillFourCurves(CWaveFormGraph& g, CFont* font) {
    for (int k = 0; k < 4; ++k) {
        CWaveFormChannel c(g, u"Flow", CHANNEL_CURVE, CColor(BC_BLUE, CS_RGB), font, u"l/min", u"%d", true, 0, 200, 20,
                           0, 1, true);
        g.AddChannel(c);
    }
    const int count = kNight * 25;
    CArray<CMilliSecDateTime> times = wavetest::Stamps(CMilliSecDateTime(2013, 6, 14, 22, 47, 30, 0), count, 40);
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
    explicit Screen(bool fourCurves) {
        heron::RegisterStringTable();
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        if (fourCurves) {
            FillFourCurves(graph, &font.font);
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
    static Screen screen(false);
    return screen;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream in(line.substr(key.size() + 1));
            double kB = 0;
            in >> kB;
            return kB / 1024;
        }
    return 0;
}

// The peak from now on is measured afresh.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Four curves of a whole night on the screen.
void RedrawFourCurves(benchmark::State& state) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    static const double qt = StatusMiB("VmRSS");
    static Screen s(true);
    static const double fillPeak = StatusMiB("VmHWM");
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
        true);
    ResetPeak();
    s.graph.SetStartOfDisplayDC(1 - start);
    s.graph.DrawGraphDataDC(s.dc, &s.font.font);
    state.counters["qt_MiB"] = qt;
    state.counters["fill_peak_MiB"] = fillPeak;
    state.counters["peak_MiB"] = StatusMiB("VmHWM");
}

// The floor alone.
void MinMaxReduction(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReduceToColumns(FloorSamples(), kWidth));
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
        false);
}

// The time axis and graduation alone: one pass over every displayed stamp.
void TimeAxisNight(benchmark::State& state) {
    Screen& s = TheScreen();
    s.graph.SetStartOfDisplayDC(0);
    s.graph.SetDiplayedPointCountDC(static_cast<UINT>(s.graph.GetTotalValueCount()), true);
    for (auto _ : state) s.graph.DrawXAxisLegendDC(s.dc, &s.font.font);
}

}  // namespace

BENCHMARK(RedrawFourCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(MinMaxReduction)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawNight)->Unit(benchmark::kMillisecond);
BENCHMARK(PanHour)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveCursorNight)->Unit(benchmark::kMillisecond);
BENCHMARK(TimeAxisNight)->Unit(benchmark::kMillisecond);
