// The fullest card the session area holds (150 sessions of the 4096-byte card, the last of them
// just before its error area) in the analysis view of a frame that answers as the program's does:
// the data's arrival (the card parsed, handed over, both graphs and the calendar filled, every
// night selected and the synthesis report painted), and a change of the selected week with the
// report painted again. Beside them, in the same run, their floor: the card's parse alone, whose
// multiple the arrival prints as x_parse. Goals checked: arrival under 300 ms, a selection change
// under 50 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/finch/FullestCard.h"
#include "common/base/HeronMessages.h"
#include "tests/modules/finch/analysis/FinchAnalysisFixture.h"

namespace {

namespace fs = std::filesystem;
using finch::CFinchAnalysis;
using finch::CFinchData;

class Screen {
public:
    Screen() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        m_dir = fs::temp_directory_path() / ("heron-finch-analysis-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        image = finch_test::BuildCard(finch_bench::FullestCard());
        frame = new analysis_test::AnalysisFrameOf<CFinchAnalysis>;
        frame->Make(CFinchAnalysis::GetThisClass(), 1280, 900);
        driver.Pump();
    }
    ~Screen() {
        frame->DestroyWindow();
        driver.Pump();
        fs::remove_all(m_dir);
    }
    CFinchAnalysis& View() { return *frame->View(); }
    std::unique_ptr<CFinchData> Parse() const {
        auto data = std::make_unique<CFinchData>();
        finch::CFinchSCard::ParseData(*data, image);
        return data;
    }
    double ParseMs() const {
        std::unique_ptr<CFinchData> data;
        return bench::Milliseconds([&] { data = Parse(); });
    }
    // Parsed, handed over as the frame's, shown and its report painted.
    double ArrivalMs() {
        return bench::Milliseconds([&] {
            frame->document = Parse();
            View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
            driver.Grab(&View().GetSynthesisArea().Frame());
        });
    }
    double SelectionMs(int week) {
        std::vector<CMyOleDateTime> days;
        CMyOleDateTime day = CMyOleDateTime(2025, 3, 1, 0, 0, 0) + CMyOleDateTimeSpan(7 * (week % 20), 0, 0, 0);
        for (int i = 0; i < 7; ++i, day += CMyOleDateTimeSpan(1, 0, 0, 0)) days.push_back(day);
        return bench::Milliseconds([&] {
            CCalendarGraph& graph = View().GetComplianceGraph();
            graph.SelectItems(days);
            NMHDR header{graph.GetSafeHwnd(), CFinchAnalysis::kIdComplianceGraph, graphs::NM_GRAPH_DAY_CLICKED};
            LRESULT result = 0;
            View().OnComplianceGraphSelChanged(&header, &result);
            driver.Grab(&View().GetSynthesisArea().Frame());
        });
    }

    CByteArray image;
    analysis_test::AnalysisFrameOf<CFinchAnalysis>* frame = nullptr;
    platform::ui::TestDriver driver;

private:
    fs::path m_dir;
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_CardParse(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) benchmark::DoNotOptimize(s.Parse());
}

void BM_ArrivalToPaintedReport(benchmark::State& state) {
    Screen& s = TheScreen();
    std::vector<double> arrival, parse;
    for (auto _ : state) {
        arrival.push_back(s.ArrivalMs());
        state.PauseTiming();
        parse.push_back(s.ParseMs());
        state.ResumeTiming();
    }
    const double a = bench::Median(arrival), p = bench::Median(parse);
    state.counters["arrival_ms"] = a;
    state.counters["parse_ms"] = p;
    state.counters["x_parse"] = p > 0 ? a / p : 0;
    if (a >= 300) state.SkipWithError("arrival misses its goal (under 300 ms)");
}

void BM_SelectionChangeRepainted(benchmark::State& state) {
    Screen& s = TheScreen();
    s.ArrivalMs();
    std::vector<double> times;
    int week = 0;
    for (auto _ : state) times.push_back(s.SelectionMs(week++));
    const double m = bench::Median(times);
    state.counters["selection_ms"] = m;
    if (m >= 50) state.SkipWithError("a selection change misses its goal (under 50 ms)");
}

BENCHMARK(BM_CardParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrivalToPaintedReport)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SelectionChangeRepainted)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
