/*
 * Keeps one page of the patient manager in front, and the trail the user came along for going
 * back. Requests arrive as messages in WindowProc, and page changes meet in OnShowPage, which asks
 * about unsaved changes, leaves the old page, enters the new one and then updates the trail, the
 * detection timer, the scroll range and the identity band. Control messages, commands and keys go
 * to the page that m_page names while it is shown. SelectPatient and ClearPatient keep the
 * document, the main frame and m_strPUID on the same patient.
 */
#include "heron/patients/PatientMgrView.h"

#include "common/base/HeronMessages.h"
#include "common/controls/CStaticProgressIcon.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/CardCheckListPage.h"
#include "heron/patients/CardUtilitiesPage.h"
#include "heron/patients/ConfigurationPage.h"
#include "heron/patients/HomePage.h"
#include "heron/patients/LanguagePage.h"
#include "heron/patients/NewPatientPage.h"
#include "heron/patients/PatientCopyPage.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientEditorPage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/patients/PatientPictures.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNCREATE(PatientMgrView, CEnhancedView)

using namespace heron::patients;

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
}  // namespace

// Constructor and destructor are defined here, where the page types are complete: the header only
// declares them, and unique_ptr needs the full type to delete what it holds.
PatientMgrView::PatientMgrView() = default;

PatientMgrView::~PatientMgrView() = default;

CHeronMainDoc* PatientMgrView::Document() const {
    return dynamic_cast<CHeronMainDoc*>(GetDocument());
}

// The view keeps ownership of the page returned. Null means an unknown number or a page MakePages
// has not made yet.
PatientPage* PatientMgrView::Page(int page) const {
    switch (page) {
        case kPageHome:
            return m_homePage.get();
        case kPageList:
            return m_listPage.get();
        case kPageEditor:
            return m_editorPage.get();
        case kPageNewPatient:
            return m_newPage.get();
        case kPageData:
            return m_dataPage.get();
        case kPageLanguage:
            return m_languagePage.get();
        case kPageConfiguration:
            return m_configPage.get();
        case kPageCardUtilities:
            return m_cardPage.get();
        case kPageCheckList:
            return m_checkListPage.get();
        case kPageExport:
            return m_exportPage.get();
        case kPageImport:
            return m_importPage.get();
        default:
            return nullptr;
    }
}

void PatientMgrView::MakePages() {
    // m_listPage stands for the whole set, which is made together, so later calls do nothing.
    if (m_listPage) return;
    RegisterPatientPictures();
    m_homePage = std::make_unique<HomePage>(*this);
    m_listPage = std::make_unique<PatientListPage>(*this);
    m_editorPage = std::make_unique<PatientEditorPage>(*this);
    m_newPage = std::make_unique<NewPatientPage>(*this);
    m_dataPage = std::make_unique<PatientDataPage>(*this);
    m_languagePage = std::make_unique<LanguagePage>(*this);
    m_configPage = std::make_unique<ConfigurationPage>(*this);
    m_cardPage = std::make_unique<CardUtilitiesPage>(*this);
    m_checkListPage = std::make_unique<CardCheckListPage>(*this);
    m_exportPage = std::make_unique<PatientCopyPage>(*this, false);
    m_importPage = std::make_unique<PatientCopyPage>(*this, true);
    // Creation waits until every page object exists, so that a page's Create can already reach the
    // others through the view's accessors.
    for (PatientPage* page :
         {static_cast<PatientPage*>(m_homePage.get()), static_cast<PatientPage*>(m_listPage.get()),
          static_cast<PatientPage*>(m_editorPage.get()), static_cast<PatientPage*>(m_newPage.get()),
          static_cast<PatientPage*>(m_dataPage.get()), static_cast<PatientPage*>(m_languagePage.get()),
          static_cast<PatientPage*>(m_configPage.get()), static_cast<PatientPage*>(m_cardPage.get()),
          static_cast<PatientPage*>(m_checkListPage.get()), static_cast<PatientPage*>(m_exportPage.get()),
          static_cast<PatientPage*>(m_importPage.get())})
        page->Create();
}

void PatientMgrView::ReloadTexts() {
    for (int id : {kPageHome, kPageList, kPageEditor, kPageNewPatient, kPageData, kPageLanguage, kPageConfiguration,
                   kPageCardUtilities, kPageCheckList})
        if (PatientPage* page = Page(id)) page->ReloadTexts();
    Invalidate();
}

