// The frame's message map: task changes, commands, the page and language messages, closing.

#include "common/base/HeronMessages.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CSetComplianceValuesDlg.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

// One row for OnSCardError: the string resource to show and the document picture that goes with
// it. The row has no code of its own, because its position in kTexts is the error number.
struct CardErrorText {
    UINT text;
    int picture;
};

}  // namespace

// The result goes back to the sender, and the task bar acts on it: after a task message 0 marks
// the button, and after UM_GO_BACK a positive answer clears the marks. Changing what a handler
// returns therefore changes the buttons too.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_TASK_CONFIGURATION:
        case UM_TASK_PATIENTS:
        case UM_TASK_MEMORY_CARD:
            return OnTaskChange(message, wParam);
        // Connect serves both directions: with no worker it starts a link, and with one it ends it
        // and answers 1. CTaskWnd::OnDevice marks its button on 0, clears the marks on 1 and
        // changes nothing on -1.
        case UM_TASK_DEVICE:
            return Connect();
        case UM_GO_BACK:
            return OnGoBack();
        case UM_SET_LANGUAGE:
            return OnSetLanguage(lParam);
        case UM_TRACE_PAGE_ID:
            return 0;
        case UM_REQUEST_FRAME_TEXT:
            return OnRequestFrameText();
        case UM_SHOW_IDENTITY_BAND:
            return OnShowIdentityBand(wParam, lParam);
        case UM_SET_IDENTITY:
            return OnSetIdentity(wParam, lParam);
        case UM_SET_DEVICE_TASKS:
            m_wndTaskBar.SetDeviceTasks(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case UM_SCARD_ERROR:
            return OnSCardError(wParam, lParam);
        case UM_COMPLIANCE_CRITERIA:
            return OnComplianceCriteria(wParam);
        case UM_SET_ANALYSIS_DATA:
            return OnSetAnalysisData(wParam);
        case kMsgDeliverAnalysisData:
            return OnDeliverAnalysisData(wParam);
        case UM_ANALYSE_DATA:
            return OnAnalyseData(wParam);
        case UM_EDIT_NOTE_PAT:
            return OnEditNotes();
        case UM_EDIT_CARD_SETTINGS:
            return OnEditCardSettings();
        case UM_DOWNLOAD_SCARD_DATA:
            return OnDownloadSCardData();
        case UM_ANALYSE_SETTINGS:
            return OnAnalyseSettings();
        case UM_OPEN_PATIENT_FILE:
            return OnOpenPatientFile();
        case UM_LOAD_PATIENT_FILE:
            return OnLoadPatientFile(wParam);
        case UM_OPEN_DATA_FILE:
            return OnOpenDataFile();
        case UM_SAVE_DATA:
            return OnSaveData(wParam);
        default:
            return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

// The switch looks at the low word alone, so a menu, an accelerator and a control with the same id
// end in the same case.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        case kCmdPatientList:
            OnTaskChange(UM_TASK_PATIENTS, 0);
            return TRUE;
        case kCmdCardCheckList: {
            ShowPatientManager();
            CHeronMainDoc* doc = Document();
            // The page is requested just when the document has a card. Without one the patient
            // manager is brought up and stays on the page it shows.
            if (doc && doc->GetCard())
                if (CView* view = GetActiveView()) view->SendMessage(UM_SHOW_PAGE, kPageCardCheckList, 0);
            return TRUE;
        }
        case CHeronMainApp::kIdAppAbout:
            if (CHeronMainApp* app = HeronApp()) app->OnAppAbout();
            return TRUE;
        case kCmdServiceMenu:
        case kCmdHiddenOptions:
            if (CView* view = GetActiveView()) view->SendMessage(WM_COMMAND, id, 0);
            return TRUE;
        // Disconnect runs first because ending a made connection switches the view, so the active
        // view is fetched after it. With no worker it returns at once, which makes this command
        // usable after a failed Connect as well.
        case kCmdHome:
            Disconnect();
            ShowPatientManager();
            if (CView* view = GetActiveView()) view->SendMessage(UM_SHOW_PAGE, kPageHome, 0);
            return TRUE;
        default:
            return CFrameWnd::OnCommand(wParam, lParam);
    }
}

