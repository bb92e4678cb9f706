#pragma once
// The patient identifier registry "puidlist.dat" of a patient root: one identity per patient,
// in list order, at most 20000. The file is a scrambled archive (CEncodedFile) ended by one byte,
// the sum modulo 256 of the plain bytes before it; a missing, empty or damaged file is rebuilt
// from the patient folders. Every user opens a fresh registry on the root, loads it, works on it
// and saves it.
//
// The file is written beside its name and renamed into place, so a failed save leaves the
// previous registry. A file whose sum holds but whose content does not (a foreign or hostile
// file) is refused whole: the list is left as it was.

#include <vector>

#include "heron/data/CPUIDIdentity.h"
#include "heron/data/PUIDListFormat.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CPUIDFinder : public CObject {
    DECLARE_SERIAL(CPUIDFinder)
public:
    static constexpr const char16_t* kFileName = u"puidlist.dat";
    static constexpr int kMaxIdentities = heron::data::kMaxIdentities;
    static constexpr UINT kTextAccessDenied = 2004;  // "Access file %s denied!"
    static constexpr UINT kTextForbiddenCharacters = 2296;
    static constexpr const char16_t* kOldVersionText = u"Old version of puidlist.dat. Please erase manually this file";

    CPUIDFinder() = default;
    // A separator is appended when the root does not end with one.
    explicit CPUIDFinder(const CString& root);
    ~CPUIDFinder() override = default;

    int Load();
    int Save();
    int Rebuild();
    bool CanWriteList(bool showMessage);

    // -2 full, -1 an identity of the same PUID (in any case: the folders of "pat1" and "PAT1"
    // would be one), else 0.
    int AddIdentity(const CPUIDIdentity& identity);
    int InsertIdentity(const CPUIDIdentity& identity, int index);
    int ReplaceIdentity(const CPUIDIdentity& identity);
    int RemoveIdentity(const CString& puid);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_list.size()); }
    int GetIdentity(CPUIDIdentity& out, int index) const;
    int GetFirstIdentity(CPUIDIdentity& out);
    int GetNextIdentity(CPUIDIdentity& out);
    int FindByPUID(CPUIDIdentity& out, const CString& puid) const;
    // An empty serial number matches nothing: a patient without a device is nobody's match.
    int FindBySerialNumber(CPUIDIdentity& out, const CString& serial) const;
    int GenerateNewPUID(CString& out);
    int CountPatients() const;

    static bool IsValidPUID(const CString& text);
    static bool IsValidFolderName(const CString& text);
    static bool IsPatientFolderName(const CString& text);
    static CString FindPatientRecordName(const CString& root, const CString& folder);
    static void ShowAccessError(const CString& path);

    const CString& GetRoot() const { return m_sRoot; }

private:
    CString FilePath() const { return m_sRoot + kFileName; }
    // Calls `visit` with the name and loaded record of every patient folder of the root.
    template <class Visit>
    void WalkPatientFolders(Visit visit) const;

    CString m_sRoot;
    std::vector<CPUIDIdentity> m_list;
    int m_nCursor = 0;
    int m_nVersion = 0;
};