bool PatientMgrView::CanLeavePage() {
    PatientPage* page = Page(m_page);
    if (!page || !page->HasUnsavedChanges()) return true;
    MsgDlg box(this);
    if (box.DoModal(kTextWarning, LoadText(kTextLoseChanges), LoadText(kTextContinue), CString(), 1) != IDOK)
        return false;
    // Dropped at once, because a step back asks here and then again in OnShowPage; a page that no
    // longer reports changes lets the second call pass without another question.
    page->DropChanges();
    return true;
}

void PatientMgrView::StartSearchAnimation() {
    if (!GetSafeHwnd()) return;
    // The icon is made on first use and kept hidden between searches. When creation fails
    // m_searching stays false, so the next detection poll tries again.
    if (!m_searchIcon) {
        m_searchIcon = std::make_unique<CStaticProgressIcon>();
        // Beside the home page's navigation panel.
        if (!m_searchIcon->Create(CRect(330, 224, 362, 256), this, kSearchIconId)) {
            m_searchIcon.reset();
            return;
        }
    }
    m_searchIcon->ShowWindow(SW_SHOW);
    m_searchIcon->StartAnimation(100);
    m_searching = true;
}

void PatientMgrView::StopSearchAnimation() {
    if (m_searchIcon && m_searchIcon->GetSafeHwnd()) {
        m_searchIcon->Stop();
        m_searchIcon->ShowWindow(SW_HIDE);
    }
    m_searching = false;
}

void PatientMgrView::OnTimer(UINT_PTR id) {
    if (id != kDetectionTimer) {
        CEnhancedView::OnTimer(id);
        return;
    }
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // m_searching keeps a running animation from being started again on each tick, every 250 ms.
    // The timer only starts it; StopSearchAnimation ends it.
    if (!m_searching && m_page == kPageHome && frame && frame->IsDetecting()) StartSearchAnimation();
}

void PatientMgrView::OnInitialUpdate() {
    CEnhancedView::OnInitialUpdate();
    // The root may have changed since the base copied it.
    if (CHeronMainApp* app = HeronApp()) m_strPatientRoot = app->GetPatientRoot();
    SetScrollSizes(MM_TEXT, CSize(1, 1));
    // The pages' controls are children of the view, so they are made after the base's part and
    // before OnShowPage looks for a page.
    MakePages();
    OnShowPage(m_page, false);
}

bool PatientMgrView::CanShowPage(int page) const {
    return page == kPageHome || Page(page) != nullptr;
}

// Returns 0 when the page is shown and kRefused when the user stays, the page does not exist or
// its Enter fails. A page of -1 only asks whether the current page may be left: no page is
// switched, though changes the user agrees to lose are dropped.
LRESULT PatientMgrView::OnShowPage(int page, bool remember) {
    if (!CanLeavePage()) return kRefused;
    if (page == -1) return 0;
    if (!CanShowPage(page)) return kRefused;
    MakePages();
    PatientPage* previous = Page(m_page);
    PatientPage* next = Page(page);
    if (previous && previous != next) previous->Leave();
    // Enter has to come before the scroll sizes are set below, because Extent counts only visible
    // controls.
    if (next && !next->Enter()) {
        // The previous page comes back as it was.
        if (previous && previous != next) previous->Enter();
        return kRefused;
    }
    // The new page has been entered by now, so a refusal leaves m_page and the history as they
    // were. From home, opening 1 and then 2 makes the history 0, 1; opening 2 again adds nothing,
    // and showing home empties it.
    if (remember && page != m_page) m_history.push_back(m_page);
    if (page == kPageHome) m_history.clear();
    m_page = page;
    // The connection animation belongs to the home page.
    if (page == kPageHome) {
        if (!m_detectionTimer) m_detectionTimer = SetTimer(kDetectionTimer, kDetectionPollMs, nullptr);
    } else {
        if (m_detectionTimer) KillTimer(kDetectionTimer);
        m_detectionTimer = 0;
        StopSearchAnimation();
    }
    // The pane scrolls over what the page shows, and only when the window is smaller than that.
    SetScrollSizes(MM_TEXT, page != kPageHome && next ? next->Extent() : CSize(1, 1));
    // Home and the new-patient page show no patient.
    if (page == kPageHome || page == kPageNewPatient || page == kPageExport || page == kPageImport ||
        page == kPageConfiguration || page == kPageLanguage)
        HideIdentityBand();
    else
        ShowIdentityBand(page);
    Invalidate();
    return 0;
}

