/*
 * Keeps a practitioner's data in one archive file per identifier and builds the texts for title,
 * name and speciality. Load and Save both get their path from FilePath, which refuses an
 * identifier that cannot be a file name, and leave the file work and its error messages to the
 * functions in records. The identifier decides the file, so a new practitioner needs one, such as
 * GeneratePhysID gives, before Save.
 */
#include "common/records/CQLDataPhysician.h"

#include <array>
#include <climits>

#include "common/records/RecordFiles.h"
#include "platform/core/FileSystem.h"

IMPLEMENT_SERIAL(CQLDataPhysician, CObject, 0xFFFF)

namespace {

using Text = CString CQLDataPhysician::*;

// The archive has no version to tell layouts apart, so the order and number of these entries are
// fixed by the files already written.
constexpr std::array<Text, 11> kAddress = {
    &CQLDataPhysician::m_sHospital, &CQLDataPhysician::m_sAddress, &CQLDataPhysician::m_sMore,
    &CQLDataPhysician::m_sZipCode,  &CQLDataPhysician::m_sCity,    &CQLDataPhysician::m_sState,
    &CQLDataPhysician::m_sCountry,  &CQLDataPhysician::m_sPhone1,  &CQLDataPhysician::m_sPhone2,
    &CQLDataPhysician::m_sEmail,    &CQLDataPhysician::m_sFax,
};

CString Folder() {
    const CString root = records::GetRecordsFolder();
    // An unset records folder stays empty here; adding the name would give the relative path
    // "PHYSDIR/". JoinInside refuses the empty folder.
    return root.IsEmpty() ? root : root + CQLDataPhysician::kFolderName + u'/';
}

}  // namespace

CQLDataPhysician::CQLDataPhysician() {
    Clear();
}

CQLDataPhysician::CQLDataPhysician(const CString& physicianId) {
    Clear();
    m_sPhysID = physicianId;
}

CQLDataPhysician::CQLDataPhysician(const CQLDataPhysician& other) : CObject() {
    *this = other;
    if (other.m_sPhysID.IsEmpty()) m_sPhysID.Empty();
}

int CQLDataPhysician::Clear() {
    m_sInitials.Empty();
    m_sName.Empty();
    for (Text t : kAddress) (this->*t).Empty();
    m_sPhysID.Empty();
    m_nTitle = m_nSpeciality = 0;
    return 0;
}

void CQLDataPhysician::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_sPhysID << m_sInitials << m_sName << m_nTitle << m_nSpeciality;
        for (Text t : kAddress) ar << this->*t;
        return;
    }
    CQLDataPhysician loaded;
    ar >> loaded.m_sPhysID >> loaded.m_sInitials >> loaded.m_sName >> loaded.m_nTitle >> loaded.m_nSpeciality;
    for (Text t : kAddress) ar >> loaded.*t;
    *this = loaded;
}

bool CQLDataPhysician::FilePath(const CString& physicianId, CString& path) {
    return records::JoinInside(Folder(), physicianId, u".dat", path);
}

int CQLDataPhysician::Load() {
    CString path;
    if (!FilePath(m_sPhysID, path)) {
        // FilePath fails for more than one reason: a refused identifier is shown to the user, an
        // unset records folder gives -1 without a message.
        if (!records::GetRecordsFolder().IsEmpty()) records::ReportRefusedName(m_sPhysID);
        return -1;
    }
    CQLDataPhysician loaded;
    if (records::LoadPlainRecord(path, [&](CArchive& ar) { loaded.Serialize(ar); }) != 0) return -1;
    // The record stays the file it was read from: an identifier inside a damaged or copied file
    // would send the next Save over another practitioner's file, or nowhere.
    loaded.m_sPhysID = m_sPhysID;
    *this = loaded;
    return 0;
}

int CQLDataPhysician::Save() {
    CString path;
    if (!FilePath(m_sPhysID, path)) {
        if (!records::GetRecordsFolder().IsEmpty()) records::ReportRefusedName(m_sPhysID);
        return -1;
    }
    return records::SavePlainRecord(Folder(), path, [&](CArchive& ar) { Serialize(ar); });
}

int CQLDataPhysician::GeneratePhysID(CString& physicianId) {
    const CString folder = Folder();
    int highest = 0;
    // HighestRecordNumber stops at INT_MAX, where highest + 1 would overflow. With PHY00000041.dat
    // as the highest, the result is PHY00000042. Nothing is reserved: until a file of that number
    // is saved, a second call gives the same identifier.
    if (folder.IsEmpty() || !records::HighestRecordNumber(folder, kIdPrefix, highest) || highest == INT_MAX) return -1;
    physicianId.Format(u"PHY%.8d", highest + 1);
    return 0;
}

int CQLDataPhysician::SetPhysicianID(const CString& physicianId) {
    m_sPhysID = physicianId;
    return 0;
}

int CQLDataPhysician::GetSpecialityStr(CString& text) const {
    text.Empty();
    switch (m_nSpeciality) {
        case 1:
            text.LoadString(kTextGeneral);
            break;
        case 2:
            text.LoadString(kTextPneumologist);
            break;
        case 3:
            text.LoadString(kTextSleep);
            break;
        default:
            break;
    }
    return 0;
}

int CQLDataPhysician::GetPhysicianTitleAndNameStr(CString& text) const {
    text.Empty();
    if (m_nTitle == 1 || m_nTitle == 2) {
        text.LoadString(m_nTitle == 1 ? kTextDoctor : kTextProfessor);
        text += u' ';
    }
    text += m_sName;
    // Title 1, name "Martin" and initials "J" give "Dr. Martin J"; without a title or initials,
    // their space is left out too.
    if (!m_sInitials.IsEmpty()) text += u' ' + m_sInitials;
    return 0;
}

bool CQLDataPhysician::operator==(const CQLDataPhysician& other) const {
    if (m_sInitials != other.m_sInitials || m_sName != other.m_sName || m_nTitle != other.m_nTitle ||
        m_nSpeciality != other.m_nSpeciality)
        return false;
    for (Text t : kAddress)
        if (this->*t != other.*t) return false;
    return true;
}
