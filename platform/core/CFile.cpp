/*
 * Reads and writes binary files through POSIX descriptors, offers the same interface over bytes
 * held in a vector, and turns errno values into exceptions thrown by pointer. Opening resolves the
 * path, keeps it for later messages and ends with a descriptor in m_hFile; reading, writing and
 * seeking test that descriptor first and throw when it is closed. A system failure goes through
 * one mapping from errno to a cause, and the exception carries both. Flush relies on a flag that
 * opening for writing, writing and resizing set. The memory version leaves the descriptor unset,
 * so IsOpen() is false for it although its reads and writes work.
 */
#include "platform/core/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/core/FileSystem.h"

// These three get no creation function and the schema 0xFFFF, so they can be found by name and
// tested for kind, but CreateObject() gives nullptr for them.
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

CString SystemText(int err) {
    char buf[256];
    // The GNU strerror_r returns its text, which need not be buf.
    return CString::FromUtf8(::strerror_r(err, buf, sizeof buf));
}

// The original's sentence for each cause; %1 stands for the file's name.
const char16_t* CauseText(int cause, bool named) {
    // The unnamed sentences carry no %1, so the caller's replacement finds nothing to change in
    // them. A cause without a case of its own, genericException included, ends in the default.
    switch (cause) {
        case CFileException::none:
            return u"No error occurred.";
        case CFileException::fileNotFound:
            return named ? u"%1 was not found." : u"An unnamed file was not found.";
        case CFileException::badPath:
            return named ? u"%1 contains an invalid path." : u"An invalid path was specified.";
        case CFileException::tooManyOpenFiles:
            return named ? u"%1 could not be opened because there are too many open files."
                         : u"Too many files are open.";
        case CFileException::accessDenied:
            return named ? u"Access to %1 was denied." : u"Access to the file was denied.";
        case CFileException::invalidFile:
            return u"An invalid file handle was used.";
        case CFileException::removeCurrentDir:
            return named ? u"%1 could not be removed because it is the current directory."
                         : u"The current directory cannot be removed.";
        case CFileException::directoryFull:
            return named ? u"%1 could not be created because the directory is full." : u"The directory is full.";
        case CFileException::badSeek:
            return named ? u"Seek failed on %1." : u"Seek failed.";
        case CFileException::hardIO:
            return named ? u"A hardware I/O error was reported while accessing %1."
                         : u"A hardware I/O error was reported.";
        case CFileException::sharingViolation:
            return named ? u"A sharing violation occurred while accessing %1." : u"A sharing violation occurred.";
        case CFileException::lockViolation:
            return named ? u"A locking violation occurred while accessing %1." : u"A locking violation occurred.";
        case CFileException::diskFull:
            return named ? u"Disk full while accessing %1." : u"The disk is full.";
        case CFileException::endOfFile:
            return named ? u"An attempt was made to access %1 past its end."
                         : u"An attempt was made to access an unnamed file past its end.";
        default:
            return named ? u"An unexpected error occurred while accessing %1." : u"An unexpected file error occurred.";
    }
}

}  // namespace

