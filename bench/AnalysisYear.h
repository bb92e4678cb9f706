#pragma once
// A year in a Tern module's analysis view: the data taken in until the synthesis report is shown
// and painted, each report of the view rebuilt after the whole year is selected on the compliance
// graph (its panes filled and painted), and the PDF report of a template holding every print item
// over the year. The year's parse is printed beside the intake as its floor (`parse_ms`); the PDF's
// size, the process's CPU time and peak memory beside its time. Each module's bench is a
// configuration of it:
//
//   struct MyYear {
//       using Analysis = ...;  // its analysis view
//       using Data = ...;
//       using Frame = ...;     // analysis_test::AnalysisFrameOf<Analysis>
//       static constexpr const char* kFolder;   // the scratch folder's stem
//       static constexpr const char* kPdfName;  // the PDF kept in HERON_SHOT_DIR
//       static constexpr const char16_t* kTemplatePrefix;
//       MyYear();                               // the year made once
//       std::unique_ptr<Data> Fresh() const;    // a data object of the year, as a load hands it
//       double ParseMs() const;                 // one parse of the year, the intake's floor
//       void Patient(CQLDataPatient&) const;
//       static std::vector<int> Reports();      // the reports rebuilt
//       static std::vector<modkit::PrintItemKey> PrintKeys();
//       // A report whose nights are its own rebuilds itself here; false: the year selected.
//       static bool RebuildOwn(Analysis&, CWnd* report);
//   };
//   HERON_ANALYSIS_YEAR_BENCHES(MyYear)

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/base/HeronMessages.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/support/TestDriver.h"

namespace bench::year {

namespace fs = std::filesystem;

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The program's settings file in a scratch folder, the year made once, and a frame that shows the
// analysis view on a data object of it.
template <class M>
class Year {
public:
    using Analysis = typename M::Analysis;
    using Data = typename M::Data;

