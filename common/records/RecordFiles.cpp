/*
 * Turns record names into paths inside a given folder, and reads and writes archive files.
 * JoinInside checks both the name and the joined path. WriteArchiveFile and ReadArchiveFile return
 * false when the file cannot be opened and throw when a later step fails; SavePlainRecord and
 * LoadPlainRecord turn both into -1. The records folder is shared state behind a lock, empty until
 * SetRecordsFolder succeeds.
 */
#include "common/records/RecordFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <string>

#include "platform/core/FileSystem.h"

namespace records {
namespace {

std::mutex g_folderLock;
CString g_recordsFolder;

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// The ASCII part is a list of what may pass, so separators, colon, wildcards, double quotes and
// control characters fail by not being in it. Surrogates do not get here: IsWellFormedName deals
// with them first.
bool IsAllowedCharacter(char16_t c) {
    if (c < 0x80) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
        return std::u16string_view(u" -_.,'()#&+@!$%=~[]{};^`").find(c) != std::u16string_view::npos;
    }
    // Beyond ASCII: letters and signs of every script, but no C1 controls, soft hyphen,
    // zero-width, line-separating or direction-changing marks, byte-order mark or specials,
    // which make a name look other than it is.
    if (c < 0xA0 || c == 0xAD) return false;
    if (c >= 0x2000 && c <= 0x200F) return false;
    if (c >= 0x2028 && c <= 0x202F) return false;
    if (c >= 0x205F && c <= 0x206F) return false;
    if (c == 0xFEFF || c >= 0xFFF0) return false;
    return true;
}

// Windows takes these names for devices whatever the extension, so "nul .dat" is cut to "nul " and
// becomes "NUL" before the comparison.
bool IsReservedDeviceName(const CString& name) {
    CString base = name;
    const int dot = base.Find(u'.');
    if (dot >= 0) base = base.Left(dot);
    base.TrimRight();
    base.MakeUpper();
    static const char16_t* const fixed[] = {u"CON", u"PRN", u"AUX", u"NUL"};
    for (const char16_t* f : fixed)
        if (base == f) return true;
    if (base.GetLength() == 4 && (base.Left(3) == u"COM" || base.Left(3) == u"LPT")) {
        const char16_t d = base[3];
        return d >= u'1' && d <= u'9';
    }
    return false;
}

class RecordMessage : public CException {
public:
    explicit RecordMessage(CString text) : m_text(std::move(text)) {}
    bool GetErrorMessage(CString& message, UINT* helpContext) const override {
        if (helpContext) *helpContext = 0;
        message = m_text;
        return true;
    }

private:
    CString m_text;
};

}  // namespace

CString WithTrailingSeparator(const CString& folder) {
    // An empty folder must stay empty: with a separator added it would become "/", the root of the
    // file system.
    if (folder.IsEmpty()) return folder;
    CString f = folder;
    while (!f.IsEmpty() && IsSeparator(f[f.GetLength() - 1])) f = f.Left(f.GetLength() - 1);
    return f + u'/';
}

bool IsAbsoluteFolder(const CString& folder) {
    const CString mapped = platform::MapPath(folder);
    return !mapped.IsEmpty() && mapped[0] == u'/';
}

bool SetRecordsFolder(const CString& folder) {
    if (!IsAbsoluteFolder(folder)) return false;
    std::lock_guard lock(g_folderLock);
    g_recordsFolder = WithTrailingSeparator(folder);
    return true;
}

CString GetRecordsFolder() {
    std::lock_guard lock(g_folderLock);
    return g_recordsFolder;
}

namespace {

// The characters and the form of a name; its length in UTF-8 bytes at most maxBytes.
bool IsWellFormedName(const CString& name, std::size_t maxBytes) {
    if (!platform::IsSafeName(name)) return false;
    const std::u16string_view v = name.view();
    // Windows drops a final space or dot, so two different names could mean one file there.
    if (v.back() == u' ' || v.back() == u'.') return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A character beyond the basic plane: only as a whole pair.
            if (i + 1 >= v.size() || v[i + 1] < 0xDC00 || v[i + 1] > 0xDFFF) return false;
            ++i;
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (!IsAllowedCharacter(c)) return false;
    }
    if (IsReservedDeviceName(name)) return false;
    // The limit is in bytes, not characters: 100 letters "é" take 200.
    return name.ToUtf8().size() <= maxBytes;
}

// The longest name a folder entry may have on this system.
constexpr std::size_t kMaxEntryBytes = 255;

}  // namespace

bool IsValidRecordName(const CString& name) {
    return IsWellFormedName(name, kMaxNameBytes);
}

bool IsReservedPatientName(const CString& name) {
    return name.CompareNoCase(u"puidlist.dat") == 0 || name.CompareNoCase(u"PRT") == 0 || name.Left(4) == u"####";
}

bool IsValidPatientIdentifier(const CString& name) {
    return IsValidRecordName(name) && !IsReservedPatientName(name);
}

bool JoinInside(const CString& folder, const CString& name, const CString& extension, CString& path) {
    path.Empty();
    if (folder.IsEmpty() || !IsWellFormedName(name, kMaxEntryBytes)) return false;
    // The name is checked alone first, because an extension would hide a final space or dot, and
    // then with it, because the extension adds length: 252 bytes plus ".dat" make 256, one over
    // the limit.
    if (!extension.IsEmpty() && !IsWellFormedName(name + extension, kMaxEntryBytes)) return false;
    const CString candidate = WithTrailingSeparator(folder) + name + extension;
    if (!platform::IsInsideFolder(folder, candidate)) return false;
    path = candidate;
    return true;
}

