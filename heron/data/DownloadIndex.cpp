/*
 * Keeps a folder's download index as a magic prefix followed by an archive of counted entries.
 * Read accepts the file whole or not at all, and Write builds the new content in memory before it
 * touches the disk. Stamp supplies the size and change time in the form the entries hold. Read and
 * Write find the file through the same PathOf.
 */
#include "heron/data/DownloadIndex.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"

namespace heron::data {

namespace {

// The index's own first bytes and version: an index of another layout is made anew.
constexpr char kMagic[8] = {'H', 'R', 'N', 'D', 'L', 'I', 'X', '1'};
// An index larger than this is no index of ours.
constexpr std::uint64_t kMaxBytes = 64u << 20;

std::string PathOf(const CString& folder) {
    CString path = platform::MapPath(folder);
    if (!path.IsEmpty() && path.Right(1) != u"/") path += u"/";
    return platform::ResolvePath(path + DownloadIndex::kFileName).ToUtf8();
}

}  // namespace

bool DownloadIndex::Stamp(const CString& path, unsigned long long& size, long long& changed) {
    // stat follows symbolic links, so a link to a regular file counts while a folder does not. On
    // false, size and changed are untouched.
    struct stat st {};
    if (::stat(platform::ResolvePath(platform::MapPath(path)).ToUtf8().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<unsigned long long>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 5 s and 7 ns give 5000000007, so two
    // changes within one second can still differ.
    changed = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

bool DownloadIndex::Read(const CString& folder, std::vector<DownloadIndexEntry>& entries) {
    // Cleared before the first test, so that each early return leaves no entries.
    entries.clear();
    std::ifstream in(PathOf(folder), std::ios::binary);
    if (!in) return false;
    std::vector<BYTE> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // A failed tellg gives -1 and is refused here too, before the length is used as a buffer size.
    if (length < static_cast<std::streamoff>(sizeof kMagic) || static_cast<std::uint64_t>(length) > kMaxBytes)
        return false;
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    if (!std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin())) return false;
    CMemFile file(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
    try {
        CArchive ar(&file, CArchive::load);
        const std::size_t count = ar.ReadCount();
        // The count comes from the file, so it is checked against the archive before it sizes the
        // vector.
        ar.RequireBytes(count, 16);
        entries.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            DownloadIndexEntry e;
            ar >> e.name >> e.size >> e.changed >> e.code >> e.filtrable >> e.serial;
            e.summary.Serialize(ar);
            // The name is stored twice, in the entry and in its summary. A difference means
            // damage, and the throw lands in the catch below like a failed read.
            if (e.name.IsEmpty() || e.summary.m_sFileName != e.name)
                AfxThrowArchiveException(CArchiveException::generic);
            entries.push_back(std::move(e));
        }
        // Bytes after the last entry: not an index this program wrote.
        BYTE extra = 0;
        if (ar.Read(&extra, 1) != 0) AfxThrowArchiveException(CArchiveException::generic);
    } catch (CException* e) {
        e->Delete();
        // Drops the entries read before the failure, so that no partial index is returned.
        entries.clear();
        return false;
    }
    return true;
}

bool DownloadIndex::Write(const CString& folder, const std::vector<DownloadIndexEntry>& entries) {
    CMemFile file;
    try {
        file.Write(kMagic, sizeof kMagic);
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(entries.size());
        for (const DownloadIndexEntry& e : entries) {
            ar << e.name << e.size << e.changed << e.code << e.filtrable << e.serial;
            // Serialize is not const because it also loads; this archive is storing.
            const_cast<CQLDataObservance&>(e.summary).Serialize(ar);
        }
        // Flushes the archive's buffer into the memory file; without it file.Data() below could
        // lack the last entries.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    const std::string target = PathOf(folder);
    std::string temp;
    // The temporary file lies beside the target so that the rename stays within one file system
    // and replaces the old index in one step.
    const int fd = platform::CreateTemporaryBeside(target, temp);
    if (fd < 0) return false;
    const std::vector<BYTE>& bytes = file.Data();
    bool written = true;
    // write may take fewer bytes than asked. If 4096 of 10000 go out, done becomes 4096 and the
    // next call starts there; a result of 0 or -1 ends the loop as a failure.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Until the rename succeeds the former index is intact; on failure only the temporary file is
    // removed.
    if (!written || !platform::Rename(CString::FromUtf8(temp), CString::FromUtf8(target))) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace heron::data
