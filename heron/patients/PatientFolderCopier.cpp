/*
 * Copies patient folders from one root to another and keeps the target root's registry in step
 * with them. Copy checks a folder and its record, then makes a plain copy, adds missing download
 * files to a patient already there, or makes a duplicate under a new identifier, asking the user
 * before the last two. A new folder is built under a temporary name inside the target root and
 * renamed into place at the end. Registrations gather in memory in the one registry loaded by the
 * constructor, so Finish has to be called after the last Copy to write them.
 * SweepInterruptedCopies clears away temporary folders left by copies that never ended.
 */
#include "heron/patients/PatientFolderCopier.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/records/CQLDataPatient.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceType.h"

namespace fs = std::filesystem;

namespace {

// An empty mapped path stays empty: adding the separator would turn it into "/", the root of the
// file system.
CString WithSeparator(const CString& root) {
    CString out = platform::MapPath(root);
    if (!out.IsEmpty() && out.Right(1) != u"/") out += u"/";
    return out;
}

// A name from outside that may become a folder of a root.
bool IsAcceptableName(const CString& name) {
    return platform::IsSafeName(name) && CPUIDFinder::IsValidPUID(name) && CPUIDFinder::IsPatientFolderName(name);
}

// symlink_status looks at the entry itself, so a link to a folder does not count, and neither does
// a path that cannot be examined.
bool IsRealFolder(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::is_directory(status);
}

// A copy of a patient file, its owner's only from its first byte whatever the source's mode:
// a copy sets the mode, it never inherits it. `replace` empties a file already at `to`.
bool CopyOwnerOnly(const fs::path& from, const fs::path& to, bool replace) {
    // O_NOFOLLOW makes the open fail if the file has become a link since the caller looked at its
    // type.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL), 0600);
    // The mode given to open counts only when the file is created and is cut by the umask; fchmod
    // also covers a file that was already there.
    bool ok = out >= 0 && ::fchmod(out, 0600) == 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // An interrupted read is tried again; any other error ends the loop with ok false.
            ok = errno == EINTR;
            continue;
        }
        // write may take fewer bytes than asked: if 65536 were read and 40000 written, the next
        // round writes the other 25536 from that offset.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w > 0)
                done += w;
            else
                ok = w < 0 && errno == EINTR;
        }
    }
    // The data is flushed here because callers rename the result into place afterwards, and the
    // final name must not stand for contents still unwritten. A failure leaves a partial file at
    // `to`, which the callers remove.
    if (ok && ::fsync(out) != 0) ok = false;
    if (out >= 0 && ::close(out) != 0) ok = false;
    ::close(in);
    return ok;
}

// Folders and regular files of `from` into `to` (which exists); links and anything else left out.
// Every folder and file made is its owner's only.
bool CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) return false;
        const fs::path target = to / it->path().filename();
        if (fs::is_directory(status)) {
            // mkdir fails on a name that already exists, so the tree is never merged into an older
            // one. chmod restores owner bits that the umask may have taken away.
            if (::mkdir(target.c_str(), 0700) != 0 || ::chmod(target.c_str(), 0700) != 0 ||
                !CopyTree(it->path(), target))
                return false;
        } else if (fs::is_regular_file(status)) {
            if (!CopyOwnerOnly(it->path(), target, false)) return false;
        }
    }
    return !error;
}

// Names compare without case and the birth date exactly, so "Martin" and "MARTIN" born the same
// day are one patient. The identifier and the maiden name play no part.
bool SameIdentity(const CQLDataPatient& a, const CQLDataPatient& b) {
    return a.m_PatientInfo.m_sLastName.CompareNoCase(b.m_PatientInfo.m_sLastName) == 0 &&
           a.m_PatientInfo.m_sFirstName.CompareNoCase(b.m_PatientInfo.m_sFirstName) == 0 &&
           a.m_PatientInfo.m_dtBirthDate == b.m_PatientInfo.m_dtBirthDate;
}

// The identifier comes from the caller because a duplicate is registered under its new one, while
// `record` was loaded from the source folder.
CPUIDIdentity IdentityOf(CQLDataPatient& record, const CString& puid) {
    DeviceType type = DEVICE_TYPE_NONE;
    CString serial;
    record.GetCurrentDevice(type, serial);
    const CQLDataPatientInfo& info = record.m_PatientInfo;
    return CPUIDIdentity(info.m_sLastName, info.m_sFirstName, info.m_dtBirthDate, info.m_sMaidenName, puid, serial,
                         type);
}

void ShowFailure(const CString& what) {
    AfxMessageBox(LoadText(PatientFolderCopier::kTextFailed) + u"\n" + what, MB_OK | MB_ICONERROR);
}

}  // namespace

