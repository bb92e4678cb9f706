/*
 * Reads and edits INI-style settings files. ProfileDocument holds the raw bytes and a list of
 * lines that are offsets into them; lookups search the list, edits splice the bytes and parse
 * again, which leaves other lines as they were unless the encoding has to change. Reads go through
 * Load, which caches parsed documents; writes read the file afresh, edit it and let ReplaceFile
 * swap it in. FileMutex guards the cache, the owner-only set and each read-edit-write sequence,
 * and it is not recursive. ProfilePathMutex guards only the default path that CWinAppProfile works
 * with.
 */
#include "platform/core/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/FileSystem.h"

namespace platform {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char16_t* kBlanks = u" \t";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    // The two-byte form C0 80 decodes to 0, below its minimum 0x80, and is refused as overlong; ED
    // A0 80 decodes to 0xD800, a surrogate. A continuation byte in lead position, or F8 and above,
    // matches no form.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        char32_t c = 0;
        char32_t min = 0;
        if ((b & 0xE0) == 0xC0) {
            n = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4, c = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) return false;
            c = (c << 6) | (cb & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

CString Trimmed(LPCTSTR s) {
    CString t(s ? s : u"");
    t.Trim(kBlanks);
    return t;
}

// A value ends at its line end; what follows a CR or LF would become lines of its own.
CString OneLine(LPCTSTR s) {
    const std::u16string_view v(s);
    return CString(std::u16string(v.substr(0, std::min(v.find(u'\r'), v.find(u'\n')))));
}

DWORD CopyOut(const std::u16string& text, LPTSTR buffer, DWORD size) {
    // size must be at least 1, or size - 1 wraps round; GetString sees to that. "ABCDE" with size
    // 4 becomes "ABC" and a NUL, and 3 is returned.
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

// Names each followed by a NUL, the list by a second one; a list that does not fit is cut and
// still ends with two NULs.
DWORD CopyList(const std::vector<CString>& names, LPTSTR buffer, DWORD size) {
    std::u16string joined;
    for (const CString& name : names) {
        joined += name.str();
        joined += u'\0';
    }
    // The names "ab" and "cd" join to 6 units and need size 7; the result is 6, without the final
    // NUL. With size 5 three units are copied, two NULs follow and the result is 3.
    if (joined.size() + 1 <= size) {
        std::copy(joined.begin(), joined.end(), buffer);
        buffer[joined.size()] = 0;
        if (joined.empty() && size > 1) buffer[1] = 0;
        return static_cast<DWORD>(joined.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::copy_n(joined.data(), size - 2, buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

// The leading number, or nothing when it lies beyond the int range: a wrapped value would pass
// for a setting nobody wrote.
std::optional<INT> LeadingInteger(const CString& text) {
    // Reading stops at the first character that is no digit: "12abc" gives 12, and text without
    // leading digits gives 0.
    const std::u16string& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i] - u'0');
        // One beyond INT_MAX is let through because -2147483648 needs it; the check after the sign
        // refuses the positive case. Stopping here also keeps the 64-bit sum from overflowing on
        // long digit strings.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<INT>(value);
}

std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& ProfilePathMutex() {
    static std::mutex mutex;
    return mutex;
}

CString& ProfilePath() {
    static CString path;
    return path;
}

// A settings file is a few kilobytes; one far larger is read no further than this, and never
// written back, which would lose what was not read.
constexpr std::size_t kMaxProfileBytes = 8u << 20;

// 0, or the errno of the failure (ENOENT: no such file; EFBIG: larger than a settings file can
// be, `out` then holding its first kMaxProfileBytes).
int ReadAll(const std::string& path, std::string& out, struct stat* info = nullptr) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        return err;
    }
    // Taken before the first read: a write that comes later changes the stamp, and Load then finds
    // the cached entry outdated.
    if (info) *info = st;
    out.clear();
    char chunk[8192];
    for (;;) {
        if (out.size() >= kMaxProfileBytes) {
            close(fd);
            return EFBIG;
        }
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, kMaxProfileBytes - out.size()));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            return err;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return 0;
}

// Parsed files by path, kept while the file on disk is the one that was parsed. A file changed
// less than two seconds ago is read again each time: its time stamp is too coarse to tell two
// quick writes of the same size apart.
struct CachedProfile {
    struct stat info {};
    std::shared_ptr<const ProfileDocument> document;
};

constexpr std::size_t kMaxCachedProfiles = 32;

std::map<std::string, CachedProfile>& ProfileCache() {
    static std::map<std::string, CachedProfile> cache;
    return cache;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    // The inode tells a file renamed over the old one from the old one; ctime changes even when a
    // program sets mtime back.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool SettledLongAgo(const struct stat& info) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - info.st_mtim.tv_sec > 2;
}

std::set<std::string>& OwnerOnlyProfiles() {
    static std::set<std::string> paths;
    return paths;
}

void ForgetProfile(const std::string& path) {
    ProfileCache().erase(path);
}

int WriteFully(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes a temporary file beside the target and renames it over the target, so that the file
// is either the old one or the new one whatever happens in between.
int ReplaceFile(const std::string& path, const std::string& bytes) {
    const bool ownerOnly = OwnerOnlyProfiles().count(path) != 0;
    std::string target = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A linked settings file stays linked: the new contents go to the file it names.
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    std::string temp;
    const int fd = CreateTemporaryBeside(target, temp);
    if (fd < 0) return errno;
    // The temporary file is its owner's only; it takes the target's permissions before any
    // byte goes in, and a file that holds a secret keeps its owner's only.
    int err = 0;
    if (!ownerOnly && fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask())) != 0) err = errno;
    if (!err) err = WriteFully(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the name on a
    // file with missing contents.
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) unlink(temp.c_str());
    if (!err) SyncFolderOf(target);
    return err;
}

std::atomic<std::size_t> g_reads{0};

// Under FileMutex.
std::shared_ptr<const ProfileDocument> Load(LPCTSTR file) {
    // A missing or unreadable file and a null name all give this shared empty document, so callers
    // need no null check.
    static const auto empty = std::make_shared<const ProfileDocument>();
    if (!file) return empty;
    const std::string path = CString(file).ToUtf8();
    auto& cache = ProfileCache();
    struct stat now {};
    if (stat(path.c_str(), &now) != 0) {
        cache.erase(path);
        return empty;
    }
    if (const auto it = cache.find(path); it != cache.end() && SameFile(it->second.info, now))
        return it->second.document;
    std::string bytes;
    struct stat info {};
    ++g_reads;
    const int err = ReadAll(path, bytes, &info);
    // An oversized file is still served from its first part; the writing functions stop on EFBIG.
    if (err != 0 && err != EFBIG) return empty;
    auto document = std::make_shared<const ProfileDocument>(std::move(bytes));
    if (SettledLongAgo(info)) {
        // With 32 entries the cache is full; the first path in sort order makes room, not the
        // oldest entry.
        if (cache.size() >= kMaxCachedProfiles) cache.erase(cache.begin());
        cache[path] = CachedProfile{info, document};
    } else {
        cache.erase(path);
    }
    return document;
}

CString DefaultText(LPCTSTR defaultText) {
    CString text(defaultText ? defaultText : u"");
    text.TrimRight(kBlanks);
    return text;
}

}  // namespace