    Year() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        m_dir = fs::temp_directory_path() / (std::string(M::kFolder) + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
    }
    ~Year() {
        Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    const M& Module() const { return m_module; }
    platform::ui::TestDriver& Driver() { return m_driver; }
    const fs::path& Dir() const { return m_dir; }

    void Open() {
        Close();
        m_frame = new typename M::Frame;
        m_frame->Make(Analysis::GetThisClass(), 1100, 800);
        m_driver.Pump();
    }
    void Close() {
        if (!m_frame) return;
        m_frame->DestroyWindow();
        m_frame = nullptr;
        m_driver.Pump();
    }
    Analysis& View() { return *m_frame->View(); }
    // The year handed over as the frame hands a loaded data file, until the synthesis is painted.
    void Give(std::unique_ptr<Data> data) {
        m_frame->document = std::move(data);
        m_module.Patient(m_patient);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(m_frame->document.get()),
                           reinterpret_cast<LPARAM>(&m_patient));
        View().UpdateWindow();
        m_driver.Pump();
    }
    template <class Kind>
    void Paint(Kind kind) {
        if (CWnd* report = View().GetReport(kind); report && report->GetSafeHwnd()) {
            report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        m_driver.Pump();
    }
    void SelectWholeYear() {
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectAllItems();
        NMHDR header{graph.GetSafeHwnd(), Analysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
    }

private:
    fs::path m_dir;
    M m_module;
    typename M::Frame* m_frame = nullptr;
    CQLDataPatient m_patient;
    platform::ui::TestDriver m_driver;
};

template <class M>
Year<M>& TheYear() {
    static auto* year = new Year<M>;  // lives to the end of the run, windows included
    return *year;
}

template <class M, class Kind>
void DataIntake(benchmark::State& state, Kind synthesis) {
    Year<M>& year = TheYear<M>();
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        year.Open();
        auto data = year.Module().Fresh();
        state.ResumeTiming();
        runs.push_back(bench::Milliseconds([&] { year.Give(std::move(data)); }));
    }
    if (year.View().GetCurrentReportKind() != synthesis) state.SkipWithError("the synthesis is not shown");
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["nights"] = year.View().GetNightCount();
    std::vector<double> parses;
    for (int i = 0; i < 3; ++i) parses.push_back(year.Module().ParseMs());
    state.counters["parse_ms"] = bench::Median(parses);
}

// Each report shown once on the year, then rebuilt: the whole year selected on the compliance
// graph reaches the report shown, which builds its content and paints it.
template <class M, class Kind>
void ReportRebuild(benchmark::State& state) {
    Year<M>& year = TheYear<M>();
    const auto kind = static_cast<Kind>(state.range(0));
    year.Open();
    year.Give(year.Module().Fresh());
    if (!year.View().GetReport(kind)) {
        state.SkipWithError("this report is not built yet");
        return;
    }
    year.View().SwitchChildReport(kind, false);
    year.Paint(kind);
    std::vector<double> runs;
    for (auto _ : state) {
        runs.push_back(bench::Milliseconds([&] {
            if (!M::RebuildOwn(year.View(), year.View().GetReport(kind))) year.SelectWholeYear();
            year.Paint(kind);
        }));
    }
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["selected_nights"] = static_cast<double>(year.View().GetSelectedNights().GetSize());
}

// The PDF report of a template holding every print item on the nights selected (the year),
// chosen in the report-choice dialog as the clinician does.
template <class M>
void PdfOfTheYear(benchmark::State& state) {
    Year<M>& year = TheYear<M>();
    const std::vector<modkit::PrintItemKey> keys = M::PrintKeys();
    std::vector<STRUCT_PRINT_ITEM> items;
    for (const modkit::PrintItemKey& key : keys) {
        const bool period = key.type != PRINT_INFO && key.type != PRINT_NOTES;
        items.push_back({key.type, 1, period ? CString(u"*0") : CString()});
    }
    const modkit::tern::ReportTemplates store(M::kTemplatePrefix, keys, 2639);
    store.Write(ReportModelMap{{u"Everything", items}}, u"Everything");
    // The view reads its templates when it is made.
    year.Open();
    year.Give(year.Module().Fresh());
    const std::string path = (year.Dir() / "year.pdf").string();
    std::vector<double> runs, cpu;
    for (auto _ : state) {
        fs::remove(path);
        year.Driver().OnNextDialog([&year](CDialog& dialog) {
            year.Driver().ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
            dialog.EndDialog(IDOK);
        });
        year.Driver().QueueFileAnswer(CString::FromUtf8(path));
        const double cpuBefore = CpuSeconds();
        runs.push_back(bench::Milliseconds([&] {
            year.View().SendMessage(WM_COMMAND, M::Analysis::kCmdReportTemplates, 0);
            year.Driver().Pump();
        }));
        cpu.push_back(CpuSeconds() - cpuBefore);
    }
    if (!fs::exists(path)) {
        state.SkipWithError("no PDF was written");
        return;
    }
    state.counters["median_s"] = bench::Median(runs) / 1000;
    state.counters["cpu_s"] = bench::Median(cpu);
    state.counters["pdf_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
    const std::string info = (year.Dir() / "info.txt").string();
    if (std::system(("pdfinfo '" + path + "' > '" + info + "' 2>/dev/null").c_str()) == 0) {
        std::ifstream in(info);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Pages:", 0) == 0) state.counters["pages"] = std::stod(line.substr(6));
    }
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(path, fs::path(keep) / M::kPdfName, fs::copy_options::overwrite_existing);
}

// The three benchmarks under the names the figures are known by.
template <class M, class Kind>
int Register(Kind synthesis) {
    benchmark::RegisterBenchmark("DataIntake", [synthesis](benchmark::State& s) { DataIntake<M>(s, synthesis); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    auto* rebuild = benchmark::RegisterBenchmark("ReportRebuild", ReportRebuild<M, Kind>);
    rebuild->ArgName("report");
    for (int kind : M::Reports()) rebuild->Arg(kind);
    rebuild->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("PdfOfTheYear", PdfOfTheYear<M>)->Unit(benchmark::kMillisecond)->Iterations(3);
    return 0;
}

}  // namespace bench::year
