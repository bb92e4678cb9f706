/*
 * Holds one patient identity, moves it in and out of an archive and builds the name shown for it.
 * The full constructor and the loading branch of Serialize fill the fields, and copies go through
 * operator=. Since that assignment leaves the stored version out, GetStoredVersion has to be asked
 * of the object that was loaded, not of a copy.
 */
#include "heron/data/CPUIDIdentity.h"

IMPLEMENT_SERIAL(CPUIDIdentity, CObject, 1)

CPUIDIdentity::CPUIDIdentity(const CPUIDIdentity& other) : CObject() {
    *this = other;
}

CPUIDIdentity::CPUIDIdentity(const CString& lastName, const CString& firstName, const CMyOleDateTime& birthDate,
                             const CString& extraName, const CString& puid, const CString& serialNumber, int deviceType)
    : m_sPUID(puid),
      m_sFirstName(firstName),
      m_sLastName(lastName),
      m_dtBirthDate(birthDate),
      m_sExtraName(extraName),
      m_sSerialNumber(serialNumber),
      m_nDeviceType(deviceType) {}

CPUIDIdentity& CPUIDIdentity::operator=(const CPUIDIdentity& other) {
    m_sPUID = other.m_sPUID;
    m_sFirstName = other.m_sFirstName;
    m_sLastName = other.m_sLastName;
    m_dtBirthDate = other.m_dtBirthDate;
    m_sExtraName = other.m_sExtraName;
    m_sSerialNumber = other.m_sSerialNumber;
    m_nDeviceType = other.m_nDeviceType;
    return *this;
}

void CPUIDIdentity::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_sPUID << m_sLastName << m_sFirstName << m_dtBirthDate << m_sExtraName << m_sSerialNumber
           << m_nDeviceType;
        return;
    }
    int version = 0;
    ar >> version;
    m_nVersion = version;
    // The version is already kept at this point, so a caller can tell an early return from a load;
    // the other fields keep their former values.
    if (version != 1 && version != 2) return;
    ar >> m_sPUID >> m_sLastName >> m_sFirstName >> m_dtBirthDate >> m_sExtraName >> m_sSerialNumber;
    // Version 1 carries no device code, and a reused object must not keep its old one.
    m_nDeviceType = -1;
    if (version == 2) ar >> m_nDeviceType;
    if (m_sSerialNumber.GetLength() > kSerialNumberLength) m_sSerialNumber = m_sSerialNumber.Left(kSerialNumberLength);
}

int CPUIDIdentity::GetDisplayName(CString& name) const {
    name = m_sLastName;
    CString undefined;
    CString unknown;
    CString text;
    if (text.LoadString(2054)) undefined.Format(u"<%s>", text);
    // A text that fails to load leaves its marker empty, which matches no first name that passes
    // the IsEmpty test.
    if (text.LoadString(2070)) unknown.Format(u"<%s>", text);
    if (m_sFirstName.IsEmpty() || m_sFirstName == undefined || m_sFirstName == unknown) return 0;
    name += u" , ";
    name += m_sFirstName;
    return 0;
}