// Returns 1 after a step back, 0 with no history and kRefused when the switch is refused. On page
// 2 with the history 0, 1, the first step shows 1 and leaves 0; the second shows home.
LRESULT PatientMgrView::OnGoBack() {
    if (m_history.empty()) return 0;
    const int previous = m_history.back();
    if (!CanLeavePage()) return kRefused;
    // OnShowPage gets false so that the page being left is not pushed, which would make the next
    // step back return to it.
    m_history.pop_back();
    if (OnShowPage(previous, false) != 0) return kRefused;
    return 1;
}

LRESULT PatientMgrView::OnCardDownload() {
    if (CHeronMainDoc* doc = Document()) doc->FreeData();
    if (CWnd* frame = GetParent()) frame->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    return 0;
}

LRESULT PatientMgrView::OnNewPatient() {
    // The band's "Modify": the editor for the current patient, the new-patient page without one.
    CHeronMainDoc* doc = Document();
    const bool current = doc && !doc->GetPUID().IsEmpty() && doc->GetPatient();
    return OnShowPage(current ? kPageEditor : kPageNewPatient, true);
}

// Returns -1 without a document and -2 without a record or an identifier. Everything else gives 0,
// whether the patient was removed, the user declined or the folder could not be renamed.
LRESULT PatientMgrView::OnRemovePatient() {
    CHeronMainDoc* doc = Document();
    if (!doc) return -1;
    CQLDataPatient* record = doc->GetPatient();
    const CString puid = doc->GetPUID();
    if (!record || puid.IsEmpty()) return -2;
    CPUIDFinder finder(m_strPatientRoot);
    finder.Load();
    CPUIDIdentity identity;
    CString name;
    if (finder.FindByPUID(identity, puid) == 0) {
        identity.GetDisplayName(name);
    } else {
        // Without a registry entry the name comes from the record as "Last , First", or the last
        // name alone. For the identifier P1 the question then shows "Last , First (P1)".
        name = record->m_PatientInfo.m_sLastName;
        if (!record->m_PatientInfo.m_sFirstName.IsEmpty()) name += u" , " + record->m_PatientInfo.m_sFirstName;
    }
    if (name.IsEmpty()) name = puid;
    if (doc->ConfirmBox(LoadText(kTextRemovePatient), name + u" (" + puid + u")", CHeronMainDoc::kPictureError, true) !=
        IDOK)
        return 0;
    // The folder comes first: when it cannot be renamed, the registry has not been touched and the
    // patient stays current.
    if (record->RenameDirectory(CString()) != 0) {
        CString folder;
        record->GetPatientFolder(folder);
        doc->ShowAccessDenied(folder);
        return 0;
    }
    // The identity goes from the registry under its own spelling of the identifier.
    finder.RemoveIdentity(identity.GetPUID().IsEmpty() ? puid : identity.GetPUID());
    // A registry that cannot be saved is reported, but the folder has already been renamed, so the
    // patient is still cleared below.
    if (finder.Save() != 0) CPUIDFinder::ShowAccessError(finder.GetRoot() + CPUIDFinder::kFileName);
    ClearPatient();
    // Going back must not lead to a page about the removed patient. A history of 0, 1, 2, 21
    // becomes 0, 1.
    m_history.erase(
        std::remove_if(m_history.begin(), m_history.end(), [](int p) { return p == kPageEditor || p == kPageData; }),
        m_history.end());
    if (m_page == kPageList) {
        m_listPage->Refresh();
    } else if (m_page == kPageEditor || m_page == kPageData) {
        Page(m_page)->Leave();
        OnShowPage(kPageList, false);
    }
    return 0;
}

void PatientMgrView::SelectPatient(const CPUIDIdentity& identity) {
    CHeronMainDoc* doc = Document();
    if (!doc) return;
    // The document changes first, so that GetPatient below is asked after the new patient has been
    // selected.
    doc->SelectPatient(identity.GetPUID());
    m_strPUID = identity.GetPUID();
    // The message carries a non-const CObject pointer, so the const identity is copied. The copy
    // lives on the stack, which works because SendMessage waits for the receiver; a posted message
    // would outlive it.
    CPUIDIdentity copy(identity);
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UM_SET_IDENTITY, reinterpret_cast<WPARAM>(static_cast<CObject*>(&copy)),
                          reinterpret_cast<LPARAM>(doc->GetPatient()));
}

void PatientMgrView::ClearPatient() {
    if (CHeronMainDoc* doc = Document()) {
        doc->FreeData();
        doc->FreePatient();
        doc->SelectPatient(CString());
        doc->FreePatient();
    }
    m_strPUID.Empty();
    // An empty identity with a null record tells the frame that there is no patient.
    CPUIDIdentity empty;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UM_SET_IDENTITY, reinterpret_cast<WPARAM>(static_cast<CObject*>(&empty)), 0);
}