// Ends the link, brings up the patient manager and answers with the view's own reply to
// UM_SHOW_PAGE, or -1 when there is no view. The caller in the task bar waits for that reply
// before it marks a button.
LRESULT CMainFrame::OnTaskChange(UINT message, WPARAM wParam) {
    // The view is asked before anything is torn down: an answer of 1 leaves the link, the view and
    // the page as they are.
    if (CView* view = GetActiveView())
        if (view->SendMessage(UM_STOP_DOWNLOAD, message, 0) == 1) return 0;
    Disconnect();
    ShowPatientManager();
    int page = kPageCardUtilities;
    if (message == UM_TASK_CONFIGURATION) page = kPageConfiguration;
    // For the patient task wParam may carry a page number, with 0 standing for the list. OnGoBack
    // uses this to pass kPagePatientData and land on that page directly.
    if (message == UM_TASK_PATIENTS) page = wParam == 0 ? kPagePatientList : static_cast<int>(wParam);
    // Fetched again, since Disconnect and ShowPatientManager may have replaced the view asked
    // above.
    CView* view = GetActiveView();
    return view ? view->SendMessage(UM_SHOW_PAGE, static_cast<WPARAM>(page), 0) : -1;
}

// The active view decides what going back means. Answer 2 runs the home command and 3 opens the
// patient data page; other answers need nothing more from the frame. The number is also returned
// to CTaskWnd::OnBack, which clears its marks when it is above 0.
LRESULT CMainFrame::OnGoBack() {
    CView* view = GetActiveView();
    if (!view) return 0;
    const LRESULT answer = view->SendMessage(UM_GO_BACK, 0, 0);
    if (answer == 2) SendMessage(WM_COMMAND, kCmdHome, 0);
    if (answer == 3) OnTaskChange(UM_TASK_PATIENTS, kPagePatientData);
    return answer;
}

// The view gets the address of the frame's own string, not a copy, together with the length it has
// at the time of the call.
LRESULT CMainFrame::OnRequestFrameText() {
    CView* view = GetActiveView();
    if (!view) return 0;
    return view->SendMessage(UM_FRAME_TEXT, reinterpret_cast<WPARAM>(&m_strFrameText), m_strFrameText.GetLength());
}

// A wParam other than SW_HIDE or SW_SHOW leaves the band alone, but the frame is still laid out
// and repainted.
LRESULT CMainFrame::OnShowIdentityBand(WPARAM wParam, LPARAM lParam) {
    if (wParam == SW_HIDE || wParam == SW_SHOW) ShowIdentityBand(static_cast<int>(wParam), static_cast<int>(lParam));
    RecalcLayout();
    Invalidate();
    return 0;
}

void CMainFrame::ShowIdentityBand(int showCommand, int page) {
    m_wndIdentityBand.ShowWindow(showCommand);
    m_wndIdentityBand.SetPage(page);
}

// The sender must pass a pointer already converted to CObject*, as the cast back assumes exactly
// that. The dynamic_cast then turns down null and objects of another class, and the band keeps its
// content. lParam gets no such check and has to be a CQLDataPatient pointer or 0.
LRESULT CMainFrame::OnSetIdentity(WPARAM wParam, LPARAM lParam) {
    auto* identity = dynamic_cast<CPUIDIdentity*>(reinterpret_cast<CObject*>(wParam));
    if (!identity) return 0;
    const CPUIDIdentity copy(*identity);
    m_wndIdentityBand.SetIdentity(copy, reinterpret_cast<CQLDataPatient*>(lParam), m_wLanguage);
    return 0;
}

