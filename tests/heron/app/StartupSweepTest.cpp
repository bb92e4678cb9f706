// The sweep after the window shows: what crashes left behind, of the program's own naming and
// old enough, goes; everything else, young files and links of the same names included, stays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "heron/app/StartupSweep.h"
#include "platform/core/FileSystem.h"
#include "tests/heron/HeronTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Folders on the way are made as needed. The stream is a temporary, closed at the end of its
// statement, so the byte is written before Age sets the file's time.
void Put(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Two hours back is what counts as old in this test; whatever is not passed here keeps the time of
// its creation and stands for a young file.
void Age(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(2));
}

// TMPDIR pointed at a folder of the test's while it lives.
class TempFolderHere {
public:
    explicit TempFolderHere(const std::string& folder) {
        // The value is copied because setenv may invalidate the pointer getenv gave. m_had tells a
        // variable that was unset from one set to an empty text, so that the destructor can
        // restore either state.
        if (const char* old = ::getenv("TMPDIR")) m_old = old, m_had = true;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolderHere() {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string m_old;
    bool m_had = false;
};

TEST(StartupSweep, OnlyOldFilesOfTheProgramsOwnNamingGo) {
    heron_test::DataFolder data;
    const fs::path base = data.Path();
    const fs::path root = base / "Patient", temp = base / "tmp", documents = base / "Documents";
    fs::create_directories(temp);
    TempFolderHere tmpdir(temp.string() + "/");
    // The journal has to be set before the CreateTemporaryBeside calls below, since the sweep can
    // only learn of a file beside the report from a note made when that file was created.
    platform::SetTemporaryJournal(StartupSweep::JournalPath(CString::FromUtf8(base.string())),
                                  {CString::FromUtf8(base.string()), CString::FromUtf8(root.string())});
    // A report saved outside the two folders in an earlier run: its replacement file is noted.
    std::string report;
    // With the folder missing the call fails with a negative descriptor. The second call, after
    // the folder is made, succeeds and leaves in report the path that is aged and checked further
    // down.
    const int fd = platform::CreateTemporaryBeside((documents / "report.pdf").string(), report);
    ASSERT_LT(fd, 0) << "no such folder yet";
    fs::create_directories(documents);
    ASSERT_GE(platform::CreateTemporaryBeside((documents / "report.pdf").string(), report), 0);

    // Rows vary one thing at a time: age, prefix, ending, or the length of the random part.
    // "KRMa1B2c3.tmp" has six characters after its prefix and goes, "KRMshort.tmp" has five and
    // stays, and the folder ending in "TooLong7" has eight and stays.
    const struct {
        fs::path path;
        bool old;
        bool swept;
    } files[] = {
        {root / "PUID0001" / ".~heronAb3x9Q.tmp", true, true},
        {root / "PUID0001" / "0001.pat2", true, false},
        {root / "PUID0001" / ".~heronYoung1.tmp", false, false},
        {base / ".~heronQw12Er.tmp", true, true},
        {temp / "KRMa1B2c3.tmp", true, true},
        {temp / "PATzz9911.tmp", true, true},
        {temp / "KRMa1B2c3.tmp.pdf", true, false},
        {temp / "KRMyoung.tmp", false, false},
        {temp / "KRMshort.tmp", true, false},
        {temp / "XYZa1B2c3.tmp", true, false},
        {root / ".~heroncopy-Ab12Cd" / "PUID0009.dat", true, true},
        {root / ".~heroncopy-Young1" / "PUID0010.dat", false, false},
        {root / ".~heroncopy-TooLong7" / "PUID0011.dat", true, false},
        {documents / "report.pdf", true, false},
    };
    for (const auto& f : files) {
        Put(f.path);
        if (f.old) Age(f.path);
    }
    // Folders are aged after the files are in them, because creating a file in a folder renews the
    // folder's own time.
    for (const char* copy : {".~heroncopy-Ab12Cd", ".~heroncopy-TooLong7"}) Age(root / copy);
    Age(report);
    // Links of our names lead elsewhere: neither they nor what they lead to are touched.
    const fs::path kept = base / "kept";
    Put(kept / "inside.dat");
    fs::create_directory_symlink(kept, root / ".~heroncopy-Link01");
    fs::create_symlink(kept / "inside.dat", temp / "KRMlink01.tmp");

    StartupSweep sweep(CString::FromUtf8(base.string()), CString::FromUtf8(root.string()));
    sweep.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The sweep goes on after Start returns, so it is polled. The deadline turns a sweep that
    // hangs into a failed assertion instead of a test that does not end.
    while (!sweep.Done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(sweep.Done());

    for (const auto& f : files) EXPECT_EQ(fs::exists(f.path), !f.swept) << f.path;
    EXPECT_FALSE(fs::exists(root / ".~heroncopy-Ab12Cd"));
    EXPECT_FALSE(fs::exists(report)) << "beside the report saved outside";
    EXPECT_TRUE(fs::exists(kept / "inside.dat"));
    // is_symlink looks at the link itself, where exists would follow it to its target.
    EXPECT_TRUE(fs::is_symlink(root / ".~heroncopy-Link01"));
    EXPECT_TRUE(fs::is_symlink(temp / "KRMlink01.tmp"));
    // Four single files of the table, the folder ".~heroncopy-Ab12Cd" counted once with the file
    // in it, and the file beside the report: 4 + 1 + 1 = 6.
    EXPECT_EQ(sweep.Removed(), 6);
    // The journal is set through a free function and outlives this test's objects, so it is
    // emptied for the tests that follow.
    platform::SetTemporaryJournal(CString(), {});
}

}  // namespace
