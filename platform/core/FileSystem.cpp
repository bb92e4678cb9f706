/*
 * Gives callers that use backslash paths and case-blind names file operations on Linux. The
 * operations pass a path through ResolvePath, which maps the separators and asks FindFolded for
 * components that do not exist as written, then hand the UTF-8 result to the system call.
 * FindFolded keeps folder listings in a cache shared by all threads behind a mutex, while
 * FileFinder takes one snapshot of a folder and steps through it. The rest looks after replacement
 * files: CreateTemporaryBeside makes one and notes its folder in a journal, and the sweeps remove
 * those left behind. SetTemporaryJournal must run before folders can be noted, because without a
 * journal path nothing is written.
 */
#include "platform/core/FileSystem.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform {
namespace {

std::string Native(const CString& path) {
    return MapPath(path).ToUtf8();
}

// Uses lstat, so a symbolic link whose target is gone still counts as an existing name.
bool LExists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::vector<std::string> ReadFolder(const std::string& folder, int* error) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) {
        if (error) *error = errno;
        return names;
    }
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared first. After an error the names read so far are still returned.
    errno = 0;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    if (error) *error = errno;
    ::closedir(d);
    return names;
}

// The parent of a mapped path ("" for a bare name) and its last component.
void Split(const std::string& path, std::string& folder, std::string& name) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = p;
    } else {
        // The folder keeps its slash so that a name can be appended directly: "/a/b/" gives "/a/"
        // and "b", and "/" gives "/" and an empty name.
        folder = p.substr(0, slash + 1);
        name = p.substr(slash + 1);
    }
}

// A folder's names by their case-folded form (the first in byte order of those that fold
// alike), kept while the folder stays as it was listed: same file, same change times. A listing
// read within a moment of the folder's last change is not kept, since a change in the same
// clock tick would leave those times as they were.
struct FoldedListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    std::unordered_map<std::u16string, std::string> names;
};

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Settled(const timespec& changed, const timespec& listedAt) {
    constexpr long long kMarginNs = 100'000'000;
    // Seconds and nanoseconds are joined before comparing. A change at 10.95 s and a listing at
    // 11.00 s give 1,000,000,000 - 950,000,000 = 50,000,000 ns, which is under the margin, so that
    // listing is not kept.
    const long long gap = (static_cast<long long>(listedAt.tv_sec) - changed.tv_sec) * 1'000'000'000LL +
                          (listedAt.tv_nsec - changed.tv_nsec);
    return gap > kMarginNs;
}

std::u16string Folded(const std::string& name) {
    return CString::FromUtf8(name).MakeLower().str();
}

// Returns the entry's name as it is on disk, or an empty string when none matches. The folder must
// be empty or end with '/', since names are appended to it directly.
std::string FindFolded(const std::string& folder, const std::string& name) {
    static std::mutex guard;
    static std::unordered_map<std::string, FoldedListing> listings;
    constexpr std::size_t kMaxFolders = 256;

    const std::string key = folder.empty() ? "." : folder;
    const std::u16string wanted = Folded(name);
    struct stat st {};
    // Taken before the folder is read, so a change made during the reading leaves newer times on
    // the folder than those stored, and the next lookup lists it again.
    const bool known = ::stat(key.c_str(), &st) == 0;
    // Held through the listing as well, so lookups from several threads wait for one another while
    // a folder is read.
    std::lock_guard<std::mutex> lock(guard);
    if (known) {
        const auto it = listings.find(key);
        if (it != listings.end()) {
            const FoldedListing& l = it->second;
            if (l.device == st.st_dev && l.inode == st.st_ino && SameTime(l.modified, st.st_mtim) &&
                SameTime(l.changed, st.st_ctim)) {
                const auto found = l.names.find(wanted);
                // An unchanged folder also answers for names it does not have, which spares a new
                // listing for each repeated miss.
                if (found == l.names.end()) return {};
                if (LExists(folder + found->second)) return found->second;
            }
            // Reached when the folder has changed or the remembered entry is gone. The old listing
            // must go, because the emplace further down does not replace an existing key.
            listings.erase(it);
        }
    }
    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME, &listedAt);
    std::vector<std::string> entries = ReadFolder(folder, nullptr);
    // emplace keeps the first name stored under a key, so sorting first makes the choice
    // independent of the order readdir gives: of "README" and "Readme", "README" wins.
    std::sort(entries.begin(), entries.end());
    FoldedListing listing;
    for (const std::string& e : entries)
        if (e != "." && e != "..") listing.names.emplace(Folded(e), e);
    const auto found = listing.names.find(wanted);
    std::string match = found == listing.names.end() ? std::string() : found->second;
    if (known && Settled(st.st_mtim, listedAt) && Settled(st.st_ctim, listedAt)) {
        // A full cache is emptied as a whole rather than entry by entry; the folders still in use
        // are simply listed again.
        if (listings.size() >= kMaxFolders) listings.clear();
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.modified = st.st_mtim;
        listing.changed = st.st_ctim;
        listings.emplace(key, std::move(listing));
    }
    return match;
}

