/*
 * Holds one patient's whole record and stores it as a single encoded file in the patient's folder.
 * GetPatientFolder and GetRecordFilePath check the identifier before Load or Save opens that file.
 * Load reads into a second object through ReadFile and Serialize and takes over its contents only
 * after a full read. The list methods mostly work in memory, but SetCurrentDevice saves and
 * reloads, GetCurrentDevice rereads the assignments and GetCurrentPhysician loads a physician. The
 * observance getters share one cursor, which Load resets.
 */
#include "common/records/CQLDataPatient.h"

#include "common/base/CEncodedFile.h"
#include "common/records/RecordFiles.h"
#include "platform/core/FileSystem.h"

IMPLEMENT_DYNCREATE(CQLDataPatient, CObject)

namespace {

// Every archived item starts with its schema int: at least four bytes each.
constexpr ULONGLONG kMinItemBytes = 4;

template <class T>
void StoreList(CArchive& ar, CList<T>& list) {
    // The count goes first because LoadList has no other way to tell where the list ends.
    ar << static_cast<int>(list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) list.GetNext(pos).Serialize(ar);
}

template <class T>
void LoadList(CArchive& ar, CList<T>& list) {
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // The count comes from the file, so the bytes it implies are asked for before the loop: a
    // count of 1000 needs at least 4000.
    ar.RequireBytes(static_cast<ULONGLONG>(count), kMinItemBytes);
    list.RemoveAll();
    for (int i = 0; i < count; ++i) {
        // A fresh item each turn: a schema 1 observance leaves its file name alone, and a reused
        // item would carry over the name of the one before.
        T item;
        item.Serialize(ar);
        list.AddTail(item);
    }
}

// The record file's name: the identifier without the deleted mark.
CString FileStem(const CString& patientId) {
    const CString mark = CQLDataPatient::kDeletedMark;
    // RenameDirectory puts the mark on the folder and does not touch the file inside, so the mark
    // must come off to find that file.
    return patientId.Left(mark.GetLength()) == mark ? patientId.Mid(mark.GetLength()) : patientId;
}

}  // namespace

CQLDataPatient::CQLDataPatient() = default;

CQLDataPatient::CQLDataPatient(const CString& patientId, const CString& rootFolder)
    : m_sPatientID(patientId), m_sRootFolder(records::WithTrailingSeparator(rootFolder)) {}

bool CQLDataPatient::GetPatientFolder(CString& folder) const {
    // A deleted patient's folder carries the mark; what follows it obeys the identifier rule.
    if (!records::IsValidPatientIdentifier(FileStem(m_sPatientID))) {
        folder.Empty();
        return false;
    }
    return records::JoinInside(m_sRootFolder, m_sPatientID, CString(), folder);
}

// An identifier P12 gives P12/P12.dat under the root. With the deleted mark before it, the folder
// name keeps the mark and the file is still P12.dat. The path is emptied first, so a refused
// identifier leaves no old path behind.
bool CQLDataPatient::GetRecordFilePath(CString& path) const {
    path.Empty();
    CString folder;
    if (!GetPatientFolder(folder)) return false;
    return records::JoinInside(folder, FileStem(m_sPatientID), u".dat", path);
}

// The two directions differ: storing writes the version itself, while loading expects the caller
// to have read it already and to pass it in. An unknown version returns without reading anything,
// so ReadFile refuses it beforehand.
void CQLDataPatient::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << kVersion << m_sPatientID;
        m_PatientInfo.Serialize(ar);
        // Holds the place of the int that loading reads into `unused`; dropping it on one side
        // would shift everything after it.
        ar << 0;
        StoreList(ar, m_lstEquipmentChange);
        StoreList(ar, m_lstFollowUp);
        m_Physician1.Serialize(ar);
        m_Physician2.Serialize(ar);
        m_Physician3.Serialize(ar);
        m_InsuranceInfo.Serialize(ar);
        StoreList(ar, m_lstObservance);
        return;
    }
    if (version != kVersion) return;
    CString storedId;
    int unused = 0;
    // Read only to get past it: m_sPatientID stays the identifier the path was built from.
    ar >> storedId;
    m_PatientInfo.Serialize(ar);
    ar >> unused;
    LoadList(ar, m_lstEquipmentChange);
    LoadList(ar, m_lstFollowUp);
    m_Physician1.Serialize(ar);
    m_Physician2.Serialize(ar);
    m_Physician3.Serialize(ar);
    m_InsuranceInfo.Serialize(ar);
    LoadList(ar, m_lstObservance);
}

