// A year in the auto-CPAP analysis view, from the tests' report data (365 nights of 6 to 9 hours,
// every third one in two sessions, a settings change a month, 8 hours of flow): the data taken
// in until the synthesis report is shown and painted, each report of the view rebuilt after the
// whole year is selected on the compliance graph (its panes filled and painted; the flow report,
// whose nights are its own, filled again from the flow buffer), and the PDF report of a template
// holding every print item over the year. The card's parse is printed beside the intake as its
// floor (`parse_ms`); the PDF's size and the process's CPU time beside its time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/reports/CPDFOptions.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/gannet/analysis/CTernAutoFlowHRReport.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "tests/modules/gannet/analysis/ReportData.h"

namespace {

namespace fs = std::filesystem;
using gannet::ANALYSIS_REPORT;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The program's settings file in a scratch folder, the year parsed once, and a frame that shows
// the analysis view on a copy of it.
class Year {
public:
    Year() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        m_dir = fs::temp_directory_path() / ("heron-year-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        m_year = report_test::YearData();
    }
    ~Year() {
        Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    const CTernAutoData& Data() const { return *m_year; }
    platform::ui::TestDriver& Driver() { return m_driver; }
    const fs::path& Dir() const { return m_dir; }

    void Open() {
        Close();
        m_frame = new analysis_test::AnalysisFrame;
        m_frame->Make(CTernAutoAnalysis::GetThisClass(), 1100, 800);
        m_driver.Pump();
    }
    void Close() {
        if (!m_frame) return;
        m_frame->DestroyWindow();
        m_frame = nullptr;
        m_driver.Pump();
    }
    CTernAutoAnalysis& View() { return *m_frame->View(); }
    // The year handed over as the frame hands a loaded data file, until the synthesis is painted.
    void Give(std::unique_ptr<CTernAutoData> data) {
        m_frame->document = std::move(data);
        report_test::MonthPatient(m_patient);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(m_frame->document.get()),
                           reinterpret_cast<LPARAM>(&m_patient));
        View().UpdateWindow();
        m_driver.Pump();
    }
    std::unique_ptr<CTernAutoData> Copy() const { return std::make_unique<CTernAutoData>(*m_year); }
    void Paint(ANALYSIS_REPORT kind) {
        if (CWnd* report = View().GetReport(kind); report && report->GetSafeHwnd()) {
            report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        m_driver.Pump();
    }
    void SelectWholeYear() {
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectAllItems();
        NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
    }

private:
    fs::path m_dir;
    std::unique_ptr<CTernAutoData> m_year;
    analysis_test::AnalysisFrame* m_frame = nullptr;
    CQLDataPatient m_patient;
    platform::ui::TestDriver m_driver;
};

Year& TheYear() {
    static Year* year = new Year;  // lives to the end of the run, windows included
    return *year;
}

void DataIntake(benchmark::State& state) {
    Year& year = TheYear();
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        year.Open();
        auto copy = year.Copy();
        state.ResumeTiming();
        runs.push_back(bench::Milliseconds([&] { year.Give(std::move(copy)); }));
    }
    if (year.View().GetCurrentReportKind() != gannet::AR_SYNTHESIS) state.SkipWithError("the synthesis is not shown");
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["nights"] = year.View().GetNightCount();
    // The floor: the year's card parsed into a data object, as a data file's load does.
    std::vector<double> parses;
    for (int i = 0; i < 3; ++i) {
        CTernAutoData data;
        CByteArray raw;
        const_cast<CTernAutoData&>(year.Data()).GetRawData(raw);
        data.SetRawData(raw);
        parses.push_back(bench::Milliseconds([&] { data.SortSessionFromDLD(); }));
    }
    state.counters["parse_ms"] = bench::Median(parses);
}
BENCHMARK(DataIntake)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each report shown once on the year, then rebuilt: the whole year selected on the compliance
// graph reaches the report shown, which builds its content and paints it.
void ReportRebuild(benchmark::State& state) {
    Year& year = TheYear();
    const auto kind = static_cast<ANALYSIS_REPORT>(state.range(0));
    year.Open();
    year.Give(year.Copy());
    if (!year.View().GetReport(kind)) {
        state.SkipWithError("this report is not built yet");
        return;
    }
    year.View().SwitchChildReport(kind, false);
    year.Paint(kind);
    auto* flow = dynamic_cast<gannet::CTernAutoFlowHRReport*>(year.View().GetReport(kind));
    std::vector<double> runs;
    for (auto _ : state) {
        runs.push_back(bench::Milliseconds([&] {
            if (flow) {
                // Its nights are its own: the fill from the flow buffer, then the nights it covers.
                flow->DataReplaced();
                flow->SetDataChanged();
                flow->SelectDates(year.View().GetSelectedNights());
            } else {
                year.SelectWholeYear();
            }
            year.Paint(kind);
        }));
    }
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["selected_nights"] = static_cast<double>(year.View().GetSelectedNights().GetSize());
}
BENCHMARK(ReportRebuild)
    ->ArgName("report")
    ->Arg(gannet::AR_GLOBAL_INFO)
    ->Arg(gannet::AR_SETTINGS)
    ->Arg(gannet::AR_SYNTHESIS)
    ->Arg(gannet::AR_PRESSURE)
    ->Arg(gannet::AR_WAVEFORMS)
    ->Arg(gannet::AR_FLOWHR)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The PDF report of a template holding every print item on the nights selected (the year),
// chosen in the report-choice dialog as the clinician does.
void PdfOfTheYear(benchmark::State& state) {
    Year& year = TheYear();
    std::vector<STRUCT_PRINT_ITEM> items;
    for (PRINT_ITEM_TYPE type :
         {PRINT_INFO, PRINT_NOTES, PRINT_CALENDAR, PRINT_SYNTHESIS, PRINT_PRESSURE, PRINT_PRESSURE_G, PRINT_WAVEFORMS,
          PRINT_WAVEFORMS_G, PRINT_FLOW_HR, PRINT_SETTINGS, PRINT_GLOBAL}) {
        const bool period = type != PRINT_INFO && type != PRINT_NOTES;
        items.push_back({type, 1, period ? CString(u"*0") : CString()});
    }
    const modkit::tern::ReportTemplates store(u"Auto_",
                                              {{PRINT_INFO, u"Info", 1},
                                               {PRINT_NOTES, u"Notes", 1},
                                               {PRINT_CALENDAR, u"Calendar", 1},
                                               {PRINT_SYNTHESIS, u"Synthesis", 1},
                                               {PRINT_PRESSURE, u"Pressure", 1},
                                               {PRINT_PRESSURE_G, u"PressureG", 1},
                                               {PRINT_WAVEFORMS, u"Waveforms", 1},
                                               {PRINT_WAVEFORMS_G, u"WaveformsG", 1},
                                               {PRINT_FLOW_HR, u"FlowHR", 1},
                                               {PRINT_SETTINGS, u"Settings", 1},
                                               {PRINT_GLOBAL, u"Global", 1}},
                                              2639);
    store.Write(ReportModelMap{{u"Everything", items}}, u"Everything");
    // The view reads its templates when it is made.
    year.Open();
    year.Give(year.Copy());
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
            year.View().SendMessage(WM_COMMAND, CTernAutoAnalysis::kCmdReportTemplates, 0);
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
    std::string pages;
    {
        const std::string info = (year.Dir() / "info.txt").string();
        if (std::system(("pdfinfo '" + path + "' > '" + info + "' 2>/dev/null").c_str()) == 0) {
            std::ifstream in(info);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("Pages:", 0) == 0) state.counters["pages"] = std::stod(line.substr(6));
        }
    }
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(path, fs::path(keep) / "gannet-year.pdf", fs::copy_options::overwrite_existing);
}
BENCHMARK(PdfOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