// m_registry is built from m_target, so the class must declare m_target first: members are
// initialized in declaration order, whatever the order written here.
PatientFolderCopier::PatientFolderCopier(const CString& sourceRoot, const CString& targetRoot, bool import)
    : m_source(WithSeparator(sourceRoot)), m_target(WithSeparator(targetRoot)), m_import(import), m_registry(m_target) {
    m_registry.Load();
}

// Applies the same name, folder and record name tests as Copy but does not load the record, so
// Copy may still refuse a folder listed here.
std::vector<CString> PatientFolderCopier::ListPatientFolders(const CString& root) {
    std::vector<CString> out;
    const CString base = WithSeparator(root);
    platform::FileFinder finder;
    if (base.IsEmpty() || !finder.FindFirst(base + u"*.*")) return out;
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (!entry.IsFolder() || !IsAcceptableName(entry.name)) continue;
        if (!IsRealFolder(fs::path((base + entry.name).ToUtf8()))) continue;
        if (CPUIDFinder::FindPatientRecordName(base, entry.name).IsEmpty()) continue;
        out.push_back(entry.name);
    } while (finder.FindNext());
    return out;
}

// kRefused comes back without a message, while each kFailed has already been shown to the user.
PatientFolderCopier::Result PatientFolderCopier::Copy(const CString& puid) {
    // Emptied first, so that it holds an identifier only after a call that returned kDuplicated.
    m_lastNewPUID.Empty();
    if (!IsAcceptableName(puid)) return Result::kRefused;
    const CString sourceFolder = m_source + puid;
    if (!IsRealFolder(fs::path(sourceFolder.ToUtf8()))) return Result::kRefused;
    const CString recordName = CPUIDFinder::FindPatientRecordName(m_source, puid);
    if (recordName.IsEmpty()) return Result::kRefused;
    CQLDataPatient source(recordName, m_source);
    if (source.Load() != 0) return Result::kRefused;

    CPUIDIdentity known;
    const CString existing = platform::FindCaseInsensitive(m_target, puid);
    // A registry entry without a folder also takes the identifier; with no target record to
    // compare, such a case goes on to the duplicate question.
    const bool registered = m_registry.FindByPUID(known, puid) == 0;
    if (existing.IsEmpty() && !registered) {
        const Result result = CopyFolder(sourceFolder, puid, recordName, CString());
        if (result == Result::kCopied) Register(IdentityOf(source, puid));
        return result;
    }
    // The identifier is taken: the same patient gets the downloads it lacks, another patient a
    // copy under a new identifier.
    const CString targetName = existing.IsEmpty() ? puid : existing.Mid(existing.ReverseFind(u'/') + 1);
    // The folder found may differ from puid in case, so its own spelling is used from here on.
    const CString targetRecord =
        existing.IsEmpty() ? CString() : CPUIDFinder::FindPatientRecordName(m_target, targetName);
    if (!targetRecord.IsEmpty()) {
        CQLDataPatient target(targetRecord, m_target);
        // A target record that does not load cannot prove the same patient, so it is handled like
        // another patient's.
        if (target.Load() == 0 && SameIdentity(source, target)) {
            if (AfxMessageBox(LoadText(kTextSimilar) + u"\n" + targetName + u"\n\n" + LoadText(kTextAddData) + u" ?",
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
                return Result::kSkipped;
            return AddMissingDownloads(sourceFolder, m_target + targetName);
        }
    }
    if (AfxMessageBox(LoadText(kTextSameId) + u"\n" + puid + u"\n\n" + LoadText(kTextDuplicate) + u" ?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return Result::kSkipped;
    CString newPUID;
    if (m_registry.GenerateNewPUID(newPUID) != 0 || !IsAcceptableName(newPUID)) {
        ShowFailure(puid);
        return Result::kFailed;
    }
    // Passing the new identifier a second time makes CopyFolder rename the record file as well as
    // the folder.
    const Result result = CopyFolder(sourceFolder, newPUID, recordName, newPUID);
    if (result != Result::kCopied) return result;
    m_lastNewPUID = newPUID;
    Register(IdentityOf(source, newPUID));
    return Result::kDuplicated;
}

PatientFolderCopier::Result PatientFolderCopier::CopyFolder(const CString& sourceFolder, const CString& name,
                                                            const CString& recordName, const CString& newPUID) {
    // The temporary folder lies in the target root so that the last step is a rename within one
    // folder, not another copy. mkdtemp writes the chosen name into `pattern`, which is why it is
    // a modifiable string.
    std::string pattern = (m_target + CString::FromUtf8(kCopyFolderHead) + u"XXXXXX").ToUtf8();
    if (!::mkdtemp(pattern.data())) {
        ShowFailure(name);
        return Result::kFailed;
    }
    const fs::path temp(pattern);
    std::error_code error;
    bool done = CopyTree(fs::path(sourceFolder.ToUtf8()), temp);
    if (done && !newPUID.IsEmpty()) {
        // The record file bears the identifier as its name, so in a duplicate it must follow the
        // folder's new name. This happens before the final rename, so the folder never appears
        // with the old record name.
        fs::rename(temp / (recordName + u".dat").ToUtf8(), temp / (newPUID + u".dat").ToUtf8(), error);
        done = !error;
    }
    // The folder keeps the owner-only mode it was made with.
    if (done) done = platform::Rename(CString::FromUtf8(temp.string()), m_target + name);
    if (!done) {
        fs::remove_all(temp, error);
        ShowFailure(name);
        return Result::kFailed;
    }
    platform::SyncFolderOf((m_target + name).ToUtf8());
    return Result::kCopied;
}

int PatientFolderCopier::SweepInterruptedCopies(const CString& root, int olderThanSeconds) {
    const std::string head = kCopyFolderHead;
    std::error_code error;
    const fs::path folder(WithSeparator(root).ToUtf8());
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only the head followed by exactly six characters matches, the form mkdtemp gives in
        // CopyFolder.
        if (name.size() != head.size() + 6 || name.compare(0, head.size(), head) != 0) continue;
        // A link of that name is not ours to follow.
        if (!fs::is_directory(it->symlink_status(error))) continue;
        const auto changed = fs::last_write_time(it->path(), error);
        // The age limit spares a copy that may still be running: with 3600, a folder changed 3599
        // seconds ago stays and one changed 3600 seconds ago goes.
        if (error || now - changed < std::chrono::seconds(olderThanSeconds)) continue;
        // Removal waits until the listing is done, since deleting entries during the iteration
        // could disturb it.
        old.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& copy : old) {
        std::error_code removeError;
        // remove_all takes the links inside a folder away without following them.
        fs::remove_all(copy, removeError);
        if (!removeError) ++removed;
    }
    return removed;
}

// Looks only at regular files directly in the source folder. Files the target already has are
// never overwritten, and the result is kAdded even when nothing was missing.
PatientFolderCopier::Result PatientFolderCopier::AddMissingDownloads(const CString& sourceFolder,
                                                                     const CString& targetFolder) {
    std::error_code error;
    for (fs::directory_iterator it(fs::path(sourceFolder.ToUtf8()), error), end; !error && it != end;
         it.increment(error)) {
        if (!fs::is_regular_file(it->symlink_status(error))) continue;
        const CString name = CString::FromUtf8(it->path().filename().string());
        if (name.GetLength() < 5 || name.Right(5).CompareNoCase(u".pat2") != 0 || !platform::IsSafeName(name)) continue;
        // The comparison ignores case, so "A.PAT2" in the target keeps "a.pat2" from being added
        // beside it.
        if (!platform::FindCaseInsensitive(targetFolder, name).IsEmpty()) continue;
        const std::string final = (targetFolder + u"/" + name).ToUtf8();
        std::string temp;
        const int fd = platform::CreateTemporaryBeside(final, temp);
        if (fd < 0) break;
        ::close(fd);
        // The temporary file already exists, so `replace` must be true; with false, O_EXCL would
        // make the open fail.
        const bool copied = CopyOwnerOnly(it->path(), temp, true) &&
                            platform::Rename(CString::FromUtf8(temp), CString::FromUtf8(final));
        if (!copied) {
            std::error_code copyError;
            fs::remove(temp, copyError);
            ShowFailure(name);
            // Files added before the failure stay, and a later run skips them as present.
            return Result::kFailed;
        }
    }
    if (error) {
        ShowFailure(sourceFolder);
        return Result::kFailed;
    }
    return Result::kAdded;
}

void PatientFolderCopier::Register(const CPUIDIdentity& identity) {
    m_registryChanged = true;
    // The full list is reported once per object, so a long run of copies does not show the same
    // box for each patient.
    if (m_registry.AddIdentity(identity) == -2 && !m_registryFull) {
        m_registryFull = true;
        AfxMessageBox(LoadText(kTextLimit), MB_OK | MB_ICONERROR);
    }
}

bool PatientFolderCopier::Finish() {
    if (!m_registryChanged) return true;
    m_registryChanged = false;
    // Saving is tried first; only an import falls back on rebuilding the registry before the user
    // is warned.
    if (m_registry.CanWriteList(false) && m_registry.Save() == 0) return true;
    if (m_import && m_registry.Rebuild() == 0) return true;
    AfxMessageBox(LoadText(kTextUpdateList), MB_OK | MB_ICONWARNING);
    return false;
}
