/*
 * Holds the program's current patient, device data, settings and card, and replaces or frees them
 * on request. SetData, SetSettings and SetCard share one scheme: adopt 1 takes ownership of the
 * given object, and any other value copies it into the current one if the classes match. The
 * device data and the download list are tied together, since freeing the data empties the list.
 * The message boxes and the loading of the document's own file are here too.
 */
#include "heron/document/CHeronMainDoc.h"

#include <typeinfo>

#include "common/dialogs/CDlgConfirmation.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/DataFactory.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/ui/MessageBox.h"
#include "plover/card/CTernDeviceSCard.h"

IMPLEMENT_DYNCREATE(CHeronMainDoc, CDocument)

CHeronMainDoc::CHeronMainDoc() = default;

CHeronMainDoc::~CHeronMainDoc() {
    FreePatient();
    FreeSettings();
    FreeData();
    FreeCard();
    FreeDownloads();
}

CString CHeronMainDoc::PatientRoot() const {
    // Without an application object the root is an empty string.
    const CHeronMainApp* app = HeronApp();
    return app ? app->GetPatientRoot() : CString();
}

int CHeronMainDoc::CreateData(CPPCData*& out, int code) {
    // Set before the lookup, so the code is remembered even when no class exists for it.
    m_nDeviceCode = code;
    const heron::DataClass* cls = heron::FindDataClass(code);
    if (!cls) return -1;
    CPPCData* data = cls->create();
    // Only classes marked for it get the code as their device type; the others keep what create()
    // gave them.
    if (cls->setsDeviceType) data->SetDeviceType(static_cast<DeviceType>(code));
    out = data;
    return 0;
}

int CHeronMainDoc::SetData(CPPCData* p, int adopt) {
    if (!p) return 0;
    // The test for the same object also covers adopt 1: freeing the current object first would
    // leave p pointing at deleted memory.
    if ((!m_pData && adopt != 1) || p == m_pData.get()) return 0;
    if (adopt == 1) {
        // This also clears the downloads, so a list that is to go with the new data must be filled
        // after the adoption.
        FreeData();
        m_pData.reset(p);
        return 1;
    }
    // Only an object of the current object's own class can be copied into it: a copy through the
    // base would cut the module's part off.
    const heron::DataClass* cls = heron::FindDataClassOf(*m_pData);
    if (!cls || !cls->copy(*m_pData, *p)) return -1;
    return 1;
}

int CHeronMainDoc::SetSettings(CPPCSettings* p, int adopt) {
    if (!p) return 0;
    if ((!m_pSettings && adopt != 1) || p == m_pSettings.get()) return 0;
    if (adopt == 1) {
        FreeSettings();
        m_pSettings.reset(p);
        return 1;
    }
    const CPPCSettings& current = *m_pSettings;
    // typeid compares the exact dynamic classes, so even an object of a derived class is refused
    // with -1.
    if (typeid(*p) != typeid(current)) return -1;
    try {
        m_pSettings->Assign(*p);
    } catch (const std::bad_cast&) {
        return -1;
    }
    return 1;
}

int CHeronMainDoc::SetCard(CDeviceSCard* p, int adopt) {
    if (!p) return 0;
    if ((!m_pCard && adopt != 1) || p == m_pCard.get()) return 0;
    if (adopt == 1) {
        FreeCard();
        m_pCard.reset(p);
        return 1;
    }
    const CDeviceSCard& currentCard = *m_pCard;
    // From here both cards have the same exact class, which makes the static_cast below valid.
    if (typeid(*p) != typeid(currentCard)) return -1;
    if (typeid(*p) == typeid(CDeviceSCard)) {
        *m_pCard = *p;
    } else if (typeid(*p) == typeid(CTernDeviceSCard)) {
        // Assigning through CDeviceSCard would copy only the base part and leave the
        // CTernDeviceSCard fields unchanged.
        static_cast<CTernDeviceSCard&>(*m_pCard) = static_cast<const CTernDeviceSCard&>(*p);
    } else {
        return -1;  // a card class whose assignment the document does not know
    }
    return 1;
}

void CHeronMainDoc::FreePatient() {
    m_pPatient.reset();
}

void CHeronMainDoc::FreeSettings() {
    m_pSettings.reset();
}

void CHeronMainDoc::FreeCard() {
    m_pCard.reset();
}

void CHeronMainDoc::FreeData() {
    m_pData.reset();
    FreeDownloads();
}

void CHeronMainDoc::FreeDownloads() {
    m_downloads.clear();
}

int CHeronMainDoc::GetDeviceCodeFromSettings(int& out) {
    if (!m_pSettings) return -1;
    const int code = m_pSettings->GetDeviceType();
    // Accepts the tens from 2400 to 2490: 2410 passes, 2415 and 2500 do not. On -1, out is
    // unchanged.
    if (code < 2400 || code > 2490 || code % 10 != 0) return -1;
    out = code;
    return 0;
}

void CHeronMainDoc::SelectPatient(const CString& puid) {
    FreePatient();
    // The identifier is stored before the test for empty, so an empty one also replaces the former
    // identifier.
    m_strPUID = puid;
    // No identifier, no patient: nothing to load and nothing to tell (the manager clears the
    // current patient this way after a delete).
    if (puid.IsEmpty()) return;
    m_pPatient = std::make_unique<CQLDataPatient>(puid, PatientRoot());
    // The result is not looked at: the new record stays current whether or not its file loads.
    m_pPatient->Load();
}

int CHeronMainDoc::ConfirmBox(const CString& line1, const CString& line2, int picture, bool showCancel, int okTextId,
                              int cancelTextId) {
    CDlgConfirmation box(AfxGetMainWnd());
    box.SetTextStr(line1, line2);
    box.SetBitmapID(picture);
    box.SetCancelState(showCancel);
    box.SetButtonTextID(okTextId, cancelTextId);
    return static_cast<int>(box.DoModal());
}

int CHeronMainDoc::MessageBoxByID(int line1Id, int line2Id, int picture, bool showCancel, int okTextId,
                                  int cancelTextId) {
    CString line1;
    CString line2;
    // An id of 0 means no text, and that line stays empty.
    if (line1Id) line1.LoadString(static_cast<UINT>(line1Id));
    if (line2Id) line2.LoadString(static_cast<UINT>(line2Id));
    return ConfirmBox(line1, line2, picture, showCancel, okTextId, cancelTextId);
}

void CHeronMainDoc::ShowAccessDenied(const CString& path) {
    CString text;
    text.Format(kTextAccessDenied, path);
    AfxMessageBox(text, MB_OK);
}

BOOL CHeronMainDoc::OnOpenDocument(LPCTSTR path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers, and the handler that ends one has to delete
        // it.
        e->Delete();
        return FALSE;
    }
    // Reached only after a complete read, so a failed open leaves the former path in place.
    m_strDataFilePath = path;
    return TRUE;
}

// The archive holds the version number alone; patient, data, settings and card are not part of it.
// Loading changes only m_nVersion.
void CHeronMainDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << kStoredVersion;
    else
        ar >> m_nVersion;
}
