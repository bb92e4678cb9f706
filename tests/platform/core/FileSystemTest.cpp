/*
 * Runs the platform's file functions against real folders and checks their results, error codes
 * and what is left on disk. Tests that need files get a fresh scratch folder from the fixture,
 * which makes it before the test body and deletes it afterwards, so no test sees another's names;
 * the others check rules about paths, patterns and names. Small helpers turn CString results and
 * whole listings into UTF-8 strings that gtest can compare and print. Some tests change state of
 * the whole process, such as TMPDIR or the journal of replacements, and must put it back before
 * they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/FileSystem.h"

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/heron-fs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        // Expected paths are compared as text, so links in the way to the folder are resolved here
        // once; otherwise a function that returns a resolved path would differ from m_dir in
        // spelling only.
        m_dir = fs::canonical(tmpl).string();
    }
    // TearDown also runs when SetUp has failed; m_dir is then still empty and names nothing to
    // remove.
    void TearDown() override { fs::remove_all(m_dir); }

    // The name is joined as it stands, so backslashes and wrong case reach the function under
    // test. An empty name gives the scratch folder itself with a trailing slash.
    CString Path(const std::string& name) const { return CString::FromUtf8(m_dir + "/" + name); }
    // Writes exactly one byte, which the listing test relies on for its size check. The parent
    // folder must exist already, because ofstream creates none.
    void Put(const std::string& name) const { std::ofstream(m_dir + "/" + name) << "x"; }

    std::string m_dir;
};

std::string Text(const CString& s) {
    return s.ToUtf8();
}

// Every entry of a listing, as "name" with "/" after folders and "*" after hidden ones.
std::vector<std::string> List(const CString& pattern, int* error = nullptr) {
    std::vector<std::string> out;
    platform::FileFinder finder;
    for (bool more = finder.FindFirst(pattern); more; more = finder.FindNext()) {
        const platform::FindEntry& e = finder.Entry();
        out.push_back(Text(e.name) + (e.IsFolder() ? "/" : "") + (e.IsHidden() ? "*" : ""));
    }
    // Read after the loop, when the finder has stopped: this is what tells a listing that ran to
    // its end from one that found nothing.
    if (error) *error = finder.Error();
    return out;
}

}  // namespace

TEST(FileSystem, MapPathTurnsTheOriginalsPathsIntoOurs) {
    // Each backslash counts as a separator and a run of separators shrinks to one, so the two
    // backslashes before "root" and the two slashes before "PAT1" in the fourth case each become a
    // single slash.
    const std::pair<CString, CString> cases[] = {
        {u"PHYSDIR\\PHY00000001.dat", u"PHYSDIR/PHY00000001.dat"},
        {u"PHYSDIR//PHY1.dat", u"PHYSDIR/PHY1.dat"},
        {u"\\\\?\\/data/patients\\", u"/data/patients/"},  // long-path prefix, trailing separator kept
        {u"/data\\\\root//PAT1\\", u"/data/root/PAT1/"},
        {u"INS", u"INS"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::MapPath(in), out) << Text(in);
}

TEST_F(FileSystemTest, NamesAreFoundExactlyFirstThenInAnyCase) {
    fs::create_directory(m_dir + "/Sub");
    Put("Wren.ini");
    Put("Sub/Data.PAT2");
    // Differs from the previous name only in case, so the test needs a file system that tells the
    // two apart.
    Put("Sub/data.pat2");
    EXPECT_EQ(Text(platform::FindCaseInsensitive(Path(""), u"WREN.INI")), m_dir + "/Wren.ini");
    // The exact spelling wins even though "Data.PAT2" sorts first.
    EXPECT_EQ(Text(platform::FindCaseInsensitive(Path("Sub"), u"data.pat2")), m_dir + "/Sub/data.pat2");
    // Neither file is spelled this way, so the first in byte order is taken: 'D' (0x44) comes
    // before 'd' (0x64).
    EXPECT_EQ(Text(platform::FindCaseInsensitive(Path("Sub"), u"DATA.pat2")), m_dir + "/Sub/Data.PAT2");
    EXPECT_TRUE(platform::FindCaseInsensitive(Path(""), u"none.ini").IsEmpty());

    // "sub" is corrected to "Sub", but that folder holds no wren.ini in any case; the file lies
    // one level up. From the first part that is not found, the path stays as given, which lets a
    // caller create a new file in an existing folder.
    EXPECT_EQ(Text(platform::ResolvePath(Path("sub\\wren.ini"))), m_dir + "/Sub/wren.ini");  // tail as written
    EXPECT_EQ(Text(platform::ResolvePath(Path("SUB/"))), m_dir + "/Sub/");
    EXPECT_EQ(Text(platform::ResolvePath(Path("missing/sub"))), m_dir + "/missing/sub");
}

TEST_F(FileSystemTest, NamesInAnyCaseFollowTheFolderAsItChanges) {
    // Each pause lets the folder's listing be kept; every change after it must still be seen.
    const auto settle = [] { ::usleep(150'000); };
    // Looks only in the scratch folder; an empty string means that no name matched.
    const auto find = [&](const char16_t* name) { return Text(platform::FindCaseInsensitive(Path(""), name)); };
    Put("Alpha.dat");
    settle();
    EXPECT_EQ(find(u"ALPHA.DAT"), m_dir + "/Alpha.dat");
    EXPECT_EQ(find(u"beta.dat"), "");
    // No pause between this change and the next lookup: an answer from the listing kept before it
    // would still say that the name is missing.
    Put("Beta.DAT");
    EXPECT_EQ(find(u"beta.dat"), m_dir + "/Beta.DAT") << "a name added after the listing";
    settle();
    EXPECT_EQ(find(u"ALPHA.DAT"), m_dir + "/Alpha.dat");
    // Old and new name both match the query without regard to case, so only the spelling returned
    // shows whether the folder was read again.
    fs::rename(m_dir + "/Alpha.dat", m_dir + "/alpha.DAT");
    EXPECT_EQ(find(u"ALPHA.DAT"), m_dir + "/alpha.DAT") << "a name renamed after the listing";
    settle();
    EXPECT_EQ(find(u"BETA.dat"), m_dir + "/Beta.DAT");
    // 'E' (0x45) sorts before 'e' (0x65). As "beta.dat" is neither spelling exactly, the answer
    // must move from "Beta.DAT" to the new file.
    Put("BETA.DAT");  // sorts before "Beta.DAT"
    EXPECT_EQ(find(u"beta.dat"), m_dir + "/BETA.DAT");
    settle();
    EXPECT_EQ(find(u"ALPHA.dat"), m_dir + "/alpha.DAT");
    fs::remove(m_dir + "/alpha.DAT");
    EXPECT_EQ(find(u"ALPHA.dat"), "") << "a name removed after the listing";
}

TEST(FileSystem, ProgramAndModuleFoldersEndWithASeparator) {
    const std::string program = Text(platform::ProgramFolder());
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    // This is the name of the running test program itself, so renaming the build target means
    // changing it here too.
    EXPECT_TRUE(fs::exists(program + "test_platform_core_FileSystemTest"));
    // The library holding MapPath lies beside the tests' programs in this build.
    const std::string module = Text(platform::ModuleFolder(reinterpret_cast<const void*>(&platform::MapPath)));
    // The module is found from an address inside it. This holds only while MapPath is linked from
    // a shared library; in a static build the address would belong to the test program.
    EXPECT_TRUE(fs::exists(module + "libplatform_core.so")) << module;
    EXPECT_TRUE(platform::ModuleFolder(nullptr).IsEmpty());
}

TEST_F(FileSystemTest, FolderOperations) {
    EXPECT_TRUE(platform::CreateFolder(Path("PAT1")));
    // errno is compared straight after this call, before another one can overwrite it.
    EXPECT_FALSE(platform::CreateFolder(Path("pat1")));  // exists in another case
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(platform::CreateFolder(Path("no/PAT2")));  // one level only
    EXPECT_TRUE(platform::IsFolder(Path("PAT1")));
    Put("PAT1/PAT1.dat");
    EXPECT_TRUE(platform::Exists(Path("pat1\\pat1.DAT")));
    EXPECT_FALSE(platform::IsFolder(Path("PAT1/PAT1.dat")));
    EXPECT_TRUE(platform::CanOpenForReading(Path("PAT1/PAT1.dat")));
    EXPECT_FALSE(platform::CanOpenForReading(Path("PAT1")));
    EXPECT_FALSE(platform::CanOpenForReading(Path("PAT1/none.jpg")));

    // "####" marks a deleted patient; a rename never replaces what is there.
    EXPECT_TRUE(platform::CreateFolder(Path("####PAT9")));
    // The target is an empty folder on purpose: POSIX rename would silently replace one, so a bare
    // call to it would not pass here.
    EXPECT_FALSE(platform::Rename(Path("PAT1"), Path("####PAT9")));
    EXPECT_TRUE(platform::Rename(Path("PAT1"), Path("####PAT1")));
    // The file has moved along with its folder, which also leaves the folder non-empty for the
    // removals below.
    EXPECT_TRUE(platform::Exists(Path("####PAT1/PAT1.dat")));

    EXPECT_FALSE(platform::RemoveFolder(Path("####PAT1")));  // not empty
    EXPECT_FALSE(platform::RemoveFile(Path("####PAT1")));    // a folder
    EXPECT_TRUE(platform::RemoveFile(Path("####PAT1/PAT1.dat")));
    EXPECT_TRUE(platform::RemoveFolder(Path("####PAT1")));
    EXPECT_FALSE(platform::Exists(Path("####PAT1")));
}

TEST_F(FileSystemTest, ReadOnlyIsAFileThatCannotBeWritten) {
    Put("puidlist.dat");
    EXPECT_FALSE(platform::IsReadOnly(Path("puidlist.dat")));
    ::chmod((m_dir + "/puidlist.dat").c_str(), 0444);
    EXPECT_TRUE(platform::IsReadOnly(Path("puidlist.dat")));
    // A missing file is not reported as read-only, so false alone does not prove that the file
    // exists.
    EXPECT_FALSE(platform::IsReadOnly(Path("none.dat")));
}

TEST_F(FileSystemTest, ListingGivesDotsFirstThenNamesInAnyCaseOrder) {
    fs::create_directory(m_dir + "/PHYSDIR");
    fs::create_directory(m_dir + "/PHYSDIR/sub");
    for (const char* n : {"PHYSDIR/b.PAT2", "PHYSDIR/A.pat2", "PHYSDIR/.hidden.pat2", "PHYSDIR/c.txt"}) Put(n);
    // The two dot entries carry no "*" although their names begin with a dot; hidden is said only
    // of real names such as ".hidden.pat2".
    EXPECT_EQ(List(Path("PHYSDIR\\*")),
              (std::vector<std::string>{"./", "../", ".hidden.pat2*", "A.pat2", "b.PAT2", "c.txt", "sub/"}));
    EXPECT_EQ(List(Path("physdir\\*.pat2")), (std::vector<std::string>{".hidden.pat2*", "A.pat2", "b.PAT2"}));
    // "?" stands for exactly one character, so ".hidden.pat2", with seven before ".pat2", drops
    // out.
    EXPECT_EQ(List(Path("PHYSDIR/?.PAT2")), (std::vector<std::string>{"A.pat2", "b.PAT2"}));
    EXPECT_EQ(List(Path("PHYSDIR/c.txt")), (std::vector<std::string>{"c.txt"}));  // a plain path: that entry

    platform::FileFinder finder;
    ASSERT_TRUE(finder.FindFirst(Path("PHYSDIR/*.pat2")));
    EXPECT_EQ(finder.Entry().attributes, FILE_ATTRIBUTE_HIDDEN);  // hidden only: neither archive nor normal
    // The second match is "A.pat2", an ordinary file holding the single byte from Put.
    ASSERT_TRUE(finder.FindNext());
    EXPECT_EQ(finder.Entry().attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(finder.Entry().size, 1u);
    EXPECT_EQ(Text(finder.FolderPath()), m_dir + "/PHYSDIR/");

    int error = 0;
    // A pattern without a match and a missing folder both end in ENOENT, so callers cannot tell
    // them apart by the error.
    EXPECT_TRUE(List(Path("PHYSDIR/*.jpg"), &error).empty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(List(Path("NOFOLDER/*"), &error).empty());
    EXPECT_EQ(error, ENOENT);
    // error still holds ENOENT from the call before, so the zero below proves that it was set
    // anew.
    List(Path("PHYSDIR/*"), &error);
    EXPECT_EQ(error, 0);  // the end of a listing is no error
}

TEST(FileSystem, PatternsMatchWithoutRegardToCase) {
    // Name, pattern and expected result. "*.*" also matches a name without a dot, as on Windows.
    // "abcabd" against "*ab?" needs a second try: with "*" empty, "ab?" takes "abc" and leaves
    // "abd" over, so "*" has to grow to "abc". "*b" fails on "abc" because a pattern must use up
    // the whole name.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"PAT00000012_201307151432.pat2", "*.pat2", true},
        {"X.PAT2", "*.pat2", true},
        {"x.pat2.bak", "*.pat2", false},
        {"PHY00000003.dat", "PHY*", true},
        {"noext", "*.*", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"", "*", true},
        {"abcabd", "*ab?", true},
        {"abc", "*b", false},
    };
    for (const auto& [name, pattern, match] : cases)
        EXPECT_EQ(platform::MatchesPattern(CString::FromUtf8(name), CString::FromUtf8(pattern)), match)
            << name << " ~ " << pattern;
}

TEST_F(FileSystemTest, TempFilesArePrivateAndNamedWithTheirPrefix) {
    const char* old = ::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    const std::string a = Text(platform::CreateTempFile(u"KRMreport"));
    const std::string b = Text(platform::CreateTempFile(u"KRM"));
    // A prefix with a separator could place the file outside the temporary folder, so it yields an
    // empty path. The result is only stored here: TMPDIR is restored before the first ASSERT,
    // which could otherwise leave the test early with the variable still changed.
    const bool badPrefix = platform::CreateTempFile(u"../x").IsEmpty();
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(m_dir));
    EXPECT_TRUE(fs::path(a).filename().string().starts_with("KRM"));
    EXPECT_EQ(fs::path(a).extension(), ".tmp");
    EXPECT_EQ(fs::file_size(a), 0u);
    struct stat st {};
    ::stat(a.c_str(), &st);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(badPrefix);
}

TEST(FileSystem, SafeNamesAreSingleHarmlessComponents) {
    // Only the exact names "." and ".." are refused, so "..x" passes. The explicit length 3 keeps
    // the NUL inside the string; without it the text would end at "a", which is a valid name.
    const std::pair<CString, bool> cases[] = {
        {u"PAT00000012", true}, {u"Dupont Marie", true},
        {u"..x", true},         {u"", false},
        {u".", false},          {u"..", false},
        {u"a/b", false},        {u"a\\b", false},
        {u"a\tb", false},       {CString(u"a\0b", 3), false},
        {u"a\x7f", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(platform::IsSafeName(name), safe) << Text(name);
}

TEST_F(FileSystemTest, InsideFolderFollowsLinksAndDots) {
    fs::create_directory(m_dir + "/root");
    fs::create_directory(m_dir + "/root/PAT1");
    fs::create_directory(m_dir + "/outside");
    fs::create_directory_symlink(m_dir + "/outside", m_dir + "/root/link");
    // The folder counts as inside itself. In "root/NEW/../../outside" the first ".." undoes NEW
    // and the second leaves root, so the path must be judged by where it ends even though NEW does
    // not exist.
    const std::pair<std::string, bool> cases[] = {
        {"root", true},
        {"root/PAT1/PAT1.dat", true},
        {"root/NEW/NEW.dat", true},  // not there yet
        {"root/PAT1/../PAT2", true},
        {"root/../outside/x", false},
        {"root/NEW/../../outside", false},
        {"root/link/x", false},        // a link leading out
        {"rootother/x", false},        // a sibling sharing the prefix
        {"root\\..\\outside", false},  // the original's separators
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(platform::IsInsideFolder(Path("root"), Path(path)), inside) << path;
}

namespace {

TEST_F(FileSystemTest, OnlyTheReplacementsOfInterruptedWritesAreSwept) {
    fs::create_directory(m_dir + "/PUID0001");
    fs::create_directory(m_dir + "/PUID0001/deeper");
    const struct {
        const char* name;
        bool old;
        bool swept;
    } files[] = {
        {".~heronAb3x9Q.tmp", true, true},
        {"PUID0001/.~heronZZ0001.tmp", true, true},
        {".~recK2m4Pq.tmp", true, true},                     // the records' earlier naming
        {".~heronNew001.tmp", false, false},                 // a write that may still be going on
        {"PUID0001/deeper/.~heronAAAAAA.tmp", true, false},  // below the depth asked for
        {"report.pdf.backup", true, false},
        {".~heron.tmp", true, false},
        {".~heronAb3x9Q.tmp.keep", true, false},
        {"notes.tmp", true, false},
    };
    for (const auto& f : files) {
        Put(f.name);
        // Has to follow Put, since writing sets the time to now. Two hours is beyond the age at
        // which the sweep, by default, takes a write for abandoned.
        if (f.old) fs::last_write_time(m_dir + "/" + f.name, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    // Depth 1 covers the folder and its direct subfolders, so "PUID0001" is searched and
    // "PUID0001/deeper" is not. The count is that of the rows marked as swept.
    EXPECT_EQ(platform::SweepOrphanedTemporaries(Path(""), 1), 3);
    for (const auto& f : files) EXPECT_EQ(fs::exists(m_dir + "/" + f.name), !f.swept) << f.name;
}

TEST_F(FileSystemTest, AReplacementIsMadeBesideItsTargetForItsOwnerOnly) {
    std::string temp;
    // Returns an open descriptor, which the caller has to close, and puts the path of the new file
    // into temp.
    const int fd = platform::CreateTemporaryBeside(m_dir + "/GraphicNTR.ini", temp);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(fs::path(temp).parent_path().string(), m_dir);
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Depth 0 is this folder alone, and age 0 lets a file made just now count as abandoned. This
    // ties the two functions together: the sweep must recognise the names that
    // CreateTemporaryBeside makes.
    EXPECT_EQ(platform::SweepOrphanedTemporaries(Path(""), 0, 0), 1) << temp;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folders outside the swept ones where a replacement was made are noted once; the next
// start sweeps them, then keeps only those still holding one, and a line cut short by a crash
// names nothing.
TEST_F(FileSystemTest, ReplacementsOutsideTheSweptFoldersAreSweptNextTime) {
    const std::string journal = m_dir + "/journal";
    for (const char* folder : {"swept/PUID0001/deeper", "outside", "young"})
        fs::create_directories(m_dir + "/" + folder);
    platform::SetTemporaryJournal(Path("journal"), {Path("swept")});
    std::vector<std::string> temps;
    // Under "swept", the folder itself and "PUID0001" are within the normal sweep's reach and are
    // not noted; "deeper" lies two levels down and is. "outside" gets two replacements but a
    // single line.
    for (const char* target : {"swept/a.ini", "swept/PUID0001/b.dat", "swept/PUID0001/deeper/c.pdf", "outside/r.pdf",
                               "outside/s.pdf", "young/t.pdf"}) {
        std::string temp;
        const int fd = platform::CreateTemporaryBeside(m_dir + "/" + target, temp);
        ASSERT_GE(fd, 0) << target;
        ::close(fd);
        temps.push_back(temp);
    }
    const std::string deeper = fs::canonical(m_dir + "/swept/PUID0001/deeper").string();
    const std::string outside = fs::canonical(m_dir + "/outside").string();
    const std::string young = fs::canonical(m_dir + "/young").string();
    // One folder to a line, in the order of first use.
    EXPECT_EQ(ReadAll(journal), deeper + "\n" + outside + "\n" + young + "\n");
    // No newline at the end, as if the program had died while writing the line.
    std::ofstream(journal, std::ios::app) << "/cut/short";
    // Stops before the last one, so the file in "young" keeps its present time.
    for (std::size_t i = 0; i + 1 < temps.size(); ++i)
        fs::last_write_time(temps[i], fs::file_time_type::clock::now() - std::chrono::hours(2));

    platform::SetTemporaryJournal(Path("journal"), {Path("swept")});  // as the next start does
    // The three are the files in "deeper" and the two in "outside".
    EXPECT_EQ(platform::SweepJournalledFolders(), 3);
    EXPECT_TRUE(fs::exists(temps[0])) << "left to the swept folders' own sweep";
    EXPECT_FALSE(fs::exists(temps[3]));
    EXPECT_FALSE(fs::exists(temps[4]));
    EXPECT_TRUE(fs::exists(temps[5])) << "a write that may still be going on";
    EXPECT_EQ(ReadAll(journal), young + "\n");
    // The setting outlives the test, so it is cleared before TearDown deletes the folder that the
    // journal lies in.
    platform::SetTemporaryJournal(CString(), {});
}

}  // namespace
