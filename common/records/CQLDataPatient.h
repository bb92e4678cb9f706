#pragma once
// One patient's administrative record: identity and contacts, practitioners, insurance,
// follow-up periods, device assignments, compliance downloads and notes, in one scrambled
// archive "<root>/<identifier>/<identifier>.dat". A leading "####" in the identifier marks a
// deleted patient: the folder keeps the mark, the file name does not.

#include "common/records/CQLDataEquipmentChange.h"
#include "common/records/CQLDataFollowUp.h"
#include "common/records/CQLDataInsuranceInfo.h"
#include "common/records/CQLDataObservance.h"
#include "common/records/CQLDataPatientInfo.h"
#include "common/records/CQLDataPhysician.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

// The device code of the data model (2400 to 2490, -1 for none), defined with it.
enum DeviceType : int;
class CPDFDocument;

class CQLDataPatient : public CObject {
    DECLARE_DYNCREATE(CQLDataPatient)
public:
    static constexpr int kVersion = 1;
    static constexpr const char16_t* kDeletedMark = u"####";
    static constexpr UINT kTextAccessDenied = 2004;  // "Access file %s denied!"

    CQLDataPatient();
    // The root keeps exactly one trailing separator.
    CQLDataPatient(const CString& patientId, const CString& rootFolder);
    ~CQLDataPatient() override = default;
    CQLDataPatient(const CQLDataPatient&) = delete;
    CQLDataPatient& operator=(const CQLDataPatient&) = delete;

    // 0 done; -1 when the identifier cannot name a file inside the root, the file cannot be
    // opened, or it is of another version, damaged, truncated or foreign (then the user is told
    // and the record is left exactly as it was: it is read into a fresh record first).
    int Load();
    // Writes a new file beside the old one and renames it into place, so a failure leaves the
    // previous record whole. 0 done, -1 failed.
    int Save(bool showError = true);
    // The body from the version (storing) or after it (loading, version 1 only).
    using CObject::Serialize;
    virtual void Serialize(CArchive& ar, int version);

    int SetPatientInfo(const CQLDataPatientInfo& info);
    int GetPatientID(CString& patientId) const;
    // Puts an assignment dated now (local time) at the head, saves and reads the file back.
    // 0 done; -1 when the record could not be saved (the assignment stays in memory).
    int SetCurrentDevice(DeviceType type, const CString& serialNumber);
    // The first assignment in force, as the file has them: the assignments are read again
    // from the file (when it loads), the rest of the record is left as it is in memory.
    int GetCurrentDevice(DeviceType& type, CString& serialNumber);
    int GetNewEventID(long* eventId) const;
    POSITION GetEvent(long eventId, CQLDataEquipmentChange* change) const;
    int AddFollowUp(const CQLDataFollowUp& followUp);
    int SortFollowUp();
    int GetCurrentPhysician(int n, CQLDataPhysician& physician);
    int AddDownload(CQLDataObservance observance);
    int FindDownload(CQLDataObservance observance) const;
    bool CheckIfNewCompliance(CQLDataObservance observance, CString& fileName) const;
    int GetFirstObservance(CQLDataObservance& observance);
    int GetNextObservance(CQLDataObservance& observance);
    int GetLastObservance(CQLDataObservance& observance);
    bool GetAllNotes(CString& freeNotes, CString& techNotes) const;
    CString GetFreeNotes() const { return m_PatientInfo.m_sFreeNotes; }
    bool SetFreeNotes(const CString& notes);
    bool SetTechNotes(const CString& notes);
    bool AddTechNotes(const CString& notes);
    // Renames the folder to "####" + name (the identifier when name is empty); the record's
    // identifier and the file inside keep theirs. 0 done, -1 failed (nothing is replaced).
    int RenameDirectory(const CString& newName);
    // The patient's photo: <folder>/<identifier>/<identifier>.jpg, .gif or .bmp, else the
    // first such file of that folder (extension in any case). Found: folder is replaced by it.
    static void GetPatientPhotoFileName(CString& folder, const CString& patientId);

    // The patient page block (identity, contacts, insurance, practitioners, photo) and the notes
    // block, written into the document from y in points; y is left 10 points below them. A
    // block that does not fit starts a new page unless the PDF options break pages themselves.
    // PDF failures are thrown as CPDFException*.
    void ExportPDF(CPDFDocument& document, const CString fontName, double& y);
    void ExportPDFNotes(CPDFDocument& document, const CString fontName, double& y);

    // The record file, and the patient's folder; false when the identifier is refused.
    bool GetRecordFilePath(CString& path) const;
    bool GetPatientFolder(CString& folder) const;
    const CString& GetRootFolder() const { return m_sRootFolder; }

    CString m_sPatientID;
    CString m_sRootFolder;  // ends with '/'
    CQLDataPatientInfo m_PatientInfo;
    CList<CQLDataFollowUp> m_lstFollowUp{10};
    CList<CQLDataEquipmentChange> m_lstEquipmentChange{10};  // the head is the latest
    CList<CQLDataObservance> m_lstObservance{10};            // in download order
    CQLDataPhysician m_Physician1;
    CQLDataPhysician m_Physician2;
    CQLDataPhysician m_Physician3;
    CQLDataInsuranceInfo m_InsuranceInfo;

private:
    // Reads the file into this (fresh) record; false after telling the user.
    bool ReadFile(const CString& path);
    void TakeContentsOf(CQLDataPatient& loaded);

    POSITION m_posObservance = nullptr;
    bool m_bPhotoLoaded = false;  // a photo was placed by the last patient page
};
