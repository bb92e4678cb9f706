/*
 * Turns seven public flags into one check box and two groups of three radio buttons, and back.
 * OnInitDialog sets the controls from the flags; OnOK reads them back before it calls the base
 * class, so a Cancel leaves the flags as the caller set them.
 */
#include "plover/dialogs/CSetGeneralValuesDlg.h"

#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetGeneralValuesDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {}  // namespace

CSetGeneralValuesDlg::CSetGeneralValuesDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CSetGeneralValuesDlg::~CSetGeneralValuesDlg() = default;

BOOL CSetGeneralValuesDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_GV_SCREEN_GROUP, IDS_SETTINGS_SCREEN);
    SetDlgItemTextIDS(IDC_GV_PRINT, IDS_PROPOSE_PRINT);
    const CString actions = LoadText(IDS_ACTIONS_AFTER_DOWNLOAD);
    SetDlgItemText(IDC_GV_DEVICE_GROUP, actions + u" (" + LoadText(IDS_DIRECT_LINK) + u") ");
    SetDlgItemText(IDC_GV_CARD_GROUP, actions + u" (" + LoadText(IDS_MEMORY_CARD) + u") ");
    SetDlgItemTextIDS(IDC_GV_DEVICE_NEVER, IDS_NEVER_ERASE_DEVICE);
    SetDlgItemTextIDS(IDC_GV_DEVICE_ASK, IDS_ASK_ERASE_DEVICE);
    SetDlgItemTextIDS(IDC_GV_DEVICE_ALWAYS, IDS_ALWAYS_ERASE_DEVICE);
    SetDlgItemTextIDS(IDC_GV_CARD_NEVER, IDS_NEVER_ERASE_CARD);
    SetDlgItemTextIDS(IDC_GV_CARD_ASK, IDS_ASK_ERASE_CARD);
    SetDlgItemTextIDS(IDC_GV_CARD_ALWAYS, IDS_ALWAYS_ERASE_CARD);

    CheckDlgButton(IDC_GV_PRINT, m_askToPrint ? BST_CHECKED : BST_UNCHECKED);
    // The three buttons of a group must have consecutive ids in the order never, ask, always. If
    // several flags are set, the first in that order wins: ask and always together give first + 1.
    // With no flag set, chosen stays 0 and the group opens with nothing checked.
    const auto checkFirst = [this](bool never, bool ask, bool always, int first) {
        const int chosen = never ? first : ask ? first + 1 : always ? first + 2 : 0;
        if (chosen) CheckRadioButton(first, first + 2, chosen);
    };
    checkFirst(m_deviceNeverErase, m_deviceAskErase, m_deviceAlwaysErase, IDC_GV_DEVICE_NEVER);
    checkFirst(m_cardNeverErase, m_cardAskErase, m_cardAlwaysErase, IDC_GV_CARD_NEVER);
    return TRUE;
}

void CSetGeneralValuesDlg::OnOK() {
    // A group left with nothing checked gives three false flags.
    const auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
    m_askToPrint = checked(IDC_GV_PRINT);
    m_deviceNeverErase = checked(IDC_GV_DEVICE_NEVER);
    m_deviceAskErase = checked(IDC_GV_DEVICE_ASK);
    m_deviceAlwaysErase = checked(IDC_GV_DEVICE_ALWAYS);
    m_cardNeverErase = checked(IDC_GV_CARD_NEVER);
    m_cardAskErase = checked(IDC_GV_CARD_ASK);
    m_cardAlwaysErase = checked(IDC_GV_CARD_ALWAYS);
    CNTRDialog::OnOK();
}
