/*
 * Keeps the identities of a patient root in memory and carries them between the list file and the
 * patient folders. Load takes the file when its sum holds and otherwise has Rebuild gather the
 * identities from the records and Save write them. The methods that add, replace or remove
 * identities touch the memory alone, so a caller has to call Save to keep a change.
 * GetFirstIdentity and GetNextIdentity share one cursor, which several other methods reset to 0.
 */
#include "heron/registry/CPUIDFinder.h"

#include "common/base/CEncodedFile.h"
#include "common/records/CQLDataPatient.h"
#include "common/records/RecordFiles.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceType.h"

IMPLEMENT_SERIAL(CPUIDFinder, CObject, 1)

namespace {

// Bytes no registry of 20000 patients comes near; a bigger file is not one.
constexpr ULONGLONG kMaxFileSize = 64ull << 20;
constexpr const char16_t* kDigits = u"0123456789";
constexpr const char16_t* kForbiddenFallback = u"\\/:*?\"<>|";

// The scrambled file that also sums the plain bytes written through it.
class SummingEncodedFile : public CEncodedFile {
public:
    // The sum is taken before the base class gets the bytes, so it covers the plain content and
    // not the scrambled one. It wraps at 256: bytes 200 and 100 leave 44.
    void Write(const void* buffer, UINT count) override {
        const BYTE* bytes = static_cast<const BYTE*>(buffer);
        for (UINT i = 0; i < count; ++i) m_sum = static_cast<BYTE>(m_sum + bytes[i]);
        CEncodedFile::Write(buffer, count);
    }
    BYTE Sum() const { return m_sum; }

private:
    BYTE m_sum = 0;
};

// The whole plain content of the file; false when it cannot be opened or read.
bool ReadWhole(const CString& path, std::vector<BYTE>& bytes) {
    bytes.clear();
    CEncodedFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > kMaxFileSize) return false;
        bytes.resize(static_cast<std::size_t>(length));
        const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        // Cuts the buffer to what was really read, so a short read leaves no zero bytes at its
        // end.
        bytes.resize(read);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// The number formed by the leading digits, saturated far below any overflow.
long long LeadingNumber(const CString& text) {
    // Without a leading digit the span is empty and the result 0; "00000012x" gives 12.
    const CString digits = text.SpanIncluding(kDigits);
    long long value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        value = value * 10 + (digits[i] - u'0');
        if (value > 999999999999LL) return 999999999999LL;
    }
    return value;
}

CString WithoutTrailingSeparator(CString path) {
    while (path.GetLength() > 1 && (path.Right(1) == u"/" || path.Right(1) == u"\\"))
        path = path.Left(path.GetLength() - 1);
    return path;
}

}  // namespace

CPUIDFinder::CPUIDFinder(const CString& root) : m_sRoot(root) {
    if (m_sRoot.IsEmpty() || (m_sRoot.Right(1) != u"/" && m_sRoot.Right(1) != u"\\")) m_sRoot += u"/";
}

int CPUIDFinder::Load() {
    CWaitCursor wait;
    std::vector<BYTE> bytes;
    if (!ReadWhole(FilePath(), bytes) || !heron::data::PUIDListSumMatches(bytes)) {
        if (Rebuild() != 0) return -1;
        // Rebuild leaves the list filled from the records; it is emptied so that the identities
        // come from the file just written.
        m_list.clear();
        if (!ReadWhole(FilePath(), bytes)) return -1;
    }
    int version = 0;
    switch (heron::data::ParsePUIDList(bytes, m_list, version)) {
        case heron::data::PUIDListRead::Loaded:
            m_nVersion = version;
            m_nCursor = 0;
            return 0;
        // Here and for the old format the version is noted and the result is still 0, so 0 alone
        // does not tell these cases from a loaded list.
        case heron::data::PUIDListRead::OtherVersion:
            m_nVersion = version;
            return 0;
        case heron::data::PUIDListRead::OldFormat:
            m_nVersion = version;
            AfxMessageBox(kOldVersionText, MB_OK);
            return 0;
        default:
            ShowAccessError(FilePath());
            return -1;
    }
}

int CPUIDFinder::Save() {
    CWaitCursor wait;
    SummingEncodedFile file;
    try {
        const bool written = records::WriteArchiveFile(FilePath(), file, [&](CArchive& ar) {
            heron::data::StorePUIDList(ar, m_list);
            // The archive holds bytes back in its buffer; without the flush Sum would miss those
            // not yet passed to Write. The sum byte itself then follows the content and is not
            // part of the value stored.
            ar.Flush();
            ar << file.Sum();
        });
        return written ? 0 : -1;
    } catch (CException* e) {
        e->Delete();
        ShowAccessError(FilePath());
        return -1;
    }
}

