/*
 * Runs the prescription form on a settings record that arrives by window message and is edited in
 * place through a pointer. UpdateCTRL shows the record, Default changes the controls, and OK
 * writes the controls back. Until a record of the right type has arrived, these three do nothing.
 * With a memory card set, OK also saves the chosen groups to it and tells the main window.
 */
#include "modules/shrike/screens/CStdSettingView.h"

#include <algorithm>

#include "common/base/HeronMessages.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWinApp.h"

namespace shrike {

IMPLEMENT_DYNCREATE_NAMED(CStdSettingView, "CStdSettingView", CTernBaseSettingsView)

namespace {

enum : UINT {
    IDS_MODEL = 2694,
    IDS_PRESSURE = 2424,
    IDS_RAMP = 2514,
    IDS_PRESSURE_ALTER = 2340,
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_DEFAULT = 2529,
    IDS_OK = 2528,
    IDS_CANCEL = 2464,
};

// The controls the card's pressure group carries, and the humidifier group's.
constexpr int kPressureGroup[] = {13030, 13171, 13145, 13148, 13056, 5032,  13174, 13169, 13158, 5031,  13159,
                                  13160, 13161, 13162, 13163, 5048,  5049,  5050,  5051,  5052,  13067, 13173,
                                  13167, 13143, 13168, 13166, 13142, 13165, 13147, 13141, 13146};

}  // namespace

CStdSettingView::CStdSettingView() : FixedPressureForm(modkit::FixedFormRules{}, kTemplate) {
    // Outside the card page Cancel has nowhere to go.
    m_bLeaveOnCancel = false;
    MapMessage(UM_SET_BASE_SETTING, &CStdSettingView::OnSetBaseSetting);
    MapCommand(modkit::IDC_CHECK_HH_INHIBITED, &CStdSettingView::OnBnClickedCheckHhInhibited);
    MapCommand(IDC_BUTTON_DEFAULT, &CStdSettingView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_OK, &CStdSettingView::OnBnClickedButtonOk);
}

CStdSettingView::~CStdSettingView() = default;

BOOL CStdSettingView::DestroyWindow() {
    return FixedPressureForm::DestroyWindow();
}

LRESULT CStdSettingView::OnSetBaseSetting(WPARAM settings, LPARAM) {
    // The sender must pass a CPPCSettings pointer, since the reinterpret_cast adjusts nothing. A
    // record of another device's type becomes null, which turns the form's actions off.
    m_pSettings = dynamic_cast<CTernStdSettings*>(reinterpret_cast<CPPCSettings*>(settings));
    // A default flag left from the record before must not be written into this one.
    m_defaultRampActivated.reset();
    return 0;
}

void CStdSettingView::DoDataExchange(CDataExchange* dx) {
    CTernBaseSettingsView::DoDataExchange(dx);
}

void CStdSettingView::UpdateCTRL() {
    if (!m_pSettings) return;
    // Created once, as this can run again for each refresh; 140 is in tenths of a point, so 14 pt.
    if (!m_TitleFont.GetSafeHandle()) m_TitleFont.CreatePointFont(140, u"Arial");
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_TitleFont);
    SetText(IDC_TITLE, LoadText(IDS_MODEL));
    SetText(IDC_PRESSURE_TITLE, LoadText(IDS_PRESSURE));
    SetText(IDC_RAMP_TITLE, LoadText(IDS_RAMP));
    SetText(modkit::IDC_CHECK_PRESSURE_ALTER, LoadText(IDS_PRESSURE_ALTER));
    SetText(IDC_BUTTON_DEFAULT, LoadText(IDS_DEFAULT));
    SetText(IDC_BUTTON_OK, LoadText(IDS_OK));
    SetText(modkit::IDC_SETTINGS_CANCEL, LoadText(IDS_CANCEL));

    FillPrescription();
    SetText(modkit::IDC_HUMIDIFIER_GROUP, LoadText(IDS_HUMIDIFIER));
    SetText(modkit::IDC_CHECK_HH_INHIBITED, LoadText(IDS_HEATING_BLOCKED));
    UpdateHHControls(*m_pSettings);
    m_Rampe.Display();
}

void CStdSettingView::InitializeControlsSettingsGroups() {
    for (int id : kPressureGroup) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, modkit::IDC_HUMIDIFIER_GROUP);
    // The humidifier's control ids form one unbroken range, both ends included.
    for (int id = modkit::IDC_HUMIDIFIER_FIRST; id <= modkit::IDC_HUMIDIFIER_LAST; ++id)
        LinkControlSettingsGroup(m_ChkHumidifier, id);
}

void CStdSettingView::OnBnClickedButtonDefault() {
    if (!m_pSettings) return;
    // Each group goes back to its defaults only while it is activated, so a group left out keeps
    // what its controls show.
    if (IsSettingsGroupActivated(m_ChkPressures)) {
        // Only the controls: the record changes with OK.
        m_defaultRampActivated = m_DefaultSettings.IsRampActivated();
        ShowDefaultPrescription(m_DefaultSettings);
    }
    if (IsSettingsGroupActivated(m_ChkHumidifier)) {
        // UpdateHHControls reads from a record, so the default level goes into a copy; the real
        // record stays as it was until OK.
        CTernStdSettings shown(*m_pSettings);
        shown.SetHumidifierLevel(m_DefaultSettings.GetHumidifierLevel());
        UpdateHHControls(shown);
    }
    m_Rampe.Display();
}

void CStdSettingView::OnBnClickedButtonOk() {
    if (!m_pSettings) return;
    // Moves the controls' contents into the form's members first, so that the collecting below
    // does not read old values.
    UpdateData(TRUE);
    CollectPrescription(*m_pSettings);
    // Empty unless Default was pressed with the pressure group active since the record arrived.
    // Set after CollectPrescription so that the default has the last word.
    if (m_defaultRampActivated) m_pSettings->SetRampActivated(*m_defaultRampActivated);
    CollectHHControls(*m_pSettings);
    // The card is written before the main window hears of it; SendMessage returns once the command
    // has been handled.
    if (m_pSCard) {
        SaveSettingsGroupsToSCard();
        if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, modkit::CMD_CARD_SETTINGS_DONE, 0);
    }
}

}  // namespace shrike
