// A year in the Osprey waveforms report (365 nights of 6 to 9 hours, every minute recorded): the
// year's nights selected to a filled graph and text report, painted; a zoom step, a position step
// and the exclusion switch, each with its report rebuilt and the window redrawn; a repaint of a
// full night's window; and the year's waveforms item written as PDF. Beside each, in the same run,
// its floor: for the selection every minute of the year read once from the sessions; for the
// steps the statistics of the minutes then displayed alone; for the repaint the night's eleven
// channels folded to the screen's columns with the program's own instructions (bench/Floors.h).
// The PDF prints its size, the process's CPU time and its peak memory beside its time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "bench/MorvaneWaveFormsYear.h"
#include "common/reports/CPDFDocument.h"
#include "modules/osprey/analysis/COspreyWaveFormsReport.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"

namespace {

namespace fs = std::filesystem;
using modkit::morvane::WaveFormsFrame;
using osprey::AR_WAVEFORMS;
using osprey::COspreyAnalysis;
using osprey::COspreyData;
using osprey::COspreySession;
using osprey::COspreyWaveFormsReport;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// 365 nights from 1 January 2025, of 6 to 9 hours, bedtimes between 21:00 and 23:59.
std::unique_ptr<COspreyData> YearData() {
    auto data = std::make_unique<COspreyData>();
    data->SetDeviceType(MORVANE_CEDAR);
    data->GetCurrentSettings()->SetDeviceType(MORVANE_CEDAR);
    CMyOleDateTime day(2025, 1, 1, 0, 0, 0);
    for (int n = 0; n < 365; ++n, day += CMyOleDateTimeSpan(1, 0, 0, 0)) {
        const int minutes = 360 + (n * 53) % 181;
        osprey::test::SessionPlan plan{.day = day.GetDay(),
                                       .month = day.GetMonth(),
                                       .year = day.GetYear() - 2000,
                                       .hour = 21 + n % 3,
                                       .minute = (n * 17) % 60,
                                       .minutes = minutes};
        std::vector<osprey::test::Minute> values;
        values.reserve(static_cast<std::size_t>(minutes));
        // A night's events as a treated patient's: a few apnoeas and hypopnoeas an hour, snoring
        // and flow limitation now and then, the ramp in its first quarter of an hour.
        for (int j = 0; j < minutes; ++j)
            values.push_back({.pressure = static_cast<short>(100 + 40 * std::sin((j + n) / 47.0)),
                              .leak = static_cast<short>(j % 97 < 6 ? 220 : 35 + 25 * std::sin(j / 13.0)),
                              .event = static_cast<short>((j % 37 == 3 ? 0x01 : 0) | (j % 53 == 11 ? 0x10 : 0)),
                              .flow = static_cast<short>(j % 31 == 0 ? 1 : 0),
                              .snoring = static_cast<short>((j % 13 < 3 ? 1 + j % 13 : 0) | (j < 15 ? 0x80 : 0))});
        const std::vector<BYTE> record = osprey::test::SessionRecord(osprey::test::HeaderOf(plan), values);
        data->AddSession(COspreySession(static_cast<unsigned>(n + 1), record.data(), record.size(), 72, 0, 0));
    }
    return data;
}

using Year = bench::WaveFormsYear<COspreyAnalysis, COspreyWaveFormsReport>;

Year& TheYear() {
    static Year* year = new Year("osprey", YearData());  // lives to the end of the run, windows included
    return *year;
}

// Every minute of the selected year read once from its sessions.
long long ReadEveryMinute(COspreyData& data) {
    long long check = 0;
    for (int i = 0; i < data.GetSessionCount(); ++i) {
        const COspreySession& s = *data.GetOspreySession(i);
        const std::size_t n = s.GetPressureChannel().size();
        for (std::size_t j = 0; j < n; ++j)
            check += s.GetPressureChannel()[j] + s.GetLeakChannel()[j] + s.GetEventChannel()[j] +
                     s.GetFlowLimitationChannel()[j] + s.GetSnoringChannel()[j] + s.GetUAStatusChannel()[j];
    }
    return check;
}

double StatisticsMs(COspreyWaveFormsReport& report) {
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r)
        runs.push_back(bench::Milliseconds([&] {
            benchmark::DoNotOptimize(osprey::ProcessDisplayStatistics(
                report.GetWaveFormGraph(), report.GetDisplayStart(), report.GetDisplayedCount(), 90));
        }));
    return bench::Median(runs);
}

