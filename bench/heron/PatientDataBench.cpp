// The patient data page in the program's main window for a patient with 260 weekly memory-card
// downloads of one device (five years, seven nights each): the page opened (the history rebuilt
// from the files and listed), a one-year analysis period joined from them, and beside them the
// floor: the 260 files read and parsed, nothing more. And the page of a patient with 500 such
// downloads beside one with a single download: its time, and the memory it takes above the
// other's (from the index beside the files, and with the index gone, read from every file).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/DownloadIndex.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "tests/heron/patients/PatientDataFiles.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWeeks = 260;
constexpr const char16_t* kPuid = u"PAT00000001";
constexpr const char16_t* kOne = u"PAT00000002";   // a single download
constexpr const char16_t* kMany = u"PAT00000003";  // 500 downloads
constexpr int kManyDownloads = 500;

class Program {
public:
    Program() {
        std::string pattern = (fs::temp_directory_path() / "heron-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        heron::RegisterStringTable();
        app.InitFolders();
        CPUIDFinder registry(app.GetPatientRoot());
        for (const char16_t* puid : {kPuid, kOne, kMany}) {
            CQLDataPatient record(puid, app.GetPatientRoot());
            record.m_PatientInfo.m_sLastName = u"Ashdown";
            record.Save(false);
            record.SetCurrentDevice(SOMNIVALE_CEDAR, u"SN2470000123");
            registry.InsertIdentity(CPUIDIdentity(u"Ashdown", u"Clara", CMyOleDateTime(1950, 1, 1, 0, 0, 0), u"", puid,
                                                  u"SN2470000123", 2470),
                                    0);
        }
        registry.Save();
        const CString profile = app.GetProfilePath();
        WritePrivateProfileString(u"Display", u"ShowCmd", u"5", profile);
        driver = std::make_unique<platform::ui::TestDriver>();
        app.InitInstance();
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        driver->Pump();
        const std::string folder = (app.GetPatientRoot() + kPuid + u"/").ToUtf8();
        CMyOleDateTime read(2016, 1, 4, 9, 0, 0);
        for (int w = 0; w < kWeeks; ++w) {
            patient_test::StoreCard(*Doc(), folder, "dl_" + std::to_string(w) + ".pat2", patient_test::CardOf(read, 7),
                                    kPuid);
            read += CMyOleDateTimeSpan(7, 0, 0, 0);
        }
        last = read;
        for (const auto& [puid, count] : {std::pair{kOne, 1}, std::pair{kMany, kManyDownloads}}) {
            const std::string other = (app.GetPatientRoot() + puid + u"/").ToUtf8();
            CMyOleDateTime day(2012, 1, 2, 9, 0, 0);
            for (int w = 0; w < count; ++w) {
                patient_test::StoreCard(*Doc(), other, "dl_" + std::to_string(w) + ".pat2",
                                        patient_test::CardOf(day, 7), puid);
                day += CMyOleDateTimeSpan(7, 0, 0, 0);
            }
        }
        Select(kPuid);
    }
    void Select(const CString& puid) {
        CPUIDIdentity identity;
        CPUIDFinder finder(app.GetPatientRoot());
        finder.Load();
        finder.FindByPUID(identity, puid);
        View()->SelectPatient(identity);
    }
    ~Program() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        driver.reset();
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_path);
    }
    PatientMgrView* View() const { return frame ? dynamic_cast<PatientMgrView*>(frame->GetActiveView()) : nullptr; }
    CHeronMainDoc* Doc() const { return View() ? dynamic_cast<CHeronMainDoc*>(View()->GetDocument()) : nullptr; }

    CHeronMainApp app;
    std::unique_ptr<platform::ui::TestDriver> driver;
    CMainFrame* frame = nullptr;
    CMyOleDateTime last;

private:
    std::string m_path;
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_OpenPatientDataPage(benchmark::State& state) {
    Program& program = TheProgram();
    PatientMgrView* view = program.View();
    if (!view) return state.SkipWithError("no patient manager");
    for (auto _ : state) {
        state.PauseTiming();
        view->SendMessage(UM_SHOW_PAGE, 0, 0);
        state.ResumeTiming();
        if (view->SendMessage(UM_SHOW_PAGE, 21, 0) != 0) state.SkipWithError("page 21 refused");
    }
    UINT rows = 0;
    view->DataPage().List().GetRowNumber(rows);
    if (rows != kWeeks) state.SkipWithError("not every download listed");
}
BENCHMARK(BM_OpenPatientDataPage)->Unit(benchmark::kMillisecond);

