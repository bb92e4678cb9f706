/*
 * Archives one device assignment as a schema number and ten fields, whose order must be the same
 * in the storing and the loading branch.
 */
#include "common/records/CQLDataEquipmentChange.h"

IMPLEMENT_SERIAL(CQLDataEquipmentChange, CObject, 1)

CQLDataEquipmentChange::CQLDataEquipmentChange() : m_dtDate(0.0) {
    // The value 0.0 alone would read as 30 December 1899, so the status says that no date is set.
    m_dtDate.SetStatus(COleDateTime::invalid);
}

void CQLDataEquipmentChange::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kSchema << m_nEventID << m_dtDate << m_sSerialNumber << m_nState << m_nDeviceType << m_sText1 << m_sText2
           << m_nValue << m_sText3 << m_sText4;
        return;
    }
    int schema = 0;
    ar >> schema;
    if (schema != kSchema) AfxThrowArchiveException(CArchiveException::badSchema);
    // An exception halfway through the archive leaves this record unchanged.
    CQLDataEquipmentChange loaded;
    ar >> loaded.m_nEventID >> loaded.m_dtDate >> loaded.m_sSerialNumber >> loaded.m_nState >> loaded.m_nDeviceType >>
        loaded.m_sText1 >> loaded.m_sText2 >> loaded.m_nValue >> loaded.m_sText3 >> loaded.m_sText4;
    *this = loaded;
}
