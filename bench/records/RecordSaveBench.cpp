// Saving a patient record file of 256 KB the safe way: a temporary file beside it, the contents
// synced, the rename over the old file, the folder synced. Beside it, in the same run, the same
// replacement as it was done before, the contents synced three times (archive close, file flush,
// an explicit sync). The system's fsync is wrapped to count the calls. Printed: the median time
// of a save (median_ms), the syncs of one save (file_syncs, folder_syncs) and the ratio to the
// three-sync save (x_three_syncs).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "common/records/RecordFiles.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileSystem.h"

namespace {

using bench::Median;
using bench::Milliseconds;

int g_fileSyncs = 0;
int g_folderSyncs = 0;

}  // namespace

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (::fstat(fd, &st) == 0) ++(S_ISDIR(st.st_mode) ? g_folderSyncs : g_fileSyncs);
    return real(fd);
}

namespace {

constexpr int kWords = 64 * 1024;  // 256 KB

void Body(CArchive& ar) {
    for (int i = 0; i < kWords; ++i) ar << i;
}

// The replacement as it was: the archive's close, a flush and an explicit sync of the contents.
bool ThreeSyncSave(const std::string& target) {
    std::string temp;
    const int fd = platform::CreateTemporaryBeside(target, temp);
    if (fd < 0) return false;
    ::close(fd);
    CFile file;
    if (!file.Open(CString::FromUtf8(temp), CFile::modeCreate | CFile::modeWrite)) return false;
    {
        CArchive ar(&file, CArchive::store);
        Body(ar);
        ar.Close();
    }
    ::fsync(file.m_hFile);
    ::fsync(file.m_hFile);
    file.Close();
    if (::rename(temp.c_str(), target.c_str()) != 0) return false;
    platform::SyncFolderOf(target);
    return true;
}

void SavePatientFile(benchmark::State& state) {
    // Beside the build, on the disk the patient files would live on (not a memory file system).
    const std::string folder = platform::ProgramFolder().ToUtf8() + "bench-records";
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/PAT00000001.dat";
    const CString path = CString::FromUtf8(target);
    std::vector<double> runs, before;
    int fileSyncs = 0, folderSyncs = 0;
    for (auto _ : state) {
        g_fileSyncs = g_folderSyncs = 0;
        CFile file;
        runs.push_back(Milliseconds([&] {
            if (!records::WriteArchiveFile(path, file, Body)) state.SkipWithError("not saved");
        }));
        fileSyncs = g_fileSyncs;
        folderSyncs = g_folderSyncs;
        before.push_back(Milliseconds([&] {
            if (!ThreeSyncSave(target)) state.SkipWithError("not saved the old way");
        }));
    }
    std::filesystem::remove_all(folder);
    state.counters["median_ms"] = Median(runs);
    state.counters["three_syncs_ms"] = Median(before);
    state.counters["x_three_syncs"] = Median(runs) / Median(before);
    state.counters["file_syncs"] = fileSyncs;
    state.counters["folder_syncs"] = folderSyncs;
}

}  // namespace

BENCHMARK(SavePatientFile)->Iterations(30)->Unit(benchmark::kMillisecond);