void SelectTheYear(benchmark::State& state) {
    Year& year = TheYear();
    year.TimeSelection(state, [&] { return ReadEveryMinute(year.GetData()); });
}
BENCHMARK(SelectTheYear)->Unit(benchmark::kMillisecond)->Iterations(5);

// One step of the zoom bar, of the position bar (a week shown), or the switch, each with the
// report rebuilt and the window redrawn at once.
void Step(benchmark::State& state) {
    Year& year = TheYear();
    year.SelectYear();
    COspreyWaveFormsReport& report = year.GetReport();
    WaveFormsFrame& frame = report.Frame();
    const int kind = static_cast<int>(state.range(0));
    if (kind == 1) {
        // A week displayed, from the year's middle.
        frame.ZoomBar().SetScrollPos(7 * 480 + 60);
        frame.ZoomIn();
    }
    year.TimeSteps(state, [&](bool forward) {
        if (kind == 0) {
            forward ? frame.ZoomIn() : frame.ZoomOut();
        } else if (kind == 1) {
            frame.OnHScroll(forward ? SB_PAGERIGHT : SB_PAGELEFT, &frame.PositionBar());
        } else {
            frame.ExcludeCheck().SetCheck(forward ? BST_CHECKED : BST_UNCHECKED);
            frame.OnExcludeClicked();
        }
    });
    // Where a step's time goes (the text report rebuilt, the window redrawn) is in the counters.
    const double median = state.counters["median_ms"];
    const double floor = StatisticsMs(report);
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? median / floor : 0;
    frame.ExcludeCheck().SetCheck(BST_UNCHECKED);
    frame.OnExcludeClicked();
}
BENCHMARK(Step)
    ->ArgName("zoom0_position1_switch2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A night's window (480 minutes) repainted, axes and legends with it.
void RepaintANight(benchmark::State& state) {
    Year& year = TheYear();
    year.SelectYear();
    COspreyWaveFormsReport& report = year.GetReport();
    WaveFormsFrame& frame = report.Frame();
    frame.ZoomBar().SetScrollPos(540);
    frame.ZoomIn();
    std::vector<double> runs;
    for (auto _ : state)
        runs.push_back(
            bench::Milliseconds([&] { report.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }));
    year.Pump();
    const double median = bench::Median(runs);
    // The floor: the displayed night's samples of every channel folded to the graph's columns.
    CWaveFormGraph& graph = report.GetWaveFormGraph();
    const int columns = std::max(1, graph.GetRectCurvesDC().Width());
    std::vector<double> floors;
    for (int r = 0; r < 15; ++r) {
        UINT check = 0;
        floors.push_back(bench::Milliseconds([&] {
            for (int k = 0; k < graph.GetChannelCount(); ++k) {
                const CArray<UINT>& d = graph.GetChannel(k).GetData();
                check += bench::ReduceToColumns(d.GetData() + report.GetDisplayStart(),
                                                static_cast<std::size_t>(report.GetDisplayedCount()), columns);
            }
        }));
        benchmark::DoNotOptimize(check);
    }
    const double floor = bench::Median(floors);
    state.counters["median_ms"] = median;
    state.counters["displayed"] = report.GetDisplayedCount();
    state.counters["x_frame"] = median / bench::kFrameMs;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? median / floor : 0;
}
BENCHMARK(RepaintANight)->Unit(benchmark::kMillisecond)->Iterations(20);

// The year's "Waveforms" item: every minute, 720 a page, then the text report.
void PdfOfTheYear(benchmark::State& state) {
    Year& year = TheYear();
    year.SelectYear();
    const std::string path = (year.Dir() / "year-waveforms.pdf").string();
    std::vector<double> runs, cpu;
    double peak = 0;
    for (auto _ : state) {
        bench::ReleaseFreed();
        bench::ResetPeak();
        const double before = bench::StatusMiB("VmRSS");
        const double c0 = CpuSeconds();
        runs.push_back(bench::Milliseconds([&] {
            CPDFDocument doc;
            if (doc.NewDocument(CString::FromUtf8(path)) != 1) return;
            double y = 0;
            year.GetReport().ExportPDF(doc, y);
            doc.Close();
        }));
        cpu.push_back(CpuSeconds() - c0);
        peak = std::max(peak, bench::StatusMiB("VmHWM") - before);
    }
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["cpu_s"] = bench::Median(cpu);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["peak_above_MiB"] = peak;
}
BENCHMARK(PdfOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
