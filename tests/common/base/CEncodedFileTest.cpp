/*
 * Writes and reads files through CEncodedFile and compares them with the bytes really on disk,
 * which ordinary streams fetch or plant. Each byte is XORed with a mask on its way out and again
 * on its way in, so the same step scrambles and restores. The mask is a static setting shared by
 * all the tests, hence its reset after each one. Archives on top of the file, access modes and
 * failures to open are covered as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/Collections.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory of its own, removed afterwards with all it holds.
class CEncodedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/heron-encoded-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        // The mask outlives the test that set it; left at 0x77, it would spoil the tests that
        // count on 0xA5.
        CEncodedFile::SetMask(CEncodedFile::kDefaultMask);
        fs::remove_all(m_dir);
    }

    std::string Path(const char* name) const { return m_dir + "/" + name; }
    CString PathText(const char* name) const { return CString::FromUtf8(Path(name)); }

    // Reads past CEncodedFile, so the result is the scrambled form.
    std::vector<BYTE> RawBytes(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutRaw(const char* name, const std::vector<BYTE>& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk when
        // the caller goes on.
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_dir;
};

constexpr UINT kCreate = CFile::modeCreate | CFile::modeWrite;

}  // namespace

TEST_F(CEncodedFileTest, EveryByteIsCombinedWithTheMaskAndTheCallerKeepsItsBytes) {
    static_assert(CEncodedFile::kDefaultMask == 0xA5);
    const std::vector<BYTE> plain = {0x00, 0x01, 0xA5, 0xFF, 0x5A};
    std::vector<BYTE> caller = plain;
    {
        // The inner scope closes the file before its raw bytes are read.
        CEncodedFile file(PathText("a.dat"), kCreate);
        file.Write(caller.data(), static_cast<UINT>(caller.size()));
    }
    // Scrambling in the caller's buffer would show here: 0x00 would have become 0xA5.
    EXPECT_EQ(caller, plain);
    EXPECT_EQ(RawBytes("a.dat"), (std::vector<BYTE>{0xA5, 0xA4, 0x00, 0x5A, 0xFF}));

    CEncodedFile file(PathText("a.dat"), CFile::modeRead);
    std::vector<BYTE> back(plain.size());
    EXPECT_EQ(file.Read(back.data(), static_cast<UINT>(back.size())), plain.size());
    EXPECT_EQ(back, plain);
}

TEST_F(CEncodedFileTest, ShortReadUnscramblesOnlyWhatWasRead) {
    PutRaw("short.dat", {0xA4, 0xA7, 0xA6});  // 01 02 03 scrambled
    CEncodedFile file(PathText("short.dat"), CFile::modeRead);
    // The filler 0x11 shows any step beyond the three bytes read: unmasked by mistake, it would
    // turn into 0xB4.
    std::vector<BYTE> buffer(8, 0x11);
    EXPECT_EQ(file.Read(buffer.data(), 8), 3u);
    EXPECT_EQ(buffer, (std::vector<BYTE>{0x01, 0x02, 0x03, 0x11, 0x11, 0x11, 0x11, 0x11}));
    EXPECT_EQ(file.Read(buffer.data(), 8), 0u);
    // At the end of the file the buffer stays as it was; a second XOR would make this 0xA4.
    EXPECT_EQ(buffer[0], 0x01);
}

TEST_F(CEncodedFileTest, ArchiveBlocksFromTheCallersMemoryRoundTrip) {
    // Larger than the archive's buffer, so that the block goes straight from the array's memory.
    CByteArray bytes;
    for (int i = 0; i < 10000; ++i) bytes.Add(static_cast<BYTE>(i * 7));
    {
        CEncodedFile file(PathText("block.dat"), kCreate);
        // Declared after the file, so it is destroyed first and can still flush its buffer into
        // it.
        CArchive ar(&file, CArchive::store);
        ar << 1;
        bytes.Serialize(ar);
    }
    // The block is handed over from the array's own memory, which must not come out scrambled.
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(bytes[i], static_cast<BYTE>(i * 7)) << i;
    const std::vector<BYTE> raw = RawBytes("block.dat");
    ASSERT_GE(raw.size(), 4u);
    // The version 1 as every reader meets it on disk.
    EXPECT_EQ(std::vector<BYTE>(raw.begin(), raw.begin() + 4), (std::vector<BYTE>{0xA4, 0xA5, 0xA5, 0xA5}));
    // 9999 x 7 = 69993, whose low byte is 0x69; on disk it is 0x69 ^ 0xA5 = 0xCC.
    EXPECT_EQ(raw.back(), static_cast<BYTE>(9999 * 7) ^ 0xA5);

    CEncodedFile file(PathText("block.dat"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int version = 0;
    CByteArray back;
    // Values come back in the order they were stored, the version before the array.
    ar >> version;
    back.Serialize(ar);
    EXPECT_EQ(version, 1);
    ASSERT_EQ(back.GetSize(), 10000);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(back[i], static_cast<BYTE>(i * 7)) << i;
}

TEST_F(CEncodedFileTest, MaskIsASettingTakenWhenTheFileOpens) {
    CEncodedFile::SetMask(0x3C);
    CEncodedFile file(PathText("m.dat"), kCreate);
    CEncodedFile::SetMask(0x77);  // a file already open keeps its mask
    const BYTE plain[] = {0x00, 0x3C};
    file.Write(plain, 2);
    file.Close();
    // With the later mask 0x77 these would be 0x77 and 0x4B.
    EXPECT_EQ(RawBytes("m.dat"), (std::vector<BYTE>{0x3C, 0x00}));
    EXPECT_EQ(CEncodedFile::GetMask(), 0x77);
}

TEST_F(CEncodedFileTest, WrittenFilesArePrivateAndReadersChangeNothing) {
    { CEncodedFile file(PathText("new.dat"), kCreate); }
    struct stat st {};
    ASSERT_EQ(::stat(Path("new.dat").c_str(), &st), 0);
    // A new file is readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    PutRaw("shared.dat", {0xA5});
    ASSERT_EQ(::chmod(Path("shared.dat").c_str(), 0644), 0);
    { CEncodedFile file(PathText("shared.dat"), CFile::modeRead); }
    ASSERT_EQ(::stat(Path("shared.dat").c_str(), &st), 0);
    // Opening for reading must leave the group and other permissions in place.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(CEncodedFileTest, OpenFailuresAreTheFrameworkFiles) {
    CEncodedFile file;
    CFileException error;
    // Open reports failure through its result and the error object, while the constructor below
    // throws.
    EXPECT_FALSE(file.Open(PathText("missing.dat"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    bool thrown = false;
    try {
        CEncodedFile opened(PathText("missing.dat"), CFile::modeRead);
    } catch (CException* e) {
        thrown = e->IsKindOf(RUNTIME_CLASS(CFileException));
        // The exception arrives as a pointer, so whoever catches it must release it.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}