CFileException::CFileException(int cause, LONG osError, const CString& fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// The name is put in before the system's text is added, so a %1 could only come from the sentence.
// ENOENT on /a/b.dat gives "/a/b.dat was not found." followed by the system's text in brackets.
// The bracket is left out for 0 and for the default of -1, which are no system errors.
bool CFileException::GetErrorMessage(CString& message, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    message = CauseText(m_cause, !m_strFileName.IsEmpty());
    message.Replace(u"%1", m_strFileName.GetString());
    if (m_lOsError > 0) message += u" (" + SystemText(m_lOsError) + u")";
    return true;
}

// Several errno values share a cause: ENOSPC, EDQUOT and EFBIG all become diskFull. The exact
// value survives only in m_lOsError, so pass both on. Open refines the ENOENT case further, as
// this function sees no path.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
            return removeCurrentDir;
        case EMLINK:
            return directoryFull;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        case EIO:
        case ENXIO:
            return hardIO;
        case ETXTBSY:
            return sharingViolation;
        case EDEADLK:
        case ENOLCK:
            return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        default:
            return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, const CString& fileName) {
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

// What is thrown is a pointer, so a handler must catch CFileException* or a pointer to one of its
// bases; catching by reference would miss it.
void AfxThrowFileException(int cause, LONG osError, const CString& fileName) {
    throw new CFileException(cause, osError, fileName);
}

// The local exception only collects the details from Open; the one thrown is a separate heap
// object, since handlers delete what they catch. A failed Open leaves no descriptor behind, so
// nothing leaks although the destructor does not run after a throw here.
CFile::CFile(const CString& fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// In a destructor the call reaches CFile's own Abort, not an override in a derived class. A
// derived class with more to release must do so in its own destructor. Errors of the close are
// lost here, so call Close() first where they matter.
CFile::~CFile() {
    Abort();
}

// Reopening drops the earlier descriptor without reporting errors. The resolved path is stored
// before the attempt, so after a failure GetFilePath() names the file that could not be opened.
bool CFile::Open(const CString& fileName, UINT openFlags, CFileException* error) {
    if (IsOpen()) Abort();
    const CString path = platform::ResolvePath(fileName);
    m_strFileName = path;
    auto fail = [&](int err, int cause) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = err;
            error->m_strFileName = path;
        }
        // Set last, because the path handling since the failing call may have changed errno; a
        // caller that passed no exception object can still read the reason there.
        errno = err;
        return false;
    };

    int flags = O_CLOEXEC;
    // The low two bits hold the access mode; 3 is none of the three and is refused before the disk
    // is touched. Share and text flags are not looked at.
    switch (openFlags & 3) {
        case modeRead:
            flags |= O_RDONLY;
            break;
        case modeWrite:
            flags |= O_WRONLY;
            break;
        case modeReadWrite:
            flags |= O_RDWR;
            break;
        default:
            return fail(EINVAL, CFileException::genericException);
    }
    // modeCreate alone empties an existing file; with modeNoTruncate its contents stay.
    // modeNoTruncate without modeCreate has no effect.
    if (openFlags & modeCreate) flags |= (openFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    // The system applies these permissions only when it creates the file, and takes the umask away
    // from them. A file that already exists is handled after the open.
    const mode_t mode = (openFlags & modeOwnerOnly) ? 0600 : 0666;

    const std::string native = path.ToUtf8();
    int fd;
    // A signal can interrupt the open before it has done anything, so it is simply tried again.
    do {
        fd = ::open(native.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, as the folder test below makes system calls that may overwrite errno.
        const int err = errno;
        int cause = CFileException::OsErrorToException(err);
        // The original told a missing folder from a missing file.
        if (err == ENOENT) {
            // For /data/x/y.dat the folder tested is /data/x: if it is missing the cause is
            // badPath, otherwise it stays fileNotFound. A slash at 0 means the root folder, which
            // needs no test.
            const int slash = path.ReverseFind(u'/');
            if (slash > 0 && !platform::IsFolder(path.Left(slash))) cause = CFileException::badPath;
        }
        return fail(err, cause);
    }
    // One stat serves both checks that follow. The second looks at the bits for group and others:
    // 0644 & 077 leaves 044, so such a file is narrowed to 0600, and a failure to do so fails the
    // open.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // A folder opens for reading on Linux; the original refused it.
        ::close(fd);
        return fail(EISDIR, CFileException::accessDenied);
    }
    // An existing file keeps its mode when opened; one that must stay private is made so.
    if ((openFlags & modeOwnerOnly) && (st.st_mode & 077) && ::fchmod(fd, 0600) != 0) {
        // Taken before the close, which may set errno itself.
        const int err = errno;
        ::close(fd);
        return fail(err, CFileException::OsErrorToException(err));
    }
    // Reached only when every check has passed; until here the descriptor is a local that each
    // failing path closes itself.
    m_hFile = fd;
    // A writable open counts as unsynced from the start, since it may already have created or
    // emptied the file; the first Flush then reaches the disk even without a Write.
    m_unsynced = (openFlags & 3) != modeRead;
    return true;
}

// The member is cleared before the system call, so a throw leaves the object closed and the
// destructor cannot close the same number again, which might by then belong to another file. On
// Linux the descriptor is gone even after EINTR, so that is neither an error nor a reason to
// retry.
void CFile::Close() {
    if (!IsOpen()) return;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
    if (!IsOpen()) return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    auto* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // One read may return less than asked, for instance from a pipe, so only a return of 0 counts
    // as the end. If a later round throws, the position has already moved past the bytes read
    // before it.
    while (done < count) {
        const ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const auto* p = static_cast<const BYTE*>(buffer);
    // Set before the first byte goes out, so that a write that fails halfway still leaves its
    // written part to be synced by Flush. The bytes already written are not taken back.
    m_unsynced = true;
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // No progress and no errno: reported as a full disk, since going round again could loop
        // without end.
        if (n == 0) ThrowErrno(ENOSPC);
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    // A second flush with nothing written since would only wait on the disk again.
    if (!IsOpen() || !m_unsynced) return;
    // EINVAL and EROFS come from descriptors that cannot be synced, such as pipes, and count as
    // done. After any other error the flag stays set, so the next Flush tries again.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
    m_unsynced = false;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // An origin other than the three becomes -1 and is refused here, before the system sees it.
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Moving by 0 from the current place changes nothing and returns the offset.
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

// Asks for the size by stat rather than by seeking to the end, so the position is not disturbed.
ULONGLONG CFile::GetLength() const {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // off_t is signed; a larger length would turn negative in the cast below.
    if (newLength > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max()))
        AfxThrowFileException(CFileException::badSeek, EFBIG, m_strFileName);
    m_unsynced = true;
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
}

CString CFile::GetFileName() const {
    const CString path = GetFilePath();
    // The + 1 steps over the slash, and turns the -1 of a path without one into 0, so that a bare
    // name comes back whole.
    return path.Mid(path.ReverseFind(u'/') + 1);
}

void CFile::Remove(const CString& fileName) {
    const CString path = platform::ResolvePath(fileName);
    if (!platform::RemoveFile(path)) CFileException::ThrowOsError(errno, path);
}

void CFile::Rename(const CString& oldName, const CString& newName) {
    if (!platform::Rename(oldName, newName)) CFileException::ThrowOsError(errno, platform::ResolvePath(oldName));
}

void CFile::ThrowErrno(int err) const {
    CFileException::ThrowOsError(err, m_strFileName);
}

// There is no path to open: the contents come from a constructor or from Write. Existing contents
// are left alone.
bool CMemFile::Open(const CString&, UINT, CFileException* error) {
    if (error) *error = CFileException(CFileException::genericException);
    return false;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // The position may lie beyond the data after a Seek. It is compared first because the unsigned
    // subtraction would otherwise wrap to a huge count; such a read returns 0.
    const std::size_t n = m_position < m_data.size() ? std::min<std::size_t>(count, m_data.size() - m_position) : 0;
    if (n) std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    // An empty write returns before the resize, so it does not fill a gap after a seek past the
    // end, and buffer may then be null.
    if (count == 0) return;
    // With 4 bytes held and the position at 6, writing 2 grows the data to 8, and bytes 4 and 5
    // become zero. A write inside the data overwrites and leaves the size.
    if (m_position + count > m_data.size()) m_data.resize(m_position + count);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    const LONGLONG base = from == begin     ? 0
                          : from == current ? static_cast<LONGLONG>(m_position)
                          : from == end     ? static_cast<LONGLONG>(m_data.size())
                                            : -1;
    // With 10 bytes, -10 from the end lands on 0, while -11 throws. The upper limit is tested by
    // subtraction, so that the sum is formed only once it is known to fit.
    if (base < 0 || (offset < 0 && -offset > base) ||
        (offset > 0 && offset > std::numeric_limits<LONGLONG>::max() - base))
        AfxThrowFileException(CFileException::badSeek);
    // Past the end is allowed, as for a disk file; a write there fills the gap with zeros.
    m_position = static_cast<std::size_t>(base + offset);
    return m_position;
}

// Growing adds zero bytes. Shrinking pulls the position back to the new end, whereas a disk file
// keeps its offset when it is cut.
void CMemFile::SetLength(ULONGLONG newLength) {
    m_data.resize(static_cast<std::size_t>(newLength));
    if (m_position > m_data.size()) m_position = m_data.size();
}

// Hands the bytes to the caller without copying them and leaves an empty file at position 0, ready
// to be written again.
std::vector<BYTE> CMemFile::Detach() {
    m_position = 0;
    return std::exchange(m_data, {});
}
