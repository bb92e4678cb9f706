/*
 * Asks whether data belongs to a new patient or to one picked from a list. The caller adds
 * patients with AddPuid before the dialog opens, and OnInitDialog puts their names in the combo
 * box. Typing filters that box, so each item carries its index in m_nameList and m_puidList, which
 * OnOK uses to find the identifier. The radio handlers keep m_mode and the OK button in step with
 * the choice.
 */
#include "plover/dialogs/CMgrComplianceDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CMgrComplianceDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

constexpr COLORREF kBackground = RGB(191, 215, 219);
// Picture pixels of exactly this colour are left undrawn by OnPaint.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kPictureRightMargin = 10;

}  // namespace

CMgrComplianceDlg::CMgrComplianceDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_MGR_NEW_PATIENT, &CMgrComplianceDlg::OnNewPatient);
    MapCommand(IDC_MGR_EXISTING_PATIENT, &CMgrComplianceDlg::OnExistingPatient);
    MapControl(CBN_SELCHANGE, IDC_MGR_PATIENT_LIST, &CMgrComplianceDlg::OnSelChangePatientList);
    MapControl(CBN_EDITCHANGE, IDC_MGR_PATIENT_LIST, &CMgrComplianceDlg::OnEditChangePatientList);
}

CMgrComplianceDlg::~CMgrComplianceDlg() = default;

// Both lists grow together, so one index always names the same patient in each.
void CMgrComplianceDlg::AddPuid(CString puid, CString displayName) {
    m_puidList.Add(puid);
    m_nameList.Add(displayName);
}

void CMgrComplianceDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MGR_PATIENT_LIST, m_patientList);
    DDX_Control(dx, IDOK, m_okButton);
}

