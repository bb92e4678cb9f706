/*
 * Keeps a company record in memory and moves it to and from a file of its own. One table of member
 * pointers drives clearing, copying, comparing and archiving, so these handle the same texts in
 * the same order. Load and Save build the path from the directory and the identifier, so both must
 * be set first; GenerateInsuranceID draws its numbers from that same folder.
 */
#include "common/records/CQLDataInsuranceInfo.h"

#include <array>
#include <climits>

#include "common/records/RecordFiles.h"

IMPLEMENT_SERIAL(CQLDataInsuranceInfo, CObject, 1)

namespace {

using Text = CString CQLDataInsuranceInfo::*;

// The order is the file layout: moving, adding or removing an entry changes what Serialize reads
// and writes, and so calls for a new schema number.
constexpr std::array<Text, 11> kCompany = {
    &CQLDataInsuranceInfo::m_sName,    &CQLDataInsuranceInfo::m_sAddress, &CQLDataInsuranceInfo::m_sMore,
    &CQLDataInsuranceInfo::m_sState,   &CQLDataInsuranceInfo::m_sZipCode, &CQLDataInsuranceInfo::m_sTown,
    &CQLDataInsuranceInfo::m_sCountry, &CQLDataInsuranceInfo::m_sPhone,   &CQLDataInsuranceInfo::m_sFax,
    &CQLDataInsuranceInfo::m_sEmail,   &CQLDataInsuranceInfo::m_sWeb,
};

}  // namespace

CQLDataInsuranceInfo::CQLDataInsuranceInfo() : m_sPatientDirectory(records::GetRecordsFolder()) {
    Clear();
}

CQLDataInsuranceInfo::CQLDataInsuranceInfo(const CString& insuranceId, const CString& patientDirectory) {
    Clear();
    m_sInsuranceID = insuranceId;
    SetPatientDirectory(patientDirectory);
}

// Copying can touch the disk: when the source has no identifier, a number is drawn from the
// records folder. The directory is therefore set in the initializer, before GenerateInsuranceID
// needs it.
CQLDataInsuranceInfo::CQLDataInsuranceInfo(const CQLDataInsuranceInfo& other)
    : CObject(), m_sPatientDirectory(records::GetRecordsFolder()) {
    for (Text t : kCompany) this->*t = other.*t;
    if (!other.m_sInsuranceID.IsEmpty())
        m_sInsuranceID = other.m_sInsuranceID;
    else if (GenerateInsuranceID(m_sInsuranceID) != 0)
        m_sInsuranceID = kFallbackId;
}

// Unlike the copy constructor, this takes over an empty identifier as it is and draws no number.
CQLDataInsuranceInfo& CQLDataInsuranceInfo::operator=(const CQLDataInsuranceInfo& other) {
    CopyTexts(other);
    return *this;
}

void CQLDataInsuranceInfo::CopyTexts(const CQLDataInsuranceInfo& other) {
    m_sInsuranceID = other.m_sInsuranceID;
    for (Text t : kCompany) this->*t = other.*t;
}

void CQLDataInsuranceInfo::SetPatientDirectory(const CString& directory) {
    m_sPatientDirectory = records::WithTrailingSeparator(directory);
}

int CQLDataInsuranceInfo::Clear() {
    m_sInsuranceID.Empty();
    for (Text t : kCompany) (this->*t).Empty();
    return 0;
}

void CQLDataInsuranceInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kSchema << m_sInsuranceID;
        for (Text t : kCompany) ar << this->*t;
        return;
    }
    int schema = 0;
    ar >> schema;
    if (schema != kSchema) AfxThrowArchiveException(CArchiveException::badSchema);
    // Built from an identifier and not as a copy of this record, since the copy constructor would
    // draw a new number if the identifier were empty. CopyTexts later leaves the directory alone,
    // so the empty one given here is not taken over.
    CQLDataInsuranceInfo loaded(m_sInsuranceID, CString());
    ar >> loaded.m_sInsuranceID;
    for (Text t : kCompany) ar >> loaded.*t;
    CopyTexts(loaded);
}

CString CQLDataInsuranceInfo::Folder() const {
    if (!records::IsAbsoluteFolder(m_sPatientDirectory)) return CString();
    // The separator is ensured again because the public member can be assigned without
    // SetPatientDirectory.
    return records::WithTrailingSeparator(m_sPatientDirectory) + kFolderName + u'/';
}

int CQLDataInsuranceInfo::Load() {
    CString path;
    if (!records::JoinInside(Folder(), m_sInsuranceID, u".dat", path)) {
        // An empty folder means the directory was refused, not the name, so the name is not
        // reported then.
        if (!Folder().IsEmpty()) records::ReportRefusedName(m_sInsuranceID);
        return -1;
    }
    CQLDataInsuranceInfo loaded(m_sInsuranceID, CString());
    if (records::LoadPlainRecord(path, [&](CArchive& ar) { loaded.Serialize(ar); }) != 0) return -1;
    // The record stays the file it was read from: an identifier inside a damaged or copied file
    // would send the next Save over another company's file, or nowhere.
    loaded.m_sInsuranceID = m_sInsuranceID;
    CopyTexts(loaded);
    return 0;
}

int CQLDataInsuranceInfo::Save() {
    CString path;
    if (!records::JoinInside(Folder(), m_sInsuranceID, u".dat", path)) {
        if (!Folder().IsEmpty()) records::ReportRefusedName(m_sInsuranceID);
        return -1;
    }
    return records::SavePlainRecord(Folder(), path, [&](CArchive& ar) { Serialize(ar); });
}

int CQLDataInsuranceInfo::GenerateInsuranceID(CString& insuranceId) {
    // The folder that is made is the folder that is listed (the two differed once, so numbers
    // could be given out twice).
    const CString folder = Folder();
    int highest = 0;
    // INT_MAX is refused because adding 1 would overflow. The caller's text is untouched on
    // failure; a highest number of 41 gives INS00000042.
    if (folder.IsEmpty() || !records::EnsureFolder(folder) ||
        !records::HighestRecordNumber(folder, kIdPrefix, highest) || highest == INT_MAX)
        return -1;
    insuranceId.Format(u"INS%.8d", highest + 1);
    return 0;
}

// The directory plays no part, so the same record kept under two folders compares equal.
bool CQLDataInsuranceInfo::operator==(const CQLDataInsuranceInfo& other) const {
    if (m_sInsuranceID != other.m_sInsuranceID) return false;
    for (Text t : kCompany)
        if (this->*t != other.*t) return false;
    return true;
}
