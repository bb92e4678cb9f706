#pragma once
// The one document of the program: the current patient (identifier and record), the device data,
// settings and memory-card objects that the frame hands to a module's views, the data file that
// belongs to the data object, and the downloads of the current patient. It is the data factory
// of the program, and offers the operations of the patient data files, of the storing of
// incoming data and of the practitioner files, and the confirmation boxes the frame uses too.
//
// Every pointer member owns its object.

#include <memory>
#include <vector>

#include "common/records/CQLDataObservance.h"
#include "common/records/CQLDataPatient.h"
#include "common/records/CQLDataPhysician.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CView.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/model/CPPCData.h"
#include "plover/model/CPPCSettings.h"

class CArchive;
class CPUIDIdentity;

// An enumeration of the practitioner files, from FindFirstPractitioner to CloseFind.
struct PractitionerFind {
    platform::FileFinder finder;
    CString folder;  // the practitioner folder, ending with '/'
};

class CHeronMainDoc : public CDocument {
    DECLARE_DYNCREATE(CHeronMainDoc)
public:
    // Confirmation pictures of the Common library.
    static constexpr int kPictureDeviceNotManaged = common::res::IDB_DEVICE_NOT_MANAGED;
    static constexpr int kPictureCardEmpty = common::res::IDB_CARD_EMPTY;
    static constexpr int kPicturePatientChange = common::res::IDB_PATIENT_EXCHANGE;
    static constexpr int kPictureInvalidCard = common::res::IDB_CARD_INVALID;
    static constexpr int kPictureError = common::res::IDB_ERROR;
    static constexpr int kPictureNotSaved = common::res::IDB_NOT_SAVED;
    static constexpr int kPictureSave = common::res::IDB_SAVE;
    static constexpr int kTextOk = 2528;
    static constexpr int kTextCancel = 2464;
    static constexpr UINT kTextAccessDenied = 2004;  // "Access file %s denied!"
    static constexpr int kStoredVersion = 2;
    static constexpr const char16_t* kDataFileExtension = u".pat2";
    // Counters of the names of one minute's downloads: _0 ... _9999.
    static constexpr int kMaxNameCounter = 9999;
    static constexpr const char16_t* kPractitionerSection = u"Practitioner";
    static constexpr DWORD kPractitionerValueBuffer = 99;

    CHeronMainDoc();
    ~CHeronMainDoc() override;
    CHeronMainDoc(const CHeronMainDoc&) = delete;
    CHeronMainDoc& operator=(const CHeronMainDoc&) = delete;

    // --- Data factory and current objects ---

    // A new empty object of the code's module class in out (the caller owns it), 0; -1 for a
    // code without a class, out unchanged. Either way the document's device code becomes code.
    int CreateData(CPPCData*& out, int code);
    // null: 0. adopt 1: the current object is freed and p becomes it (the document owns it), 1.
    // Otherwise p is copied into the current object and stays the caller's: 1; 0 when there is
    // no current object or p is it; -1 when p is not of the current object's class.
    int SetData(CPPCData* p, int adopt);
    int SetSettings(CPPCSettings* p, int adopt);
    int SetCard(CDeviceSCard* p, int adopt);
    void FreePatient();
    void FreeSettings();
    void FreeCard();
    void FreeData();  // also the downloads
    void FreeDownloads();
    int GetDeviceCodeFromSettings(int& out);

    CString GetPUID() const { return m_strPUID; }
    CQLDataPatient* GetPatient() const { return m_pPatient.get(); }
    CPPCData* GetData() const { return m_pData.get(); }
    CPPCSettings* GetSettings() const { return m_pSettings.get(); }
    CDeviceSCard* GetCard() const { return m_pCard.get(); }
    int GetDeviceCode() const { return m_nDeviceCode; }
    // A download of the history whose class can be filtered: what the data page selects by and
    // where its body is read from once it is opened.
    struct Download {
        CString path;
        CString serial;
        CQLDataObservance summary;
        DeviceType GetDeviceType() const { return static_cast<DeviceType>(summary.m_nDeviceType); }
    };
    const std::vector<Download>& GetDownloads() const { return m_downloads; }
    // The download's body read from its file; null when it no longer loads.
    std::unique_ptr<CPPCData> LoadDownload(const Download& download);
    void SetDataFileName(const CString& name) { m_strDataFileName = name; }
    CString GetDataFileName() const { return m_strDataFileName; }
    CString GetDataFilePath() const { return m_strDataFilePath; }
    void SetDataFilePath(const CString& path) { m_strDataFilePath = path; }