std::size_t ProfileFileReads() {
    return g_reads.load();
}

// Affects later writes only: a file already on disk keeps its permissions until ReplaceFile next
// replaces it. The path must be spelled as the later write spells it, since the set compares text.
void MarkOwnerOnlyProfile(const CString& file) {
    std::lock_guard lock(FileMutex());
    OwnerOnlyProfiles().insert(file.ToUtf8());
}

CString SystemErrorText(DWORD error) {
    char buffer[256];
    return CString(strerror_r(static_cast<int>(error), buffer, sizeof buffer));
}

ProfileDocument::ProfileDocument(std::string bytes) : m_bytes(std::move(bytes)) {
    // A byte order mark settles the encoding; without one, a single invalid UTF-8 sequence makes
    // the whole file Ansi. Plain ASCII and an empty file count as UTF-8.
    if (std::string_view(m_bytes).substr(0, kBom.size()) == kBom)
        m_encoding = Encoding::Utf8WithBom;
    else
        m_encoding = IsUtf8(m_bytes) ? Encoding::Utf8 : Encoding::Ansi;
    Parse();
}

CString ProfileDocument::Decode(std::string_view bytes) const {
    return m_encoding == Encoding::Ansi ? CString::FromAnsi(bytes) : CString::FromUtf8(bytes);
}