bool EnsureFolder(const CString& folder) {
    if (platform::IsFolder(folder)) return true;
    if (platform::Exists(folder)) return false;
    // The second look accepts a folder that another process created between the checks above and
    // this call.
    return platform::CreateFolder(folder, 0700) || platform::IsFolder(folder);
}

bool HighestRecordNumber(const CString& folder, const CString& prefix, int& highest) {
    highest = 0;
    platform::FileFinder finder;
    if (!finder.FindFirst(WithTrailingSeparator(folder) + u"*")) return false;
    const int n = prefix.GetLength();
    do {
        const CString& name = finder.Entry().name;
        // Every entry counts: the order of a listing on this system is no guide to where "."
        // and ".." stand, and a number passed over would be given out again.
        if (name == u"." || name == u"..") continue;
        if (name.GetLength() <= n || name.Left(n).CompareNoCase(prefix) != 0) continue;
        long long value = 0;
        for (int i = n; i < name.GetLength() && name[i] >= u'0' && name[i] <= u'9'; ++i) {
            value = value * 10 + (name[i] - u'0');
            // The cap keeps a long run of digits from overflowing: the next step is at most
            // INT_MAX * 10 + 9, which fits in 64 bits. With the prefix "PHY", "PHY00000041.dat"
            // gives 41, the loop ending at the dot.
            if (value > INT_MAX) value = INT_MAX;
        }
        if (value > highest) highest = static_cast<int>(value);
    } while (finder.FindNext());
    // A listing that broke off may have missed the highest number, so it counts as a failure
    // although highest is set.
    return finder.Error() == 0;
}

bool WriteArchiveFile(const CString& path, CFile& file, const std::function<void(CArchive&)>& body,
                      CFileException* error) {
    const std::string target = platform::ResolvePath(path).ToUtf8();
    std::string temp;
    const auto failOpen = [&](int osError) {
        if (error) {
            error->m_cause = CFileException::OsErrorToException(osError);
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return false;
    };
    // The temporary file lies beside the target because a rename replaces a file in one step only
    // within one file system. The descriptor just reserves the name; CFile then opens it itself.
    const int fd = platform::CreateTemporaryBeside(target, temp);
    if (fd < 0) return failOpen(errno);
    ::close(fd);
    const CString tempName = CString::FromUtf8(temp);
    CFileException openError;
    if (!file.Open(tempName, CFile::modeCreate | CFile::modeWrite | CFile::modeOwnerOnly, &openError)) {
        ::unlink(temp.c_str());
        return failOpen(openError.m_lOsError >= 0 ? openError.m_lOsError : EACCES);
    }
    try {
        {
            // The inner block ends the archive, which still points to file, before the file is
            // flushed and closed.
            CArchive ar(&file, CArchive::store);
            body(ar);
            ar.Close();
        }
        // The one sync of the contents, before the rename makes them the file's (the archive's
        // close has usually made it already).
        file.Flush();
        file.Close();
        if (::rename(temp.c_str(), target.c_str()) != 0) CFileException::ThrowOsError(errno, path);
    } catch (CException* e) {
        file.Abort();
        ::unlink(temp.c_str());
        // The exception may name the temporary file, which means nothing to the user; the record's
        // own path takes its place.
        if (auto* fe = dynamic_cast<CFileException*>(e)) fe->m_strFileName = path;
        if (auto* ae = dynamic_cast<CArchiveException*>(e)) ae->m_strFileName = path;
        throw;
    }
    // The rename changes an entry in the folder, so the folder has to reach the disk too for the
    // new file to survive a power cut.
    platform::SyncFolderOf(target);
    return true;
}

bool ReadArchiveFile(const CString& path, CFile& file, const std::function<void(CArchive&)>& body,
                     CFileException* error) {
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, error)) return false;
    try {
        CArchive ar(&file, CArchive::load);
        body(ar);
        BYTE extra = 0;
        // A byte left over after body shows that the file holds more than this record's layout, so
        // it is refused.
        if (ar.Read(&extra, 1) != 0) AfxThrowArchiveException(CArchiveException::genericException, path);
        ar.Close();
        file.Close();
    } catch (CException*) {
        file.Abort();
        throw;
    }
    return true;
}

int ShowMessage(const CString& text, UINT type) {
    return RecordMessage(text).ReportError(type);
}

void ReportRefusedName(const CString& name) {
    CFileException(CFileException::badPath, -1, name).ReportError(kBoxIconError);
}

int SavePlainRecord(const CString& folder, const CString& path, const std::function<void(CArchive&)>& body) {
    if (!EnsureFolder(folder)) return -1;
    try {
        CFile file;
        CFileException openError;
        if (!WriteArchiveFile(path, file, body, &openError)) {
            openError.ReportError(kBoxIconError);
            return -1;
        }
    } catch (CException* e) {
        e->ReportError(kBoxIconError);
        // Framework exceptions are thrown as pointers; the handler that ends one has to delete it.
        e->Delete();
        return -1;
    }
    return 0;
}

int LoadPlainRecord(const CString& path, const std::function<void(CArchive&)>& body) {
    try {
        CFile file;
        // A file that cannot be opened gives -1 without a message, while a failure during reading
        // is shown. By then body may have filled part of its target, so a caller should read into
        // a fresh object, as CQLDataPhysician::Load does.
        if (!ReadArchiveFile(path, file, body)) return -1;
    } catch (CException* e) {
        e->ReportError(kBoxIconError);
        e->Delete();
        return -1;
    }
    return 0;
}

}  // namespace records