BOOL CMgrComplianceDlg::OnInitDialog() {
    SetBackgroungColor(kBackground);
    CNTRDialog::OnInitDialog();
    // Any bitmap from an earlier opening is released before a new one is attached.
    m_picture.DeleteObject();
    m_picture.LoadBitmap(IDB_PATIENT_EXCHANGE);

    if (CWnd* radio = GetDlgItem(IDC_MGR_NEW_PATIENT)) {
        SetDlgItemTextIDS(IDC_MGR_NEW_PATIENT, IDS_NEW_PATIENT_PROFILE);
        radio->SetFont(&m_smallFont);
        CheckDlgButton(IDC_MGR_NEW_PATIENT, BST_CHECKED);
    }
    m_mode = kNewPatient;
    if (CWnd* radio = GetDlgItem(IDC_MGR_EXISTING_PATIENT)) {
        SetDlgItemTextIDS(IDC_MGR_EXISTING_PATIENT, IDS_SELECT_EXISTING);
        radio->SetFont(&m_smallFont);
    }
    for (INT_PTR i = 0; i < m_nameList.GetSize(); ++i) {
        const int at = m_patientList.InsertString(static_cast<int>(i), m_nameList[i]);
        m_patientList.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    // The prompt is set as the box's text, not added as an item, so it cannot be mistaken for a
    // patient.
    SetDlgItemTextIDS(IDC_MGR_PATIENT_LIST, IDS_SELECT_PATIENT);
    m_patientList.EnableWindow(FALSE);
    return FALSE;
}

void CMgrComplianceDlg::OnNewPatient() {
    m_mode = kNewPatient;
    m_patientList.EnableWindow(FALSE);
    m_okButton.EnableWindow(TRUE);
}

void CMgrComplianceDlg::OnExistingPatient() {
    m_mode = kExistingPatient;
    m_patientList.EnableWindow(TRUE);
    // OK needs a selected patient in this mode; typed text alone is not enough.
    m_okButton.EnableWindow(m_patientList.GetCurSel() != CB_ERR);
}

void CMgrComplianceDlg::OnSelChangePatientList() {
    if (m_patientList.GetCurSel() != CB_ERR) m_okButton.EnableWindow(TRUE);
}

// Rebuilds the list as the names that begin with the typed text, ignoring case: "be" keeps Beth
// and Bella but not Adam. A selected item stays whether it matches or not.
void CMgrComplianceDlg::OnEditChangePatientList() {
    CString typed;
    m_patientList.GetWindowText(typed);
    const int selected = m_patientList.GetCurSel();
    const INT_PTR kept = selected == CB_ERR ? -1 : static_cast<INT_PTR>(m_patientList.GetItemData(selected));
    // Going backwards keeps the remaining indexes valid after each deletion. Items are removed
    // singly because ResetContent would also clear the text being typed.
    for (int i = m_patientList.GetCount() - 1; i >= 0; --i)
        if (static_cast<INT_PTR>(m_patientList.GetItemData(i)) != kept)
            m_patientList.DeleteString(static_cast<UINT>(i));

    typed.MakeLower();
    int position = 0;
    for (INT_PTR k = 0; k < m_nameList.GetSize(); ++k) {
        if (k == kept) continue;
        const CString& name = m_nameList[k];
        bool matches = typed.IsEmpty();
        if (!matches && name.GetLength() >= typed.GetLength()) {
            CString prefix = name.Left(typed.GetLength());
            prefix.MakeLower();
            matches = prefix == typed;
        }
        if (!matches) continue;
        // Matches go in from the top in m_nameList order, pushing a kept item below them.
        const int at = m_patientList.InsertString(position++, name);
        m_patientList.SetItemData(at, static_cast<DWORD_PTR>(k));
    }
    m_okButton.EnableWindow(FALSE);
    m_patientList.SetExtendedUI(TRUE);
}

// The item's data, not its position, finds the identifier, since filtering shifts positions. With
// no selection m_existingPuid is left unchanged.
void CMgrComplianceDlg::OnOK() {
    const int selected = m_patientList.GetCurSel();
    if (selected != CB_ERR) {
        const auto index = static_cast<INT_PTR>(m_patientList.GetItemData(selected));
        if (index >= 0 && index < m_puidList.GetSize()) m_existingPuid = m_puidList[index];
    }
    EndDialog(IDOK);
}

// The user may decline to give the data to any patient: nothing is chosen then.
void CMgrComplianceDlg::OnCancel() {
    EndDialog(IDCANCEL);
}

void CMgrComplianceDlg::OnPaint() {
    CPaintDC dc(this);
    if (!m_picture.GetSafeHandle()) return;
    BITMAP info{};
    m_picture.GetBitmap(&info);
    const int width = info.bmWidth;
    const int height = info.bmHeight;
    CRect client;
    GetClientRect(&client);
    const int x = client.right - kPictureRightMargin - width;
    // Centres the picture vertically: a client height of 200 and a picture height of 120 give y =
    // 40.
    const int y = (client.Height() - height) / 2;

    CDC image;
    image.CreateCompatibleDC(&dc);
    CBitmap* oldImage = image.SelectObject(&m_picture);
    CDC maskDC;
    maskDC.CreateCompatibleDC(&dc);
    CBitmap mask;
    mask.CreateBitmap(width, height, 1, 1, nullptr);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    // Copying colour to a monochrome bitmap turns pixels equal to the source's background colour
    // white and all others black, which makes the mask.
    const COLORREF oldImageBk = image.SetBkColor(kTransparent);
    maskDC.BitBlt(0, 0, width, height, &image, 0, 0, SRCCOPY);
    image.SetBkColor(oldImageBk);

    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBk = dc.SetBkColor(RGB(255, 255, 255));
    // XOR, AND, XOR draws only the opaque pixels. Where the mask is white, the AND changes nothing
    // and the second XOR restores the screen; where it is black, the AND gives 0 and the XOR
    // leaves the picture. This relies on black text and white background colours for the mask.
    dc.BitBlt(x, y, width, height, &image, 0, 0, SRCINVERT);
    dc.BitBlt(x, y, width, height, &maskDC, 0, 0, SRCAND);
    dc.BitBlt(x, y, width, height, &image, 0, 0, SRCINVERT);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);

    // The bitmaps must leave their device contexts before either is destroyed, and m_picture is
    // needed again at the next paint.
    maskDC.SelectObject(oldMask);
    image.SelectObject(oldImage);
}

void CMgrComplianceDlg::OnDestroy() {
    m_picture.DeleteObject();
    CNTRDialog::OnDestroy();
}
