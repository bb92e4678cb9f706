/*
 * Lets the user edit a device's languages, reminders, pressure unit and contrast, working on
 * members that the caller fills beforehand. OnInitDialog binds the controls and spreads the
 * members over them, DoDataExchange carries the reminders both ways, and OnOK gathers the rest.
 * Languages are counted in two ways: a slot is a fixed row of the screen, while a position counts
 * the available slots only. m_SlotOfPosition, built in OnInitDialog, turns a position into its
 * slot, and the click handler and OnOK both depend on it.
 */
#include "plover/dialogs/CTernUserConfigDlg.h"

#include "platform/ui/CDataExchange.h"
#include "plover/dialogs/DeviceDialogTexts.h"

IMPLEMENT_DYNAMIC(CTernUserConfigDlg, CNTRDialog)

namespace {

using namespace plover::texts;

// The names of slots 1 to 18; the others are "Language n".
constexpr UINT kSlotNames[] = {IDS_FRENCH, IDS_ENGLISH_US, 2098, 2099,        2100,      2101,
                               2102,       2103,           2104, 2105,        2106,      2107,
                               2108,       2109,           2110, IDS_TURKISH, IDS_GREEK, IDS_JAPANESE};
// Indexed by reminder number like kRestartIds, kPeriodIds, kNextDateIds and kMonthsIds, so a new
// order has to be applied to all of them and to the indexes in the click handlers.
constexpr UINT kReminderNames[CTernUserConfigDlg::kReminders] = {IDS_FILTER, IDS_MASK, IDS_SERVICE, IDS_MEMORY_CARD};
constexpr int kUnitHPaValue = 255;
constexpr int kMinContrast = 1;
constexpr int kMaxContrast = 10;
constexpr int kDefaultContrast = 5;

}  // namespace

CTernUserConfigDlg::CTernUserConfigDlg(CWnd* parent) : CTernUserConfigDlg(kTemplate, parent) {}

// Both constructors end here, so a derived dialog with its own template gets the same command
// handlers, provided its controls keep these numbers.
CTernUserConfigDlg::CTernUserConfigDlg(UINT templateId, CWnd* parent) : CNTRDialog(templateId, parent) {
    MapCommand(kRestartIds[0], &CTernUserConfigDlg::OnCheck1Filtre);
    MapCommand(kRestartIds[1], &CTernUserConfigDlg::OnCheck1Mask);
    MapCommand(kRestartIds[2], &CTernUserConfigDlg::OnCheck1Service);
    MapCommand(kRestartIds[3], &CTernUserConfigDlg::OnCheck1Scard);
    // The range 13073 to 13104 covers 32 check boxes, one a slot, with one handler for them all.
    MapCommandRange(IDC_FIRST_ACTIVATED, IDC_LAST_ACTIVATED, &CTernUserConfigDlg::OnCheckActiveLanguage);
}

CTernUserConfigDlg::~CTernUserConfigDlg() = default;

void CTernUserConfigDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (int r = 0; r < kReminders; ++r) {
        DDX_Text(dx, kPeriodIds[r], m_Reminders[r].period);
        DDV_MinMaxByte(dx, m_Reminders[r].period, 0, kMaxPeriod);
        DDX_Text(dx, kNextDateIds[r], m_Reminders[r].nextDate);
        DDX_Check(dx, kRestartIds[r], m_Reminders[r].restart);
    }
    // Runs after the exchange so that it sees the periods just moved. A period of 0 hides the
    // reminder's next date.
    for (int r = 0; r < kReminders; ++r)
        if (CWnd* date = GetDlgItem(kNextDateIds[r])) date->ShowWindow(m_Reminders[r].period != 0 ? SW_SHOW : SW_HIDE);
}

