// Looking patients up by a name whose case differs from the disk's: a patient root of 2,000
// patient folders, 1,000 lookups of folder names written in capitals where the disk has them in
// lower case. Beside it, in the same run, the reference: the same lookups each scanning the
// folder (the listing read, sorted and compared without case). Printed: the time of the 1,000
// lookups (ms_per_1000) and the ratio to the scans (x_scan).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/core/FileSystem.h"

namespace {

using bench::Median;
using bench::Milliseconds;

namespace fs = std::filesystem;

constexpr int kPatients = 2000;
constexpr int kLookups = 1000;

struct Root {
    Root() {
        char tmpl[] = "/tmp/heron-lookup-XXXXXX";
        path = ::mkdtemp(tmpl) ? tmpl : "";
        for (int i = 0; i < kPatients; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "pat%08d", i);
            fs::create_directory(path + "/" + name);
        }
        ::usleep(200'000);  // the folder as it stands once the patients are filed
    }
    ~Root() { fs::remove_all(path); }
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    std::string path;
};

std::vector<CString> Wanted() {
    std::vector<CString> names;
    for (int i = 0; i < kLookups; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PAT%08d", (i * 7919) % kPatients);
        names.push_back(CString::FromUtf8(name));
    }
    return names;
}

// The reference: a scan of the folder for each lookup.
std::string Scan(const std::string& folder, const CString& name) {
    std::vector<std::string> entries;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) entries.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& e : entries)
        if (e != "." && e != ".." && CString::FromUtf8(e).CompareNoCase(name) == 0) return folder + "/" + e;
    return {};
}

void PatientLookups(benchmark::State& state) {
    const Root root;
    const CString folder = CString::FromUtf8(root.path);
    const std::vector<CString> wanted = Wanted();
    std::vector<double> runs;
    for (auto _ : state) {
        runs.push_back(Milliseconds([&] {
            for (const CString& name : wanted)
                if (platform::FindCaseInsensitive(folder, name).IsEmpty()) state.SkipWithError("not found");
        }));
        state.SetIterationTime(runs.back() / 1000);
    }
    std::vector<double> scans;
    for (int r = 0; r < 3; ++r)
        scans.push_back(Milliseconds([&] {
            for (const CString& name : wanted) benchmark::DoNotOptimize(Scan(root.path, name));
        }));
    const double median = Median(runs);
    state.counters["ms_per_1000"] = median;
    state.counters["scan_ms"] = Median(scans);
    state.counters["x_scan"] = median / Median(scans);
}

}  // namespace

BENCHMARK(PatientLookups)->UseManualTime()->Unit(benchmark::kMillisecond);
