// How often a record file's replacement waits on the disk: the new contents once before the
// rename, the folder once after it. The system's fsync is wrapped here to count the calls.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/base/CEncodedFile.h"
#include "common/records/RecordFiles.h"
#include "tests/common/records/RecordTestSupport.h"

namespace {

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

using recordtest::Scratch;

TEST(RecordSync, AReplacementSyncsItsContentsAndItsFolderOnceEach) {
    Scratch scratch;
    const CString target = CString::FromUtf8(scratch.Path("record.dat"));
    CFile plain;
    CEncodedFile scrambled;
    CFile* files[] = {&plain, &scrambled};
    for (CFile* file : files) {
        g_fileSyncs = g_folderSyncs = 0;
        ASSERT_TRUE(records::WriteArchiveFile(target, *file, [](CArchive& ar) {
            for (int i = 0; i < 100000; ++i) ar << i;  // many buffers' worth
            ar.Flush();                                // a flush on the way adds a sync, not two
            ar << 1;
        }));
        EXPECT_EQ(g_fileSyncs, 2);
        EXPECT_EQ(g_folderSyncs, 1);
        EXPECT_EQ(Scratch::Read(scratch.Path("record.dat")).size(), 400004u);
    }
    g_fileSyncs = g_folderSyncs = 0;
    ASSERT_TRUE(records::WriteArchiveFile(target, plain, [](CArchive& ar) { ar << 7; }));
    EXPECT_EQ(g_fileSyncs, 1);
    EXPECT_EQ(g_folderSyncs, 1);
}

}  // namespace
