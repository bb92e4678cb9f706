/*
 * Exercises the file class against a real directory, and its in-memory variant without one. The
 * fixture makes a fresh directory under /tmp for each test and removes it afterwards; Put, Content
 * and Mode go round the class under test, through streams and stat, so they show what is really on
 * disk. Failures are checked in both forms the class offers: Open returns false and fills an
 * exception the caller passes, while the constructor, Rename and Remove throw a pointer that the
 * catcher must Delete.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/CFile.h"

namespace {

namespace fs = std::filesystem;

class CFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the template must be a writable array and not a
        // literal.
        char tmpl[] = "/tmp/heron-cfile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CString Path(const std::string& name) const { return CString::FromUtf8(m_dir + "/" + name); }
    void Put(const std::string& name, const std::string& content) const {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << content;
    }
    std::string Content(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    unsigned Mode(const std::string& name) const {
        // Zeroed first, so a file that is not there reads as mode 0 instead of as garbage; the
        // mask below drops the file type bits.
        struct stat st {};
        ::stat((m_dir + "/" + name).c_str(), &st);
        return st.st_mode & 0777;
    }

    std::string m_dir;
};

std::string Text(const CString& s) {
    return s.ToUtf8();
}

}  // namespace

TEST_F(CFileTest, WritesSeeksAndReadsBack) {
    CFile f;
    ASSERT_TRUE(f.Open(Path("a.dat"), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.GetPosition(), 11u);
    // 11 - 5 = 6, which leaves exactly "world" to read.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    // The zeroed buffer ends the string, as Read adds no terminator.
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // short only at the end
    EXPECT_STREQ(buf, "world");
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 5), 5u);
    f.SetLength(3);
    EXPECT_EQ(f.SeekToEnd(), 3u);
    EXPECT_TRUE(Text(f.GetFilePath()).ends_with("/a.dat"));
    EXPECT_EQ(f.GetFileName(), CString(u"a.dat"));
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Content("a.dat"), "hel");
}

TEST_F(CFileTest, CreateTruncatesUnlessToldNotTo) {
    Put("log.txt", "old");
    {
        CFile f(Path("log.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // An open file starts at its beginning even with modeNoTruncate, so without this seek
        // "+new" would overwrite "old".
        f.SeekToEnd();
        f.Write("+new", 4);
    }
    EXPECT_EQ(Content("log.txt"), "old+new");
    { CFile f(Path("log.txt"), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(Content("log.txt"), "");
}

TEST_F(CFileTest, OwnerOnlyFilesAreMode0600) {
    // The umask is cleared so the modes seen are those asked for; with a common 022, plain.dat
    // would come out as 0644. It belongs to the whole process, so it is put back afterwards.
    const mode_t old = ::umask(0);
    {
        CFile priv(Path("patient.dat"), CFile::modeCreate | CFile::modeWrite | CFile::modeOwnerOnly);
        CFile plain(Path("plain.dat"), CFile::modeCreate | CFile::modeWrite);
    }
    // Created beforehand and set to 0644, since a mode given to open applies only to new files;
    // the class has to tighten an existing one separately.
    Put("existing.dat", "x");
    ::chmod((m_dir + "/existing.dat").c_str(), 0644);
    { CFile again(Path("existing.dat"), CFile::modeCreate | CFile::modeWrite | CFile::modeOwnerOnly); }
    ::umask(old);
    EXPECT_EQ(Mode("patient.dat"), 0600u);
    EXPECT_EQ(Mode("plain.dat"), 0666u);
    EXPECT_EQ(Mode("existing.dat"), 0600u);
}

TEST_F(CFileTest, TakesTheOriginalsPathsInAnyCase) {
    fs::create_directory(m_dir + "/PHYSDIR");
    Put("PHYSDIR/PHY00000001.dat", "x");
    CFile f;
    // Folder, name and extension all differ in case from the disk, and the separator is a
    // backslash; the path reported is then the one on disk.
    EXPECT_TRUE(f.Open(Path("physdir\\phy00000001.DAT"), CFile::modeRead));
    EXPECT_TRUE(Text(f.GetFilePath()).ends_with("/PHYSDIR/PHY00000001.dat"));
    EXPECT_TRUE(f.Open(Path("PHYSDIR//PHY00000001.dat"), CFile::modeRead));
}

TEST_F(CFileTest, FailuresGiveTheFrameworksCauses) {
    fs::create_directory(m_dir + "/folder");
    Put("locked.dat", "x");
    ::chmod((m_dir + "/locked.dat").c_str(), 0);
    struct Case {
        const char* what;
        std::string name;
        UINT flags;
        int cause;
        int osError;
        bool needsNonRoot;
    };
    // A missing file and a missing folder both give ENOENT, so the cause cannot come from errno
    // alone. Opening a folder for reading succeeds in POSIX, so EISDIR there has to be found by a
    // check of its own.
    const Case cases[] = {
        {"missing file", "none.dat", CFile::modeRead, CFileException::fileNotFound, ENOENT, false},
        {"missing folder", "nofolder/x.dat", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ENOENT,
         false},
        {"folder as file", "folder", CFile::modeRead, CFileException::accessDenied, EISDIR, false},
        {"folder as file, writing", "folder", CFile::modeWrite, CFileException::accessDenied, EISDIR, false},
        {"permission denied", "locked.dat", CFile::modeRead, CFileException::accessDenied, EACCES, true},
    };
    for (const Case& c : cases) {
        // Root passes permission checks, so the locked file would open and the case would fail.
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(Path(c.name), c.flags, &e)) << c.what;
        EXPECT_EQ(e.m_cause, c.cause) << c.what;
        EXPECT_EQ(e.m_lOsError, c.osError) << c.what;
        EXPECT_TRUE(Text(e.m_strFileName).ends_with(c.name)) << c.what;
        CString message;
        EXPECT_TRUE(e.GetErrorMessage(message));
        EXPECT_NE(message.Find(CString::FromUtf8(std::strerror(c.osError))), -1) << Text(message);
        EXPECT_NE(message.Find(e.m_strFileName), -1) << Text(message);
    }
}

TEST_F(CFileTest, TheConstructorThrowsAndTheErrorIsReportedThroughTheReporter) {
    // Static, so that a lambda without captures can reach it.
    static CString reported;
    const ExceptionReporter old = SetExceptionReporter([](const CString& text, UINT) {
        reported = text;
        return 1;
    });
    try {
        CFile f(Path("none.dat"), CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->ReportError();
        e->Delete();
    }
    SetExceptionReporter(old);
    EXPECT_NE(reported.Find(u"none.dat"), -1) << Text(reported);
}

TEST_F(CFileTest, ErrnoMapsToCauses) {
    const std::pair<int, int> cases[] = {
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {ETXTBSY, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {ECONNRESET, CFileException::genericException},
    };
    for (const auto& [err, cause] : cases) EXPECT_EQ(CFileException::OsErrorToException(err), cause) << err;
}

TEST_F(CFileTest, RenameNeverReplacesAndRemoveReportsAMissingFile) {
    Put("a", "1");
    Put("b", "2");
    try {
        // The system's plain rename would silently replace b, so the refusal must come from the
        // class.
        CFile::Rename(Path("a"), Path("b"));
        ADD_FAILURE() << "replaced b";
    } catch (CFileException* e) {
        e->Delete();
    }
    EXPECT_EQ(Content("b"), "2");
    CFile::Rename(Path("a"), Path("c"));
    EXPECT_EQ(Content("c"), "1");
    CFile::Remove(Path("c"));
    EXPECT_FALSE(fs::exists(m_dir + "/c"));
    try {
        CFile::Remove(Path("c"));
        ADD_FAILURE() << "removed a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST(CMemFile, GrowsOnWriteAndReadsShortAtTheEnd) {
    CMemFile f;
    f.Write("abc", 3);
    f.Seek(5, CFile::begin);
    f.Write("z", 1);  // past the end: the gap is zeros
    EXPECT_EQ(f.Data(), (std::vector<BYTE>{'a', 'b', 'c', 0, 0, 'z'}));
    f.Seek(-2, CFile::end);
    char buf[4] = {};
    // The position is 4 of 6, so two bytes come; a further read gives 0 and not an exception.
    EXPECT_EQ(f.Read(buf, 4), 2u);
    EXPECT_EQ(f.Read(buf, 4), 0u);
    try {
        // 6 - 7 = -1 lies before the start.
        f.Seek(-7, CFile::end);
        ADD_FAILURE() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}
