/*
 * Adds eleven humidifier level radios to the Tern configuration dialog. The caller sets
 * m_pSettings before the dialog opens; OnInitDialog shows its level, OnOK keeps the checked one in
 * m_HumidifierSetting, and ApplyHumidifierSetting, called afterwards, is the step that writes it
 * to a record.
 */
#include "modules/kit/morvane/screens/UserConfigDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/morvane/CBaseSettings.h"

namespace modkit::morvane {

IMPLEMENT_DYNAMIC_NAMED(UserConfigDlg, "UserConfigDlg", CTernUserConfigDlg)

namespace {
constexpr UINT IDS_HUMIDIFIER = 2461;
}

UserConfigDlg::UserConfigDlg(CWnd* parent) : CTernUserConfigDlg(kTemplate, parent) {
    MapCommand(IDC_PERMANENT_HH, &UserConfigDlg::UpdatePermanentHumidifier);
}

UserConfigDlg::~UserConfigDlg() = default;

void UserConfigDlg::DoDataExchange(CDataExchange* dx) {
    CTernUserConfigDlg::DoDataExchange(dx);
    DDX_Check(dx, IDC_PERMANENT_HH, m_PermanentHH);
    DDX_Check(dx, IDC_VALIDATED_HH, m_ValidatedHH);
}

BOOL UserConfigDlg::OnInitDialog() {
    CTernUserConfigDlg::OnInitDialog();
    const bool usable = m_pSettings && m_pSettings->IsHumidifierPCB() &&
                        (m_pSettings->IsPermanentHH() ? true : m_pSettings->IsValidatedHH() != 0);
    // The radio ids must run on without a gap: level 10 is 13476 + 10 = 13486.
    for (int level = 0; level < kHHLevels; ++level) {
        CButton& radio = m_HHLevels[level];
        radio.SubclassDlgItem(static_cast<UINT>(IDC_HH_OFF + level), this);
        radio.SetCheck(BST_UNCHECKED);
        radio.EnableWindow(usable);
    }
    // The level shows even when the radios are disabled; one of 11 or more has no radio and leaves
    // them all clear.
    if (m_pSettings && m_pSettings->GetHumidifierSetting() < kHHLevels)
        m_HHLevels[m_pSettings->GetHumidifierSetting()].SetCheck(BST_CHECKED);
    m_PermanentCheck.SubclassDlgItem(IDC_PERMANENT_HH, this);
    m_ValidatedRadio.SubclassDlgItem(IDC_VALIDATED_HH, this);
    m_NotValidatedRadio.SubclassDlgItem(IDC_NOT_VALIDATED_HH, this);
    // Hidden, yet still attached, because DoDataExchange and UpdatePermanentHumidifier work on
    // these controls.
    for (CButton* b : {&m_PermanentCheck, &m_ValidatedRadio, &m_NotValidatedRadio}) b->ShowWindow(SW_HIDE);
    SetDlgItemTextIDS(IDC_HUMIDIFIER_GROUP, static_cast<int>(IDS_HUMIDIFIER));
    // FALSE keeps the dialog manager from setting the default focus.
    return FALSE;
}

void UserConfigDlg::UpdatePermanentHumidifier() {
    const bool permanent = m_PermanentCheck.GetCheck() == BST_CHECKED;
    m_ValidatedRadio.EnableWindow(!permanent);
    m_NotValidatedRadio.EnableWindow(!permanent);
    UpdateData(TRUE);
}

void UserConfigDlg::OnOK() {
    // Kept, not written: the caller's record changes only once the caller has confirmed.
    m_HumidifierSetting = -1;
    for (int level = 0; level < kHHLevels; ++level)
        if (m_HHLevels[level].GetSafeHwnd() && m_HHLevels[level].GetCheck() == BST_CHECKED) m_HumidifierSetting = level;
    CTernUserConfigDlg::OnOK();
}

void UserConfigDlg::ApplyHumidifierSetting(CBaseSettings& settings) const {
    // Without the test, -1 would be cast to 255 and stored as a level.
    if (m_HumidifierSetting >= 0) settings.SetHumidifierSetting(static_cast<BYTE>(m_HumidifierSetting));
}

}  // namespace modkit::morvane
