/*
 * Archives and compares compliance downloads. Equality passes over the download date and the file
 * name, so the same nights downloaded again, with equal counts and usage, match the entry already
 * held.
 */
#include "common/records/CQLDataObservance.h"

IMPLEMENT_SERIAL(CQLDataObservance, CObject, 2)

CQLDataObservance::CQLDataObservance()
    : m_dtFirstNight(0, 0, 0, 0, 0, 0), m_dtLastNight(0, 0, 0, 0, 0, 0), m_dtDownload(0.0), m_tsUsage(0.0) {}

void CQLDataObservance::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The file name comes last, which makes a schema 1 record the same sequence without its
        // final field.
        ar << kSchema << m_dtDownload << m_dtFirstNight << m_dtLastNight << m_nDeviceType << m_nSettingsCount
           << m_nSessionCount << m_tsUsage << m_nDataOrigin << m_sFileName;
        return;
    }
    int schema = 0;
    ar >> schema;
    if (schema != 1 && schema != 2) AfxThrowArchiveException(CArchiveException::badSchema);
    // Starts as a copy of this record because schema 1 does not fill m_sFileName, and the final
    // assignment would otherwise clear it.
    CQLDataObservance loaded(*this);
    ar >> loaded.m_dtDownload >> loaded.m_dtFirstNight >> loaded.m_dtLastNight >> loaded.m_nDeviceType >>
        loaded.m_nSettingsCount >> loaded.m_nSessionCount >> loaded.m_tsUsage >> loaded.m_nDataOrigin;
    if (schema == 2) ar >> loaded.m_sFileName;
    *this = loaded;
}

bool CQLDataObservance::operator==(const CQLDataObservance& other) const {
    return m_nDeviceType == other.m_nDeviceType && m_nSettingsCount == other.m_nSettingsCount &&
           m_nDataOrigin == other.m_nDataOrigin && m_nSessionCount == other.m_nSessionCount &&
           m_dtFirstNight == other.m_dtFirstNight && m_dtLastNight == other.m_dtLastNight &&
           m_tsUsage == other.m_tsUsage;
}