WORD PatientMgrView::GetLanguage() const {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) return frame->GetLanguage();
    return 1033;
}

bool PatientMgrView::UsesUSUnits() const {
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) return frame->GetUnits() == 0;
    return false;
}

CString PatientMgrView::GetPractitionerFolder() const {
    if (CHeronMainApp* app = HeronApp()) return app->GetDataFolder();
    return platform::DataFolder();
}

LRESULT PatientMgrView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_SHOW_PAGE:
            return OnShowPage(static_cast<int>(wParam), true);
        // Here -1 is answered with 0 at once, whereas UM_SHOW_PAGE with -1 asks about unsaved
        // changes.
        case UM_GOTO_PAGE:
            return static_cast<int>(wParam) == -1 ? 0 : OnShowPage(static_cast<int>(wParam), true);
        case UM_GO_BACK:
            return OnGoBack();
        case UM_CARD_DOWNLOAD:
            return OnCardDownload();
        case UM_NEW_PATIENT:
            return OnNewPatient();
        case UM_REMOVE_PATIENT:
            return OnRemovePatient();
        case UM_STOP_DOWNLOAD:
        case UM_SET_PROTOCOL_THREAD:
        case UM_SET_BASE_SETTING:
        case UM_SET_MEMORY_CARD:
        case UM_CONTACT_ITEM_COUNT:
            return 0;
        // The card requests go to the check list whichever page is shown, and give -1 until the
        // pages are made.
        case UM_CARD_PATIENT:
            return m_checkListPage ? m_checkListPage->PreparePatientCard() : -1;
        case UM_CARD_MAINTENANCE:
            return m_checkListPage ? m_checkListPage->PrepareMaintenanceCard() : -1;
        case UM_FORMAT_CARD:
            return m_checkListPage ? m_checkListPage->FormatCard() : -1;
        case UM_WRITE_CARD:
            return m_checkListPage ? m_checkListPage->WriteCard() : -1;
        case UM_EDIT_CARD_SETTINGS:
            // The frame replaces this view: nothing of it is used afterwards.
            if (CWnd* main = AfxGetMainWnd()) return main->SendMessage(UM_EDIT_CARD_SETTINGS, wParam, lParam);
            return 0;
        case UM_REFRESH_CHECKLIST:
            if (m_page == kPageCheckList && m_checkListPage) m_checkListPage->Refresh();
            return 0;
        case UM_EDIT_NOTE_PAT:
            // The notes changed the record: the history shows it again.
            if (m_page == kPageData && m_dataPage && m_dataPage->IsShown()) m_dataPage->Refresh();
            return 0;
        case kMsgFocusField:
            if (m_page == kPageEditor && m_editorPage) m_editorPage->Contacts().FocusField(static_cast<UINT>(wParam));
            return 0;
        // These reach only the page on show. What it does not handle ends here with 0 and does not
        // go on to the base class.
        case UM_LIST_SEL_CHANGED:
        case UM_LIST_ITEM_CLICKED:
        case UM_LIST_DBLCLK:
        case UM_LIST_CLICK:
        case UM_LIST_SORT_CLICKED:
        case UM_GFX_BUTTON_CLICKED:
        case UM_PANEL_ACTION:
        case UM_SELECT_PRACTITIONER:
        case UM_EDIT_FOCUS:
        case UM_EDIT_KEYDOWN:
        case UM_CONTACT_CHANGED: {
            if (PatientPage* page = Page(m_page); page && page->IsShown()) {
                bool handled = false;
                const LRESULT result = page->OnMessage(message, wParam, lParam, handled);
                if (handled) return result;
            }
            return 0;
        }
        default:
            return CEnhancedView::WindowProc(message, wParam, lParam);
    }
}

BOOL PatientMgrView::PreTranslateMessage(MSG* msg) {
    if (PatientPage* page = Page(m_page); page && page->IsShown() && page->PreTranslate(msg)) return TRUE;
    return CEnhancedView::PreTranslateMessage(msg);
}

BOOL PatientMgrView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // WM_COMMAND packs the control identifier in the low word and the notification code in the
    // high word: a click on button 1500 arrives as (1500, BN_CLICKED).
    if (PatientPage* page = Page(m_page); page && page->IsShown())
        if (page->OnCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
    return CEnhancedView::OnCommand(wParam, lParam);
}

void PatientMgrView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    // The editor paints over the background, so the fill has to come first.
    if (m_page == kPageEditor && m_editorPage) m_editorPage->Draw(*dc);
}
