#pragma once
// One compliance download of the patient: its nights, download date, device, counts, usage,
// origin and the data file that holds it.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CQLDataObservance : public CObject {
    DECLARE_SERIAL(CQLDataObservance)
public:
    static constexpr int kSchema = 2;

    CQLDataObservance();
    CQLDataObservance(const CQLDataObservance& other) = default;
    CQLDataObservance& operator=(const CQLDataObservance& other) = default;
    ~CQLDataObservance() override = default;

    // Schema 2; schema 1 has no file name (it keeps its value). Other schemas are refused with
    // a CArchiveException* (badSchema).
    void Serialize(CArchive& ar) override;

    // Device type, counts, origin, both nights (to the second) and the usage; the download
    // date and the file name play no part.
    bool operator==(const CQLDataObservance& other) const;
    bool operator!=(const CQLDataObservance& other) const { return !(*this == other); }

    CMyOleDateTime m_dtFirstNight;
    CMyOleDateTime m_dtLastNight;
    CMyOleDateTime m_dtDownload;
    int m_nDeviceType = -1;
    int m_nSettingsCount = 0;
    int m_nSessionCount = 0;
    CMyOleDateTimeSpan m_tsUsage;
    int m_nDataOrigin = 0;
    CString m_sFileName;
};
