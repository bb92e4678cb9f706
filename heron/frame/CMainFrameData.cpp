// The frame's part in the data's way: a download or card read stored and shown, a stored file
// opened in its module's analysis view, a period or the settings analysed, a card read, the
// card's settings edited, and the patient's notes.

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgComments.h"
#include "common/records/RecordFiles.h"
#include "heron/data/DataFileFormat.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/Sync.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/tern/CTernBaseSettings.h"

namespace {

constexpr int kTextOperationFailed = 2146;
constexpr int kTextCardUnreadable = 2124;
constexpr int kTextCardInvalid = 2125;
constexpr const char* kEntryAnalysis = "InitDllAnalysis";
constexpr const char* kEntrySettings = "InitDllSettings";
// A card reader's read abandoned on purpose: nothing to tell.
constexpr int kCardReadCancelled = -2;

}  // namespace

CView* CMainFrame::ActiveModuleView() const {
    CView* view = GetActiveView();
    return view && !view->IsKindOf(RUNTIME_CLASS(PatientMgrView)) ? view : nullptr;
}

bool CMainFrame::LoadAnalysisModule(int deviceCode) {
    return SelectModuleByDeviceCode(deviceCode) && LoadDeviceModule(kEntryAnalysis) == 0;
}

void CMainFrame::PostAnalysisDataToView(CPPCData* data) {
    PostMessage(kMsgDeliverAnalysisData, reinterpret_cast<WPARAM>(data), 0);
}

LRESULT CMainFrame::OnDeliverAnalysisData(WPARAM wParam) {
    // Only while the object is still the document's current one: a view never gets one that
    // was replaced or freed in the meantime.
    CHeronMainDoc* doc = Document();
    auto* data = reinterpret_cast<CPPCData*>(wParam);
    if (!doc || !data || doc->GetData() != data) return 0;
    if (CView* view = ActiveModuleView())
        view->SendMessage(UM_SET_ANALYSIS_DATA, wParam, reinterpret_cast<LPARAM>(doc->GetPatient()));
    return 0;
}

LRESULT CMainFrame::OnSetAnalysisData(WPARAM wParam) {
    // The object is the frame's from here on, whatever happens to it.
    std::unique_ptr<CPPCData> data(reinterpret_cast<CPPCData*>(wParam));
    CHeronMainDoc* doc = Document();
    if (!doc || !data) return -1;
    CPPCData* object = data.release();
    if (doc->SetData(object, 1) == 0 && doc->GetData() != object) delete object;
    if (doc->GetData() != object) return -1;
    const int stored = doc->StoreIncomingData(object);
    if (stored == -1 || stored == CHeronMainDoc::kStoreDeclined) {
        if (stored == -1) doc->MessageBoxByID(kTextOperationFailed, 0, CHeronMainDoc::kPictureError, false);
        // Nothing stored, so nothing is erased from the device. Card data (no live link): the
        // card page comes back.
        if (m_nLinkState != kLinkConnected) PostMessage(UM_TASK_MEMORY_CARD, 0, 0);
        return 0;
    }
    // The device view may erase what the device holds only once it is safely stored.
    if (m_nLinkState == kLinkConnected)
        if (CView* view = ActiveModuleView()) view->SendMessage(UM_DEVICE_DATA_STORED, 0, 0);
    if (Disconnect() == 1)
        PostAnalysisDataToView(object);
    else
        PostMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    if (!m_wndIdentityBand.IsWindowVisible()) OnShowIdentityBand(SW_SHOW, 0);
    return 0;
}

