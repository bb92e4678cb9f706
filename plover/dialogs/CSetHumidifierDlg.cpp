/*
 * Edits a humidifier level and a heating-blocked flag. DoDataExchange carries both between members
 * and controls, and a click on the box goes through OnHeatingBlockedClicked, which changes only
 * the controls until OK saves them.
 */
#include "plover/dialogs/CSetHumidifierDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetHumidifierDlg, CNTRDialog)

using namespace plover::dialogs;

CSetHumidifierDlg::CSetHumidifierDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_HEATING_BLOCKED, &CSetHumidifierDlg::OnHeatingBlockedClicked);
}

CSetHumidifierDlg::~CSetHumidifierDlg() = default;

void CSetHumidifierDlg::SetHumidifier(bool heatingEnabled, int level) {
    m_heatingBlocked = !heatingEnabled;
    m_level = level;
}

void CSetHumidifierDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    int blocked = m_heatingBlocked ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, IDC_HEATING_BLOCKED, blocked);
    int level = m_level;
    DDX_Radio(dx, IDC_HUMIDIFIER_LEVEL_FIRST, level);
    if (!dx->m_bSaveAndValidate) return;
    m_heatingBlocked = blocked == BST_CHECKED;
    // A preset level no button stands for is kept rather than read back as -1.
    if (level >= 0) m_level = level;
}

BOOL CSetHumidifierDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_VALUE_GROUP, IDS_MODIFY_HUMIDIFIER);
    // This only greys the buttons: a preset level of 5 with the heating blocked stays selected and
    // comes back as 5 unless the box is clicked.
    if (m_heatingBlocked) EnableLevels(false);
    return TRUE;
}

void CSetHumidifierDlg::EnableLevels(bool enable) {
    // The level buttons need consecutive ids, since the level is the offset from the first one.
    for (int i = 0; i < kHumidifierLevels; ++i)
        if (CWnd* level = GetDlgItem(static_cast<int>(IDC_HUMIDIFIER_LEVEL_FIRST) + i)) level->EnableWindow(enable);
}

void CSetHumidifierDlg::OnHeatingBlockedClicked() {
    EnableLevels(IsDlgButtonChecked(IDC_HEATING_BLOCKED) != BST_CHECKED);
    // The first button is offset 0, so the next save reads level 0.
    CheckRadioButton(IDC_HUMIDIFIER_LEVEL_FIRST, IDC_HUMIDIFIER_LEVEL_FIRST + kHumidifierLevels - 1,
                     IDC_HUMIDIFIER_LEVEL_FIRST);
}
