#pragma once
// The patient's identity and contact data: names, birth date, sex, marital status, the home
// and the other address, contact hours, insurance membership, size, weight and the two notes.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CQLDataPatientInfo : public CObject {
    DECLARE_SERIAL(CQLDataPatientInfo)
public:
    static constexpr int kSchema = 2;

    CQLDataPatientInfo();
    CQLDataPatientInfo(const CQLDataPatientInfo& other) = default;
    CQLDataPatientInfo& operator=(const CQLDataPatientInfo& other) = default;
    ~CQLDataPatientInfo() override = default;

    // Schema 2 whole; schema 1 has no notes (they are emptied). Any other schema is refused
    // with a CArchiveException* (badSchema): what follows it cannot be read.
    void Serialize(CArchive& ar) override;

    int Clear();
    // Every member but the two notes; texts without regard to case, the dates with the date
    // type's == (to the second) and != (the framework's) respectively, numbers exactly.
    bool operator==(const CQLDataPatientInfo& other) const;
    bool operator!=(const CQLDataPatientInfo& other) const;

    bool GetAge(int& years) const;
    // weight / (size / 100)^2 when both are above 0; else 0 and false.
    bool GetBMI(double& bmi) const;

    CString m_sFirstName;
    CString m_sMiddleName;
    CString m_sLastName;
    CString m_sMaidenName;
    CMyOleDateTime m_dtBirthDate;
    int m_nSex = 0;            // 0 unknown, 1 male, 2 female
    int m_nMaritalStatus = 0;  // 0 unknown, 1 single, 2 married, 3 separated, 4 divorced, 5 widowed
    CString m_sHomeAddress, m_sHomeMore, m_sHomeZipCode, m_sHomeTown, m_sHomeState, m_sHomeCountry, m_sHomePhone,
        m_sHomeCellPhone;
    CString m_sEmail;
    CString m_sOtherAddress, m_sOtherMore, m_sOtherZipCode, m_sOtherTown, m_sOtherState, m_sOtherCountry, m_sOtherPhone,
        m_sOtherCellPhone;
    CString m_sBestHourToCall, m_sBestHourToVisit;
    CString m_sSSN;
    CString m_sInsuranceNumber, m_sGroupNumber, m_sPolicyHolderName, m_sRelationship;
    int m_nSize = 0;    // centimetres; 0 unknown
    int m_nWeight = 0;  // kilograms; 0 unknown
    CMyOleDateTime m_dtExtra;
    CString m_sTechNotes;
    CString m_sFreeNotes;
};
