/*
 * Stores, reads, compares and empties a patient's identity and contact data. Two tables of member
 * pointers list the texts, and Clear, both directions of Serialize and the comparisons walk them,
 * so the archive order is written down once. Reading fills a copy that replaces the object at the
 * end. A size or weight of 0 means unknown, and GetBMI then reports no result.
 */
#include "common/records/CQLDataPatientInfo.h"

#include <array>

// The framework uses this 2 only when it writes or reads the object together with its class.
// Serialize puts kSchema in front of the data itself, so a direct call carries a version too.
IMPLEMENT_SERIAL(CQLDataPatientInfo, CObject, 2)

namespace {

using Text = CString CQLDataPatientInfo::*;

// The texts in archive order, items 2 and 5 to 8 (the notes come last, apart).
constexpr std::array<Text, 4> kNames = {&CQLDataPatientInfo::m_sLastName, &CQLDataPatientInfo::m_sFirstName,
                                        &CQLDataPatientInfo::m_sMiddleName, &CQLDataPatientInfo::m_sMaidenName};
// An entry's place here is its place in the file: moving or inserting one would shift the texts
// read after it from existing records. A new member needs a new schema and its own branch in
// Serialize.
constexpr std::array<Text, 24> kContacts = {
    &CQLDataPatientInfo::m_sBestHourToCall,
    &CQLDataPatientInfo::m_sBestHourToVisit,
    &CQLDataPatientInfo::m_sSSN,
    &CQLDataPatientInfo::m_sInsuranceNumber,
    &CQLDataPatientInfo::m_sGroupNumber,
    &CQLDataPatientInfo::m_sPolicyHolderName,
    &CQLDataPatientInfo::m_sRelationship,
    &CQLDataPatientInfo::m_sHomeAddress,
    &CQLDataPatientInfo::m_sHomeMore,
    &CQLDataPatientInfo::m_sHomeZipCode,
    &CQLDataPatientInfo::m_sHomeTown,
    &CQLDataPatientInfo::m_sHomeState,
    &CQLDataPatientInfo::m_sHomeCountry,
    &CQLDataPatientInfo::m_sHomePhone,
    &CQLDataPatientInfo::m_sHomeCellPhone,
    &CQLDataPatientInfo::m_sOtherAddress,
    &CQLDataPatientInfo::m_sOtherMore,
    &CQLDataPatientInfo::m_sOtherZipCode,
    &CQLDataPatientInfo::m_sOtherTown,
    &CQLDataPatientInfo::m_sOtherState,
    &CQLDataPatientInfo::m_sOtherCountry,
    &CQLDataPatientInfo::m_sOtherPhone,
    &CQLDataPatientInfo::m_sOtherCellPhone,
    &CQLDataPatientInfo::m_sEmail,
};

bool TextsEqualNoCase(const CQLDataPatientInfo& a, const CQLDataPatientInfo& b) {
    for (Text t : kNames)
        if ((a.*t).CompareNoCase(b.*t) != 0) return false;
    for (Text t : kContacts)
        if ((a.*t).CompareNoCase(b.*t) != 0) return false;
    return true;
}

}  // namespace

CQLDataPatientInfo::CQLDataPatientInfo() {
    Clear();
}

int CQLDataPatientInfo::Clear() {
    for (Text t : kNames) (this->*t).Empty();
    for (Text t : kContacts) (this->*t).Empty();
    m_sTechNotes.Empty();
    m_sFreeNotes.Empty();
    m_dtBirthDate = CMyOleDateTime(0.0);
    // 0.0 is by itself a date, 30 December 1899, so the null status is what says that none is
    // known.
    m_dtBirthDate.SetStatus(COleDateTime::null);
    m_dtExtra = m_dtBirthDate;
    m_nSex = m_nMaritalStatus = m_nSize = m_nWeight = 0;
    return 0;
}

void CQLDataPatientInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kSchema;
        for (Text t : kNames) ar << this->*t;
        ar << m_dtBirthDate << m_nSex << m_nMaritalStatus;
        for (Text t : kContacts) ar << this->*t;
        ar << m_nSize << m_nWeight << m_dtExtra << m_sTechNotes << m_sFreeNotes;
        return;
    }
    int schema = 0;
    ar >> schema;
    if (schema != 1 && schema != 2) AfxThrowArchiveException(CArchiveException::badSchema);
    // A read that throws leaves the function before the last assignment, so a truncated archive
    // does not alter this object.
    CQLDataPatientInfo loaded(*this);
    for (Text t : kNames) ar >> loaded.*t;
    ar >> loaded.m_dtBirthDate >> loaded.m_nSex >> loaded.m_nMaritalStatus;
    for (Text t : kContacts) ar >> loaded.*t;
    ar >> loaded.m_nSize >> loaded.m_nWeight >> loaded.m_dtExtra;
    if (schema == 2) {
        ar >> loaded.m_sTechNotes >> loaded.m_sFreeNotes;
    } else {
        // The copy began with this object's own notes; if kept, they would pass to the patient
        // just read.
        loaded.m_sTechNotes.Empty();
        loaded.m_sFreeNotes.Empty();
    }
    *this = loaded;
}

bool CQLDataPatientInfo::operator==(const CQLDataPatientInfo& other) const {
    return TextsEqualNoCase(*this, other) && m_dtBirthDate == other.m_dtBirthDate && m_dtExtra == other.m_dtExtra &&
           m_nSex == other.m_nSex && m_nMaritalStatus == other.m_nMaritalStatus && m_nSize == other.m_nSize &&
           m_nWeight == other.m_nWeight;
}

bool CQLDataPatientInfo::operator!=(const CQLDataPatientInfo& other) const {
    return !TextsEqualNoCase(*this, other) || m_dtBirthDate != other.m_dtBirthDate || m_dtExtra != other.m_dtExtra ||
           m_nSex != other.m_nSex || m_nMaritalStatus != other.m_nMaritalStatus || m_nSize != other.m_nSize ||
           m_nWeight != other.m_nWeight;
}

bool CQLDataPatientInfo::GetAge(int& years) const {
    return m_dtBirthDate.GetAge(years);
}

bool CQLDataPatientInfo::GetBMI(double& bmi) const {
    if (m_nSize > 0 && m_nWeight > 0) {
        // Dividing by 100.0 keeps the fraction: 180 cm gives 1.8, and with 81 kg the result is 81
        // / 3.24 = 25.
        const double metres = m_nSize / 100.0;
        bmi = m_nWeight / (metres * metres);
        return true;
    }
    bmi = 0;
    return false;
}
