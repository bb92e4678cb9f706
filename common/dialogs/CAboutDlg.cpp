/*
 * Paints the About box by hand over a dialog template whose controls serve partly as data.
 * OnCreate makes the ground brush, OnInitDialog fills the texts and loads the pictures, and
 * OnPaint reads the positions of placeholder controls to draw the pictures there. The title
 * control is filled and hidden at the start, then read back for the banner text. OnDestroy frees
 * the pictures and the brush, and both are made anew if the window is created again.
 */
#include "common/dialogs/CAboutDlg.h"

#include "common/base/CommonLibrary.h"
#include "common/dialogs/DialogTexts.h"
#include "common/resources/CommonResourceIds.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CNTRDialog)

namespace {

using namespace common::res;
using namespace common::texts;

constexpr COLORREF kTeal = RGB(191, 215, 219);
constexpr COLORREF kTransparentKey = RGB(255, 0, 255);
// Same order as m_bitmaps: OnInitDialog loads entry i into picture i, and OnPaint picks the
// pictures by these positions.
constexpr UINT kBitmapIds[] = {IDB_ABOUT_LOGO, IDB_ABOUT_MAKER, IDB_ABOUT_BANNER};

void DrawPicture(CDC& dc, CBitmap& bitmap, int x, int y) {
    // A picture that did not load is left out, and the rest of the box is still painted.
    if (!bitmap.GetSafeHandle()) return;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.TransparentBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, info.bmWidth, info.bmHeight, kTransparentKey);
    memory.SelectObject(old);
}

// The zeroed record makes a missing picture count as 0 wide, so the centring sums in OnPaint need
// no special case.
int PictureWidth(CBitmap& bitmap) {
    BITMAP info{};
    if (bitmap.GetSafeHandle()) bitmap.GetBitmap(&info);
    return info.bmWidth;
}

int PictureHeight(CBitmap& bitmap) {
    BITMAP info{};
    if (bitmap.GetSafeHandle()) bitmap.GetBitmap(&info);
    return info.bmHeight;
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_ABOUT_DEMO, &CAboutDlg::OnDemo);
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::OnCreate(LPCREATESTRUCT cs) {
    if (CNTRDialog::OnCreate(cs) == -1) return -1;
    // Frees the brush of an earlier window first, as the object may be created more than once.
    m_tealBrush.DeleteObject();
    m_tealBrush.CreateSolidBrush(kTeal);
    return 0;
}

BOOL CAboutDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    CString version;
    version.Format(u"%s : %s", LoadText(IDS_VERSION), m_version);
    SetDlgItemText(IDC_ABOUT_VERSION, version.GetString());
    SetDlgItemTextIDS(IDC_ABOUT_DIRECTIVE, IDS_DIRECTIVE);
    SetDlgItemTextIDS(IDC_ABOUT_PURPOSE, IDS_MANAGEMENT_OF_DEVICES);
    // Hidden just below, but still needed: DrawBannerText reads the product title back from this
    // control.
    SetDlgItemTextIDS(IDC_ABOUT_TITLE, IDS_APP_TITLE);
    if (CWnd* title = GetDlgItem(IDC_ABOUT_TITLE)) title->ShowWindow(SW_HIDE);
    if (CWnd* demo = GetDlgItem(IDC_ABOUT_DEMO)) demo->ShowWindow(SW_HIDE);
    // The OK button carries the user manual caption, so IDOK here means that the manual was asked
    // for.
    SetDlgItemTextIDS(IDOK, IDS_USER_MANUAL);
    SetDlgItemTextIDS(IDCANCEL, IDS_CLOSE);
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
        m_bitmaps[i].DeleteObject();
        m_bitmaps[i].LoadBitmap(kBitmapIds[i], GetGraphicsHINSTANCE());
    }
    return FALSE;
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush* oldBrush = m_tealBrush.GetSafeHandle() ? dc.SelectObject(&m_tealBrush) : nullptr;
    dc.Rectangle(&client);
    if (oldBrush) dc.SelectObject(oldBrush);
    // The placeholders mark where the pictures go; the pictures are drawn in their stead.
    const auto place = [this](UINT id) {
        // Stays empty when the template lacks the control. A hidden control keeps its rectangle,
        // so later paints find the same place although the first one hid it.
        CRect r;
        if (CWnd* item = GetDlgItem(static_cast<int>(id))) {
            item->GetWindowRect(&r);
            ScreenToClient(&r);
            if (item->IsWindowVisible()) item->ShowWindow(SW_HIDE);
        }
        return r;
    };
    const CRect logo = place(IDC_ABOUT_LOGO_PLACE);
    const CRect maker = place(IDC_ABOUT_MAKER_PLACE);
    // Called only to hide this placeholder; no picture is drawn in its place.
    place(IDC_ABOUT_PLANT_PLACE);
    DrawPicture(dc, m_bitmaps[0], logo.left + (logo.Width() - PictureWidth(m_bitmaps[0])) / 2, logo.top);
    DrawPicture(dc, m_bitmaps[1], maker.left, maker.top);
    // Centred across the client area: 400 wide with a 300 wide banner gives a left edge of 50.
    const int bannerLeft = (client.Width() - PictureWidth(m_bitmaps[2])) / 2;
    DrawPicture(dc, m_bitmaps[2], bannerLeft, 20);
    DrawBannerText(dc,
                   CRect(bannerLeft, 20, bannerLeft + PictureWidth(m_bitmaps[2]), 20 + PictureHeight(m_bitmaps[2])));
}

// The banner names the product, whose title the template hides, and its version: an empty band
// named nothing.
void CAboutDlg::DrawBannerText(CDC& dc, const CRect& banner) {
    // A banner picture that did not load has no width or height, so no text is drawn without its
    // ground.
    if (banner.IsRectEmpty()) return;
    CString title;
    GetDlgItemText(IDC_ABOUT_TITLE, title);
    if (title.IsEmpty()) title = u"Heron";
    CFont* oldFont = m_largeFont.GetSafeHandle() ? dc.SelectObject(&m_largeFont) : nullptr;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(255, 255, 255));
    CRect inside = banner;
    // Keeps title and version 14 pixels from the banner's ends; both share this rectangle, one
    // aligned left and the other right.
    inside.DeflateRect(14, 0);
    dc.DrawText(title, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!m_version.IsEmpty()) dc.DrawText(m_version, &inside, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    if (oldFont) dc.SelectObject(oldFont);
}

// The base class is asked first, so its device context settings and brush stand for everything but
// static controls. Statics get the teal brush and transparent text, to blend with the painted
// ground.
HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    if (kind == CTLCOLOR_STATIC && m_tealBrush.GetSafeHandle()) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_tealBrush);
    }
    return brush;
}

// Only sets the flag, which the caller reads through GetCreateDemoPatients; the box stays open.
void CAboutDlg::OnDemo() {
    m_createDemoPatients = true;
}

void CAboutDlg::OnDestroy() {
    for (CBitmap& bitmap : m_bitmaps) bitmap.DeleteObject();
    m_tealBrush.DeleteObject();
    CNTRDialog::OnDestroy();
}
