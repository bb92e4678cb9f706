// The saves that hold many values in one file, killed at random moments while they save again
// and again: each must leave the file whole, as one save or the other wrote it, never mixed and
// never gone, and readable by its owner only, whatever the creation mask.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "common/reports/CPDFOptions.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "modules/kit/analysis/ReportOutput.h"
#include "modules/kit/data/AcqRecording.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One kind of save: `save` writes version 0 or 1 of the whole file `file` under `folder`, once
// `prepare` (when there is one) has pointed the program at that folder.
struct SaveKind {
    const char* name;
    fs::path file;
    std::function<void(const fs::path& folder, int version)> save;
    bool patientData;  // readable by its owner only
    std::function<void(const fs::path& folder)> prepare = nullptr;
};

void SavePdfOptions(const fs::path& folder, int version) {
    CPDFOptions options(CString::FromUtf8((folder / "GraphicNTR.ini").string()));
    const int v = version + 1;
    options.PageBreak = version;
    options.WF_ORIENT = version;
    options.DISPLAY_AS = version;
    options.WF_SCALE = 8 * v;
    options.FL_SCALE = 10 * v;
    options.ONLY_WF = version;
    options.NC_BW = version;
    options.ZOOM = v;
    options.MARGIN_SIZE = 6 + v;
    options.COMPAT = version ? u"1.4" : u"1.7";
    options.MARGIN_FONT = version ? u"Courier" : u"Arial";
    options.ENCRYPT = version;
    options.SetPassword(version ? u"second-secret" : u"first-secret");
    ASSERT_TRUE(options.Write());
}

void SavePractitioner(const fs::path& folder, int version) {
    CQLDataPhysician p;
    p.m_nTitle = version + 1;
    p.m_nSpeciality = version + 2;
    for (CString* field :
         {&p.m_sName, &p.m_sInitials, &p.m_sHospital, &p.m_sAddress, &p.m_sMore, &p.m_sState, &p.m_sCity, &p.m_sCountry,
          &p.m_sZipCode, &p.m_sPhone1, &p.m_sPhone2, &p.m_sFax, &p.m_sEmail})
        *field = version ? u"second save" : u"first";
    CHeronMainDoc doc;
    ASSERT_EQ(doc.SavePractitioner(CString::FromUtf8(folder.string()), u"PRT00000001.ini", p), 0);
}

void SaveTemplates(const fs::path& folder, int version) {
    SetProfileFile(CString::FromUtf8((folder / "cfmain.ini").string()));
    const modkit::tern::ReportTemplates store(
        u"Auto_", {{PRINT_INFO, u"Info", 1}, {PRINT_SYNTHESIS, u"Synthesis", 1}, {PRINT_CALENDAR, u"Calendar", 0}},
        2639);
    ReportModelMap models;
    const int count = version ? 7 : 4;
    for (int n = 0; n < count; ++n)
        models[CString::Formatted(u"Model %d of save %d", n, version)] = {{PRINT_SYNTHESIS, 1, version ? u"S0" : u"M3"},
                                                                          {PRINT_INFO, version, CString()},
                                                                          {PRINT_CALENDAR, 1 - version, u"*0"}};
    store.Write(models, CString::Formatted(u"Model 1 of save %d", version));
}

// The auto-CPAP views' print list: eight keys of [Caddie] in the main settings file.
void SaveCaddy(const fs::path& folder, int version) {
    SetProfileFile(CString::FromUtf8((folder / "cfmain.ini").string()));
    const std::vector<modkit::CaddyItemKey> keys = {
        {PRINT_INFO, u"Info"},           {PRINT_NOTES, u"Notes"},
        {PRINT_SYNTHESIS, u"Synthesis"}, {PRINT_COMPLIANCE, u"Compliance"},
        {PRINT_PRESSURE, u"Pressure"},   {PRINT_WAVEFORMS, u"Waveforms"},
        {PRINT_SETTINGS, u"Settings"},   {PRINT_GLOBAL, u"Global"},
    };
    CArray<STRUCT_PRINT_ITEM> items;
    for (std::size_t i = 0; i < keys.size(); ++i)
        items.Add({keys[i].type, static_cast<int>((i + static_cast<std::size_t>(version)) % 2), CString()});
    modkit::WriteCaddyFlags(items, keys);
}

// The main window's settings go to the data folder's main settings file: the program is pointed
// at `folder` as its data folder and a frame made there (its window is not needed to save).
std::unique_ptr<CMainFrame>& Frame() {
    static std::unique_ptr<CMainFrame> frame;
    return frame;
}

void UseDataFolder(const fs::path& folder) {
    ::setenv("HERON_DATA_DIR", folder.c_str(), 1);
    HeronApp()->InitFolders();
    Frame() = std::make_unique<CMainFrame>();
}