// May convert the document and parse it again, so a Section or Line pointer taken before a call
// must not be used after it.
std::string ProfileDocument::Encode(const CString& text) {
    if (m_encoding != Encoding::Ansi) return text.ToUtf8();
    std::string ansi = text.ToAnsi();
    if (CString::FromAnsi(ansi) == text) return ansi;
    // The code page cannot hold this text: the whole file becomes UTF-8 rather than lose it.
    m_bytes = Decode(m_bytes).ToUtf8();
    m_encoding = Encoding::Utf8;
    Parse();
    return text.ToUtf8();
}

// Rebuilds m_lines from m_bytes; every change of the bytes must be followed by it, since the lines
// are only offsets. For "a=1\r\nb=2" the first line has begin 0, end 3 and next 5, the second 5, 8
// and 8.
void ProfileDocument::Parse() {
    m_lines.clear();
    const std::size_t size = m_bytes.size();
    std::size_t i = m_encoding == Encoding::Utf8WithBom ? kBom.size() : 0;
    while (i < size) {
        Line line;
        line.begin = i;
        std::size_t end = i;
        while (end < size && m_bytes[end] != '\r' && m_bytes[end] != '\n') ++end;
        line.end = end;
        line.next = end;
        if (line.next < size && m_bytes[line.next] == '\r') ++line.next;
        // A line feed is skipped when it stands alone or right after the carriage return, so CR LF
        // is one line end, as are a lone CR and a lone LF.
        if (line.next < size && m_bytes[line.next] == '\n' && (line.next == end || m_bytes[end] == '\r')) ++line.next;

        std::size_t p = i;
        while (p < end && IsBlank(m_bytes[p])) ++p;
        const std::string_view text(m_bytes.data() + p, end - p);
        line.blank = text.empty();
        if (!text.empty() && text.front() == '[') {
            // The last bracket closes the name, so "[a]b]" names "a]b". Without any closing
            // bracket the line is not made a section, nor a key even when it holds an '='.
            const std::size_t close = text.rfind(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Kind::Section;
                line.name = Decode(text.substr(1, close - 1));
                line.name.Trim(kBlanks);
            }
        } else if (!text.empty() && text.front() != ';') {
            const std::size_t equals = text.find('=');
            if (equals != std::string_view::npos) {
                line.kind = Line::Kind::Key;
                line.name = Decode(text.substr(0, equals));
                line.name.TrimRight(kBlanks);
                // For "  Key = 1 " p is 2 and equals is 4, so afterEquals is 7, valueBegin 8 and
                // valueEnd 9. Write replaces from afterEquals; reads take only the trimmed range.
                line.afterEquals = p + equals + 1;
                std::size_t vb = line.afterEquals;
                std::size_t ve = end;
                while (vb < ve && IsBlank(m_bytes[vb])) ++vb;
                while (ve > vb && IsBlank(m_bytes[ve - 1])) --ve;
                line.valueBegin = vb;
                line.valueEnd = ve;
            }
        }
        m_lines.push_back(std::move(line));
        i = m_lines.back().next;
    }
}

// The first section of that name wins, without regard to case; later ones of the same name are not
// searched.
bool ProfileDocument::FindSection(const CString& name, Section& out) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Line::Kind::Section || m_lines[i].name.CompareNoCase(name) != 0) continue;
        out.header = i;
        out.lastLine = i;
        std::size_t j = i + 1;
        for (; j < m_lines.size() && m_lines[j].kind != Line::Kind::Section; ++j) {
            // Trailing blank lines stay outside lastLine, so Write puts a new key above the gap
            // before the next section.
            if (!m_lines[j].blank) out.lastLine = j;
        }
        out.endLine = j;
        return true;
    }
    return false;
}

const ProfileDocument::Line* ProfileDocument::FindKey(const Section& section, const CString& name) const {
    for (std::size_t j = section.header + 1; j < section.endLine; ++j) {
        if (m_lines[j].kind == Line::Kind::Key && m_lines[j].name.CompareNoCase(name) == 0) return &m_lines[j];
    }
    return nullptr;
}

