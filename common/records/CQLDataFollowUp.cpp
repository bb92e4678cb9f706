/*
 * Builds, archives and hands out one follow-up period. The constructor without an end stores 0.0
 * there, the value IsOpen tests for, and the getters copy a field out and return 0.
 */
#include "common/records/CQLDataFollowUp.h"

IMPLEMENT_SERIAL(CQLDataFollowUp, CObject, 1)

CQLDataFollowUp::CQLDataFollowUp() : m_dtStart(0.0), m_dtEnd(0.0) {}

CQLDataFollowUp::CQLDataFollowUp(const CMyOleDateTime& start, const CMyOleDateTime& end, const CString& physicianId)
    : m_dtStart(start), m_dtEnd(end), m_sPhysID(physicianId) {}

CQLDataFollowUp::CQLDataFollowUp(const CMyOleDateTime& start, const CString& physicianId)
    : m_dtStart(start), m_dtEnd(0.0), m_sPhysID(physicianId) {}

void CQLDataFollowUp::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The end is written even when it is 0.0, so an open period is stored with its mark.
        ar << kSchema << m_dtStart << m_dtEnd << m_sPhysID;
        return;
    }
    int schema = 0;
    ar >> schema;
    if (schema != kSchema) AfxThrowArchiveException(CArchiveException::badSchema);
    // Filled first and assigned last, so a short archive that throws leaves this period as it was.
    CQLDataFollowUp loaded;
    ar >> loaded.m_dtStart >> loaded.m_dtEnd >> loaded.m_sPhysID;
    *this = loaded;
}

int CQLDataFollowUp::GetStartDate(CMyOleDateTime& date) const {
    date = m_dtStart;
    return 0;
}

int CQLDataFollowUp::GetEndDate(CMyOleDateTime& date) const {
    date = m_dtEnd;
    return 0;
}

int CQLDataFollowUp::GetPhysID(CString& physicianId) const {
    physicianId = m_sPhysID;
    return 0;
}