void SaveGeneralSettings(const fs::path&, int version) {
    const bool v = version != 0;
    Frame()->WriteGeneralSettings(v, v, !v, false, !v, false, v);
}

void SaveProviderInfo(const fs::path&, int version) {
    Frame()->WriteProviderInfo(version ? u"/srv/logos/north.png" : u"", version ? u"Home Care North" : u"Clinic",
                               version ? u"Second line" : u"First");
}

void SaveComplianceCriteria(const fs::path&, int version) {
    Frame()->WriteComplianceCriteria(version ? 23 : 4, version ? 100 : 70, version, 1 - version, version, 1 - version);
}

// Test names and failures name the kind.
void PrintTo(const SaveKind& kind, std::ostream* out) {
    *out << kind.name;
}

class Saves : public heron_test::HeronFixture {
protected:
    // The bytes a save of `version` leaves, made in a folder of its own.
    std::string Expected(const SaveKind& kind, int version, const std::string& seed) {
        const fs::path folder = fs::path(data.Path()) / ("expected-" + std::to_string(version) + kind.name);
        fs::create_directories(folder);
        if (!seed.empty()) std::ofstream(folder / kind.file.filename(), std::ios::binary) << seed;
        if (kind.prepare) kind.prepare(folder);
        kind.save(folder, version);
        return Slurp(folder / kind.file);
    }
};

const SaveKind kKinds[] = {
    {"PdfOptions", "GraphicNTR.ini", SavePdfOptions, true},
    {"Practitioner", "PRT/PRT00000001.ini", SavePractitioner, true},
    {"ReportTemplates", "cfmain.ini", SaveTemplates, false},
    {"PrintCaddy", "cfmain.ini", SaveCaddy, false},
    {"GeneralSettings", "cfmain.ini", SaveGeneralSettings, false, UseDataFolder},
    {"ProviderInfo", "cfmain.ini", SaveProviderInfo, false, UseDataFolder},
    {"ComplianceCriteria", "cfmain.ini", SaveComplianceCriteria, false, UseDataFolder},
};

// Each kind of save a test of its own, so that they run side by side.
class KilledSave : public Saves, public ::testing::WithParamInterface<SaveKind> {};

TEST_P(KilledSave, LeavesOneWholeSaveOwnerOnly) {
    std::mt19937 random(20261227);
    // Settings of other parts of the program in the same file stay whatever the kill.
    // The patient root is named, so that pointing the program at another folder writes nothing.
    const std::string mainSettings =
        "[UI]\r\nLang=1033\r\n[Provider]\r\nName=Home Care North\r\n[Patient]\r\nfile path=" + Root() + "\r\n";
    {
        const SaveKind& kind = GetParam();
        const std::string seed = kind.file == "cfmain.ini" ? mainSettings : std::string();
        const std::string first = Expected(kind, 0, seed);
        const std::string second = Expected(kind, 1, seed);
        ASSERT_NE(first, second);
        for (const mode_t mask : {mode_t{022}, mode_t{002}}) {
            SCOPED_TRACE(mask);
            const fs::path folder = fs::path(data.Path()) / (std::string("killed-") + kind.name + std::to_string(mask));
            fs::create_directories(folder);
            if (!seed.empty()) std::ofstream(folder / kind.file, std::ios::binary) << seed;
            const mode_t before = ::umask(mask);
            if (kind.prepare) kind.prepare(folder);
            kind.save(folder, 0);
            // How long one save takes here, so that the kills fall anywhere inside one.
            const auto start = std::chrono::steady_clock::now();
            kind.save(folder, 1);
            kind.save(folder, 0);
            const auto span = std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count());
            std::uniform_int_distribution<long long> moment(0, span);
            const int kills = 200;
            for (int kill = 0; kill < kills; ++kill) {
                int ready[2];
                ASSERT_EQ(::pipe(ready), 0);
                // Each save turns one whole save into the other, so that either is known to the byte.
                const int next = Slurp(folder / kind.file) == second ? 0 : 1;
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    ::close(ready[0]);
                    for (int version = next;; version ^= 1) {
                        kind.save(folder, version);
                        (void)!::write(ready[1], "s", 1);
                    }
                }
                ::close(ready[1]);
                char done = 0;
                ASSERT_EQ(::read(ready[0], &done, 1), 1);  // the child is saving again and again
                const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(moment(random));
                while (std::chrono::steady_clock::now() < at) {
                }
                ::kill(child, SIGKILL);
                int status = 0;
                ::waitpid(child, &status, 0);
                ::close(ready[0]);
                const std::string now = Slurp(folder / kind.file);
                ASSERT_TRUE(now == first || now == second) << "kill " << kill << " left:\n" << now;
            }
            ::umask(before);
            struct stat st {};
            ASSERT_EQ(::stat((folder / kind.file).c_str(), &st), 0);
            if (kind.patientData) {
                EXPECT_EQ(st.st_mode & 0777, 0600u);
            }
        }
    }
    Frame().reset();
    UseDataFolder(data.Path());
    Frame().reset();
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledSave, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SaveKind>& info) { return std::string(info.param.name); });

