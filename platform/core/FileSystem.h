#pragma once
// Folders, paths and file operations as the original system used them, on Linux. Paths written
// the original's way ("PHYSDIR\\*", "\\\\?\\D:\\Root\\") are accepted everywhere: they go through
// MapPath, and a name that does not exist exactly is looked up without regard to case, as on
// the original's file system. Failures return false and leave errno set.

#include <sys/types.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Attributes of a listed entry, with the original's values.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

namespace platform {

// Separators become '/', "//" runs one '/', the long-path prefix "\\?\" goes; a trailing
// separator stays.
CString MapPath(const CString& path);

// MapPath, then each component that does not exist as written is replaced by the entry of its
// folder that matches it without regard to case; components that match nothing stay as written.
CString ResolvePath(const CString& path);

// The entry `name` of `folder`: exactly, else the first (in byte order) whose name matches
// without regard to case. The full path, or empty when there is none.
CString FindCaseInsensitive(const CString& folder, const CString& name);

// The folder of the running program, ending with '/'.
CString ProgramFolder();
// The environment variable that names the data folder.
inline constexpr const char* kDataFolderVariable = "HERON_DATA_DIR";
// The one folder of the files the system writes beside the program (the main settings, link
// settings and PDF options files, the practitioner folder, the default patient root): the
// absolute folder that HERON_DATA_DIR names, else the program folder; ending with '/'.
CString DataFolder();
// The folder of the loaded file (program or shared library) that holds `address`, ending with
// '/'; empty when the address is in no loaded file.
CString ModuleFolder(const void* address);
// $TMPDIR, else /tmp, ending with '/'.
CString TempFolder();

bool Exists(const CString& path);
bool IsFolder(const CString& path);
// Exists and cannot be written by this process (the original's read-only attribute).
bool IsReadOnly(const CString& path);
// Opens for reading and closes again.
bool CanOpenForReading(const CString& path);
// One level; the parent must exist. False when the name exists already.
bool CreateFolder(const CString& path, mode_t mode = 0777);
// Files and folders. False when the target exists: nothing is replaced.
bool Rename(const CString& from, const CString& to);
bool RemoveFile(const CString& path);
// Only an empty folder.
bool RemoveFolder(const CString& path);

// After a rename into `path`'s folder: makes the folder's new entry durable, so that a crash
// leaves either the old file or the new one under the name.
void SyncFolderOf(const std::string& path);

// A new empty file beside `target` (".~heronXXXXXX.tmp" in its folder), readable by its owner
// only, in which a replacement is written before it is renamed over the target. Its descriptor,
// or -1 with errno; `temp` receives its path.
int CreateTemporaryBeside(const std::string& target, std::string& temp);
// The process's file-creation mask, read without changing it.
mode_t CurrentUmask();
// Removes the replacement files that writes interrupted by a crash left in `folder` (and its
// sub-folders, `depth` levels down), when they have not changed for `olderThanSeconds`; the
// number removed. Nothing but files of that naming is touched, and only they are looked at
// beyond their folder's listing. Run after start-up; `stop`, when set, ends it early.
int SweepOrphanedTemporaries(const CString& folder, int depth = 1, int olderThanSeconds = 3600,
                             const std::atomic<bool>* stop = nullptr);
// The folders outside the swept ones where a replacement file was made (a report saved in the
// user's documents) are noted, once each, in `journal`, so that the next start sweeps them too.
// `swept` are the folders swept anyway, with their direct sub-folders.
void SetTemporaryJournal(const CString& journal, const std::vector<CString>& swept);
// SweepOrphanedTemporaries on each folder the journal names; the journal then keeps the folders
// that still hold a replacement file, or that this process has noted. The number removed.
int SweepJournalledFolders(int olderThanSeconds = 3600, const std::atomic<bool>* stop = nullptr);

// A new empty file "<TempFolder><PPP>XXXXXX.tmp" readable by its owner only, with the first three
// characters of prefix. Its path, or empty on failure.
CString CreateTempFile(const CString& prefix);

// A single name from outside input that may be joined to a folder: not empty, not "." or "..",
// no separator ('/' or '\'), no NUL or other control character.
bool IsSafeName(const CString& name);
// Whether path, resolved (symbolic links and ".." followed, missing tail components taken as
// written), lies inside root (or is root itself).
bool IsInsideFolder(const CString& root, const CString& path);

// Case-insensitive '*' and '?' match, as the original's listings matched ("*.*" is "*").
bool MatchesPattern(const CString& name, const CString& pattern);

struct FindEntry {
    CString name;
    DWORD attributes = 0;  // FILE_ATTRIBUTE_*: folders DIRECTORY, files ARCHIVE; names starting
                           // with '.' HIDDEN (and files then lose ARCHIVE); READONLY when not writable
    ULONGLONG size = 0;
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsHidden() const { return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
};

// Lists a folder by pattern: "<folder>/<pattern>", or a plain path for that entry alone. "."
// and ".." come first when the pattern matches them, as they did on the original, then the
// other entries by name without regard to case.
class FileFinder {
public:
    // False when nothing matches (Error() ENOENT) or the folder cannot be read (its errno).
    bool FindFirst(const CString& pattern);
    // False at the end of the listing, with Error() 0.
    bool FindNext();
    // The current entry (an empty one before a successful FindFirst).
    const FindEntry& Entry() const;
    CString FolderPath() const { return m_folder; }  // ending with '/'
    int Error() const { return m_error; }

private:
    std::vector<FindEntry> m_entries;
    std::size_t m_index = 0;
    CString m_folder;
    int m_error = 0;
};

}  // namespace platform
