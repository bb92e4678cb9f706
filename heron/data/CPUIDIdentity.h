#pragma once
// One patient of the identifier registry: the identifier (the name of the patient's folder), the
// names and birth date, and the serial number and code of the device whose data was last stored
// for the patient.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CPUIDIdentity : public CObject {
    DECLARE_SERIAL(CPUIDIdentity)
public:
    static constexpr int kVersion = 2;
    // Serial numbers are cut to this length when loaded.
    static constexpr int kSerialNumberLength = 20;

    CPUIDIdentity() = default;
    CPUIDIdentity(const CPUIDIdentity& other);
    CPUIDIdentity(const CString& lastName, const CString& firstName, const CMyOleDateTime& birthDate,
                  const CString& extraName, const CString& puid, const CString& serialNumber, int deviceType);
    // Every field but the stored version.
    CPUIDIdentity& operator=(const CPUIDIdentity& other);
    ~CPUIDIdentity() override = default;

    // Version 2 stored; versions 1 (no device code) and 2 loaded. Of another version nothing
    // more is read (GetStoredVersion tells it).
    void Serialize(CArchive& ar) override;

    CString GetPUID() const { return m_sPUID; }
    CString GetFirstName() const { return m_sFirstName; }
    CString GetLastName() const { return m_sLastName; }
    CMyOleDateTime GetBirthDate() const { return m_dtBirthDate; }
    CString GetExtraName() const { return m_sExtraName; }
    CString GetSerialNumber() const { return m_sSerialNumber; }
    int GetDeviceType() const { return m_nDeviceType; }
    int GetStoredVersion() const { return m_nVersion; }
    void SetSerialNumber(const CString& serial) { m_sSerialNumber = serial; }
    void SetDeviceType(int type) { m_nDeviceType = type; }

    // "last , first"; the last name alone when the first name is empty, "<Undefined>" or
    // "<<Unknown>>" (texts 2054 and 2070 in angle brackets). Always 0.
    int GetDisplayName(CString& name) const;

private:
    CString m_sPUID;
    CString m_sFirstName;
    CString m_sLastName;
    CMyOleDateTime m_dtBirthDate;
    CString m_sExtraName;
    CString m_sSerialNumber;
    int m_nVersion = 0;
    int m_nDeviceType = -1;
};
