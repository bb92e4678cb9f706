#pragma once
// The patient's insurance company, kept in a file of its own ("INS/<identifier>.dat", a plain
// framework archive) under its directory, which is the records folder unless set otherwise.

#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CQLDataInsuranceInfo : public CObject {
    DECLARE_SERIAL(CQLDataInsuranceInfo)
public:
    static constexpr int kSchema = 1;
    static constexpr const char16_t* kFolderName = u"INS";
    static constexpr const char16_t* kIdPrefix = u"INS";
    static constexpr const char16_t* kFallbackId = u"INS00000001";

    CQLDataInsuranceInfo();
    CQLDataInsuranceInfo(const CString& insuranceId, const CString& patientDirectory);
    // The company texts; the source's identifier when it has one, else a new one; the
    // directory is not copied.
    CQLDataInsuranceInfo(const CQLDataInsuranceInfo& other);
    // The twelve archived texts; the directory stays.
    CQLDataInsuranceInfo& operator=(const CQLDataInsuranceInfo& other);
    ~CQLDataInsuranceInfo() override = default;

    // Schema 1: the identifier and the eleven company texts. Other schemas are refused with a
    // CArchiveException* (badSchema).
    void Serialize(CArchive& ar) override;

    void SetInsuranceID(const CString& insuranceId) { m_sInsuranceID = insuranceId; }
    // An absolute folder; the files of a relative one would depend on the current folder, so
    // Load, Save and GenerateInsuranceID refuse it.
    void SetPatientDirectory(const CString& directory);
    const CString& GetPatientDirectory() const { return m_sPatientDirectory; }
    // 0 done, -1 failed (the record is then left as it was). The identifier stays
    // m_sInsuranceID whatever the file holds.
    int Load();
    int Save();
    // "INS%.8d" of the highest number in use + 1. 0 done, -1 failed.
    int GenerateInsuranceID(CString& insuranceId);
    int Clear();
    bool operator==(const CQLDataInsuranceInfo& other) const;
    bool operator!=(const CQLDataInsuranceInfo& other) const { return !(*this == other); }

    CString m_sInsuranceID;
    CString m_sName, m_sAddress, m_sMore, m_sState, m_sZipCode, m_sTown, m_sCountry, m_sPhone, m_sFax, m_sEmail, m_sWeb;
    CString m_sPatientDirectory;  // not archived

private:
    CString Folder() const;
    void CopyTexts(const CQLDataInsuranceInfo& other);
};
