// The shared text export: the proposed file name, total durations, and the UTF-16LE file that
// replaces its target only when complete.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modules/kit/data/TextExport.h"
#include "platform/core/FileSystem.h"

namespace {

// Tests three modkit functions: the proposed file name, the total duration text and the UTF-16
// file writer. The first two run over tables of input and expected text. The writer's tests get a
// new temporary folder from the fixture, then read the result back byte for byte and list the
// folder, so a wrong encoding or a stray file both show.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns an empty list when nothing is found. FindFirst already holds the first entry, hence the
// do-while that reads before it calls FindNext.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    platform::FileFinder finder;
    if (finder.FindFirst(CString::FromUtf8(folder + "/*"))) do {
            const std::string name = finder.Entry().name.ToUtf8();
            if (name != "." && name != "..") names.push_back(name);
        } while (finder.FindNext());
    return names;
}

class TextExportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/heron-textexport-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        // rmdir removes just an empty folder, so the files go first.
        for (const std::string& name : FolderEntries(m_folder)) ::unlink((m_folder + "/" + name).c_str());
        ::rmdir(m_folder.c_str());
    }
    std::string m_folder;
};

TEST(TextExportTest, ProposedNameDropsTheCharactersAFileNameCannotHold) {
    // Forbidden characters are dropped, not replaced: AB/12:3 gives AB123. An empty reference
    // gives *.txt, and a dot in the reference does not stop .txt from being added.
    const struct {
        const char16_t* reference;
        const char16_t* name;
    } cases[] = {{u"AB/12:3", u"AB123.txt"}, {u"", u"*.txt"}, {u"<a>|b\\c", u"abc.txt"}, {u"P 1.x", u"P 1.x.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(modkit::ProposedExportFileName(c.reference), CString(c.name)) << CString(c.reference).ToUtf8();
}

TEST(TextExportTest, TotalDurationsKeepTheDaysInTheHours) {
    // Hours run past 24: 1505 minutes are 25 * 60 + 5, so 25:05. A negative total gives 00:00.
    const struct {
        long long minutes;
        const char16_t* text;
    } cases[] = {{0, u"00:00"}, {15, u"00:15"}, {75, u"01:15"}, {1505, u"25:05"}, {6000, u"100:00"}, {-3, u"00:00"}};
    for (const auto& c : cases) EXPECT_EQ(modkit::FormatTotalHoursMinutes(c.minutes), CString(c.text)) << c.minutes;
}

TEST_F(TextExportFileTest, FileIsUtf16LittleEndianWithItsMarkAndReplacesTheOldOne) {
    const std::string path = m_folder + "/export.txt";
    { std::ofstream(path) << "an older and much longer file than the new one"; }
    CFileException error;
    ASSERT_TRUE(modkit::WriteUtf16TextFile(CString::FromUtf8(path), CString(u"A;\u00e9\r\n"), &error));
    // The mark U+FEFF is stored low byte first as FF FE, then each of the five characters takes
    // two bytes, 12 in all.
    const std::vector<unsigned char> expected = {0xFF, 0xFE, 'A', 0, ';', 0, 0xE9, 0, '\r', 0, '\n', 0};
    EXPECT_EQ(ReadBytes(path), expected);
    // A single entry shows that no temporary file stays beside the target.
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"export.txt"});
}

TEST_F(TextExportFileTest, FileThatCannotBeCreatedIsReportedAndLeavesNothing) {
    // The folder "missing" is not created, so the file cannot be opened.
    const std::string path = m_folder + "/missing/export.txt";
    CFileException error;
    EXPECT_FALSE(modkit::WriteUtf16TextFile(CString::FromUtf8(path), CString(u"A;"), &error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_TRUE(FolderEntries(m_folder).empty());
}

}  // namespace
