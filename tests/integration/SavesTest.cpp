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
#include <random>
#include <string>

#include "common/reports/CPDFOptions.h"
#include "heron/document/CHeronMainDoc.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "platform/core/Profile.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One kind of save: `save` writes version 0 or 1 of the whole file `file` under `folder`.
struct SaveKind {
    const char* name;
    fs::path file;
    std::function<void(const fs::path& folder, int version)> save;
    bool patientData;  // readable by its owner only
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

class Saves : public heron_test::HeronFixture {
protected:
    // The bytes a save of `version` leaves, made in a folder of its own.
    std::string Expected(const SaveKind& kind, int version, const std::string& seed) {
        const fs::path folder = fs::path(data.Path()) / ("expected-" + std::to_string(version) + kind.name);
        fs::create_directories(folder);
        if (!seed.empty()) std::ofstream(folder / kind.file.filename(), std::ios::binary) << seed;
        kind.save(folder, version);
        return Slurp(folder / kind.file);
    }
};

const SaveKind kKinds[] = {
    {"pdf-options", "GraphicNTR.ini", SavePdfOptions, true},
    {"practitioner", "PRT/PRT00000001.ini", SavePractitioner, true},
    {"templates", "cfmain.ini", SaveTemplates, false},
};

TEST_F(Saves, AKilledSaveLeavesOneWholeSaveOwnerOnly) {
    std::mt19937 random(20261227);
    // Settings of other parts of the program in the same file stay whatever the kill.
    const std::string mainSettings = "[UI]\r\nLang=1033\r\n[Provider]\r\nName=Home Care North\r\n";
    for (const SaveKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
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
            kind.save(folder, 0);
            // How long one save takes here, so that the kills fall anywhere inside one.
            const auto start = std::chrono::steady_clock::now();
            kind.save(folder, 1);
            kind.save(folder, 0);
            const auto span = std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count());
            std::uniform_int_distribution<long long> moment(0, span);
            const int kills = mask == 022 ? 200 : 20;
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
}

}  // namespace
