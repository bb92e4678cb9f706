/*
 * Runs a small modal form that gathers a patient's names and identifier and closes only when they
 * are acceptable. Values travel between the string members and the edit controls through
 * DoDataExchange. OnOK pulls them in, lets the optional identifier check judge or alter the ID,
 * settles a missing last name, then writes the results back before closing. The picture loaded at
 * start-up is drawn on each paint and released on destruction.
 */
#include "plover/patient/CNewPatientFastDlg.h"

#include "common/dialogs/MsgDlg.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDataExchange.h"
#include "plover/patient/PatientResourceIds.h"

IMPLEMENT_DYNAMIC(CNewPatientFastDlg, CNTRDialog)

using namespace plover::patient;

namespace {

constexpr COLORREF kBackground = RGB(191, 215, 219);
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kBitmapRightMargin = 10;

}  // namespace

CNewPatientFastDlg::CNewPatientFastDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CNewPatientFastDlg::~CNewPatientFastDlg() = default;

void CNewPatientFastDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NP_LAST_NAME, m_lastName);
    DDX_Text(dx, IDC_NP_MAIDEN_NAME, m_maidenName);
    DDX_Text(dx, IDC_NP_MIDDLE_NAME, m_middleName);
    DDX_Text(dx, IDC_NP_FIRST_NAME, m_firstName);
    DDX_Text(dx, IDC_NP_PATIENT_ID, m_patientID);
}

BOOL CNewPatientFastDlg::OnInitDialog() {
    SetBackgroungColor(kBackground);
    CNTRDialog::OnInitDialog();
    m_lastNameEdit.SubclassDlgItem(IDC_NP_LAST_NAME, this);
    m_maidenNameEdit.SubclassDlgItem(IDC_NP_MAIDEN_NAME, this);
    m_middleNameEdit.SubclassDlgItem(IDC_NP_MIDDLE_NAME, this);
    m_firstNameEdit.SubclassDlgItem(IDC_NP_FIRST_NAME, this);
    m_patientIDEdit.SubclassDlgItem(IDC_NP_PATIENT_ID, this);
    // Empties the bitmap object first, so that a second run of the same dialog object can attach a
    // new handle.
    m_bitmap.DeleteObject();
    m_bitmap.LoadBitmap(IDB_NEW_PATIENT);

    if (CWnd* title = GetDlgItem(IDC_NP_TITLE)) title->SetFont(&m_largeFont);
    SetDlgItemTextIDS(IDC_NP_TITLE, IDS_NEW_PATIENT_PROFILE);
    SetDlgItemTextIDS(IDC_NP_LAST_NAME_LABEL, IDS_LAST_NAME);
    SetDlgItemTextIDS(IDC_NP_FIRST_NAME_LABEL, IDS_FIRST_NAME);
    SetDlgItemText(IDC_NP_MAIDEN_NAME_LABEL, u"(" + LoadText(IDS_MAIDEN_NAME) + u")");
    SetDlgItemText(IDC_NP_MIDDLE_NAME_LABEL, u"(" + LoadText(IDS_MIDDLE_NAME) + u")");
    SetDlgItemTextIDS(IDC_NP_PATIENT_ID_LABEL, IDS_PATIENT_ID);
    m_lastNameEdit.SetFocus();
    // FALSE tells the dialog manager to keep the focus set just above.
    return FALSE;
}

void CNewPatientFastDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The identifier first: a refused one is never offered as the name.
    if (m_checkId && !m_checkId(m_patientID)) {
        // The check takes the ID by reference, so its altered text must be put back into the edit.
        SetDlgItemText(IDC_NP_PATIENT_ID, m_patientID);
        if (CWnd* id = GetDlgItem(IDC_NP_PATIENT_ID)) id->SetFocus();
        return;
    }
    if (m_lastName.IsEmpty()) {
        MsgDlg box(this);
        const CString usedAs =
            LoadText(IDS_STRING_USED_AS_NAME) + u" " + m_patientID + u" (" + LoadText(IDS_PATIENT_ID) + u")";
        if (box.DoModal(IDS_WARNING, LoadText(IDS_NAME_NOT_ENTERED), usedAs, CString(), 1) != IDOK) return;
        m_lastName = m_patientID;
    }
    // Shows the substituted name and any ID the check altered; a base OnOK that reads the controls
    // again, as MFC's does, would otherwise bring the old text back.
    UpdateData(FALSE);
    CNTRDialog::OnOK();
}

void CNewPatientFastDlg::OnPaint() {
    // Constructed before the early return because it validates the update region; without it
    // WM_PAINT would keep arriving.
    CPaintDC dc(this);
    if (!m_bitmap.GetSafeHandle()) return;
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    // Right-aligned: a client width of 400 and a 120-pixel bitmap give x = 400 - 10 - 120 = 270.
    const int x = client.right - kBitmapRightMargin - info.bmWidth;
    const int y = (client.Height() - info.bmHeight) / 2;
    dc.TransparentBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, info.bmWidth, info.bmHeight, kTransparent);
    // GDI cannot delete a bitmap still selected into a device context, and OnDestroy deletes this
    // one.
    memory.SelectObject(old);
}

void CNewPatientFastDlg::OnDestroy() {
    m_bitmap.DeleteObject();
    CNTRDialog::OnDestroy();
}
