/*
 * Hosts the identity panel in a band along the top of its parent, with a button that switches
 * between two heights. m_nHeight holds the current height and drives both the layout and whether
 * the photo is shown. When the parent lays out its children, OnSizeParent takes that height off
 * the top of the space offered. Patient, page and view changes are passed on to the panel.
 */
#include "heron/frame/CIdentityWnd.h"

#include "common/base/CommonLibrary.h"
#include "common/resources/CommonResourceIds.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

IMPLEMENT_DYNAMIC(CIdentityWnd, CWnd)

namespace {
constexpr int kCollapseSize = 16;
// Compared with the view's run-time class name, so renaming that class means changing this text
// too.
constexpr const char* kPatientManagerClass = "PatientMgrView";
}  // namespace

CIdentityWnd::CIdentityWnd() {
    MapCommand(ID_COLLAPSE, &CIdentityWnd::ToggleCollapsed);
    MapMessage(WM_SIZEPARENT, &CIdentityWnd::OnSizeParent);
}

CIdentityWnd::~CIdentityWnd() = default;

int CIdentityWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_collapseButton.Create(u"ok", WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(0, 0, kCollapseSize, kCollapseSize), this,
                            ID_COLLAPSE);
    m_collapseButton.LoadButImage(GetGraphicsHINSTANCE(), common::res::IDB_BAND_COLLAPSE, 0,
                                  common::res::IDB_BAND_COLLAPSE_FOCUS, 0);
    // A failed panel fails the whole band, since the other methods use it without checking.
    if (!m_panel.Create(CPoint(10, 5), this, kPanelId)) return -1;
    return 0;
}

LRESULT CIdentityWnd::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden band takes no space: the offered rectangle is left untouched for the other windows.
    if (!layout || !IsWindowVisible()) return 0;
    CRect& offered = static_cast<CRect&>(layout->rect);
    MoveWindow(offered.left, offered.top, offered.Width(), m_nHeight);
    // Moves the top down, so what is laid out next starts below the band.
    offered.top += m_nHeight;
    CRect button;
    m_collapseButton.GetWindowRect(&button);
    // Converted after the band has moved, so the button keeps its height within the band. Only its
    // x changes: with 1000 pixels offered and a button 16 wide it goes to 984.
    ScreenToClient(&button);
    // Above the panel, which is wider than the band in a narrow window and would hide it.
    m_collapseButton.SetWindowPos(&CWnd::wndTop, offered.Width() - button.Width(), button.top, button.Width(),
                                  button.Height(), SWP_NOACTIVATE);
    return 0;
}

void CIdentityWnd::ToggleCollapsed() {
    if (m_nHeight >= kExpandedHeight) {
        m_nHeight = kCollapsedHeight;
        m_panel.SetPhotoHidden(true);
    } else {
        m_nHeight = kExpandedHeight;
        m_panel.SetPhotoHidden(false);
    }
    CRect r;
    GetWindowRect(&r);
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&r);
        MoveWindow(r.left, r.top, r.Width(), m_nHeight);
        CRect client;
        parent->GetClientRect(&client);
        // The parent's size has not changed, so it is told to lay out again with its present
        // client size. The message is posted and is therefore handled after this command has
        // finished.
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    m_panel.Invalidate();
}

int CIdentityWnd::SetIdentity(const CPUIDIdentity& identity, CQLDataPatient* patient, LANGID language) {
    const int result = m_panel.SetIdentity(identity, patient, language);
    m_panel.Invalidate();
    // Must follow the panel's SetIdentity, which may hide the photo when it clears the patient;
    // the band's height has the last word.
    m_panel.SetPhotoHidden(m_nHeight < kExpandedHeight);
    Invalidate();
    return result;
}

void CIdentityWnd::SetPage(int page) {
    m_panel.SetPage(page);
}

// No view leaves the name and buttons as they were. The buttons are switched directly, and the
// panel's kept page does not change.
void CIdentityWnd::OnViewChanged(CView* view) {
    if (!view) return;
    const CString name = CString::FromUtf8(view->GetRuntimeClass()->m_lpszClassName);
    m_panel.SetViewClassName(name);
    m_panel.ShowButtons(name == CString::FromUtf8(kPatientManagerClass));
}

void CIdentityWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(WHITE_BRUSH));
    // The bottom edge lies below the window: only the top and side borders show.
    dc.Rectangle(client.left, client.top, client.right, client.bottom + 1);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