// Visits just the folders whose record is found and loads with 0; the others are passed over
// silently. In this do-while a continue still goes through FindNext, so a skipped entry does not
// stall the walk.
template <class Visit>
void CPUIDFinder::WalkPatientFolders(Visit visit) const {
    platform::FileFinder finder;
    if (!finder.FindFirst(m_sRoot + u"*")) return;
    do {
        const platform::FindEntry entry = finder.Entry();
        if (!entry.IsFolder() || !IsPatientFolderName(entry.name)) continue;
        const CString recordName = FindPatientRecordName(m_sRoot, entry.name);
        if (recordName.IsEmpty()) continue;
        CQLDataPatient record(recordName, m_sRoot);
        if (record.Load() == 0) visit(recordName, record);
    } while (finder.FindNext());
}

// Refills the list from the patient records and saves it at once. An identity that AddIdentity
// refuses is left out without a message. -2 means that the file could not be written; the list in
// memory stays filled even then.
int CPUIDFinder::Rebuild() {
    CWaitCursor wait;
    m_list.clear();
    m_nCursor = 0;
    WalkPatientFolders([this](const CString& name, CQLDataPatient& record) {
        DeviceType type = DEVICE_TYPE_NONE;
        CString serial;
        record.GetCurrentDevice(type, serial);
        const CQLDataPatientInfo& info = record.m_PatientInfo;
        AddIdentity(CPUIDIdentity(info.m_sLastName, info.m_sFirstName, info.m_dtBirthDate, info.m_sMaidenName, name,
                                  serial, type));
    });
    if (!CanWriteList(false) || Save() != 0) return -2;
    return 0;
}

// A missing list file is tested by creating it, so a successful call then leaves an empty file
// behind.
bool CPUIDFinder::CanWriteList(bool showMessage) {
    const CString path = FilePath();
    bool writable = false;
    if (!platform::Exists(path)) {
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::modeOwnerOnly)) {
            file.Close();
            writable = true;
        }
    } else {
        // The list is saved by a rename inside the root, so the root must take new files too.
        writable = !platform::IsReadOnly(path) && !platform::IsReadOnly(m_sRoot);
    }
    if (!writable && showMessage) ShowAccessError(path);
    return writable;
}

int CPUIDFinder::AddIdentity(const CPUIDIdentity& identity) {
    if (GetCount() >= kMaxIdentities) return -2;
    CPUIDIdentity existing;
    if (FindByPUID(existing, identity.GetPUID()) == 0) return -1;
    m_list.push_back(identity);
    return 0;
}

int CPUIDFinder::InsertIdentity(const CPUIDIdentity& identity, int index) {
    // The limit holds here too: a longer list would be refused by the next load.
    if (GetCount() >= kMaxIdentities) return -2;
    CPUIDIdentity existing;
    if (FindByPUID(existing, identity.GetPUID()) == 0) return -1;
    // An index equal to the count is allowed and appends; -1 stands for a bad index as well as for
    // a duplicate.
    if (index < 0 || index > GetCount()) return -1;
    m_list.insert(m_list.begin() + index, identity);
    return 0;
}

// The new identity goes to the end of the list, not to the old place, so the identities after the
// old one move up by one. The return inside the loop is needed, as erase makes `it` unusable.
int CPUIDFinder::ReplaceIdentity(const CPUIDIdentity& identity) {
    for (auto it = m_list.begin(); it != m_list.end(); ++it)
        if (it->GetPUID() == identity.GetPUID()) {
            m_list.erase(it);
            m_list.push_back(identity);
            return 0;
        }
    return -1;
}

int CPUIDFinder::RemoveIdentity(const CString& puid) {
    for (auto it = m_list.begin(); it != m_list.end(); ++it)
        if (it->GetPUID() == puid) {
            m_list.erase(it);
            return 0;
        }
    return -1;
}

void CPUIDFinder::RemoveAll() {
    m_list.clear();
    m_nCursor = 0;
}

int CPUIDFinder::GetIdentity(CPUIDIdentity& out, int index) const {
    if (index < 0 || index >= GetCount()) return -1;
    out = m_list[static_cast<std::size_t>(index)];
    return 0;
}

int CPUIDFinder::GetFirstIdentity(CPUIDIdentity& out) {
    if (m_list.empty()) return -1;
    out = m_list.front();
    m_nCursor = 1;
    return 0;
}

// m_nCursor is the position to be read next, and 0 means that no walk has begun. With two
// identities GetFirstIdentity gives position 0, this method position 1, and the next call -1.
int CPUIDFinder::GetNextIdentity(CPUIDIdentity& out) {
    if (m_nCursor <= 0 || m_nCursor >= GetCount()) return -1;
    out = m_list[static_cast<std::size_t>(m_nCursor++)];
    return 0;
}

int CPUIDFinder::FindByPUID(CPUIDIdentity& out, const CString& puid) const {
    for (const CPUIDIdentity& identity : m_list)
        if (identity.GetPUID().CompareNoCase(puid) == 0) {
            out = identity;
            return 0;
        }
    return -1;
}