// NUL is among these, which matters because the C calls would end a name there.
bool IsControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

// The canonical form of a path whose tail may not exist: component by component, existing ones
// through realpath (links followed, ".." from where a link led, as the kernel does), missing ones
// as written.
bool Canonical(const std::string& path, std::string& out) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return false;
        absolute = std::string(cwd) + "/" + absolute;
    }
    std::string cur = "/";
    bool missing = false;
    for (std::size_t i = 0; i <= absolute.size();) {
        // With no further '/', find returns npos and min turns it into the length, so the last
        // component ends at the end of the string.
        const std::size_t j = std::min(absolute.find('/', i), absolute.size());
        const std::string part = absolute.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const std::size_t slash = cur.rfind('/');
            // Removes the last component: "/a/b" becomes "/a" and "/a" becomes "/". At the root it
            // stays "/", as in the kernel.
            cur = slash == 0 ? "/" : cur.substr(0, slash);
            continue;
        }
        const std::string next = cur + (cur == "/" ? "" : "/") + part;
        char resolved[PATH_MAX];
        if (!missing && LExists(next)) {
            // A link that leads nowhere exists for lstat but fails here, so the whole path is
            // refused instead of being taken as written.
            if (!::realpath(next.c_str(), resolved)) return false;
            cur = resolved;
        } else {
            missing = true;
            cur = next;
        }
    }
    out = cur;
    return true;
}

}  // namespace

CString MapPath(const CString& path) {
    std::u16string s = path.str();
    // Goes before the separators are changed, while the prefix still has its backslashes:
    // "\\?\D:\Root\" becomes "D:\Root\" and then "D:/Root/".
    if (s.rfind(u"\\\\?\\", 0) == 0) s.erase(0, 4);
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c == u'\\') c = u'/';
        // Compares after the conversion, so mixed runs such as "\/" shrink to one '/' too. A
        // leading pair shrinks as well: "\\server\x" becomes "/server/x".
        if (c == u'/' && !out.empty() && out.back() == u'/') continue;
        out += c;
    }
    return CString(std::move(out));
}

