// A year in the bilevel analysis view (bench/bilevel/BilevelYear.h: 365 nights of a MapleST, every
// third one in two sessions), as bench/AnalysisYear.h measures Petrel's: the data taken in until
// the synthesis is shown and painted, beside the year's sessions made from their records
// (`parse_ms`, the floor), and each report the view has rebuilt once the whole year is selected on
// the compliance graph. Goals: the year shown in under 200 ms, each report rebuilt in under 300 ms.

#include "bench/AnalysisYear.h"
#include "bench/bilevel/BilevelYear.h"

namespace {

using bench::year::TheYear;
using bilevel_bench::BilevelYear;

// Each report shown once on the year, then rebuilt: the whole year selected on the compliance
// graph reaches the report shown, which builds its content and paints it.
void ReportRebuild(benchmark::State& state) {
    auto& year = TheYear<BilevelYear>();
    const int kind = static_cast<int>(state.range(0));
    year.Open();
    year.Give(year.Module().Fresh());
    if (!year.View().GetReport(kind)) {
        state.SkipWithError("this report is not built yet");
        return;
    }
    year.View().SwitchChildReport(kind);
    year.Paint(kind);
    std::vector<double> runs;
    for (auto _ : state) {
        runs.push_back(bench::Milliseconds([&] {
            year.SelectWholeYear();
            year.Paint(kind);
        }));
    }
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["selected_nights"] = static_cast<double>(year.View().GetSelectedNights().GetSize());
    if (bench::Median(runs) >= 300) state.SkipWithError("the rebuild misses its goal (under 300 ms)");
}

[[maybe_unused]] const int registered = [] {
    benchmark::RegisterBenchmark(
        "DataIntake", [](benchmark::State& s) { bench::year::DataIntake<BilevelYear>(s, bilevel::AR_SYNTHESIS); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    auto* rebuild = benchmark::RegisterBenchmark("ReportRebuild", ReportRebuild);
    rebuild->ArgName("report");
    for (int kind : {bilevel::AR_GLOBAL_INFO, bilevel::AR_SETTINGS, bilevel::AR_SYNTHESIS, bilevel::AR_COMPLIANCE,
                     bilevel::AR_RESPIRATORY_RATE, bilevel::AR_WAVEFORMS})
        rebuild->Arg(kind);
    rebuild->Unit(benchmark::kMillisecond)->Iterations(5);
    return 0;
}();

}  // namespace