CString ProfileDocument::ValueOf(const Line& line) const {
    std::string_view value(m_bytes.data() + line.valueBegin, line.valueEnd - line.valueBegin);
    // One pair of equal quotes is taken off, which lets a value keep its outer blanks. A quote
    // character that is the whole value is left as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return Decode(value);
}

bool ProfileDocument::Find(LPCTSTR section, LPCTSTR key, CString& value) const {
    if (!section || !key) return false;
    Section found{};
    if (!FindSection(Trimmed(section), found)) return false;
    const Line* line = FindKey(found, Trimmed(key));
    if (!line) return false;
    value = ValueOf(*line);
    return true;
}

INT ProfileDocument::GetInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const {
    CString value;
    if (!Find(section, key, value)) return defaultValue;
    // An empty value and a number outside the int range give the default, but text without leading
    // digits gives 0.
    return value.IsEmpty() ? defaultValue : LeadingInteger(value).value_or(defaultValue);
}

DWORD ProfileDocument::GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size) const {
    if (!buffer || size == 0) return 0;
    if (!section || !key) {
        std::vector<CString> names;
        Section found{};
        if (!section) {
            for (const Line& line : m_lines) {
                if (line.kind == Line::Kind::Section) names.push_back(line.name);
            }
        } else if (FindSection(Trimmed(section), found)) {
            for (std::size_t j = found.header + 1; j < found.endLine; ++j) {
                if (m_lines[j].kind == Line::Kind::Key) names.push_back(m_lines[j].name);
            }
        }
        return CopyList(names, buffer, size);
    }
    CString value;
    if (!Find(section, key, value)) value = DefaultText(defaultText);
    return CopyOut(value.str(), buffer, size);
}

// Replaces the bytes from begin up to end, or inserts when both are equal. The parse makes every
// earlier Section, Line pointer and reference outdated.
void ProfileDocument::Splice(std::size_t begin, std::size_t end, const std::string& bytes) {
    m_bytes.replace(begin, end - begin, bytes);
    Parse();
}

// Returns true when it spliced something. A null key deletes the section, a null value deletes the
// key; otherwise the key is set, added to its section, or added with a new section at the end.
bool ProfileDocument::Write(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
    if (!section) return false;
    // Encoded first: a text the code page cannot hold turns the file into UTF-8, which moves
    // every line.
    const std::string sectionBytes = Encode(CString(section));
    const std::string keyBytes = key ? Encode(CString(key)) : std::string();
    const std::string valueBytes = key && value ? Encode(OneLine(value)) : std::string();

    Section found{};
    const bool hasSection = FindSection(Trimmed(section), found);
    if (!key) {
        if (!hasSection) return false;
        const std::size_t end = found.endLine < m_lines.size() ? m_lines[found.endLine].begin : m_bytes.size();
        Splice(m_lines[found.header].begin, end, std::string());
        return true;
    }
    const Line* line = hasSection ? FindKey(found, Trimmed(key)) : nullptr;
    if (!value) {
        if (!line) return false;
        Splice(line->begin, line->next, std::string());
        return true;
    }
    if (line) {
        // Compares everything after the '=', blanks included: the same value returns false, and
        // the caller can leave the file alone. "Key= 1" set to "1" does count as a change.
        if (m_bytes.compare(line->afterEquals, line->end - line->afterEquals, valueBytes) == 0) return false;
        Splice(line->afterEquals, line->end, valueBytes);
        return true;
    }
    const std::string entry = keyBytes + "=" + valueBytes + "\r\n";
    if (hasSection) {
        const Line& last = m_lines[found.lastLine];
        // If the last used line ends the file without a line end, one is added first, or the new
        // key would run on in that line.
        Splice(last.next, last.next, (last.next == last.end ? "\r\n" : "") + entry);
        return true;
    }
    const std::size_t contentStart = m_encoding == Encoding::Utf8WithBom ? kBom.size() : 0;
    const bool needsLineEnd = m_bytes.size() > contentStart && m_bytes.back() != '\n' && m_bytes.back() != '\r';
    Splice(m_bytes.size(), m_bytes.size(), (needsLineEnd ? "\r\n[" : "[") + sectionBytes + "]\r\n" + entry);
    return true;
}

}  // namespace platform