CString ResolvePath(const CString& path) {
    const std::string mapped = Native(path);
    // A path that exists as written is returned without any folder being listed, so an exact name
    // takes precedence over others that differ in case.
    if (mapped.empty() || LExists(mapped)) return CString::FromUtf8(mapped);
    const bool trailing = mapped.back() == '/';
    std::string cur = mapped[0] == '/' ? "/" : "";
    std::size_t i = mapped[0] == '/' ? 1 : 0;
    bool found = true;
    // Builds the path from the left, looking up each component in the folder resolved so far. With
    // "/data/report.txt" on disk, "/Data/REPORT.TXT" goes from "/" to "/data/" and then to
    // "/data/report.txt".
    while (i < mapped.size()) {
        const std::size_t j = std::min(mapped.find('/', i), mapped.size());
        std::string comp = mapped.substr(i, j - i);
        if (found && comp != "." && comp != ".." && !LExists(cur + comp)) {
            const std::string match = FindFolded(cur, comp);
            if (match.empty())
                found = false;
            else
                comp = match;
        }
        cur += comp;
        if (j < mapped.size()) cur += '/';
        i = j + 1;
    }
    if (trailing && (cur.empty() || cur.back() != '/')) cur += '/';
    return CString::FromUtf8(cur);
}

CString FindCaseInsensitive(const CString& folder, const CString& name) {
    std::string dir = ResolvePath(folder).ToUtf8();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string n = name.ToUtf8();
    // Only a single component is accepted; with a '/' in it the name could reach an entry outside
    // the folder.
    if (n.empty() || n.find('/') != std::string::npos) return CString();
    if (LExists(dir + n)) return CString::FromUtf8(dir + n);
    const std::string match = FindFolded(dir, n);
    return match.empty() ? CString() : CString::FromUtf8(dir + match);
}

CString ProgramFolder() {
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CString();
    std::string p(buf, static_cast<std::size_t>(n));
    return CString::FromUtf8(p.substr(0, p.rfind('/') + 1));
}

CString DataFolder() {
    const char* env = ::getenv(kDataFolderVariable);
    // A relative value is ignored, as its meaning would change with the working directory; an
    // empty value fails the same test.
    if (!env || env[0] != '/') return ProgramFolder();
    std::string dir = env;
    if (dir.back() != '/') dir += '/';
    return CString::FromUtf8(dir);
}

CString ModuleFolder(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info)) return CString();
    // The main program's entry names no path on some loaders.
    if (!info.dli_fname || !*info.dli_fname) return ProgramFolder();
    char resolved[PATH_MAX];
    // Links are followed, so the folder is the one that really holds the file, not the one with
    // the link to it. If that fails, the loader's own name is used.
    const std::string file = ::realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    if (file.find('/') == std::string::npos) return ProgramFolder();
    return CString::FromUtf8(file.substr(0, file.rfind('/') + 1));
}

CString TempFolder() {
    const char* env = ::getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    if (dir.back() != '/') dir += '/';
    return CString::FromUtf8(dir);
}

bool Exists(const CString& path) {
    struct stat st {};
    // stat follows links, so a link without a target does not exist here, though ResolvePath
    // accepts its name.
    return ::stat(ResolvePath(path).ToUtf8().c_str(), &st) == 0;
}

