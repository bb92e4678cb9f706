/*
 * A base for scroll views that takes the image folder and patient root when built and the
 * document's PUID on the initial update, and passes requests for the identity band to the main
 * window.
 */
#include "heron/views/CEnhancedView.h"

#include "common/base/HeronMessages.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "platform/core/FileSystem.h"

IMPLEMENT_DYNCREATE(CEnhancedView, CScrollView)

CEnhancedView::CEnhancedView() : m_strImageFolder(ImageFolder()) {
    if (CHeronMainApp* app = HeronApp()) m_strPatientRoot = app->GetPatientRoot();
}

CString CEnhancedView::ImageFolder() {
    return platform::ProgramFolder() + kImageFolderName;
}

void CEnhancedView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    // With a document of another type m_strPUID stays as it was.
    if (auto* document = dynamic_cast<CHeronMainDoc*>(GetDocument())) m_strPUID = document->GetPUID();
}

void CEnhancedView::OnDraw(CDC*) {}

int CEnhancedView::ShowIdentityBand(int page) {
    // Without a main window nothing is sent, and the result is still 0.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SHOW_IDENTITY_BAND, SW_SHOW, page);
    return 0;
}

int CEnhancedView::HideIdentityBand() {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(UM_SHOW_IDENTITY_BAND, SW_HIDE, 0);
    return 0;
}
