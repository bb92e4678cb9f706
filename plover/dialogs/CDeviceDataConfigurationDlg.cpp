/*
 * Labels the erasure dialog from string resources, starts it on the mildest choice and, on OK,
 * turns the checked radio button into m_EraseKind.
 */
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"

#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(CDeviceDataConfigurationDlg, CNTRDialog)

CDeviceDataConfigurationDlg::CDeviceDataConfigurationDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CDeviceDataConfigurationDlg::~CDeviceDataConfigurationDlg() = default;

BOOL CDeviceDataConfigurationDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    using namespace plover::texts;
    const struct {
        int id;
        UINT text;
    } texts[] = {
        {IDC_TITLE, IDS_ERASING_DATA},
        {IDC_SAME_PATIENT, IDS_SAME_PATIENT},
        {IDC_ERASE_SESSIONS, IDS_ERASE_SESSIONS},
        {IDC_ERASE_SESSIONS_TEXT, IDS_ERASE_SESSIONS_EXPLAINED},
        {IDC_ERASE_SESSIONS_AND_GLOBAL, IDS_ERASE_SESSIONS_AND_GLOBAL},
        {IDC_ERASE_SESSIONS_AND_GLOBAL_TEXT, IDS_ERASE_SESSIONS_AND_GLOBAL_EXPLAINED},
        {IDC_NEW_PATIENT, IDS_NEW_PATIENT},
        {IDC_NEW_PATIENT_RECONFIGURE, IDS_NEW_PATIENT_RECONFIGURATION},
    };
    for (const auto& t : texts) SetDlgItemTextIDS(t.id, static_cast<int>(t.text));
    for (int id : {IDC_TITLE, IDC_NEW_PATIENT, IDC_SAME_PATIENT})
        if (CWnd* label = GetDlgItem(id)) label->SetFont(&m_smallFont);
    // The range runs from 13256 to 13258, so the three choices need consecutive ids.
    CheckRadioButton(IDC_ERASE_SESSIONS, IDC_NEW_PATIENT_RECONFIGURE, IDC_ERASE_SESSIONS);
    return TRUE;
}

void CDeviceDataConfigurationDlg::OnOK() {
    // The kind is the distance of the button's id from IDC_SAME_PATIENT: 13257 - 13255 = 2, which
    // is kSessionsAndGlobal. The ids and the EraseKind values must therefore change together.
    // GetCheckedRadioButton gives 0 when no button is on.
    const int checked = GetCheckedRadioButton(IDC_ERASE_SESSIONS, IDC_NEW_PATIENT_RECONFIGURE);
    // One of the three is always on; should none be, the mildest erasure is the answer.
    m_EraseKind = checked != 0 ? checked - IDC_SAME_PATIENT : kSessionsOnly;
    CNTRDialog::OnOK();
}
