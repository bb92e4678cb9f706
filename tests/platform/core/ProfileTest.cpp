/*
 * Checks reading and writing of INI files through the private profile calls, the application
 * profile built on them and ProfileDocument beneath. Two tables drive most of it: each case puts a
 * file's exact bytes in a temporary folder, makes one call and compares the text returned or the
 * bytes left on disk. Further tests cover error codes, file modes and links, concurrent writers,
 * the parsed-file cache and the size limit. The application profile's path is process-wide state,
 * so the test that sets it also clears it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Profile.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place and therefore needs a writable array.
        char pattern[] = "/tmp/heron-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    CString FileOf(const std::string& name) const { return CString(PathOf(name).c_str()); }

    void Put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file when Put returns. Binary mode keeps the line ends as given.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // A missing file gives nullopt and an empty one an empty string, so the write cases can tell
    // "no file was made" from "the file is empty".
    std::optional<std::string> Get(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_folder;
};

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    const char16_t* section;
    const char16_t* key;
    const char16_t* defaultText;
    // Counted in char16_t units and including the closing NUL: with size 6, "COM100" is cut to the
    // five characters "COM10".
    DWORD size;
    std::u16string expected;  // what is copied, without the NUL after it
};

// A null key asks for the names of the keys in a section, and a null section as well for the names
// of the sections, each name followed by a NUL. Such a list ignores the default text, so a missing
// section gives an empty list. A default text loses its trailing blanks but keeps a line end. A
// key with an empty value counts as present and does not fall back to the default.
const std::vector<ReadCase> kReadCases = {
    {"plain", "[Serial port]\r\nID=COM3\r\n", u"Serial port", u"ID", u"COM1", 6, u"COM3"},
    {"names without case", "[Serial port]\r\nID=COM3\r\n", u"serial PORT", u"id", u"", 6, u"COM3"},
    {"blanks around names and values", "  [ Serial port ]  \r\n  Port type  =  2 \t\r\n", u"Serial port", u"Port type",
     u"", 10, u"2"},
    {"blanks around asked names", "[Det. flow]\r\nfile path=C:\\P\r\n", u" Det. flow ", u" file path ", u"", 20,
     u"C:\\P"},
    {"first key wins", "[A]\r\nk=1\r\nk=2\r\n", u"A", u"k", u"", 9, u"1"},
    {"first section wins", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n", u"A", u"y", u"none", 9, u"none"},
    {"keys before any section belong to none", "k=0\r\n[A]\r\nk=1\r\n", u"A", u"k", u"", 9, u"1"},
    {"double quotes go", "[A]\r\nk=\" a b \"\r\n", u"A", u"k", u"", 9, u" a b "},
    {"single quotes go", "[A]\r\nk='x'\r\n", u"A", u"k", u"", 9, u"x"},
    {"unmatched quotes stay", "[A]\r\nk=\"x'\r\n", u"A", u"k", u"", 9, u"\"x'"},
    {"a lone quote stays", "[A]\r\nk=\"\r\n", u"A", u"k", u"", 9, u"\""},
    {"equals signs in the value", "[A]\r\nk=a=b\r\n", u"A", u"k", u"", 9, u"a=b"},
    {"LF line ends", "[A]\nk=v\nj=w\n", u"A", u"j", u"", 9, u"w"},
    {"CR line ends", "[A]\rk=v\rj=w\r", u"A", u"j", u"", 9, u"w"},
    {"no line end at the end", "[A]\r\nk=v", u"A", u"k", u"", 9, u"v"},
    {"comment lines are no keys", "[A]\r\n;k=1\r\nk=2\r\n", u"A", u"k", u"", 9, u"2"},
    {"missing file", std::nullopt, u"A", u"k", u"dflt", 9, u"dflt"},
    {"missing section", "[B]\r\nk=1\r\n", u"A", u"k", u"dflt", 9, u"dflt"},
    {"missing key", "[A]\r\nj=1\r\n", u"A", u"k", u"dflt", 9, u"dflt"},
    {"empty value is not missing", "[A]\r\nk=\r\n", u"A", u"k", u"dflt", 9, u""},
    {"default loses trailing blanks", "", u"A", u"k", u"dflt  ", 9, u"dflt"},
    {"null default", "", u"A", u"k", nullptr, 9, u""},
    {"default keeps its line end", "", u"A", u"k", u"1200\r\n", 9, u"1200\r\n"},
    {"cut at size - 1", "[Serial port]\r\nID=COM100\r\n", u"Serial port", u"ID", u"", 6, u"COM10"},
    {"default cut too", "", u"A", u"k", u"115200\r\n", 7, u"115200"},
    {"Windows-1252 file", "[P]\r\nName=Ren\xE9 M\xFCller\r\n", u"P", u"Name", u"", 20, u"René Müller"},
    {"UTF-8 file", "[P]\r\nName=Ren\xC3\xA9 \xE5\xB1\xB1\xE7\x94\xB0\r\n", u"P", u"Name", u"", 20, u"René 山田"},
    {"UTF-8 with BOM", "\xEF\xBB\xBF[A]\r\nk=v\r\n", u"A", u"k", u"", 9, u"v"},
    {"key list", "[A]\r\nx=1\r\n;c\r\n\r\ny=2\r\n[B]\r\nz=3\r\n", u"A", nullptr, u"", 20, u"x\0y\0"s},
    {"key list of a missing section", "[B]\r\nz=3\r\n", u"A", nullptr, u"dflt", 20, u""},
    {"section list", "[A]\r\nx=1\r\n[ B ]\r\n", nullptr, nullptr, u"", 20, u"A\0B\0"s},
    {"section list of a missing file", std::nullopt, nullptr, nullptr, u"", 20, u""},
    {"a list that does not fit", "[A]\r\nabc=1\r\nde=2\r\n", u"A", nullptr, u"", 4, u"ab"},
    {"a list that just fits", "[A]\r\nabc=1\r\nde=2\r\n", u"A", nullptr, u"", 8, u"abc\0de\0"s},
};

TEST_F(ProfileFiles, ReadsAsThePlatformDoes) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Without this, a case that wants no file would read the one left by the case before it.
        fs::remove(PathOf("t.ini"));
        if (c.file) Put("t.ini", *c.file);
        // Filled with Z and four units longer than the size passed in, so that a write past the
        // end shows up as a changed Z.
        std::u16string buffer(c.size + 4, u'Z');
        const DWORD n =
            GetPrivateProfileString(c.section, c.key, c.defaultText, buffer.data(), c.size, FileOf("t.ini"));
        // The result leaves out the final NUL but, for a list, counts the NUL after each name:
        // "x\0y\0" gives 4.
        EXPECT_EQ(n, c.expected.size());
        EXPECT_EQ(buffer.substr(0, n), c.expected);
        EXPECT_EQ(buffer[n], u'\0');
        // Lists end with two NULs; nothing is written past the size given.
        if (!c.key) {
            // The first half holds for a complete list, whose last counted unit is the NUL of its
            // last name. The second holds for an empty or cut list, where both NULs come after the
            // counted text: "ab" in a buffer of 4 returns 2 and has NULs at 2 and 3.
            EXPECT_TRUE((n > 0 && buffer[n - 1] == u'\0') || (n + 1 < c.size && buffer[n + 1] == u'\0'));
        }
        EXPECT_EQ(buffer.substr(c.size), u"ZZZZ");
    }
}

TEST_F(ProfileFiles, ACutListEndsWithTwoNuls) {
    Put("t.ini", "[A]\r\nabc=1\r\nde=2\r\n");
    char16_t buffer[4] = {u'Z', u'Z', u'Z', u'Z'};
    // Two of the four units are reserved for the closing NULs, which leaves room for "ab" out of
    // "abc".
    EXPECT_EQ(GetPrivateProfileString(u"A", nullptr, u"", buffer, 4, FileOf("t.ini")), 2u);
    EXPECT_EQ(std::u16string(buffer, 4), u"ab\0\0"s);
    EXPECT_EQ(GetPrivateProfileString(u"A", u"abc", u"", buffer, 0, FileOf("t.ini")), 0u);
    EXPECT_EQ(buffer[0], u'a') << "a size of 0 writes nothing";
}

TEST_F(ProfileFiles, ReadsIntegersAsThePlatformDoes) {
    struct Case {
        const char* line;  // nullptr: no such key
        INT expected;
    };
    // Digits are read up to the first other character, so "12abc" gives 12, "0x10" gives 0 and
    // "abc" gives 0. Only a missing key, an empty value or a number out of range gives the default
    // of 99. 4294967308 is 2^32 + 12 and would come out as 12 if it wrapped.
    const Case cases[] = {
        {"k=12", 12},
        {"k=+12", 12},
        {"k=-5", -5},
        {"k=12abc", 12},
        {"k=abc", 0},
        {"k= 7", 7},
        {"k=-1", -1},
        {"k=0x10", 0},
        {"k=\"8\"", 8},
        {"k=", 99},
        {nullptr, 99},
        {"k=- 3", 0},
        // Beyond the int range: the default, not a wrapped value.
        {"k=2147483647", 2147483647},
        {"k=-2147483648", -2147483647 - 1},
        {"k=2147483648", 99},
        {"k=4294967308", 99},
        {"k=-99999999999999999999", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "missing");
        // For the missing key the section still exists and holds another key, so the default comes
        // from the key's absence and not from the section's.
        Put("t.ini", "[Compliance]\r\n"s + (c.line ? c.line : "other=1") + "\r\n");
        EXPECT_EQ(GetPrivateProfileInt(u"Compliance", u"k", 99, FileOf("t.ini")), c.expected);
    }
    // The default itself may be negative and comes back unchanged when there is no file.
    EXPECT_EQ(GetPrivateProfileInt(u"Compliance", u"k", -1, FileOf("missing.ini")), -1);
}

// A null value deletes the key, and a null key deletes the whole section. An after of nullopt
// means that the call must not create the file.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
    std::optional<std::string> after;
};

// Replacing keeps the line up to and including its equals sign, so "x = 1 " becomes "x =9". A new
// key goes after the last line of its section that is not blank, which keeps the blank lines
// before the next section. A value is cut at its first line end, so it cannot add lines of its
// own. The file's encoding stays as it is unless the new text does not fit Windows-1252; then the
// whole file is rewritten as UTF-8, names already in it included.
const std::vector<WriteCase> kWriteCases = {
    {"new file", std::nullopt, u"Serial port", u"Port type", u"2", "[Serial port]\r\nPort type=2\r\n"},
    {"new section after the others", "[A]\r\nx=1\r\n", u"B", u"y", u"2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"new section after a last line without line end", "[A]\r\nx=1", u"B", u"y", u"2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"new section in an empty file", "", u"A", u"x", u"1", "[A]\r\nx=1\r\n"},
    {"replace in place keeps the rest", "; head\r\n[A]\r\nx = 1 \r\ny=2\r\n[B]\r\nx=3\r\n", u"a", u"X", u"9",
     "; head\r\n[A]\r\nx =9\r\ny=2\r\n[B]\r\nx=3\r\n"},
    {"replace keeps an LF file LF", "[A]\nx=1\ny=2\n", u"A", u"x", u"5", "[A]\nx=5\ny=2\n"},
    {"replace the first of two", "[A]\r\nx=1\r\nx=2\r\n", u"A", u"x", u"3", "[A]\r\nx=3\r\nx=2\r\n"},
    {"append at the section's end", "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\nz=3\r\n", u"A", u"y", u"2",
     "[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
    {"append to an empty section", "[A]\r\n[B]\r\nz=3\r\n", u"A", u"y", u"2", "[A]\r\ny=2\r\n[B]\r\nz=3\r\n"},
    {"append at the end of a file without line end", "[A]\r\nx=1", u"A", u"y", u"2", "[A]\r\nx=1\r\ny=2\r\n"},
    {"append to the first of two sections", "[A]\r\nx=1\r\n[A]\r\n", u"A", u"y", u"2", "[A]\r\nx=1\r\ny=2\r\n[A]\r\n"},
    {"empty value", "[A]\r\nx=1\r\n", u"A", u"Email", u"", "[A]\r\nx=1\r\nEmail=\r\n"},
    {"a value ends at its line end", std::nullopt, u"Serial port", u"BaudRate", u"1200\r\n",
     "[Serial port]\r\nBaudRate=1200\r\n"},
    {"no lines slip in through a value", "[A]\r\n", u"A", u"x", u"1\r\n[B]\r\ny=2", "[A]\r\nx=1\r\n"},
    {"delete a key", "[A]\r\nx=1\r\ny=2\r\n", u"A", u"x", nullptr, "[A]\r\ny=2\r\n"},
    {"delete the last key without line end", "[A]\r\nx=1\r\ny=2", u"A", u"y", nullptr, "[A]\r\nx=1\r\n"},
    {"delete a missing key", "[A]\r\nx=1\r\n", u"A", u"q", nullptr, "[A]\r\nx=1\r\n"},
    {"delete a section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n", u"b", nullptr, nullptr,
     "[A]\r\nx=1\r\n[C]\r\nz=3\r\n"},
    {"delete the last section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", u"B", nullptr, nullptr, "[A]\r\nx=1\r\n"},
    {"delete a missing section", "[A]\r\nx=1\r\n", u"B", nullptr, nullptr, "[A]\r\nx=1\r\n"},
    {"deleting from no file makes none", std::nullopt, u"A", u"x", nullptr, std::nullopt},
    {"deleting a section of no file makes none", std::nullopt, u"A", nullptr, nullptr, std::nullopt},
    {"a 1252 file stays 1252", "[P]\r\nName=Ren\xE9\r\n", u"P", u"City", u"Besançon",
     "[P]\r\nName=Ren\xE9\r\nCity=Besan\xE7on\r\n"},
    {"a 1252 file turns UTF-8 rather than lose a name", "[P]\r\nName=Ren\xE9\r\n", u"P", u"Name2", u"山田",
     "[P]\r\nName=Ren\xC3\xA9\r\nName2=\xE5\xB1\xB1\xE7\x94\xB0\r\n"},
    {"a UTF-8 file stays UTF-8", "[P]\r\nName=Ren\xC3\xA9\r\n", u"P", u"City", u"Besançon",
     "[P]\r\nName=Ren\xC3\xA9\r\nCity=Besan\xC3\xA7on\r\n"},
    {"a BOM stays", "\xEF\xBB\xBF[A]\r\nx=1\r\n", u"A", u"x", u"2", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
    {"a BOM alone", "\xEF\xBB\xBF", u"A", u"x", u"1", "\xEF\xBB\xBF[A]\r\nx=1\r\n"},
};

TEST_F(ProfileFiles, WritesAsThePlatformDoes) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        fs::remove(PathOf("t.ini"));
        if (c.before) Put("t.ini", *c.before);
        // Deleting a key, section or file that is not there succeeds as well: the wanted state
        // already holds.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, FileOf("t.ini")));
        EXPECT_EQ(Get("t.ini"), c.after);
    }
    // With the one expected file gone the folder must be empty, so anything a write left beside it
    // is counted here.
    fs::remove(PathOf("t.ini"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 0)
        << "no temporary file is left behind";
}

TEST_F(ProfileFiles, WrittenValuesReadBack) {
    const CString file = FileOf("Wren.ini");
    ASSERT_TRUE(WritePrivateProfileString(u"Serial port", u"BaudRate", u"1200\r\n", file));
    ASSERT_TRUE(WritePrivateProfileString(u"Serial port", u"ID", u"COM1", file));
    ASSERT_TRUE(WritePrivateProfileString(u"Practitioner", u"Name", u"Lefèvre 山田", file));
    char16_t buffer[20];
    // A buffer of 7 would have room for "1200\r\n", so a result of 4 shows that the line end was
    // dropped on writing and not by the buffer.
    EXPECT_EQ(GetPrivateProfileString(u"Serial port", u"BaudRate", u"", buffer, 7, file), 4u);
    EXPECT_EQ(std::u16string(buffer), u"1200");
    EXPECT_EQ(GetPrivateProfileInt(u"Serial port", u"BaudRate", 0, file), 1200);
    // The length is in UTF-16 units, not in bytes of the file: seven letters, a blank and two
    // ideographs make 10.
    EXPECT_EQ(GetPrivateProfileString(u"practitioner", u"name", u"", buffer, 20, file), 10u);
    EXPECT_EQ(std::u16string(buffer), u"Lefèvre 山田");
}

TEST_F(ProfileFiles, AFailedWriteSaysWhy) {
    const CString inMissingFolder = FileOf("no/such/folder/cfmain.ini");
    // Cleared first, so that the ENOENT below can only come from this write.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString(u"Patient", u"file path", u"/p", inMissingFolder));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    EXPECT_FALSE(platform::SystemErrorText(GetLastError()).IsEmpty());

    // A folder with the file's name makes the path exist while it cannot be written as a file.
    fs::create_directory(PathOf("folder.ini"));
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"x", u"1", FileOf("folder.ini")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EISDIR));

    // A null section is refused before the file is touched, so no empty t.ini may appear.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, u"x", u"1", FileOf("t.ini")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
    EXPECT_FALSE(fs::exists(PathOf("t.ini")));
}

TEST_F(ProfileFiles, AWriteKeepsTheFilesModeAndLink) {
    Put("real.ini", "[A]\r\nx=1\r\n");
    ASSERT_EQ(chmod(PathOf("real.ini").c_str(), 0640), 0);
    fs::create_symlink(PathOf("real.ini"), PathOf("link.ini"));
    ASSERT_TRUE(WritePrivateProfileString(u"A", u"x", u"2", FileOf("link.ini")));
    // Replacing the path itself would turn the link into a plain file and leave real.ini with the
    // old value; the write has to go to the link's target.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.ini")));
    EXPECT_EQ(Get("real.ini"), "[A]\r\nx=2\r\n");
    struct stat st {};
    ASSERT_EQ(stat(PathOf("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each write changes one key but has to carry over the rest of the file. If two writers started
// from the same contents, the later one would drop the other's key, so a write must be one
// undivided step across threads.
TEST_F(ProfileFiles, WritesFromSeveralThreadsAreAllKept) {
    const CString file = FileOf("cfmain.ini");
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&file, t] {
            const CString section(("T" + std::to_string(t)).c_str());
            for (int k = 0; k < kKeys; ++k)
                WritePrivateProfileString(section, CString(("k" + std::to_string(k)).c_str()), u"v", file);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        const CString section(("T" + std::to_string(t)).c_str());
        // The stored "v" is no number and reads as 0, while a lost key would give the default 7.
        // That tells the two apart for each of the 100 keys.
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(GetPrivateProfileInt(section, CString(("k" + std::to_string(k)).c_str()), 7, file), 0)
                << "T" << t << " k" << k;
    }
}

TEST_F(ProfileFiles, TheApplicationProfileIsTheSameFile) {
    const CWinAppProfile app;
    // With no profile file set, reads give their default and writes fail.
    SetProfileFile(CString());
    EXPECT_EQ(app.GetProfileInt(u"UI", u"Lang", 1033), 1033);
    EXPECT_FALSE(app.WriteProfileInt(u"UI", u"Lang", 1036));

    const CString file = FileOf("cfmain.ini");
    SetProfileFile(file);
    EXPECT_EQ(GetProfileFile(), file);
    ASSERT_TRUE(app.WriteProfileInt(u"Compliance", u"HoursNumber", -1));
    ASSERT_TRUE(app.WriteProfileString(u"UI", u"Units", u"ST"));
    ASSERT_TRUE(app.WriteProfileString(u"Auto_ListModel", u"param0", u"Synthesis"));
    // New sections are added in the order in which they were first written, so the whole file can
    // be compared at once.
    EXPECT_EQ(Get("cfmain.ini"),
              "[Compliance]\r\nHoursNumber=-1\r\n[UI]\r\nUnits=ST\r\n"
              "[Auto_ListModel]\r\nparam0=Synthesis\r\n");
    EXPECT_EQ(app.GetProfileInt(u"Compliance", u"HoursNumber", 3), -1);
    EXPECT_EQ(app.GetProfileString(u"UI", u"Units", u"US"), u"ST");
    // The key is absent, so this is the default with its trailing blanks removed, just as in the
    // direct call.
    EXPECT_EQ(app.GetProfileString(u"UI", u"PresUnits", u"CMH2O  "), u"CMH2O");
    EXPECT_EQ(app.GetProfileString(u"UI", u"PresUnits"), u"");

    // A direct write by path is seen through the profile at once, and the other way round.
    ASSERT_TRUE(WritePrivateProfileString(u"UI", u"Units", u"US", file));
    EXPECT_EQ(app.GetProfileString(u"UI", u"Units", u""), u"US");
    // A null key removes the section with its keys, as in the direct call.
    ASSERT_TRUE(app.WriteProfileString(u"Auto_ListModel", nullptr, nullptr));
    EXPECT_EQ(Get("cfmain.ini"), "[Compliance]\r\nHoursNumber=-1\r\n[UI]\r\nUnits=US\r\n");
    // The path is shared by the whole process and points into a folder that TearDown deletes, so
    // it must not outlive this test.
    SetProfileFile(CString());
}

// A file whose times lie back far enough to be taken as settled.
void Settle(const std::string& path, int secondsAgo) {
    const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo);
    fs::last_write_time(path, when);
}

TEST_F(ProfileFiles, ALargeFileIsParsedOnceAndAgainWhenItChanges) {
    std::string big = "[Big]\r\n";
    while (big.size() < (6u << 20)) big += ";" + std::string(100, 'x') + "\r\n";
    Put("big.ini", big + "k=1\r\n");
    // The time is set back because a file changed only a moment ago may change again without its
    // time showing it; only a settled file can be taken from the earlier parse.
    Settle(PathOf("big.ini"), 60);
    const std::size_t before = platform::ProfileFileReads();
    // A hundred reads of an unchanged file may raise the read counter by one only.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(GetPrivateProfileInt(u"Big", u"k", 0, FileOf("big.ini")), 1);
    EXPECT_EQ(platform::ProfileFileReads() - before, 1u) << "read once, then taken as parsed";

    Put("big.ini", big + "k=2\r\n");  // same size, other contents
    // The size is the same as before, so the different time, 30 seconds back instead of 60, is
    // what reveals the change.
    Settle(PathOf("big.ini"), 30);
    EXPECT_EQ(GetPrivateProfileInt(u"Big", u"k", 0, FileOf("big.ini")), 2);
    ASSERT_TRUE(WritePrivateProfileString(u"Big", u"k", u"3", FileOf("big.ini")));
    // A value just written must be seen at once, even though an earlier parse of the same file was
    // kept.
    EXPECT_EQ(GetPrivateProfileInt(u"Big", u"k", 0, FileOf("big.ini")), 3);
}

TEST_F(ProfileFiles, AFileTooLargeForSettingsIsReadInPartAndNeverWritten) {
    std::string huge = "[A]\r\nk=1\r\n";
    while (huge.size() < (9u << 20)) huge += ";" + std::string(200, 'y') + "\r\n";
    huge += "[Z]\r\nz=1\r\n";
    Put("huge.ini", huge);
    EXPECT_EQ(GetPrivateProfileInt(u"A", u"k", 0, FileOf("huge.ini")), 1);
    // The section does exist in the file, but it lies past the part that is read, so the default 7
    // comes back.
    EXPECT_EQ(GetPrivateProfileInt(u"Z", u"z", 7, FileOf("huge.ini")), 7);  // beyond what is read
    // Only the first part was read, and writing that back would cut off the rest. The write is
    // therefore refused with EFBIG and the file keeps its bytes.
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"2", FileOf("huge.ini")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EFBIG));
    EXPECT_EQ(Get("huge.ini"), huge);
}

TEST_F(ProfileFiles, AnOwnerOnlyFileIsCreatedAndKeptForItsOwner) {
    Put("secret.ini", "[PDF]\r\nPWD=1\r\n");
    // Starts out readable by others, so the 0600 expected below must come from the mark; an
    // unmarked file would keep its mode.
    ASSERT_EQ(chmod(PathOf("secret.ini").c_str(), 0644), 0);
    platform::MarkOwnerOnlyProfile(FileOf("secret.ini"));
    // The file does not exist yet: the mark belongs to the path and takes effect when a write
    // creates the file.
    platform::MarkOwnerOnlyProfile(FileOf("new.ini"));
    ASSERT_TRUE(WritePrivateProfileString(u"PDF", u"PWD", u"2", FileOf("secret.ini")));
    ASSERT_TRUE(WritePrivateProfileString(u"PDF", u"PWD", u"3", FileOf("new.ini")));
    for (const char* name : {"secret.ini", "new.ini"}) {
        struct stat st {};
        ASSERT_EQ(stat(PathOf(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST(ProfileDocument, KeepsTheBytesItWasGiven) {
    // The s suffix keeps the bytes after the embedded NUL; a plain literal would end there. Broken
    // headers, a line without a name, mixed line ends and invalid bytes must come back exactly as
    // they were.
    const std::string odd = "\xEF\xBB\xBF junk\r\n[A\r\n]x[\n=\r\r\n\xFF\xFE k = \"v\" \r\n\0tail"s;
    using Encoding = platform::ProfileDocument::Encoding;
    EXPECT_EQ(platform::ProfileDocument(odd).Bytes(), odd);
    // A lone E9 followed by a line end is not valid UTF-8, so the document is taken as Ansi; the
    // pair C3 A9 is valid.
    EXPECT_EQ(platform::ProfileDocument("[A]\r\nk=\xE9\r\n").GetEncoding(), Encoding::Ansi);
    EXPECT_EQ(platform::ProfileDocument("[A]\r\nk=\xC3\xA9\r\n").GetEncoding(), Encoding::Utf8);
    // An overlong form and an encoded surrogate are not UTF-8.
    EXPECT_EQ(platform::ProfileDocument("k=\xC0\xAF").GetEncoding(), Encoding::Ansi);
    // ED A0 80 would decode to U+D800, half of a surrogate pair.
    EXPECT_EQ(platform::ProfileDocument("k=\xED\xA0\x80").GetEncoding(), Encoding::Ansi);
}

}  // namespace