void BM_OneYearPeriodOf260Downloads(benchmark::State& state) {
    Program& program = TheProgram();
    PatientMgrView* view = program.View();
    if (!view || view->SendMessage(UM_SHOW_PAGE, 21, 0) != 0) return state.SkipWithError("no data page");
    const CMyOleDateTime to = program.last - CMyOleDateTimeSpan(7, 0, 0, 0);  // the last card's day
    const CMyOleDateTime from = to - CMyOleDateTimeSpan(365, 0, 0, 0);
    for (auto _ : state) {
        std::unique_ptr<CPPCData> period = PatientDataPage::BuildPeriod(*program.Doc(), from, to);
        if (!period || period->GetSessionCount() < 360) {
            state.SkipWithError(
                ("not a year of nights: " + std::to_string(period ? period->GetSessionCount() : -1)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_OneYearPeriodOf260Downloads)->Unit(benchmark::kMillisecond);

// The data page of the patient of 500 downloads, after the one of one download, each opened
// afresh; and the memory the larger takes above the smaller.
void BM_DataPageOf500BesideOne(benchmark::State& state) {
    Program& program = TheProgram();
    PatientMgrView* view = program.View();
    if (!view) return state.SkipWithError("no patient manager");
    // The page opened for `puid`: its time, and the process's peak above what it held before.
    const auto open = [&](const char16_t* puid, double& peakAbove) {
        view->SendMessage(UM_SHOW_PAGE, 0, 0);
        program.Select(puid);
        const double before = bench::StatusMiB("VmRSS");
        bench::ResetPeak();
        bool shown = false;
        const double ms = bench::Milliseconds([&] { shown = view->SendMessage(UM_SHOW_PAGE, 21, 0) == 0; });
        peakAbove = bench::StatusMiB("VmHWM") - before;
        if (!shown) state.SkipWithError("page 21 refused");
        return ms;
    };
    std::vector<double> many, one, above;
    for (auto _ : state) {
        double oneAbove = 0, manyAbove = 0;
        one.push_back(open(kOne, oneAbove));
        many.push_back(open(kMany, manyAbove));
        above.push_back(manyAbove - oneAbove);
    }
    UINT rows = 0;
    view->DataPage().List().GetRowNumber(rows);
    if (rows != kManyDownloads) state.SkipWithError("not every download listed");
    // Without the index: every file read whole once, and the index made again.
    const CString folder = program.app.GetPatientRoot() + kMany;
    std::filesystem::remove((folder + u"/" + heron::data::DownloadIndex::kFileName).ToUtf8());
    double wholeAbove = 0;
    const double whole = open(kMany, wholeAbove);
    state.counters["median_ms"] = bench::Median(many);
    state.counters["one_ms"] = bench::Median(one);
    state.counters["max_ms"] = *std::max_element(many.begin(), many.end());
    state.counters["above_one_MiB"] = *std::max_element(above.begin(), above.end());
    state.counters["no_index_ms"] = whole;
    state.counters["no_index_peak_MiB"] = wholeAbove;
}
BENCHMARK(BM_DataPageOf500BesideOne)->Unit(benchmark::kMillisecond)->Iterations(6);

// The floor of the page: each file read and parsed once, without summary or list.
void BM_Floor_Read260DataFiles(benchmark::State& state) {
    Program& program = TheProgram();
    CHeronMainDoc* doc = program.Doc();
    if (!doc) return state.SkipWithError("no document");
    const CString folder = program.app.GetPatientRoot() + kPuid;
    for (auto _ : state) {
        for (int w = 0; w < kWeeks; ++w) {
            gannet::CTernAutoData data;
            CString name;
            name.Format(u"/dl_%d.pat2", w);
            if (doc->LoadDataFile(&data, folder + name) != 0) state.SkipWithError("a file did not load");
        }
    }
}
BENCHMARK(BM_Floor_Read260DataFiles)->Unit(benchmark::kMillisecond);

}  // namespace