bool IsFolder(const CString& path) {
    struct stat st {};
    return ::stat(ResolvePath(path).ToUtf8().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsReadOnly(const CString& path) {
    const std::string p = ResolvePath(path).ToUtf8();
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    // Both tests are needed: access lets root write to a file of mode 0444, and the owner bit
    // alone does not show a read-only mount or a file of another user.
    return (st.st_mode & S_IWUSR) == 0 || ::access(p.c_str(), W_OK) != 0;
}

bool CanOpenForReading(const CString& path) {
    const std::string p = ResolvePath(path).ToUtf8();
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Opening a folder read-only succeeds on Linux, so the kind is checked on the open descriptor,
    // and a folder is reported as EISDIR.
    const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    if (!isFile) errno = EISDIR;
    return isFile;
}

bool CreateFolder(const CString& path, mode_t mode) {
    // The name itself is resolved too: with "Data" on disk, creating "DATA" is aimed at "Data" and
    // fails with EEXIST, so no second folder differing only in case appears.
    return ::mkdir(ResolvePath(path).ToUtf8().c_str(), mode) == 0;
}

bool Rename(const CString& from, const CString& to) {
    const std::string src = ResolvePath(from).ToUtf8();
    const std::string dst = ResolvePath(to).ToUtf8();
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean that the flag is not supported. Any other, such as EEXIST, is the
    // real answer and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename.
    if (LExists(dst)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool RemoveFile(const CString& path) {
    const std::string p = ResolvePath(path).ToUtf8();
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder is removed as a link and the folder
    // behind it is left alone.
    if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ::unlink(p.c_str()) == 0;
}

bool RemoveFolder(const CString& path) {
    return ::rmdir(ResolvePath(path).ToUtf8().c_str()) == 0;
}

CString CreateTempFile(const CString& prefix) {
    // Only these characters reach the file name, so only they are checked: "report" gives "rep"
    // and a file such as "repAb12Cd.tmp".
    const CString head = prefix.Left(3);
    for (char16_t c : head.view())
        if (c == u'/' || c == u'\\' || IsControl(c)) {
            errno = EINVAL;
            return CString();
        }
    std::string name = TempFolder().ToUtf8() + head.ToUtf8() + "XXXXXX.tmp";
    // The 4 is the length of ".tmp", which has to stay behind the six X characters; mkstemps
    // writes the chosen characters into the string itself.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return CString();
    ::close(fd);
    return CString::FromUtf8(name);
}

// A backslash is refused like '/', because MapPath would later turn it into a separator and make
// the single name a path.
bool IsSafeName(const CString& name) {
    if (name.IsEmpty() || name == u"." || name == u"..") return false;
    for (char16_t c : name.view())
        if (c == u'/' || c == u'\\' || IsControl(c)) return false;
    return true;
}

bool IsInsideFolder(const CString& root, const CString& path) {
    std::string r;
    std::string p;
    // If either path cannot be brought to canonical form, the answer is false, so a failure counts
    // as outside.
    if (!Canonical(Native(root), r) || !Canonical(Native(path), p)) return false;
    if (p == r) return true;
    // Without the closing slash the prefix test would accept "/data2" as lying inside "/data". The
    // root "/" has one already.
    if (r.back() != '/') r += '/';
    return p.compare(0, r.size(), r) == 0;
}

bool MatchesPattern(const CString& name, const CString& pattern) {
    CString n = name;
    // Only the whole pattern "*.*" is treated this way, so it also matches a name without a dot,
    // such as "README"; "*.t*" still needs its dot.
    CString pat = pattern == u"*.*" ? CString(u"*") : pattern;
    n.MakeLower();
    pat.MakeLower();
    const std::u16string_view s = n.view();
    const std::u16string_view p = pat.view();
    // Greedy match with backtracking to the last '*'.
    std::size_t si = 0, pi = 0, star = std::u16string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            mark = si;
        } else if (star != std::u16string_view::npos) {
            // Lets the last '*' take one more character and tries again behind it. For "a.b.pdf"
            // and "*.pdf", the dot at 1 matches but 'b' is not 'p', so the search moves on from 2
            // and succeeds with the dot at 3.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    // The name is used up here; what is left of the pattern may be stars only, since they can
    // match nothing.
    return pi == p.size();
}

bool FileFinder::FindFirst(const CString& pattern) {
    m_entries.clear();
    m_index = 0;
    m_error = 0;
    std::string folder;
    std::string namePattern;
    Split(Native(pattern), folder, namePattern);
    // An empty folder stays empty and is read as the working directory. The last component is not
    // resolved here, because it serves as the pattern and MatchesPattern already ignores case.
    const std::string resolvedFolder = folder.empty() ? std::string() : ResolvePath(CString::FromUtf8(folder)).ToUtf8();
    m_folder = CString::FromUtf8(resolvedFolder);
    int error = 0;
    std::vector<std::string> names = ReadFolder(resolvedFolder, &error);
    if (error != 0) {
        m_error = error;
        return false;
    }
    const CString pat = CString::FromUtf8(namePattern);
    std::vector<FindEntry> dots;
    for (const std::string& n : names) {
        const CString name = CString::FromUtf8(n);
        if (!MatchesPattern(name, pat)) continue;
        const std::string full = resolvedFolder + n;
        struct stat st {};
        // A link is described by its target, or by itself when the target is missing. An entry
        // deleted since the listing fails both calls and is left out.
        if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
        FindEntry e;
        e.name = name;
        e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
        const bool dot = n == "." || n == "..";
        const bool hidden = !dot && n[0] == '.';
        if (S_ISDIR(st.st_mode))
            e.attributes = FILE_ATTRIBUTE_DIRECTORY;
        else if (!hidden)
            e.attributes = FILE_ATTRIBUTE_ARCHIVE;
        if (hidden) e.attributes |= FILE_ATTRIBUTE_HIDDEN;
        if (!S_ISDIR(st.st_mode) && ((st.st_mode & S_IWUSR) == 0 || ::access(full.c_str(), W_OK) != 0))
            e.attributes |= FILE_ATTRIBUTE_READONLY;
        (dot ? dots : m_entries).push_back(std::move(e));
    }
    // Sorting by length puts "." before "..".
    std::sort(dots.begin(), dots.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name.GetLength() < b.name.GetLength(); });
    std::sort(m_entries.begin(), m_entries.end(), [](const FindEntry& a, const FindEntry& b) {
        const int c = a.name.CompareNoCase(b.name);
        // Names equal but for case are ordered by exact comparison, so "a" and "A" come out in the
        // same order on each listing.
        return c != 0 ? c < 0 : a.name.Compare(b.name) < 0;
    });
    m_entries.insert(m_entries.begin(), dots.begin(), dots.end());
    if (m_entries.empty()) {
        m_error = ENOENT;
        return false;
    }
    return true;
}

const FindEntry& FileFinder::Entry() const {
    // One shared empty entry lets the method return a reference even without a listing. A
    // reference to a real entry lasts until the next FindFirst, which clears the vector.
    static const FindEntry none;
    return m_index < m_entries.size() ? m_entries[m_index] : none;
}

bool FileFinder::FindNext() {
    // FindFirst already stands on the first entry, so callers use an entry before calling this. At
    // the end the index stays on the last entry, which Entry() still returns.
    if (m_index + 1 >= m_entries.size()) {
        m_index = m_entries.empty() ? 0 : m_entries.size() - 1;
        m_error = 0;
        return false;
    }
    ++m_index;
    return true;
}

}  // namespace platform

namespace platform {

namespace {

constexpr const char* kTemporaryHead = ".~heron";
constexpr const char* kTemporaryTail = ".tmp";
constexpr const char* kRecordTemporaryHead = ".~rec";  // the records' older naming, same shape
// mkostemps requires exactly six X characters before the suffix, and IsOurTemporary relies on the
// same count.
constexpr int kTemporaryRandom = 6;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // No trailing slash here, unlike Split; only the root keeps its own, since cutting it off
    // would leave an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsOurTemporary(const std::string& name) {
    for (const char* head : {kTemporaryHead, kRecordTemporaryHead}) {
        const std::size_t h = std::strlen(head);
        const std::size_t t = std::strlen(kTemporaryTail);
        // The exact length comes first and keeps the comparisons below within the name: 7 + 6 + 4
        // = 17 characters for the first head, 5 + 6 + 4 = 15 for the second.
        if (name.size() != h + kTemporaryRandom + t) continue;
        if (name.compare(0, h, head) != 0 || name.compare(name.size() - t, t, kTemporaryTail) != 0) continue;
        bool random = true;
        for (std::size_t i = h; i < h + kTemporaryRandom; ++i)
            random = random && (std::isalnum(static_cast<unsigned char>(name[i])) != 0);
        if (random) return true;
    }
    return false;
}

}  // namespace

void SyncFolderOf(const std::string& path) {
    // A folder must be open to be synced, and reading is enough for that. Failures are not
    // reported, as the rename has already taken place.
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

// The journal of the folders outside the swept ones where replacement files were made.
struct TemporaryJournal {
    // Guards all the fields below; whoever reads or changes them takes it first.
    std::mutex lock;
    std::string path;                       // empty: none kept
    std::vector<std::string> swept;         // resolved, without a trailing separator
    std::unordered_set<std::string> noted;  // by this process
};

TemporaryJournal& Journal() {
    static TemporaryJournal journal;
    return journal;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The caller holds the lock. With the root "/srv/p", the folders "/srv/p" and "/srv/p/12" are
// swept, while "/srv/p/12/x" lies too deep and "/srv/pq" only shares the first letters.
bool IsSweptFolder(const TemporaryJournal& j, const std::string& folder) {
    for (const std::string& root : j.swept) {
        if (folder == root) return true;
        // A direct sub-folder (a patient's folder) is swept with its root.
        if (folder.size() > root.size() + 1 && folder.compare(0, root.size(), root) == 0 &&
            folder[root.size()] == '/' && folder.find('/', root.size() + 1) == std::string::npos)
            return true;
    }
    return false;
}

void NoteTemporaryFolder(const std::string& folder) {
    TemporaryJournal& j = Journal();
    std::lock_guard<std::mutex> guard(j.lock);
    if (j.path.empty() || folder.empty() || folder[0] != '/' || IsSweptFolder(j, folder)) return;
    if (!j.noted.insert(folder).second) return;
    // One line appended in one write: a crash leaves at most a last line cut short, which names
    // no folder and is dropped.
    const int fd = ::open(j.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string line = folder + "\n";
    // After a short or failed write the folder is forgotten again, so the next replacement file
    // made there tries once more.
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) j.noted.erase(folder);
    ::close(fd);
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& temp) {
    const std::string folder = FolderOf(target);
    // The same folder means the same file system, which rename needs in order to replace the
    // target in one step.
    temp = folder + "/" + kTemporaryHead + std::string(kTemporaryRandom, 'X') + kTemporaryTail;
    const int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kTemporaryTail)), O_CLOEXEC);
    if (fd >= 0) {
        char resolved[PATH_MAX];
        // The resolved form is noted because the swept folders are stored resolved and compared as
        // text, and because a later process may have another working directory.
        if (::realpath(folder.c_str(), resolved)) NoteTemporaryFolder(resolved);
    }
    return fd;
}

void SetTemporaryJournal(const CString& journal, const std::vector<CString>& swept) {
    TemporaryJournal& j = Journal();
    std::lock_guard<std::mutex> guard(j.lock);
    j.path = journal.IsEmpty() ? std::string() : ResolvePath(journal).ToUtf8();
    j.swept.clear();
    for (const CString& folder : swept) {
        const std::string f = ResolvePath(folder).ToUtf8();
        char resolved[PATH_MAX];
        // A folder that does not exist yet cannot go through realpath and is stored as ResolvePath
        // gave it.
        j.swept.push_back(WithoutTrailingSlash(::realpath(f.c_str(), resolved) ? std::string(resolved) : f));
    }
    // The noted folders belong to the previous journal; clearing them lets each be written to the
    // new one when it is used again.
    j.noted.clear();
}

mode_t CurrentUmask() {
    // Read, not set and set back: another thread creating a file meanwhile would get mode 0.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    // The usual mask, returned when the status file cannot be opened or has no such line.
    mode_t mask = 022;
    if (!status) return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        // The value is octal, and the space in the format also matches a tab: "0022" is read as
        // 18, which is 022.
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

int SweepOrphanedTemporaries(const CString& folder, int depth, int olderThanSeconds, const std::atomic<bool>* stop) {
    const std::string root = ResolvePath(folder).ToUtf8();
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = ::time(nullptr);
    std::vector<std::string> subfolders;
    // The names alone decide what is looked at: a patient's folder of a hundred downloads costs
    // its listing, not a hundred file look-ups.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const bool ours = IsOurTemporary(name);
        const bool folderEntry = entry->d_type == DT_DIR;
        // Some file systems give no type in the listing; such an entry is looked at as a possible
        // folder, but only while there are levels left to descend.
        if (!ours && !(depth > 0 && (folderEntry || entry->d_type == DT_UNKNOWN))) continue;
        const std::string path = root + "/" + name;
        struct stat st {};
        // lstat keeps the sweep inside the tree: a link to a folder is not entered, and a link
        // with a matching name is no regular file and stays.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0) subfolders.push_back(path);
            continue;
        }
        if (!ours || !S_ISREG(st.st_mode)) continue;
        // With 3600, a file changed ten minutes ago gives 600 and is kept. A time in the future
        // gives a negative age and is kept as well.
        if (now - st.st_mtime < olderThanSeconds) continue;  // a write that may still be going on
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    // Descends after the listing is closed, so only one folder is open at a time however deep the
    // sweep goes. The stop flag is read between sub-folders, not between files.
    for (const std::string& sub : subfolders) {
        if (stop && stop->load()) break;
        removed += SweepOrphanedTemporaries(CString::FromUtf8(sub), depth - 1, olderThanSeconds, stop);
    }
    return removed;
}

int SweepJournalledFolders(int olderThanSeconds, const std::atomic<bool>* stop) {
    TemporaryJournal& j = Journal();
    std::string path;
    {
        // Only the path is copied under the lock; holding it through the sweep would make other
        // threads wait in CreateTemporaryBeside.
        std::lock_guard<std::mutex> guard(j.lock);
        path = j.path;
    }
    if (path.empty()) return 0;
    std::vector<std::string> folders;
    if (std::FILE* in = std::fopen(path.c_str(), "re")) {
        char line[PATH_MAX + 2];
        while (std::fgets(line, sizeof line, in)) {
            std::string folder = line;
            if (folder.empty() || folder.back() != '\n') continue;  // cut short by a crash
            folder.pop_back();
            if (folder.empty() || folder[0] != '/') continue;
            // Each process notes a folder afresh, so the same line can stand in the journal
            // several times.
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        }
        std::fclose(in);
    }
    int removed = 0;
    std::vector<std::string> keep;
    for (const std::string& folder : folders) {
        if (stop && stop->load()) {
            // Folders not reached before the stop stay in the journal for a later sweep.
            keep.push_back(folder);
            continue;
        }
        removed += SweepOrphanedTemporaries(CString::FromUtf8(folder), 0, olderThanSeconds, stop);
        // Young replacement files left for a later start.
        bool left = false;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (IsOurTemporary(entry->d_name)) left = true;
            ::closedir(dir);
        }
        if (left) keep.push_back(folder);
    }
    // Held until the rename is done. NoteTemporaryFolder appends under the same lock, so no line
    // of this process can be added to the old file just before it is replaced; those added since
    // the reading are in noted and are merged here.
    std::lock_guard<std::mutex> guard(j.lock);
    for (const std::string& folder : j.noted)
        if (std::find(keep.begin(), keep.end(), folder) == keep.end()) keep.push_back(folder);
    std::string bytes;
    for (const std::string& folder : keep) bytes += folder + "\n";
    // Made by hand because CreateTemporaryBeside may call NoteTemporaryFolder, which takes the
    // lock already held here, and a std::mutex cannot be taken twice by one thread.
    std::string temp = FolderOf(path) + "/" + kTemporaryHead + std::string(kTemporaryRandom, 'X') + kTemporaryTail;
    const int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kTemporaryTail)), O_CLOEXEC);
    if (fd < 0) return removed;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    // The journal is replaced only by a completely written file; otherwise the old one stays and
    // the new one is removed.
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
    return removed;
}

}  // namespace platform