BOOL CTernUserConfigDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_AvailableCount = 0;
    for (int& slot : m_SlotOfPosition) slot = 0;
    for (int i = 0; i < kSlots; ++i) {
        m_Activated[i].SubclassDlgItem(static_cast<UINT>(IDC_FIRST_ACTIVATED + i), this);
        m_Current[i].SubclassDlgItem(static_cast<UINT>(IDC_FIRST_CURRENT + i), this);
        // Example: available 0b1011 means slots 0, 1 and 3, which get positions 0, 1 and 2.
        // Activated 0b101 then ticks positions 0 and 2, that is slots 0 and 3, not slot 2.
        if (m_AvailableLanguages & (1 << i)) {
            const int p = m_AvailableCount;
            m_SlotOfPosition[p] = i;
            m_Activated[i].EnableWindow(TRUE);
            m_Activated[i].SetCheck((m_ActivatedLanguages & (1 << p)) ? BST_CHECKED : BST_UNCHECKED);
            // A language can be made current only while it is activated; OnCheckActiveLanguage
            // keeps the same rule after each click.
            m_Current[i].EnableWindow(m_Activated[i].GetCheck() == BST_CHECKED);
            m_Current[i].SetCheck(p == m_CurrentLanguage ? BST_CHECKED : BST_UNCHECKED);
            ++m_AvailableCount;
        } else {
            m_Activated[i].EnableWindow(FALSE);
            m_Current[i].EnableWindow(FALSE);
            m_Activated[i].SetCheck(BST_UNCHECKED);
        }
    }
    m_UnitCmH2O.SubclassDlgItem(IDC_CMH2O, this);
    m_UnitHPa.SubclassDlgItem(IDC_HPA, this);
    m_UnitCmH2O.SetCheck(m_Unit == 0 ? BST_CHECKED : BST_UNCHECKED);
    // Any value other than 0 shows as hPa, so a preset of 1 comes back from OnOK as 255.
    m_UnitHPa.SetCheck(m_Unit == 0 ? BST_UNCHECKED : BST_CHECKED);
    m_ContrastSlider.SubclassDlgItem(IDC_CONTRAST, this);
    m_ContrastSlider.SetRange(kMinContrast, kMaxContrast);
    m_ContrastSlider.SetPos(m_Contrast);

    SetDlgItemTextIDS(IDC_LANGUAGE_GROUP, static_cast<int>(IDS_LANGUAGE));
    SetDlgItemTextIDS(IDC_REMINDER_GROUP, static_cast<int>(IDS_REMINDER));
    SetDlgItemTextIDS(IDC_UNITS_GROUP, static_cast<int>(IDS_UNITS));
    SetDlgItemTextIDS(IDC_CONTRAST_GROUP, static_cast<int>(IDS_CONTRAST));
    CString language;
    language.LoadString(IDS_LANGUAGE);
    for (int i = 0; i < kSlots; ++i) {
        // The table names slots 0 to 17. The next one, i = 18, becomes the word for "Language"
        // followed by 19.
        if (i < static_cast<int>(std::size(kSlotNames))) {
            SetDlgItemTextIDS(IDC_FIRST_SLOT_NAME + i, static_cast<int>(kSlotNames[i]));
        } else {
            CString name;
            name.Format(u"%s %d", language.GetString(), i + 1);
            SetDlgItemText(IDC_FIRST_SLOT_NAME + i, name);
        }
        SetDlgItemTextIDS(IDC_FIRST_ACTIVATED + i, static_cast<int>(IDS_ACTIVATED));
        SetDlgItemTextIDS(IDC_FIRST_CURRENT + i, static_cast<int>(IDS_DISPLAY));
    }
    SetDlgItemTextIDS(IDC_CMH2O, static_cast<int>(IDS_CMH2O));
    SetDlgItemTextIDS(IDC_HPA, static_cast<int>(IDS_HPA));
    for (int r = 0; r < kReminders; ++r) {
        SetDlgItemTextIDS(kRestartIds[r], static_cast<int>(kReminderNames[r]));
        SetDlgItemTextIDS(kMonthsIds[r], static_cast<int>(IDS_MONTHS));
    }
    SetDlgItemTextIDS(IDC_DATE_NOTE, static_cast<int>(IDS_DATE_SET_BY_DEVICE));
    return TRUE;
}

void CTernUserConfigDlg::OnRestart(int reminder) {
    if (CWnd* period = GetDlgItem(kPeriodIds[reminder]))
        period->EnableWindow(IsDlgButtonChecked(kRestartIds[reminder]) == BST_CHECKED);
}

void CTernUserConfigDlg::OnCheck1Filtre() {
    OnRestart(0);
}
void CTernUserConfigDlg::OnCheck1Mask() {
    OnRestart(1);
}
void CTernUserConfigDlg::OnCheck1Service() {
    OnRestart(2);
}
void CTernUserConfigDlg::OnCheck1Scard() {
    OnRestart(3);
}

// Goes through all available languages whichever box was clicked, so the id is not needed.
// Removing a tick also clears and disables that language's current button, which can leave no
// current language until the user picks another.
void CTernUserConfigDlg::OnCheckActiveLanguage(UINT) {
    for (int p = 0; p < m_AvailableCount; ++p) {
        const int s = m_SlotOfPosition[p];
        m_Current[s].EnableWindow(FALSE);
        const bool activated = m_Activated[s].GetCheck() == BST_CHECKED;
        if (activated) m_Current[s].EnableWindow(TRUE);
        if (m_Current[s].GetCheck() == BST_CHECKED) m_CurrentLanguage = p;
        if (!activated) {
            m_Current[s].SetCheck(BST_UNCHECKED);
            m_Current[s].EnableWindow(FALSE);
        }
    }
}

void CTernUserConfigDlg::OnOK() {
    // A failed exchange, such as a period above 60, keeps the dialog open before any language,
    // unit or contrast member is changed.
    if (!UpdateData(TRUE)) return;
    int activated = 0;
    int current = -1;
    for (int p = 0; p < m_AvailableCount; ++p) {
        const int s = m_SlotOfPosition[p];
        if (m_Activated[s].GetCheck() == BST_CHECKED) activated |= 1 << p;
        if (m_Current[s].GetCheck() == BST_CHECKED) current = p;
    }
    m_ActivatedLanguages = activated;
    // Reached when no available language is marked current, for example after the current one was
    // deactivated. The dialog stays open for a choice.
    if (current < 0) {
        MessageBox(u"Veuillez sélectionner la langue courante", u"Config User", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_CurrentLanguage = current;
    m_Unit = m_UnitCmH2O.GetCheck() == BST_CHECKED ? 0 : kUnitHPaValue;
    const int contrast = m_ContrastSlider.GetPos();
    // Positions 0 to 10 are kept; anything else becomes 5, so 12 would be stored as 5.
    m_Contrast = static_cast<BYTE>(contrast >= 0 && contrast <= kMaxContrast ? contrast : kDefaultContrast);
    EndDialog(IDOK);
}
