// A year in the bilevel analysis view, from the tests' fixture builder (365 nights of 6 to 9 hours
// of a MapleST, every third one in two sessions, a settings change a month): the data taken in
// until the synthesis report is shown and painted, each report of the view rebuilt after the
// whole year is selected on the compliance graph (its panes filled and painted), and the PDF
// report of a template holding every print item over the year. The year's sessions parsed from
// their records are printed beside the intake as its floor (`parse_ms`); the PDF's size and the
// process's CPU time and peak memory beside its time. The year holds no flow recording: the flow
// report and its item are not measured here.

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
#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using petrel::ANALYSIS_REPORT;
using petrel::CTernBilAnalysis;
using petrel::CTernBilData;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The year's sessions, parsed from their records, in a data object of a MapleST.
std::unique_ptr<CTernBilData> YearData(const std::vector<petrel_test::Bytes>& records) {
    auto data = std::make_unique<CTernBilData>();
    data->SetDeviceType(SOMNIVALE_MAPLEST);
    int number = 1;
    for (const petrel_test::Bytes& record : records) {
        auto* session =
            new petrel::CTernBilSession(number++, record.data(), static_cast<int>(record.size()), nullptr, 0, 1);
        session->GetSessionSettings().SetDeviceType(SOMNIVALE_MAPLEST);
        data->AddSession(session, false);
    }
    return data;
}

// The program's settings file in a scratch folder, the year's records made once, and a frame
// that shows the analysis view on a data object of them.
class Year {
public:
    Year() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        m_dir = fs::temp_directory_path() / ("heron-petrel-year-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SetProfileFile(CString::FromUtf8((m_dir / "cfmain.ini").string()));
        for (const petrel_test::BilNight& n : petrel_test::AYearOfNights()) {
            const petrel_test::Bytes blocks = petrel_test::BilBlocks(n);
            m_records.push_back(petrel_test::Join({petrel_test::BilHeader(n, blocks), blocks}));
        }
        m_patient.m_PatientInfo.m_sLastName = u"Marchetti";
        m_patient.m_PatientInfo.m_sFirstName = u"Lucia";
        m_patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows";
    }
    ~Year() {
        Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    const std::vector<petrel_test::Bytes>& Records() const { return m_records; }
    platform::ui::TestDriver& Driver() { return m_driver; }
    const fs::path& Dir() const { return m_dir; }

    void Open() {
        Close();
        m_frame = new petrel_analysis_test::AnalysisFrame;
        m_frame->Make(CTernBilAnalysis::GetThisClass(), 1100, 800);
        m_driver.Pump();
    }
    void Close() {
        if (!m_frame) return;
        m_frame->DestroyWindow();
        m_frame = nullptr;
        m_driver.Pump();
    }
    CTernBilAnalysis& View() { return *m_frame->View(); }
    // The year handed over as the frame hands a loaded data file, until the synthesis is painted.
    void Give(std::unique_ptr<CTernBilData> data) {
        m_frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(m_frame->document.get()),
                           reinterpret_cast<LPARAM>(&m_patient));
        View().UpdateWindow();
        m_driver.Pump();
    }
    void Paint(ANALYSIS_REPORT kind) {
        if (CWnd* report = View().GetReport(kind); report && report->GetSafeHwnd())
            report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        m_driver.Pump();
    }
    void SelectWholeYear() {
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectAllItems();
        NMHDR header{graph.GetSafeHwnd(), CTernBilAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
    }

private:
    fs::path m_dir;
    std::vector<petrel_test::Bytes> m_records;
    petrel_analysis_test::AnalysisFrame* m_frame = nullptr;
    CQLDataPatient m_patient;
    platform::ui::TestDriver m_driver;
};

Year& TheYear() {
    static Year* year = new Year;  // lives to the end of the run, windows included
    return *year;
}

void DataIntake(benchmark::State& state) {
    Year& year = TheYear();
    std::vector<double> runs, parses;
    for (auto _ : state) {
        state.PauseTiming();
        year.Open();
        std::unique_ptr<CTernBilData> data;
        parses.push_back(bench::Milliseconds([&] { data = YearData(year.Records()); }));
        state.ResumeTiming();
        runs.push_back(bench::Milliseconds([&] { year.Give(std::move(data)); }));
    }
    if (year.View().GetCurrentReportKind() != petrel::AR_SYNTHESIS) state.SkipWithError("the synthesis is not shown");
    state.counters["median_ms"] = bench::Median(runs);
    state.counters["nights"] = year.View().GetNightCount();
    state.counters["parse_ms"] = bench::Median(parses);
}
BENCHMARK(DataIntake)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each report shown once on the year, then rebuilt: the whole year selected on the compliance
// graph reaches the report shown, which builds its content and paints it.
void ReportRebuild(benchmark::State& state) {
    Year& year = TheYear();
    const auto kind = static_cast<ANALYSIS_REPORT>(state.range(0));
    year.Open();
    year.Give(YearData(year.Records()));
    year.View().SwitchChildReport(kind, false);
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
}
BENCHMARK(ReportRebuild)
    ->ArgName("report")
    ->Arg(petrel::AR_GLOBAL_INFO)
    ->Arg(petrel::AR_SETTINGS)
    ->Arg(petrel::AR_SYNTHESIS)
    ->Arg(petrel::AR_RESPIRATORY_RATE)
    ->Arg(petrel::AR_WAVEFORMS)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The PDF report of a template holding every print item on the nights selected (the year),
// chosen in the report-choice dialog as the clinician does.
void PdfOfTheYear(benchmark::State& state) {
    Year& year = TheYear();
    const std::vector<modkit::PrintItemKey> keys = {{PRINT_INFO, u"Info", 1},
                                                    {PRINT_NOTES, u"Notes", 1},
                                                    {PRINT_CALENDAR, u"Calendar", 1},
                                                    {PRINT_SYNTHESIS, u"Synthesis", 1},
                                                    {PRINT_RESPIRATORY, u"Respiratory", 1},
                                                    {PRINT_RESPIRATORY_G, u"RespiratoryG", 1},
                                                    {PRINT_WAVEFORMS, u"Waveforms", 1},
                                                    {PRINT_WAVEFORMS_G, u"WaveformsG", 1},
                                                    {PRINT_FLOW_HR, u"FlowHR", 1},
                                                    {PRINT_SETTINGS, u"Settings", 1},
                                                    {PRINT_GLOBAL, u"Global", 1}};
    std::vector<STRUCT_PRINT_ITEM> items;
    for (const modkit::PrintItemKey& key : keys) {
        const bool period = key.type != PRINT_INFO && key.type != PRINT_NOTES;
        items.push_back({key.type, 1, period ? CString(u"*0") : CString()});
    }
    const modkit::tern::ReportTemplates store(u"Bil_", keys, 2639);
    store.Write(ReportModelMap{{u"Everything", items}}, u"Everything");
    // The view reads its templates when it is made.
    year.Open();
    year.Give(YearData(year.Records()));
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
            year.View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdReportTemplates, 0);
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
        fs::copy_file(path, fs::path(keep) / "petrel-year.pdf", fs::copy_options::overwrite_existing);
}
BENCHMARK(PdfOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