    // The record of puid becomes current (an empty one when it does not load).
    // An empty identifier leaves no current patient (no record).
    void SelectPatient(const CString& puid);

    // --- Boxes ---

    int ConfirmBox(const CString& line1, const CString& line2, int picture, bool showCancel, int okTextId = kTextOk,
                   int cancelTextId = kTextCancel);
    int MessageBoxByID(int line1Id, int line2Id, int picture, bool showCancel, int okTextId = kTextOk,
                       int cancelTextId = kTextCancel);
    void ShowAccessDenied(const CString& path);

    // --- Framework ---

    virtual BOOL OnOpenDocument(LPCTSTR path);
    void Serialize(CArchive& ar) override;

    // --- Data files ---

    int MakeDownloadFileName();
    int SaveDataFile(CPPCData* data, CString path, const CString& puid);
    int ReadDataFileHeader(const CString& path, int& code, CString& puid);
    int LoadDataFile(CPPCData* data, CString path);
    int ListDataFiles(const CString& folder, bool fullPaths, CStringArray& out);
    bool LoadLastDownloadSettings(CPPCSettings* target);
    int RebuildDownloadHistory();
    int SummariseDownload(CPPCData* data, CQLDataObservance& summary);
    // The patient's folder under the patient root; false when the identifier cannot name one.
    bool GetPatientFolder(const CString& puid, CString& folder) const;

    // --- Storing incoming data ---

    // -1 nothing stored, 0 stored as a new data file, 1 the same download was stored before,
    // kStoreDeclined the user gave the data to no patient (nothing stored, nothing changed).
    static constexpr int kStoreDeclined = 2;
    int StoreIncomingData(CPPCData* data);
    int IdentifyIncomingData(CPPCData* data, CString& puid, CString& firstName, CString& lastName, CString& thirdText,
                             CString& fourthText);
    int FindIdentity(CPUIDIdentity& out, const CString& puid);
    int CreatePatientForDownload(int deviceCode, const CString& serial, const CString& puid, const CString& lastName,
                                 const CString& maidenName, const CString& middleName, const CString& firstName);
    static void SwapUtf16Bytes(CString& text);

    // --- Practitioner files ---

    // Closed (and freed) by CloseFind; null when there is no practitioner file.
    PractitionerFind* FindFirstPractitioner(CQLDataPhysician& out);
    int FindNextPractitioner(PractitionerFind* find, CQLDataPhysician& out);
    void CloseFind(PractitionerFind* find);
    int ReadPractitioner(const CString& folder, const CString& fileName, CQLDataPhysician& out);
    int SavePractitioner(const CString& programFolder, const CString& fileName, const CQLDataPhysician& practitioner);
    int AssignPractitionerID(CQLDataPhysician& practitioner);

private:
    CString PatientRoot() const;
    // The folder of the practitioner files, ending with '/'.
    CString PractitionerFolder() const;
    // Reads the data file at path into data (or only its header); the result as LoadDataFile's.
    int ReadDataFile(const CString& path, int& code, CString& puid, CPPCData* data);
    // The patient's data files, newest download first (by date, then counter).
    std::vector<CString> DataFilesNewestFirst(const CString& folder);

    int m_nVersion = 0;
    int m_nDeviceCode = -1;
    CString m_strPUID;
    std::unique_ptr<CPPCSettings> m_pSettings;
    std::unique_ptr<CPPCData> m_pData;
    std::unique_ptr<CQLDataPatient> m_pPatient;
    CString m_strDataFileName;
    CString m_strDataFilePath;
    std::vector<Download> m_downloads;
    std::unique_ptr<CDeviceSCard> m_pCard;
};
