#include "heron/patients/PatientMgrView.h"

#include "common/base/HeronMessages.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "platform/core/ResourceChain.h"
#include "platform/ui/CDC.h"

IMPLEMENT_DYNCREATE(PatientMgrView, CEnhancedView)

namespace {

constexpr UINT kTextTitle = 57344;
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kTitleColour = RGB(0, 70, 140);

}  // namespace

PatientMgrView::PatientMgrView() = default;

PatientMgrView::~PatientMgrView() = default;

bool PatientMgrView::CanLeavePage() {
    // The home page holds nothing to lose; the editing pages ask here once they are built.
    return true;
}

void PatientMgrView::StartSearchAnimation() {
    m_searching = true;
    Invalidate();
}

void PatientMgrView::StopSearchAnimation() {
    m_searching = false;
    Invalidate();
}

void PatientMgrView::OnInitialUpdate() {
    CEnhancedView::OnInitialUpdate();
    // The page fills the pane: nothing to scroll.
    SetScrollSizes(MM_TEXT, CSize(1, 1));
    OnShowPage(m_page, false);
}

bool PatientMgrView::CanShowPage(int page) const {
    return page == kPageHome;
}

LRESULT PatientMgrView::OnShowPage(int page, bool remember) {
    if (!CanLeavePage()) return kRefused;
    if (page == -1) return 0;
    if (!CanShowPage(page)) return kRefused;
    if (remember && page != m_page) m_history.push_back(m_page);
    if (page == kPageHome) m_history.clear();
    m_page = page;
    // The home page shows no patient.
    if (page == kPageHome)
        HideIdentityBand();
    else
        ShowIdentityBand(page);
    Invalidate();
    return 0;
}

LRESULT PatientMgrView::OnGoBack() {
    if (m_history.empty()) return 0;
    const int previous = m_history.back();
    m_history.pop_back();
    return OnShowPage(previous, false);
}

LRESULT PatientMgrView::OnCardDownload() {
    if (auto* doc = dynamic_cast<CHeronMainDoc*>(GetDocument())) doc->FreeData();
    if (CWnd* frame = GetParent()) frame->SendMessage(UM_DOWNLOAD_SCARD_DATA, 0, 0);
    return 0;
}

LRESULT PatientMgrView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_SHOW_PAGE:
        case UM_GOTO_PAGE: return OnShowPage(static_cast<int>(wParam), true);
        case UM_GO_BACK: return OnGoBack();
        case UM_CARD_DOWNLOAD: return OnCardDownload();
        case UM_STOP_DOWNLOAD:
        case UM_SET_PROTOCOL_THREAD:
        case UM_SET_BASE_SETTING:
        case UM_SET_MEMORY_CARD: return 0;
        default: return CEnhancedView::WindowProc(message, wParam, lParam);
    }
}

void PatientMgrView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTitleColour);
    CString title(platform::LoadStringOrEmpty(kTextTitle).c_str());
    title += CString(u" ") + CHeronMainApp::kVersion;
    CRect band(client.left, client.top + client.Height() / 3, client.right, client.top + client.Height() / 3 + 40);
    dc->DrawText(title, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
