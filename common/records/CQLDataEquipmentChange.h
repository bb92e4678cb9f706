#pragma once
// One device assignment of the patient: event number, date, device and its serial number.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CQLDataEquipmentChange : public CObject {
    DECLARE_SERIAL(CQLDataEquipmentChange)
public:
    static constexpr int kSchema = 1;
    static constexpr int kStateInForce = 0;

    CQLDataEquipmentChange();
    CQLDataEquipmentChange(const CQLDataEquipmentChange& other) = default;
    CQLDataEquipmentChange& operator=(const CQLDataEquipmentChange& other) = default;
    ~CQLDataEquipmentChange() override = default;

    // Schema 1; other schemas are refused with a CArchiveException* (badSchema).
    void Serialize(CArchive& ar) override;

    int m_nEventID = 0;
    CMyOleDateTime m_dtDate;
    CString m_sSerialNumber;
    int m_nState = kStateInForce;
    int m_nDeviceType = -1;
    // Kept and archived; the system writes them empty and 0.
    CString m_sText1, m_sText2;
    int m_nValue = 0;
    CString m_sText3, m_sText4;
};
