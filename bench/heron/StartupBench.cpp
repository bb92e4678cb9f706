// Start-up with 1,000 patients in the patient root (their records and the identifier registry):
// the built program started as a user starts it, offscreen, in a data folder of its own, until
// its main window has been made and shown, then closed as the session closes it; beside it, in
// the same run, the floor: a bare Qt program that shows and paints one window and ends
// (`x_floor`). The same start with an empty patient root beside one of 1,000 patients of 100
// downloads each, alternately in one run (`x_empty`). And within one process, the application's
// start-up to the home page painted.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/ui/Application.h"
#include "platform/ui/CWnd.h"

extern char** environ;

namespace {

using bench::Median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPatients = 1000;

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A data folder whose patient root holds the clinic's patients, each with `downloads` data
// files (named as real ones, small; start-up must not read them).
class ClinicFolder {
public:
    explicit ClinicFolder(int patients = kPatients, int downloads = 0) {
        std::string pattern = (fs::temp_directory_path() / "heron-startup-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
        heron::RegisterStringTable();
        CHeronMainApp app;
        app.InitFolders();
        CPUIDFinder registry(app.GetPatientRoot());
        for (int i = 1; i <= patients; ++i) {
            CString puid;
            puid.Format(u"PAT%.8d", i);
            CQLDataPatient record(puid, app.GetPatientRoot());
            record.m_PatientInfo.m_sLastName = u"Lastname";
            record.m_PatientInfo.m_sFirstName = u"Firstname";
            record.Save(false);
            const std::string folder = (app.GetPatientRoot() + puid + u"/").ToUtf8();
            for (int d = 0; d < downloads; ++d) {
                char name[64];
                std::snprintf(name, sizeof name, "%s_2015%02d%02d1432.pat2", puid.ToUtf8().c_str(), 1 + d / 28,
                              1 + d % 28);
                std::ofstream(folder + name, std::ios::binary) << std::string(512, '\x5a');
            }
            registry.InsertIdentity(CPUIDIdentity(u"Lastname", u"Firstname", CMyOleDateTime(1950, 1, 1, 0, 0, 0),
                                                  u"Town", puid, u"SN0000000001", 2470),
                                    0);
        }
        registry.Save();
        ::unsetenv("HERON_DATA_DIR");
    }
    ~ClinicFolder() { fs::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const ClinicFolder& Clinic() {
    static const ClinicFolder folder;
    return folder;
}

const ClinicFolder& EmptyClinic() {
    static const ClinicFolder folder(0, 0);
    return folder;
}

const ClinicFolder& ClinicWithDownloads() {
    static const ClinicFolder folder(kPatients, 100);
    return folder;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `program` offscreen with the clinic's data folder and, when asked, closes it as the
// session would once its frame is up. The milliseconds from the start to the end of the process,
// or a negative value when it did not end cleanly.
double RunOnce(const char* program, bool signalWhenReady, const ClinicFolder& clinic = Clinic()) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HERON_DATA_DIR=" + clinic.Path());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const fs::path settings = fs::path(clinic.Path()) / "cfmain.ini";
    fs::remove(settings);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    if (signalWhenReady) {
        // The frame has read its settings when its compliance keys are written; the window is
        // shown and painted in the same start-up, before the program's loop takes the signal.
        while (ReadAll(settings).find("WithoutApneaCNT") == std::string::npos && Milliseconds(start) < 20000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::kill(pid, SIGTERM);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Milliseconds(start);
}

void Timed(benchmark::State& state, const char* program, bool signalWhenReady, bool againstFloor) {
    Clinic();
    std::vector<double> runs;
    for (auto _ : state) {
        const double ms = RunOnce(program, signalWhenReady);
        if (ms < 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        runs.push_back(ms);
    }
    const double median = Median(runs);
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    if (againstFloor) {
        std::vector<double> floor;
        for (int i = 0; i < 5; ++i) floor.push_back(RunOnce(HERON_STARTUP_FLOOR, false));
        state.counters["floor_ms"] = Median(floor);
        state.counters["x_floor"] = median / Median(floor);
    }
}

void BM_ProgramStartToShownThenClosed(benchmark::State& state) {
    Timed(state, HERON_PROGRAM, true, true);
}
BENCHMARK(BM_ProgramStartToShownThenClosed)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// 1,000 patients of 100 downloads each beside an empty patient root, one start of each in turn.
void BM_StartWith100000DownloadsBesideAnEmptyRoot(benchmark::State& state) {
    EmptyClinic();
    ClinicWithDownloads();
    std::vector<double> full, empty;
    for (auto _ : state) {
        const double e = RunOnce(HERON_PROGRAM, true, EmptyClinic());
        const double f = RunOnce(HERON_PROGRAM, true, ClinicWithDownloads());
        if (e < 0 || f < 0) return state.SkipWithError("the program did not start and end cleanly");
        empty.push_back(e);
        full.push_back(f);
    }
    state.counters["median_ms"] = Median(full);
    state.counters["max_ms"] = *std::max_element(full.begin(), full.end());
    state.counters["empty_ms"] = Median(empty);
    state.counters["x_empty"] = Median(full) / Median(empty);
}
BENCHMARK(BM_StartWith100000DownloadsBesideAnEmptyRoot)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_FloorBareQtWindow(benchmark::State& state) {
    Timed(state, HERON_STARTUP_FLOOR, false, false);
}
BENCHMARK(BM_FloorBareQtWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Inside one process: the application object's start-up (folders, document, frame with its
// settings, home view) until the home page is painted at its restored size.
void BM_StartUpToHomePagePaintedInProcess(benchmark::State& state) {
    Clinic();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::EnsureApplication();
    ::setenv("HERON_DATA_DIR", Clinic().Path().c_str(), 1);
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = Clock::now();
        CHeronMainApp app;
        if (!app.InitInstance() || !app.m_pMainWnd) {
            state.SkipWithError("start-up failed");
            break;
        }
        app.m_pMainWnd->UpdateWindow();
        runs.push_back(Milliseconds(start));
        app.m_pMainWnd->DestroyWindow();
    }
    ::unsetenv("HERON_DATA_DIR");
    state.counters["median_ms"] = Median(runs);
}
BENCHMARK(BM_StartUpToHomePagePaintedInProcess)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