// An exception can leave this object half filled, so Load and GetCurrentDevice call it on a
// temporary one.
bool CQLDataPatient::ReadFile(const CString& path) {
    try {
        CEncodedFile file;
        return records::ReadArchiveFile(path, file, [&](CArchive& ar) {
            int version = 0;
            ar >> version;
            // A version this program does not know is refused, not taken as an empty record.
            if (version != kVersion) AfxThrowArchiveException(CArchiveException::badSchema, path);
            Serialize(ar, version);
        });
    } catch (CException* e) {
        e->Delete();
        CString text;
        text.Format(u"Patient file %s : uncompatible version", m_sPatientID);
        records::ShowMessage(text, records::kBoxOk);
        return false;
    }
}

// The identifier and the root folder stay, and the insurance record keeps its own directory
// because its assignment does not copy one.
void CQLDataPatient::TakeContentsOf(CQLDataPatient& loaded) {
    m_PatientInfo = loaded.m_PatientInfo;
    m_lstFollowUp = loaded.m_lstFollowUp;
    m_lstEquipmentChange = loaded.m_lstEquipmentChange;
    m_lstObservance = loaded.m_lstObservance;
    m_Physician1 = loaded.m_Physician1;
    m_Physician2 = loaded.m_Physician2;
    m_Physician3 = loaded.m_Physician3;
    m_InsuranceInfo = loaded.m_InsuranceInfo;
    // The cursor pointed into the list just replaced.
    m_posObservance = nullptr;
}

int CQLDataPatient::Load() {
    CString path;
    if (!GetRecordFilePath(path)) {
        records::ReportRefusedName(m_sPatientID);
        return -1;
    }
    CQLDataPatient loaded(m_sPatientID, m_sRootFolder);
    if (!loaded.ReadFile(path)) return -1;
    TakeContentsOf(loaded);
    return 0;
}

// The flag governs the messages for a refused name and a failed write. A folder that cannot be
// made returns -1 with no message from here, and an exception is reported whatever the flag says.
int CQLDataPatient::Save(bool showError) {
    CString folder;
    CString path;
    if (!GetPatientFolder(folder) || !GetRecordFilePath(path)) {
        if (showError) records::ReportRefusedName(m_sPatientID);
        return -1;
    }
    if (!records::EnsureFolder(folder)) return -1;
    try {
        CEncodedFile file;
        CFileException openError;
        if (!records::WriteArchiveFile(
                path, file, [&](CArchive& ar) { Serialize(ar, kVersion); }, &openError)) {
            if (showError) {
                CString text;
                text.Format(kTextAccessDenied, path);
                records::ShowMessage(text, records::kBoxIconError);
            }
            return -1;
        }
    } catch (CException* e) {
        e->ReportError(records::kBoxIconError);
        e->Delete();
        return -1;
    }
    return 0;
}

int CQLDataPatient::SetPatientInfo(const CQLDataPatientInfo& info) {
    m_PatientInfo = info;
    return 0;
}

int CQLDataPatient::GetPatientID(CString& patientId) const {
    patientId = m_sPatientID;
    return 0;
}

int CQLDataPatient::SetCurrentDevice(DeviceType type, const CString& serialNumber) {
    CQLDataEquipmentChange change;
    // Local time, as every other date of the record.
    change.m_dtDate = CMyOleDateTime::GetTickCount();
    change.m_nDeviceType = static_cast<int>(type);
    change.m_sSerialNumber = serialNumber;
    change.m_nState = CQLDataEquipmentChange::kStateInForce;
    change.m_nEventID = 0;
    // Added at the head because GetCurrentDevice searches from there and takes the first
    // assignment in force.
    m_lstEquipmentChange.AddHead(change);
    // This writes the whole record, so other edits waiting in memory are saved as well. On failure
    // the new assignment remains in the list.
    if (Save(true) != 0) return -1;
    Load();
    return 0;
}

int CQLDataPatient::GetCurrentDevice(DeviceType& type, CString& serialNumber) {
    // Only the assignments come from the file: edits not yet saved must survive this question.
    CString path;
    // A patient with no file yet is answered from the list in memory, and so is one whose file
    // cannot be read.
    if (GetRecordFilePath(path) && platform::Exists(path)) {
        CQLDataPatient stored(m_sPatientID, m_sRootFolder);
        if (stored.ReadFile(path)) m_lstEquipmentChange = stored.m_lstEquipmentChange;
    }
    for (POSITION pos = m_lstEquipmentChange.GetHeadPosition(); pos;) {
        const CQLDataEquipmentChange& change = m_lstEquipmentChange.GetNext(pos);
        // Assignments in another state are passed over: with states 1, 0, 0 from the head, the
        // second is returned.
        if (change.m_nState == CQLDataEquipmentChange::kStateInForce) {
            type = static_cast<DeviceType>(change.m_nDeviceType);
            serialNumber = change.m_sSerialNumber;
            return 0;
        }
    }
    serialNumber.Empty();
    type = static_cast<DeviceType>(-1);
    return -1;
}

