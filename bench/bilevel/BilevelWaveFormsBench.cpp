// A year in the bilevel waveforms report (365 nights of 6 to 9 hours, every minute recorded, the
// same minutes a night as the Osprey waveforms bench's year): the year's nights selected to a
// filled graph and text report, painted, beside its floor, every minute of the year read once from
// the sessions, and to be read beside Osprey's figure of the same minutes
// (bench_OspreyWaveFormsBench, SelectTheYear); and with a month on screen, one zoom step and one
// position step, each with the report rebuilt and the window redrawn, against the 60 Hz frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "bench/MorvaneWaveFormsYear.h"
#include "modules/bilevel/analysis/CBilevelAnalysis.h"
#include "modules/bilevel/analysis/CBilevelWaveFormsReport.h"
#include "tests/modules/bilevel/analysis/BilevelNights.h"

namespace {

using bilevel::CBilevelAnalysis;
using bilevel::CBilevelData;
using bilevel::CBilevelSession;
using bilevel::CBilevelWaveFormsReport;
using Year = bench::WaveFormsYear<CBilevelAnalysis, CBilevelWaveFormsReport>;

// 365 nights of a MapleST from 1 January 2025, of 6 to 9 hours, bedtimes between 21:00 and 23:59;
// a treated patient's minutes: the rate between 10 and 20, leaks between 0.2 and 0.6 l/s with a
// few minutes an hour far above, an apnoea every 37 minutes and a hypopnoea every 53, the ramp in
// the first quarter of an hour.
std::unique_ptr<CBilevelData> YearData() {
    std::unique_ptr<CBilevelData> data = bilevel::test::NewData({}, MORVANE_MAPLEST);
    data->GetCurrentSettings()->SetDeviceType(MORVANE_MAPLEST);
    CMyOleDateTime day(2025, 1, 1, 0, 0, 0);
    for (int n = 0; n < 365; ++n, day += CMyOleDateTimeSpan(1, 0, 0, 0)) {
        bilevel::test::SessionPlan plan;
        plan.day = day.GetDay();
        plan.month = day.GetMonth();
        plan.year = day.GetYear() - 2000;
        plan.hour = 21 + n % 3;
        plan.minute = (n * 17) % 60;
        plan.minutes = 360 + (n * 53) % 181;
        std::vector<bilevel::test::Minute> minutes;
        minutes.reserve(static_cast<std::size_t>(plan.minutes));
        for (int j = 0; j < plan.minutes; ++j)
            minutes.push_back({.rate = static_cast<short>(15 + 5 * std::sin((j + n) / 41.0)),
                               .spontaneous = static_cast<short>(75 + 15 * std::sin(j / 29.0)),
                               .leak = static_cast<short>(j % 97 < 6 ? 220 : 40 + 20 * std::sin(j / 13.0)),
                               .events = static_cast<short>((j % 37 == 3 ? 0x01 : 0) | (j % 53 == 11 ? 0x10 : 0)),
                               .snores = static_cast<short>(j < 15 ? 0x80 : 0)});
        const std::vector<BYTE> record = bilevel::test::SessionRecord(bilevel::test::HeaderOf(plan), minutes);
        data->AddSession(CBilevelSession(n + 1, record.data(), record.size(), 0, 0, 0));
    }
    return data;
}

Year& TheYear() {
    static Year* year = new Year("bilevel", YearData());  // lives to the end of the run, windows included
    return *year;
}

// Every minute of the selected year read once from its sessions, signal by signal.
long long ReadEveryMinute(CBilevelData& data) {
    long long check = 0;
    for (int i = 0; i < data.GetSessionCount(); ++i)
        for (std::size_t k = 0; k < bilevel::kSignalCount; ++k)
            for (short v : data.GetBilevelSession(i)->GetSignal(static_cast<CBilevelSession::Signal>(k))) check += v;
    return check;
}

void SelectTheYear(benchmark::State& state) {
    TheYear().TimeSelection(state, [] { return ReadEveryMinute(TheYear().GetData()); });
}
BENCHMARK(SelectTheYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// With a month of the year's minutes on screen (from its middle), a step of the zoom bar (60
// minutes in, then out again) or of the position bar (a month on, then back), with the report
// rebuilt and the window redrawn at once.
void StepWithAMonthShown(benchmark::State& state) {
    Year& year = TheYear();
    year.SelectYear();
    modkit::morvane::WaveFormsFrame& frame = year.GetReport().Frame();
    const int month = year.GetReport().GetTotalMinutes() * 30 / 365 / 60 * 60;
    frame.ZoomBar().SetScrollPos(month + 60);
    frame.ZoomIn();
    const bool zoom = state.range(0) == 0;
    year.TimeSteps(state, [&](bool forward) {
        if (zoom)
            forward ? frame.ZoomIn() : frame.ZoomOut();
        else
            frame.OnHScroll(forward ? SB_PAGERIGHT : SB_PAGELEFT, &frame.PositionBar());
    });
    state.counters["x_frame"] = state.counters["median_ms"] / bench::kFrameMs;
}
BENCHMARK(StepWithAMonthShown)
    ->ArgName("zoom0_position1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
