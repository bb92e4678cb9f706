#include "modules/gannet/screens/ConfigSettingsDlg.h"

#include <algorithm>
#include <iterator>

#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "modules/kit/screens/ProgrammedSets.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/SetHourDlg.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(ConfigSettingsDlg, "ConfigSettingsDlg", ConfigSetVisuDlg)

namespace {

enum : UINT {
    IDS_MODIFICATION_TITLE = 2597,
    IDS_NEW_SETTING = 2096,
    IDS_DELETE_SET = 2265,
    IDS_ROW = 2598,
    IDS_CURRENT_SETTINGS = 2643,
    IDS_DATE_BEFORE = 2601,
    IDS_DATE_TAKEN = 2602,
};

constexpr const char16_t* kModelName = u"Somnivale Cedar";

}  // namespace

ConfigSettingsDlg::ConfigSettingsDlg(CTernAutoData* data, CWnd* parent)
    : ConfigSetVisuDlg(settings_ids::IDD_PROGRAMMED_SETS_EDIT, data, parent) {
    MapCommand(IDC_BUTTON_NEW_SET, &ConfigSettingsDlg::OnBnClickedButtonNewSet);
    MapCommand(IDC_BUTTON_DELETE_SET, &ConfigSettingsDlg::OnBnClickedButtonDeleteSet);
    MapCommandRange(IDC_BUTTON_CHANGE_FIRST, IDC_BUTTON_CHANGE_LAST, &ConfigSettingsDlg::OnChange);
}

ConfigSettingsDlg::~ConfigSettingsDlg() = default;

BOOL ConfigSettingsDlg::OnInitDialog() {
    ConfigSetVisuDlg::OnInitDialog();
    CString caption;
    if (caption.LoadString(IDS_MODIFICATION_TITLE)) SetWindowText(caption);
    m_NewButton.SubclassDlgItem(IDC_BUTTON_NEW_SET, this);
    SetDlgItemTextIDS(IDC_BUTTON_NEW_SET, static_cast<int>(IDS_NEW_SETTING));
    m_DeleteButton.SubclassDlgItem(IDC_BUTTON_DELETE_SET, this);
    SetDlgItemTextIDS(IDC_BUTTON_DELETE_SET, static_cast<int>(IDS_DELETE_SET));
    const int rows = RowCount();
    m_ChangeButtons = std::vector<CButton>(static_cast<std::size_t>(std::max(rows, 1)));
    for (int j = 1; j < rows; ++j) {
        CButton& button = m_ChangeButtons[static_cast<std::size_t>(j)];
        button.SubclassDlgItem(static_cast<UINT>(IDC_BUTTON_CHANGE_FIRST + j - 1), this);
        CString text;
        text.Format(IDS_ROW, j);
        button.SetWindowText(text);
    }
    // Buttons of rows the device has no slot for stay there, disabled.
    for (int id = IDC_BUTTON_CHANGE_FIRST + std::max(rows - 1, 0); id <= IDC_BUTTON_CHANGE_LAST; ++id)
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
    EnableButtons();
    UpdateSetsText();
    SetDlgItemTextIDS(IDC_ROW_FRAME, static_cast<int>(IDS_CURRENT_SETTINGS));
    return TRUE;
}

void ConfigSettingsDlg::EnableButtons() {
    const int rows = RowCount();
    const int sets = static_cast<int>(m_Sets.size());
    for (int j = 1; j < rows; ++j) {
        CButton& button = m_ChangeButtons[static_cast<std::size_t>(j)];
        if (button.GetSafeHwnd()) button.EnableWindow(j < sets);
    }
    if (m_DeleteButton.GetSafeHwnd()) m_DeleteButton.EnableWindow(sets >= 2);
    // Without a row for a programmed set there is nothing to add.
    if (m_NewButton.GetSafeHwnd()) m_NewButton.EnableWindow(rows >= 2);
}

void ConfigSettingsDlg::OnChange(UINT id) {
    if (m_Sets.empty()) return;
    ModifySet(id - IDC_BUTTON_CHANGE_FIRST + 1);
}

bool ConfigSettingsDlg::ModifySet(unsigned number) {
    if (m_Sets.empty()) return false;
    auto it =
        std::find_if(m_Sets.begin(), m_Sets.end(), [number](const ConfigSet& s) { return s.m_SetNumber == number; });
    if (it == m_Sets.end()) return false;
    const CTernAutoSettings copy = it->m_Settings;
    DlgCPAPSettings dialog(this);
    dialog.SetDeviceDefaultSettings(m_DefaultSettings);
    dialog.SetDeviceSettings(copy);
    dialog.SetUnit(copy.GetStringPressureUnit());
    dialog.SetDispProgReg(false);
    dialog.SetInitCTRLDone(false);
    CString title;
    copy.GetPilotModeString(title);
    dialog.SetTitle(title + u"  " + kModelName);
    if (dialog.DoModal() == IDCANCEL) return false;
    CTernAutoSettings result;
    dialog.GetNewSettings(result);
    it->SetSettings(result);
    UpdateSetsText();
    return true;
}

bool ConfigSettingsDlg::AskSetDate(CMyOleDateTime& date, const CMyOleDateTime& start) {
    SetHourDlg dialog(this);
    dialog.m_DateTime = start;
    if (dialog.DoModal() != IDOK) return false;
    date = dialog.m_DateTime;
    return true;
}

void ConfigSettingsDlg::OnBnClickedButtonNewSet() {
    if (m_Sets.empty() || RowCount() < 2) return;
    // The new set starts from the latest programmed settings (or the current ones).
    ConfigSet fresh = m_Sets.back();
    CMyOleDateTime date;
    if (!AskSetDate(date, fresh.GetConfigDateTime())) return;
    switch (modkit::CheckNewSetDate(m_Sets, date)) {
        case modkit::NewSetDate::BeforeDeviceClock:
            AfxMessageBox(IDS_DATE_BEFORE, MB_OK | MB_ICONWARNING);
            return;
        case modkit::NewSetDate::AlreadyProgrammed:
            AfxMessageBox(IDS_DATE_TAKEN, MB_OK | MB_ICONWARNING);
            return;
        case modkit::NewSetDate::Accepted:
            break;
    }
    // A full list loses its latest set, but only once the new set is confirmed: until then it is
    // kept aside and comes back when the new set is cancelled.
    std::list<ConfigSet> kept;
    const int capacity = std::min(m_SlotCount, kRows);
    if (static_cast<int>(m_Sets.size()) >= capacity && m_Sets.size() >= 2)
        kept.splice(kept.begin(), m_Sets, std::prev(m_Sets.end()));
    fresh.m_Settings.SetConfigDateTime(date);
    const int position = modkit::InsertSet(m_Sets, fresh);
    UpdateSetsText();
    if (!ModifySet(static_cast<unsigned>(position))) {
        auto it = std::next(m_Sets.begin(), position);
        m_Sets.erase(it);
        m_Sets.splice(m_Sets.end(), kept);
    }
    EnableButtons();
    UpdateSetsText();
}

void ConfigSettingsDlg::OnBnClickedButtonDeleteSet() {
    if (m_Sets.size() < 2) return;
    m_Sets.pop_back();
    EnableButtons();
    UpdateSetsText();
}

}  // namespace gannet
