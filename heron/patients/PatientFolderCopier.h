#pragma once
// Copies patient folders from one patient root to another and keeps the target's identifier
// registry up to date. Only folders with a patient record are copied, whole; a folder is copied
// under a temporary name and renamed into place when complete, so a failed copy leaves the
// target as it was. Names come from outside: only valid identifiers are joined to a root, and
// links are never followed.
//
// A target identifier already used by another patient is offered as a duplicate under a new
// identifier (the record renamed) or skipped; the same patient is offered the downloads it lacks.

#include <vector>

#include "heron/registry/CPUIDFinder.h"
#include "platform/core/CString.h"

class PatientFolderCopier {
public:
    static constexpr UINT kTextFailed = 2146;      // "Operation failed."
    static constexpr UINT kTextLimit = 2250;       // "Patients number limit reached"
    static constexpr UINT kTextSimilar = 2299;     // "Patient with similar profile found in directory"
    static constexpr UINT kTextAddData = 2300;     // "Add data to patient file"
    static constexpr UINT kTextSameId = 2301;      // "Target directory contains another patient ..."
    static constexpr UINT kTextUpdateList = 2302;  // "Please update list of patient identifiers."
    static constexpr UINT kTextDuplicate = 2824;   // "Duplicate"

    enum class Result { kCopied, kDuplicated, kAdded, kSkipped, kRefused, kFailed };

    // `import`: the target is the local root, whose registry is rebuilt when it cannot take the
    // new identities; else a registry that cannot be written is reported (2302).
    PatientFolderCopier(const CString& sourceRoot, const CString& targetRoot, bool import);

    // The name a patient folder is copied under before it takes its own: this and six characters.
    static constexpr const char* kCopyFolderHead = ".~heroncopy-";
    // Removes the copies an interrupted import left in `root`: folders of that naming that have
    // not changed for `olderThanSeconds`, with what they hold. The number removed.
    static int SweepInterruptedCopies(const CString& root, int olderThanSeconds = 3600);

    // The folders of `root` that hold a patient record, by name.
    static std::vector<CString> ListPatientFolders(const CString& root);

    // Asks (message boxes) when the identifier is taken in the target.
    Result Copy(const CString& puid);
    // Saves the target registry; false when it could not be brought up to date.
    bool Finish();

    // The identifier the last duplicate was given.
    const CString& LastNewPUID() const { return m_lastNewPUID; }

private:
    Result CopyFolder(const CString& sourceFolder, const CString& name, const CString& recordName,
                      const CString& newPUID);
    Result AddMissingDownloads(const CString& sourceFolder, const CString& targetFolder);
    void Register(const CPUIDIdentity& identity);

    CString m_source;
    CString m_target;
    bool m_import;
    CPUIDFinder m_registry;
    bool m_registryChanged = false;
    bool m_registryFull = false;
    CString m_lastNewPUID;
};