int CQLDataPatient::GetNewEventID(long* eventId) const {
    if (!eventId) return 0;
    long highest = 0;
    bool any = false;
    for (POSITION pos = m_lstEquipmentChange.GetHeadPosition(); pos;) {
        const long id = m_lstEquipmentChange.GetNext(pos).m_nEventID;
        // The flag lets the first number count even when it is negative: 4, 9, 7 gives 10, and -5,
        // -3 gives -2. An empty list gives 1.
        if (!any || id > highest) highest = id;
        any = true;
    }
    *eventId = any ? highest + 1 : 1;
    return 0;
}

POSITION CQLDataPatient::GetEvent(long eventId, CQLDataEquipmentChange* change) const {
    for (POSITION pos = m_lstEquipmentChange.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the item it returns must be kept beforehand.
        // With equal numbers the one nearest the head is found; SetCurrentDevice gives 0 to each
        // assignment it adds.
        const POSITION at = pos;
        const CQLDataEquipmentChange& c = m_lstEquipmentChange.GetNext(pos);
        if (c.m_nEventID == eventId) {
            if (change) *change = c;
            return at;
        }
    }
    return nullptr;
}

int CQLDataPatient::AddFollowUp(const CQLDataFollowUp& followUp) {
    m_lstFollowUp.AddTail(followUp);
    return 0;
}

int CQLDataPatient::SortFollowUp() {
    // A closed period passes the head when its start or its end is later: days 5 to 9 pass a head
    // of 7 to 8. An open head has 0.0 as its end, so a closed period with a positive end passes
    // it. An open period passes only another open one that started earlier.
    const auto comesBefore = [](const CQLDataFollowUp& x, const CQLDataFollowUp& head) {
        const bool xClosed = !x.IsOpen();
        if (xClosed && x.m_dtStart > head.m_dtStart) return true;
        if (xClosed && x.m_dtEnd > head.m_dtEnd) return true;
        return !xClosed && head.IsOpen() && x.m_dtStart > head.m_dtStart;
    };
    // Each pass brings to the head one follow-up that should come before it. The rule is not
    // an order (a period that starts later and one that ends later each beat the other), so
    // the passes are bounded: with an order, the list's length of them always suffices.
    for (INT_PTR pass = 0; pass < m_lstFollowUp.GetCount(); ++pass) {
        POSITION pos = m_lstFollowUp.GetHeadPosition();
        if (!pos) break;
        const CQLDataFollowUp head = m_lstFollowUp.GetNext(pos);
        POSITION moved = nullptr;
        while (pos) {
            const POSITION at = pos;
            // The first match is moved, not the best one. Open periods starting on days 10, 20, 30
            // become 20, 10, 30, then 30, 20, 10, and the next pass finds nothing to move and ends
            // the loop.
            if (comesBefore(m_lstFollowUp.GetNext(pos), head)) {
                moved = at;
                break;
            }
        }
        if (!moved) break;
        // Copied because RemoveAt destroys the element that GetAt refers to.
        const CQLDataFollowUp x = m_lstFollowUp.GetAt(moved);
        m_lstFollowUp.RemoveAt(moved);
        m_lstFollowUp.AddHead(x);
    }
    return 0;
}

// Asking changes the order of the follow-up list, since it is sorted first. The index counts from
// 0; an index past the end or a closed period gives -1 and leaves the caller's physician alone.
int CQLDataPatient::GetCurrentPhysician(int n, CQLDataPhysician& physician) {
    SortFollowUp();
    const POSITION pos = m_lstFollowUp.FindIndex(n);
    if (!pos) return -1;
    const CQLDataFollowUp& followUp = m_lstFollowUp.GetAt(pos);
    if (!followUp.IsOpen()) return -1;
    CQLDataPhysician found(followUp.m_sPhysID);
    found.Load();
    physician = found;
    return 0;
}

int CQLDataPatient::AddDownload(CQLDataObservance observance) {
    m_lstObservance.AddTail(observance);
    return 0;
}

