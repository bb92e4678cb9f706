#pragma once
// A year of nights in a Morvane waveforms report (Osprey's, Bilevel's), as their benches drive it:
// the module's analysis view made in the analysis tests' frame in a scratch folder of its own,
// the year's data handed to it as the document's, its waveforms report shown; the whole year
// chosen again; and a step of either bar timed beside its report rebuilt and its window redrawn.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/base/HeronMessages.h"
#include "modules/kit/morvane/analysis/MorvaneAnalysisView.h"
#include "tests/modules/kit/analysis/AnalysisFrame.h"

namespace bench {

template <class View, class Report>
class WaveFormsYear {
public:
    using Data = typename View::Data;

    WaveFormsYear(const std::string& name, std::unique_ptr<Data> data) {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        m_dir = std::filesystem::temp_directory_path() /
                ("heron-" + name + "-waveforms-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        m_frame = new analysis_test::AnalysisFrameOf<View>;
        m_frame->Make(View::GetThisClass(), 1400, 800);
        m_frame->document = std::move(data);
        GetView().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(m_frame->document.get()), 0);
        GetView().SwitchChildReport(modkit::morvane::kReportWaveForms);
        m_driver.Pump();
    }
    ~WaveFormsYear() {
        m_frame->DestroyWindow();
        m_driver.Pump();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    WaveFormsYear(const WaveFormsYear&) = delete;
    WaveFormsYear& operator=(const WaveFormsYear&) = delete;

    View& GetView() { return *m_frame->View(); }
    Report& GetReport() { return *dynamic_cast<Report*>(GetView().GetReport(modkit::morvane::kReportWaveForms)); }
    Data& GetData() { return *dynamic_cast<Data*>(m_frame->document.get()); }
    const std::filesystem::path& Dir() const { return m_dir; }
    void Pump() { m_driver.Pump(); }
    // The whole year displayed again.
    void SelectYear() {
        GetReport().SetSelectionChanged();
        GetReport().SelectNights(GetView().GetSelectedNights());
        GetReport().UpdateWindow();
    }
    // The whole year selected over the state's iterations, beside `floor`'s time (a median of five
    // runs of it, each giving a value kept from the optimiser).
    template <class Floor>
    void TimeSelection(benchmark::State& state, Floor floor) {
        std::vector<double> runs;
        for (auto _ : state) runs.push_back(Milliseconds([&] { SelectYear(); }));
        Pump();
        const double median = Median(runs);
        std::vector<double> floors;
        for (int r = 0; r < 5; ++r) floors.push_back(Milliseconds([&] { benchmark::DoNotOptimize(floor()); }));
        const double floorMs = Median(floors);
        state.counters["median_ms"] = median;
        state.counters["minutes"] = GetReport().GetTotalMinutes();
        state.counters["floor_ms"] = floorMs;
        state.counters["x_floor"] = floorMs > 0 ? median / floorMs : 0;
    }
    // `step` timed over the state's iterations, then its parts on their own: the text report
    // rebuilt and the window redrawn; medians in the state's counters.
    template <class Step>
    void TimeSteps(benchmark::State& state, Step step) {
        std::vector<double> runs;
        bool forward = true;
        for (auto _ : state) {
            runs.push_back(Milliseconds([&] { step(forward); }));
            forward = !forward;
        }
        Pump();
        std::vector<double> updates, redraws;
        for (int r = 0; r < 5; ++r) {
            updates.push_back(Milliseconds([&] { GetReport().UpdateReport(); }));
            redraws.push_back(Milliseconds(
                [&] { GetReport().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }));
        }
        state.counters["median_ms"] = Median(runs);
        state.counters["report_ms"] = Median(updates);
        state.counters["redraw_ms"] = Median(redraws);
        state.counters["displayed"] = GetReport().GetDisplayedCount();
    }

private:
    std::filesystem::path m_dir;
    analysis_test::AnalysisFrameOf<View>* m_frame = nullptr;
    platform::ui::TestDriver m_driver;
};

}  // namespace bench