// lParam is the row in kTexts: 1 shows text 2125 with the invalid card picture. Numbers outside 0
// to 3, or a document that already has data, skip the message, but the card utilities page is
// shown in every case.
LRESULT CMainFrame::OnSCardError(WPARAM wParam, LPARAM lParam) {
    // The order of the rows is the meaning of lParam, and the bound of 4 in the test below must
    // follow the number of rows.
    static constexpr CardErrorText kTexts[] = {
        {2165, CHeronMainDoc::kPictureError},
        {2125, CHeronMainDoc::kPictureInvalidCard},
        {2027, CHeronMainDoc::kPictureDeviceNotManaged},
        {2126, CHeronMainDoc::kPictureCardEmpty},
    };
    CHeronMainDoc* doc = Document();
    if (doc && !doc->GetData() && lParam >= 0 && lParam < 4) {
        const CardErrorText& t = kTexts[lParam];
        doc->MessageBoxByID(static_cast<int>(t.text), 0, t.picture, false);
    }
    ShowPatientManager();
    if (CView* view = GetActiveView()) view->SendMessage(UM_SHOW_PAGE, kPageCardUtilities, 0);
    // wParam can name a follow-up message for the frame. It is posted, so it is handled after this
    // function has returned to its sender.
    if (wParam != 0) PostMessage(static_cast<UINT>(wParam), 0, 0);
    return 0;
}

// Answers 1 when new criteria were stored, and 0 when the dialog was cancelled or left as it was,
// so the sender can tell whether anything has to be worked out again.
LRESULT CMainFrame::OnComplianceCriteria(WPARAM wParam) {
    CSetComplianceValuesDlg dialog(this);
    dialog.SetCNTOption(wParam == 1);
    dialog.SetAnalysisCriteria(m_nHoursNumber, m_nTimePercent, m_nActionTypeVisuRampe, m_nToutEvenement,
                               m_nWithoutHypopneaCNT, m_nWithoutApneaCNT);
    if (dialog.DoModal() != IDOK) return 0;
    UINT hours = 0, percent = 0, ramp = 0, allEvents = 0, withoutHypopnea = 0, withoutApnea = 0;
    dialog.GetAnalysisCriteria(hours, percent, ramp, allEvents, withoutHypopnea, withoutApnea);
    // Both arrays must keep the parameter order of WriteComplianceCriteria, since they are
    // compared pair by pair and then passed on by index. Going from 3 to 4 hours differs in the
    // first pair and causes a write.
    const int values[] = {
        static_cast<int>(hours),     static_cast<int>(percent),         static_cast<int>(ramp),
        static_cast<int>(allEvents), static_cast<int>(withoutHypopnea), static_cast<int>(withoutApnea)};
    const int current[] = {m_nHoursNumber,   m_nTimePercent,        m_nActionTypeVisuRampe,
                           m_nToutEvenement, m_nWithoutHypopneaCNT, m_nWithoutApneaCNT};
    if (std::equal(std::begin(values), std::end(values), std::begin(current))) return 0;
    WriteComplianceCriteria(values[0], values[1], values[2], values[3], values[4], values[5]);
    return 1;
}

void CMainFrame::OnClose() {
    // The leave check comes first, so that a refused close does not end the connection too.
    if (auto* manager = dynamic_cast<PatientMgrView*>(GetActiveView()))
        if (!manager->CanLeavePage()) return;
    // A view other than the patient manager can hold the close back by answering 10.
    if (CView* view = GetActiveView(); view && !ActiveViewIsPatientManager())
        if (view->SendMessage(UM_CLOSE_INFO, 0, 0) == 10) return;
    // Must be read before Disconnect, which changes m_nLinkState and destroys the worker.
    const bool wasConnected = m_pLinkWorker && m_nLinkState == kLinkConnected;
    Disconnect();
    // Ending a connection brings the patient manager back, whose page may not be left.
    if (wasConnected)
        if (auto* manager = dynamic_cast<PatientMgrView*>(GetActiveView()))
            if (!manager->CanLeavePage()) return;
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
    // Taking out the pending tick first keeps the detection from moving on while the worker is
    // being stopped. OnTimer also ignores ticks once m_nTimer is 0.
    WaitTimerTick();
    if (m_pLinkWorker) {
        m_nLinkState = kLinkMade;
        m_pLinkWorker->Stop();
        m_pLinkWorker->SetType(ProtocolRSThread::THREAD_IDLE);
        // The view is told to let go of the worker before EndLinkWorker destroys it, in the same
        // order as in Disconnect.
        if (CView* view = GetActiveView()) view->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
        EndLinkWorker();
    }
    // The rectangle is read from the window itself, so this has to come before the base class
    // finishes the destruction.
    SaveWindowPlacement();
    CFrameWnd::OnDestroy();
}
