// The patient identifier registry and the download history: load and save of a full registry of
// 20000 identities, the rebuild from 1000 patient folders, and the history of a patient with 260
// weekly downloads of the Tern platform's data class (its raw image the size of a download).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "common/records/CQLDataPatient.h"
#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/document/DataFactory.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "plover/tern/CTernBaseData.h"

namespace {

namespace fs = std::filesystem;

// The Tern platform's data object with what a module adds least: its raw image is what the
// history reads and keeps.
class WeeklyData : public CTernBaseData {
public:
    // These overrides give no text, no current settings and no sorted sessions, so the history
    // benchmark carries no parsing cost of a real module.
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return 1; }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
    int SortSessionFromDLD() override { return 0; }
};

// A download image of 8 blocks of 16384 words.
constexpr int kImageBytes = 8 * 32768;

// A temporary data folder for one benchmark run, with an application object that supplies the
// paths. Unlike the patient list benchmark, it opens no window.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "heron-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ::setenv("HERON_DATA_DIR", m_path.c_str(), 1);
        heron::RegisterStringTable();
        app.InitFolders();
    }
    // The files are deleted here, so a registry or document using Root() must be declared after
    // the Folder, to be destroyed before it.
    ~Folder() {
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_path);
    }
    CString Root() const { return app.GetPatientRoot(); }
    CHeronMainApp app;

private:
    std::string m_path;
};

CString Puid(int n) {
    CString puid;
    puid.Format(u"PAT%.8d", n);
    return puid;
}

// Fills the registry to its limit. The identities differ only in their identifier, from
// PAT00000001 upwards.
void FillRegistry(CPUIDFinder& registry) {
    for (int i = 1; i <= CPUIDFinder::kMaxIdentities; ++i)
        registry.InsertIdentity(CPUIDIdentity(u"Lastname", u"Firstname", CMyOleDateTime(1950, 1, 1, 0, 0, 0), u"Extra",
                                              Puid(i), u"SN0000000001", 2470),
                                0);
}

void BM_SaveRegistryOf20000(benchmark::State& state) {
    Folder folder;
    CPUIDFinder registry(folder.Root());
    FillRegistry(registry);
    // The same unchanged registry is saved on each pass. A result other than 0 counts as failure.
    for (auto _ : state)
        if (registry.Save() != 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveRegistryOf20000)->Unit(benchmark::kMillisecond);

void BM_LoadRegistryOf20000(benchmark::State& state) {
    Folder folder;
    {
        // The inner block destroys the registry that wrote the file, so the loop can get the
        // identities only by loading them.
        CPUIDFinder registry(folder.Root());
        FillRegistry(registry);
        registry.Save();
    }
    for (auto _ : state) {
        // A new object for each pass keeps identities from an earlier load out of the count. Its
        // construction is part of the timing.
        CPUIDFinder registry(folder.Root());
        // The count is checked as well as the result, so a load that reports success but comes up
        // short still fails.
        if (registry.Load() != 0 || registry.GetCount() != CPUIDFinder::kMaxIdentities)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadRegistryOf20000)->Unit(benchmark::kMillisecond);

void BM_RebuildFrom1000Folders(benchmark::State& state) {
    Folder folder;
    // The setup saves patient records and no registry, so Rebuild has to find the 1000 identities
    // in the patient folders.
    for (int i = 1; i <= 1000; ++i) {
        CQLDataPatient record(Puid(i), folder.Root());
        record.m_PatientInfo.m_sLastName = u"Lastname";
        record.Save(false);
    }
    for (auto _ : state) {
        CPUIDFinder registry(folder.Root());
        if (registry.Rebuild() != 0 || registry.GetCount() != 1000) state.SkipWithError("rebuild failed");
    }
}
BENCHMARK(BM_RebuildFrom1000Folders)->Unit(benchmark::kMillisecond);

void BM_HistoryOf260WeeklyDownloads(benchmark::State& state) {
    Folder folder;
    // Registered before the first file is written, so the document knows the class when it saves
    // and later reads the downloads.
    heron::RegisterDataClass(heron::MakeDataClass<WeeklyData>(2460, 2470, true));
    CHeronMainDoc doc;
    doc.SelectPatient(Puid(1));
    doc.GetPatient()->Save(false);
    CByteArray image;
    image.SetSize(kImageBytes);
    // The cast keeps the low byte: i = 37 gives 259, stored as 3. As 7 is odd, each run of 256
    // bytes holds every byte value once.
    for (int i = 0; i < kImageBytes; ++i) image[i] = static_cast<BYTE>(i * 7);
    for (int week = 0; week < 260; ++week) {
        WeeklyData data;
        data.SetDeviceType(SOMNIVALE_CEDAR);
        // Downloads lie seven days apart from 4 January 2010, so week 1 falls on 11 January. The
        // distinct times also keep the file names apart.
        data.SetDateTimeDownload(CMyOleDateTime(2010, 1, 4, 10, 0, 0) + CMyOleDateTimeSpan(7 * week, 0, 0, 0));
        data.SetRawData(image);
        CString folderPath;
        doc.GetPatientFolder(Puid(1), folderPath);
        CString name;
        // The first file is PAT00000001_201001041000.pat2. Two downloads in the same minute would
        // share a name.
        name.Format(u"/%s_%s.pat2", Puid(1), data.GetDownloadDateTime().Format(u"%Y%m%d%H%M"));
        doc.SaveDataFile(&data, folderPath + name, Puid(1));
    }
    // Expecting exactly 260 on each pass catches a file that was left out as well as entries kept
    // from the pass before.
    for (auto _ : state)
        if (doc.RebuildDownloadHistory() != 0 || doc.GetDownloads().size() != 260)
            state.SkipWithError("history failed");
}
BENCHMARK(BM_HistoryOf260WeeklyDownloads)->Unit(benchmark::kMillisecond);

}  // namespace
