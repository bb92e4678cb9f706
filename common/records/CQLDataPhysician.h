#pragma once
// A practitioner: identity, title, speciality and contacts, kept in a file of its own under
// the records folder ("PHYSDIR/<identifier>.dat", a plain framework archive).

#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CQLDataPhysician : public CObject {
    DECLARE_SERIAL(CQLDataPhysician)
public:
    static constexpr const char16_t* kFolderName = u"PHYSDIR";
    static constexpr const char16_t* kIdPrefix = u"PHY";
    // Text ids of the titles and specialities.
    static constexpr UINT kTextDoctor = 2063;        // "Dr."
    static constexpr UINT kTextProfessor = 2062;     // "Pr."
    static constexpr UINT kTextGeneral = 2065;       // "General practitioner"
    static constexpr UINT kTextPneumologist = 2066;  // "Pneumologist"
    static constexpr UINT kTextSleep = 2067;         // "Sleep specialist"

    CQLDataPhysician();
    explicit CQLDataPhysician(const CString& physicianId);
    CQLDataPhysician(const CQLDataPhysician& other);
    CQLDataPhysician& operator=(const CQLDataPhysician& other) = default;
    ~CQLDataPhysician() override = default;

    // No schema number: the identifier, initials, name, title, speciality, then the eleven
    // address texts.
    void Serialize(CArchive& ar) override;

    // The file of m_sPhysID. 0 done, -1 failed (no records folder, a refused identifier, a
    // missing, foreign or damaged file: the record is then left as it was). The identifier
    // stays m_sPhysID whatever the file holds.
    int Load();
    int Save();
    // "PHY%.8d" of the highest number in use + 1. 0 done, -1 when the folder cannot be listed.
    int GeneratePhysID(CString& physicianId);
    int SetPhysicianID(const CString& physicianId);
    int GetSpecialityStr(CString& text) const;
    int GetPhysicianTitleAndNameStr(CString& text) const;
    int Clear();
    // Every member but the identifier, texts with case.
    bool operator==(const CQLDataPhysician& other) const;
    bool operator!=(const CQLDataPhysician& other) const { return !(*this == other); }

    // The file of an identifier; false when the folder is not set or the identifier is refused.
    static bool FilePath(const CString& physicianId, CString& path);

    CString m_sInitials;
    CString m_sName;
    int m_nTitle = 0;       // 1 "Dr.", 2 "Pr.", other: none
    int m_nSpeciality = 0;  // 1 general practitioner, 2 pneumologist, 3 sleep specialist
    CString m_sHospital, m_sAddress, m_sMore, m_sZipCode, m_sCity, m_sState, m_sCountry, m_sPhone1, m_sPhone2, m_sEmail,
        m_sFax;
    CString m_sPhysID;
};
