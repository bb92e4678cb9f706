// A whole night of the device panes' waveforms (8 h at 25 Hz: 720,000 samples in each of the four
// strips, with the set pressure over the pressure curve and a ramp zone across both curves) on a
// 1600 x 600 memory context: one redraw of the data, one pan by a screen's width, one cursor move
// (a repaint from state), and the time axis alone.

#include <benchmark/benchmark.h>

#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "tests/common/waveforms/WaveTestSupport.h"

namespace {

constexpr int kWidth = 1600, kHeight = 600;
constexpr int kNight = 8 * 3600;

class ProbeGraph : public CWaveFormGraph {
public:
    using CWaveFormGraph::DrawXAxisLegendDC;
};

struct Screen {
    Screen() {
        heron::RegisterStringTable();
        platform::ui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        wavetest::DefineNightChannels(graph, &font.font);
        wavetest::FillNight(graph, kNight, 25, 600);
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
    static Screen screen;
    return screen;
}

// The whole night on the screen.
void RedrawNight(benchmark::State& state) {
    Screen& s = TheScreen();
    s.graph.SetStartOfDisplayDC(0);
    s.graph.SetDiplayedPointCountDC(static_cast<UINT>(s.graph.GetTotalValueCount()), true);
    for (auto _ : state) s.graph.DrawGraphDataDC(s.dc, &s.font.font);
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
    for (auto _ : state) {
        s.graph.SetCursorPosInDtArray(cursor);
        s.graph.DrawCursorDC(s.dc, true);
        cursor = (cursor + 7919) % s.graph.GetTotalValueCount();
    }
}

// The time axis and graduation alone: one pass over every displayed stamp.
void TimeAxisNight(benchmark::State& state) {
    Screen& s = TheScreen();
    s.graph.SetStartOfDisplayDC(0);
    s.graph.SetDiplayedPointCountDC(static_cast<UINT>(s.graph.GetTotalValueCount()), true);
    for (auto _ : state) s.graph.DrawXAxisLegendDC(s.dc, &s.font.font);
}

}  // namespace

BENCHMARK(RedrawNight)->Unit(benchmark::kMillisecond);
BENCHMARK(PanHour)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveCursorNight)->Unit(benchmark::kMillisecond);
BENCHMARK(TimeAxisNight)->Unit(benchmark::kMillisecond);
