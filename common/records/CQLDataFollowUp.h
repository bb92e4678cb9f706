#pragma once
// A follow-up period of the patient with a practitioner; an end value of 0.0 marks a period
// that is still open.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CQLDataFollowUp : public CObject {
    DECLARE_SERIAL(CQLDataFollowUp)
public:
    static constexpr int kSchema = 1;

    CQLDataFollowUp();
    CQLDataFollowUp(const CMyOleDateTime& start, const CMyOleDateTime& end, const CString& physicianId);
    CQLDataFollowUp(const CMyOleDateTime& start, const CString& physicianId);
    CQLDataFollowUp(const CQLDataFollowUp& other) = default;
    CQLDataFollowUp& operator=(const CQLDataFollowUp& other) = default;
    ~CQLDataFollowUp() override = default;

    // Schema 1; other schemas are refused with a CArchiveException* (badSchema).
    void Serialize(CArchive& ar) override;

    int GetStartDate(CMyOleDateTime& date) const;
    int GetEndDate(CMyOleDateTime& date) const;
    int GetPhysID(CString& physicianId) const;
    bool IsOpen() const { return static_cast<DATE>(m_dtEnd) == 0.0; }

    CMyOleDateTime m_dtStart;
    CMyOleDateTime m_dtEnd;
    CString m_sPhysID;
};