// One write that turns a file from one whole state into another: `before` makes the first state
// in `folder` (in the parent), `write` makes the second (in a child killed at any moment of it).
struct OneWrite {
    const char* name;
    fs::path file;
    std::function<void(const fs::path& folder)> before;
    std::function<void(const fs::path& folder)> write;
};

// A practitioner file that lacks most of its keys: reading it writes them back.
void SparsePractitioner(const fs::path& folder) {
    fs::create_directories(folder / "PRT");
    std::ofstream(folder / "PRT" / "PRT00000002.ini", std::ios::binary | std::ios::trunc)
        << "[Practitioner]\r\nName=Leroy\r\nTitle=2\r\n";
}

void ReadSparsePractitioner(const fs::path& folder) {
    CHeronMainDoc doc;
    CQLDataPhysician p;
    doc.ReadPractitioner(CString::FromUtf8((folder / "PRT").string()), u"PRT00000002.ini", p);
}

// A recording of two units, open: its descriptor has no durations yet.
modkit::AcqRecording& Recording() {
    static modkit::AcqRecording record([] {
        modkit::AcqLayout layout;
        layout.unitSeconds = 3700;
        layout.channels = {{u"FL", u"FL", u"Flow", u"BYTE", u"l/min", u"0", u"255"}};
        return layout;
    }());
    return record;
}

void OpenRecording(const fs::path& folder) {
    fs::create_directories(folder);
    modkit::AcqRecording& record = Recording();
    record = modkit::AcqRecording(record.Layout());
    record.SetBaseFolder(CString::FromUtf8(folder.string() + "/"));
    if (record.Prepare(u"REC", u".INI") == modkit::AcqRecording::Prepared::Exists) record.DeleteOldRecord();
    ASSERT_TRUE(record.StartRecord(CMyOleDateTime(2026, 12, 27, 19, 30, 0)));
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(record.WriteUnit({std::vector<BYTE>(4, 7)}));
}

void CloseRecording(const fs::path&) {
    Recording().WriteRecordDuration();
}

const OneWrite kOneWrites[] = {
    {"PractitionerRead", "PRT/PRT00000002.ini", SparsePractitioner, ReadSparsePractitioner},
    {"RecordingDurations", "DATA/REC.INI", OpenRecording, CloseRecording},
};

void PrintTo(const OneWrite& kind, std::ostream* out) {
    *out << kind.name;
}

class KilledWrite : public Saves, public ::testing::WithParamInterface<OneWrite> {};

TEST_P(KilledWrite, LeavesTheFileBeforeOrAfterWholeOwnerOnly) {
    std::mt19937 random(20261228);
    {
        const OneWrite& kind = GetParam();
        for (const mode_t mask : {mode_t{022}, mode_t{002}}) {
            SCOPED_TRACE(mask);
            const mode_t oldMask = ::umask(mask);
            const fs::path folder = fs::path(data.Path()) / (std::string("killed-") + kind.name + std::to_string(mask));
            const fs::path file = folder / kind.file;
            // How long a child takes from its start to the end of the write, so that the kills
            // fall anywhere inside it.
            kind.before(folder);
            const auto start = std::chrono::steady_clock::now();
            const pid_t timed = ::fork();
            ASSERT_GE(timed, 0);
            if (timed == 0) {
                kind.write(folder);
                ::_exit(0);
            }
            ::waitpid(timed, nullptr, 0);
            const auto span = std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count());
            std::uniform_int_distribution<long long> moment(0, span);
            for (int kill = 0; kill < 200; ++kill) {
                kind.before(folder);
                const std::string before = Slurp(file);
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    kind.write(folder);
                    ::_exit(0);
                }
                const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(moment(random));
                while (std::chrono::steady_clock::now() < at) {
                }
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                const std::string now = Slurp(file);
                // The whole write from the same first state, made here, is the other whole state.
                std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
                kind.write(folder);
                const std::string after = Slurp(file);
                ASSERT_NE(before, after);
                ASSERT_TRUE(now == before || now == after) << "kill " << kill << " left:\n" << now;
            }
            ::umask(oldMask);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KilledWrite, ::testing::ValuesIn(kOneWrites),
                         [](const ::testing::TestParamInfo<OneWrite>& info) { return std::string(info.param.name); });

}  // namespace