int CQLDataPatient::FindDownload(CQLDataObservance observance) const {
    return m_lstObservance.Find(observance) ? 0 : -1;
}

bool CQLDataPatient::CheckIfNewCompliance(CQLDataObservance observance, CString& fileName) const {
    fileName.Empty();
    // Find compares without the file name, so the caller's observance need not know it; the name
    // handed back is the one stored with the match.
    const POSITION pos = m_lstObservance.Find(observance);
    if (!pos) return true;
    fileName = m_lstObservance.GetAt(pos).m_sFileName;
    return false;
}

int CQLDataPatient::GetFirstObservance(CQLDataObservance& observance) {
    POSITION pos = m_lstObservance.GetHeadPosition();
    if (!pos) return -1;
    observance = m_lstObservance.GetNext(pos);
    // The cursor is already on the second observance, or null when there is just one, so
    // GetNextObservance carries on without repeating the first.
    m_posObservance = pos;
    return 0;
}

int CQLDataPatient::GetNextObservance(CQLDataObservance& observance) {
    if (!m_posObservance) return -1;
    observance = m_lstObservance.GetNext(m_posObservance);
    return 0;
}

int CQLDataPatient::GetLastObservance(CQLDataObservance& observance) {
    const POSITION pos = m_lstObservance.GetTailPosition();
    if (!pos) return -1;
    observance = m_lstObservance.GetAt(pos);
    // The cursor rests on the last observance itself, so a GetNextObservance straight after
    // returns it once more and then -1.
    m_posObservance = pos;
    return 0;
}

bool CQLDataPatient::GetAllNotes(CString& freeNotes, CString& techNotes) const {
    freeNotes = m_PatientInfo.m_sFreeNotes;
    techNotes = m_PatientInfo.m_sTechNotes;
    return true;
}

bool CQLDataPatient::SetFreeNotes(const CString& notes) {
    m_PatientInfo.m_sFreeNotes = notes;
    return true;
}

bool CQLDataPatient::SetTechNotes(const CString& notes) {
    m_PatientInfo.m_sTechNotes = notes;
    return true;
}

bool CQLDataPatient::AddTechNotes(const CString& notes) {
    CString& tech = m_PatientInfo.m_sTechNotes;
    // The line break goes between entries only, so the first note does not start with an empty
    // line.
    tech = tech.IsEmpty() ? notes : tech + u"\r\n" + notes;
    return true;
}

int CQLDataPatient::RenameDirectory(const CString& newName) {
    CString from;
    CString to;
    // Without a new name the patient keeps the identifier behind the mark: P12 becomes the mark
    // followed by P12. The object's own identifier does not change, so the paths it builds
    // afterwards still name the old folder.
    const CString target = CString(kDeletedMark) + (newName.IsEmpty() ? m_sPatientID : newName);
    if (!GetPatientFolder(from) || !records::JoinInside(m_sRootFolder, target, CString(), to)) {
        records::ReportRefusedName(newName.IsEmpty() ? m_sPatientID : newName);
        return -1;
    }
    // Never over another folder, whatever the case of its name.
    return platform::Rename(from, to) ? 0 : -1;
}

// The first argument works both ways: it brings in the root folder and takes back the full path of
// the picture. It is left as it was when no picture is found, so the caller must compare to tell
// the two apart.
void CQLDataPatient::GetPatientPhotoFileName(CString& folder, const CString& patientId) {
    CString patientFolder;
    if (!records::JoinInside(folder, patientId, CString(), patientFolder)) return;
    static const char16_t* const kExtensions[] = {u".jpg", u".gif", u".bmp"};
    for (const char16_t* ext : kExtensions) {
        const CString candidate = patientFolder + u'/' + patientId + ext;
        // A picture named after the patient wins over others, tried as .jpg, then .gif, then .bmp.
        if (platform::CanOpenForReading(candidate)) {
            folder = candidate;
            return;
        }
    }
    // Any picture of the patient's folder, its extension in any case.
    platform::FileFinder finder;
    if (!finder.FindFirst(patientFolder + u"/*")) return;
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (entry.IsFolder()) continue;
        // Four characters hold the dot and three letters, so a name ending in .jpeg gives "jpeg"
        // and does not match. The length test below leaves out a file named just ".jpg".
        const CString ext = entry.name.Right(4);
        for (const char16_t* wanted : kExtensions)
            if (entry.name.GetLength() > 4 && ext.CompareNoCase(wanted) == 0) {
                folder = patientFolder + u'/' + entry.name;
                return;
            }
    } while (finder.FindNext());
}