using platform::ProfileDocument;

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size,
                              LPCTSTR file) {
    std::lock_guard lock(platform::FileMutex());
    return platform::Load(file)->GetString(section, key, defaultText, buffer, size);
}

INT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR file) {
    std::lock_guard lock(platform::FileMutex());
    return platform::Load(file)->GetInt(section, key, defaultValue);
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file) {
    int err = 0;
    if (!section || !file) {
        err = EINVAL;
    } else {
        std::lock_guard lock(platform::FileMutex());
        const std::string path = CString(file).ToUtf8();
        std::string bytes;
        // The cached copy is dropped and the file read again, so the edit starts from what is on
        // disk now, including other programs' changes.
        platform::ForgetProfile(path);
        err = platform::ReadAll(path, bytes);
        const bool exists = err == 0;
        // A missing file counts as empty; any other failure, EFBIG included, ends in an error and
        // leaves the file as it is.
        if (err == ENOENT) err = 0;
        // Deleting from a file that is not there leaves it not there.
        if (!err && (exists || (key && value))) {
            ProfileDocument document(std::move(bytes));
            if (document.Write(section, key, value) || !exists) err = platform::ReplaceFile(path, document.Bytes());
        }
    }
    // Set after the lock and the document are gone, so that their cleanup cannot overwrite it;
    // GetLastError then returns it, 0 on success.
    errno = err;
    return err == 0;
}

namespace platform {

ProfileDocument ReadProfileFile(const CString& file) {
    std::lock_guard lock(FileMutex());
    return *Load(file);
}

// Runs edit while FileMutex is held: edit must work on the document it is given and must not call
// a profile function that takes this mutex, or the thread blocks on itself. Several changes made
// in one edit reach the disk in one replacement.
BOOL EditProfileFile(const CString& file, const std::function<void(ProfileDocument&)>& edit) {
    int err = file.IsEmpty() ? EINVAL : 0;
    if (!err) {
        std::lock_guard lock(FileMutex());
        const std::string path = file.ToUtf8();
        std::string bytes;
        ForgetProfile(path);
        err = ReadAll(path, bytes);
        const bool exists = err == 0;
        if (err == ENOENT) err = 0;
        if (!err) {
            ProfileDocument document(bytes);
            edit(document);
            // Deletions alone from a file that is not there leave it not there.
            const bool changed = document.Bytes() != bytes;
            if (changed || (!exists && !document.Bytes().empty())) err = ReplaceFile(path, document.Bytes());
        }
    }
    errno = err;
    return err == 0;
}

}  // namespace platform

DWORD GetLastError() {
    // There is no separate error store: this is the thread's errno, which a later library call may
    // change, so it must be read at once.
    return static_cast<DWORD>(errno);
}

void SetLastError(DWORD error) {
    errno = static_cast<int>(error);
}

void SetProfileFile(const CString& path) {
    std::lock_guard lock(platform::ProfilePathMutex());
    platform::ProfilePath() = path;
}

CString GetProfileFile() {
    std::lock_guard lock(platform::ProfilePathMutex());
    return platform::ProfilePath();
}

CString CWinAppProfile::GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText) const {
    const CString file = GetProfileFile();
    CString value;
    std::lock_guard lock(platform::FileMutex());
    if (file.IsEmpty() || !platform::Load(file)->Find(section, key, value)) return platform::DefaultText(defaultText);
    return value;
}

INT CWinAppProfile::GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const {
    const CString file = GetProfileFile();
    return file.IsEmpty() ? defaultValue : GetPrivateProfileInt(section, key, defaultValue, file);
}

BOOL CWinAppProfile::WriteProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value) const {
    const CString file = GetProfileFile();
    // Without a profile file the call fails with EINVAL, while the two getters return the default.
    if (file.IsEmpty()) {
        errno = EINVAL;
        return FALSE;
    }
    return WritePrivateProfileString(section, key, value, file);
}

BOOL CWinAppProfile::WriteProfileInt(LPCTSTR section, LPCTSTR key, INT value) const {
    // Writes plain decimal, which LeadingInteger reads back, the sign included.
    return WriteProfileString(section, key, CString(std::to_string(value).c_str()));
}