LRESULT CMainFrame::OnOpenPatientFile() {
    CHeronMainDoc* doc = Document();
    if (!doc) return -1;
    CString folder, path;
    // The name must stay a file of the patient's own folder.
    if (!doc->GetPatientFolder(doc->GetPUID(), folder) ||
        !records::JoinInside(folder + u"/", doc->GetDataFileName(), CString(), path))
        return -1;
    doc->FreeData();
    int code = -1;
    CString puid;
    {
        CEncodedFile file;
        if (!file.Open(path, CFile::modeRead)) return -1;
        heron::data::DataFileKind kind = heron::data::DataFileKind::Other;
        try {
            kind = heron::data::ReadDataFileContent(
                file,
                [&]() -> std::unique_ptr<CFile> {
                    file.Close();
                    auto plain = std::make_unique<CFile>();
                    if (!plain->Open(path, CFile::modeRead)) return nullptr;
                    return plain;
                },
                code, puid, nullptr);
        } catch (CException* e) {
            e->Delete();
            return -1;
        }
        if (kind == heron::data::DataFileKind::LegacyUnopened) {
            platform::ui::ShowMessageBox(nullptr, u"File Error", u"debug", MB_OK);
            return -1;
        }
    }
    if (SelectModuleByDeviceCode(code)) LoadDeviceModule(kEntryAnalysis);
    doc->SetDataFilePath(path);
    if (CView* view = ActiveModuleView()) view->SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnLoadPatientFile(WPARAM wParam) {
    // The object becomes the document's only once it is filled and handed back; until then it
    // stays the view's, which frees it when the file does not load.
    auto* data = reinterpret_cast<CPPCData*>(wParam);
    CHeronMainDoc* doc = Document();
    CView* view = GetActiveView();
    if (!data || !doc || !view || doc->LoadDataFile(data, CString()) != 0) return 0;
    view->SendMessage(UM_SET_ANALYSIS_DATA, wParam, reinterpret_cast<LPARAM>(doc->GetPatient()));
    doc->SetData(data, 1);
    return 0;
}

LRESULT CMainFrame::OnOpenDataFile() {
    CHeronMainDoc* doc = Document();
    if (!doc) return 0;
    int code = -1;
    {
        CEncodedFile file;
        if (!file.Open(doc->GetDataFilePath(), CFile::modeRead)) return 0;
        try {
            CArchive ar(&file, CArchive::load);
            int version = 0;
            ar >> version >> code;
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            return 0;
        }
    }
    if (SelectModuleByDeviceCode(code)) LoadDeviceModule(kEntryAnalysis);
    if (CView* view = ActiveModuleView()) view->SendMessage(UM_OPEN_PATIENT_FILE, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnSaveData(WPARAM wParam) {
    std::unique_ptr<CPPCData> data(reinterpret_cast<CPPCData*>(wParam));
    CHeronMainDoc* doc = Document();
    if (!doc) return -1;
    if (!data) return 0;
    CPPCData* object = data.release();
    if (doc->SetData(object, 1) == 0 && doc->GetData() != object) {
        delete object;
        return 0;
    }
    doc->SaveDataFile(object, doc->GetDataFilePath(), doc->GetPUID());
    return 0;
}

LRESULT CMainFrame::OnAnalyseData(WPARAM wParam) {
    std::unique_ptr<CPPCData> data(reinterpret_cast<CPPCData*>(wParam));
    CHeronMainDoc* doc = Document();
    if (!doc || !data) return 0;
    CPPCData* object = data.release();
    if (doc->SetData(object, 1) == 0 && doc->GetData() != object) {
        delete object;
        return 0;
    }
    LoadAnalysisModule(object->GetDeviceType());
    PostAnalysisDataToView(object);
    return 0;
}

LRESULT CMainFrame::OnAnalyseSettings() {
    CWaitCursor wait;
    CHeronMainDoc* doc = Document();
    if (!doc || !doc->GetSettings()) return -1;
    int code = -1;
    doc->GetDeviceCodeFromSettings(code);
    if (SelectModuleByDeviceCode(code) && LoadDeviceModule(kEntryAnalysis) != 0) return 0;
    if (CView* view = ActiveModuleView()) view->SendMessage(UM_ANALYSE_SETTINGS, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnEditCardSettings() {
    CHeronMainDoc* doc = Document();
    if (!doc) return 0;
    auto* settings = dynamic_cast<CTernBaseSettings*>(doc->GetSettings());
    auto* card = dynamic_cast<CTernDeviceSCard*>(doc->GetCard());
    // A card that does not carry the pressure unit shows the program's.
    if (settings && card && (card->GetMask() & CARD_MASK_PRESSURE_UNIT) == 0)
        settings->SetPressureUnit(m_nPressureUnit == 1 ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    int code = -1;
    if (doc->GetDeviceCodeFromSettings(code) != 0) return 0;
    SelectModuleByDeviceCode(code);
    LoadDeviceModule(kEntrySettings);
    return 0;
}

LRESULT CMainFrame::OnDownloadSCardData() {
    CWaitCursor wait;
    CHeronMainDoc* doc = Document();
    int linkId = -1;
    {
        CDeviceSCard card;
        CDeviceSCardHeader header;
        CEvent cancel(FALSE, FALSE);
        const int result = card.ReadHeader(header, cancel);
        if (result != 0) {
            const int text = result == SCARD_E_CANCELLED    ? kTextCardInvalid
                             : result == kCardReadCancelled ? 0
                                                            : kTextCardUnreadable;
            if (text != 0 && doc) doc->MessageBoxByID(text, 0, CHeronMainDoc::kPictureInvalidCard, false);
            return 0;
        }
        linkId = header.GetDeviceType();
    }
    if (SelectModuleByLinkID(linkId, kEntryAnalysis) != 0) return 0;
    if (CView* view = ActiveModuleView()) view->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    return 0;
}

LRESULT CMainFrame::OnEditNotes() {
    CHeronMainDoc* doc = Document();
    CQLDataPatient* patient = doc ? doc->GetPatient() : nullptr;
    if (!patient) return 0;
    CString freeNotes, technicalNotes;
    patient->GetAllNotes(freeNotes, technicalNotes);
    CDlgComments dialog(freeNotes, technicalNotes, this);
    if (dialog.DoModal() != IDOK) return 0;
    CString newFree, newTechnical;
    dialog.GetNotes(newFree, newTechnical);
    if (newFree == freeNotes && newTechnical == technicalNotes) return 0;
    patient->SetFreeNotes(newFree);
    patient->SetTechNotes(newTechnical);
    if (patient->Save() != 0) {
        // The record keeps what its file holds.
        patient->SetFreeNotes(freeNotes);
        patient->SetTechNotes(technicalNotes);
        return 0;
    }
    if (newFree != freeNotes)
        if (CView* view = GetActiveView()) view->SendMessage(UM_EDIT_NOTE_PAT, 0, 0);
    return 0;
}