int CPUIDFinder::FindBySerialNumber(CPUIDIdentity& out, const CString& serial) const {
    if (serial.IsEmpty()) return -1;
    for (const CPUIDIdentity& identity : m_list)
        if (identity.GetSerialNumber() == serial) {
            out = identity;
            return 0;
        }
    return -1;
}

// Looks for the highest number in both the list and the folders of the root and gives the one
// after it: PAT00000007 in the list and a folder ####PAT00000012 make PAT00000013. Nothing is
// reserved; the number counts as used once an identity or a folder carries it. The call also
// resets the cursor, which ends a running walk.
int CPUIDFinder::GenerateNewPUID(CString& out) {
    if (!CanWriteList(true)) return -2;
    m_nCursor = 0;
    long long highest = 0;
    for (const CPUIDIdentity& identity : m_list) {
        CString puid = identity.GetPUID();
        if (puid.Left(3) != u"PAT") continue;
        highest = std::max(highest, LeadingNumber(puid.TrimLeft(u"PAT")));
    }
    platform::FileFinder finder;
    if (!finder.FindFirst(WithoutTrailingSeparator(m_sRoot) + u"/*.*")) return -1;
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (!entry.IsFolder()) continue;
        CString name = entry.name;
        // Deleted patients keep their number: it is never given again.
        if (name.Left(3) != u"PAT" && name.Left(7) != u"####PAT") continue;
        // TrimLeft strips any of the listed characters, in any order, so one call removes both
        // "PAT" and "####PAT".
        highest = std::max(highest, LeadingNumber(name.TrimLeft(u"#PAT")));
    } while (finder.FindNext());
    // At least eight digits, with leading zeros; a root without patients starts at PAT00000001.
    out.Format(u"PAT%.8lld", highest + 1);
    return 0;
}

// Counts records that load, not list entries, and so opens the record of each patient folder.
int CPUIDFinder::CountPatients() const {
    int count = 0;
    WalkPatientFolders([&count](const CString&, CQLDataPatient&) { ++count; });
    return count;
}

bool CPUIDFinder::IsValidPUID(const CString& text) {
    return IsValidFolderName(text) && IsPatientFolderName(text) &&
           (text.IsEmpty() || records::IsValidPatientIdentifier(text));
}

bool CPUIDFinder::IsValidFolderName(const CString& text) {
    CString forbidden;
    if (!forbidden.LoadString(kTextForbiddenCharacters) || forbidden.IsEmpty()) forbidden = kForbiddenFallback;
    forbidden.Remove(u' ');
    for (int i = 0; i < forbidden.GetLength(); ++i)
        if (text.Find(forbidden[i]) >= 0) return false;
    if (text.GetLength() <= 5) {
        if (text.CompareNoCase(u"CON") == 0 || text.CompareNoCase(u"PRN") == 0) return false;
        if (text.GetLength() == 4 && text.Left(3).CompareNoCase(u"COM") == 0 && text[3] >= u'1' && text[3] <= u'9')
            return false;
    }
    if (text.GetLength() >= 255) return false;
    // The identifier becomes a folder and a file name: it must also be one the records accept
    // (no "..", control characters, reserved device names, trailing blanks or more bytes than
    // the records' limit).
    return text.IsEmpty() || records::IsValidRecordName(text);
}

bool CPUIDFinder::IsPatientFolderName(const CString& text) {
    if (text == u"." || text == u"..") return false;
    return !records::IsReservedPatientName(text);
}

// Gives the name as it stands on disk, without ".dat", or an empty string. The file named exactly
// like the folder is tried first; failing that, the search compares without regard to case, so
// folder PAT00000012 finds pat00000012.dat and gives "pat00000012".
CString CPUIDFinder::FindPatientRecordName(const CString& root, const CString& folder) {
    if (!platform::IsSafeName(folder)) return CString();
    const CString base = WithoutTrailingSeparator(root) + u"/" + folder + u"/";
    const CString direct = base + folder + u".dat";
    platform::FileFinder finder;
    const bool found = platform::Exists(direct) && !platform::IsFolder(direct) ? finder.FindFirst(direct)
                                                                               : finder.FindFirst(base + u"*.dat");
    if (!found || finder.Entry().IsFolder()) return CString();
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (entry.IsFolder() || entry.name.CompareNoCase(kFileName) == 0 || entry.name.GetLength() < 4) continue;
        const CString name = entry.name.Left(entry.name.GetLength() - 4);
        if (name.CompareNoCase(folder) == 0) return name;
    } while (finder.FindNext());
    return CString();
}

void CPUIDFinder::ShowAccessError(const CString& path) {
    CString text;
    // The number names a text with %s, which Format loads and fills with the path.
    text.Format(kTextAccessDenied, path);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}
