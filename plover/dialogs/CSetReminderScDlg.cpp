/*
 * Lets the user edit each reminder through a list (Unchanged or New setting), a check box that
 * switches it on and a field for its months. A row of kReminderControls holds the control ids of
 * one reminder, and its row number is also the index into m_reminders, so one handler can serve
 * the same control of every row. OnInitDialog fills the controls from m_reminders; the handlers
 * write the list choice and a cleared box straight back. Typed months reach m_reminders only in
 * OnOK, once validated, and OnCancel restores the copy taken at opening.
 */
#include "plover/dialogs/CSetReminderScDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetReminderScDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

constexpr int kMonthsLength = 2;
constexpr int kMaxMonths = 60;

// Finds the row whose id in the chosen column equals the given one; the member pointer selects the
// column, for instance list or check. The result is -1 when no row matches, so callers test it
// before indexing m_reminders.
int ReminderOfControl(UINT id, UINT ReminderControls::*which) {
    for (int r = 0; r < 4; ++r)
        if (kReminderControls[r].*which == id) return r;
    return -1;
}

}  // namespace

CSetReminderScDlg::CSetReminderScDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    for (const ReminderControls& c : kReminderControls) {
        // Each range holds a single id, so the ids need not be consecutive; the shared handler
        // receives the id and looks up its row.
        MapControlRange(CBN_SELCHANGE, c.list, c.list, &CSetReminderScDlg::OnListChanged);
        MapCommandRange(c.check, c.check, &CSetReminderScDlg::OnCheckClicked);
    }
}

CSetReminderScDlg::~CSetReminderScDlg() = default;

BOOL CSetReminderScDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // Copied before any handler can alter a reminder, so that OnCancel has the caller's periods
    // and changed flags.
    for (int r = 0; r < kCount; ++r) m_atOpening[r] = m_reminders[r];
    SetDlgItemTextIDS(IDC_VALUE_GROUP, IDS_MODIFY_REMINDER);
    for (int r = 0; r < kCount; ++r) {
        const ReminderControls& c = kReminderControls[r];
        Reminder& reminder = m_reminders[r];
        SetDlgItemTextIDS(static_cast<int>(c.label), static_cast<int>(c.labelText));
        SetDlgItemTextIDS(static_cast<int>(c.check), IDS_ACTIVATED);
        SetDlgItemTextIDS(static_cast<int>(c.monthsText), IDS_MONTHS);
        reminder.monthsText.Format(u"%u", static_cast<unsigned>(reminder.period));
        SetDlgItemText(static_cast<int>(c.months), reminder.monthsText);
        if (auto* months = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(c.months))))
            months->LimitText(kMonthsLength);
        if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(c.list)))) {
            CString text;
            text.LoadString(IDS_UNCHANGED);
            list->AddString(text);
            text.LoadString(IDS_NEW_SETTING);
            list->AddString(text);
            list->SetCurSel(reminder.changed ? 1 : 0);
        }
        if (CWnd* check = GetDlgItem(static_cast<int>(c.check))) check->EnableWindow(reminder.changed);
        // The active state is derived from the period: 6 gives a ticked box and enabled month
        // controls, 0 an empty box and disabled ones.
        reminder.active = reminder.period != 0 ? BST_CHECKED : BST_UNCHECKED;
        CheckDlgButton(static_cast<int>(c.check), static_cast<UINT>(reminder.active));
        EnablePeriod(r, reminder.period != 0);
    }
    return TRUE;
}

void CSetReminderScDlg::EnablePeriod(int reminder, bool enable) {
    const ReminderControls& c = kReminderControls[reminder];
    for (const UINT id : {c.months, c.monthsText, c.range})
        if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

// New setting is entry 1, in the order OnInitDialog adds the texts. CheckDlgButton sends no click
// notification, so OnCheckClicked does not run from here and the stored period stays as it was.
void CSetReminderScDlg::OnListChanged(UINT listId) {
    const int r = ReminderOfControl(listId, &ReminderControls::list);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(listId)));
    if (r < 0 || !list) return;
    const bool newSetting = list->GetCurSel() == 1;
    const ReminderControls& c = kReminderControls[r];
    m_reminders[r].changed = newSetting;
    CheckDlgButton(static_cast<int>(c.check), newSetting ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* check = GetDlgItem(static_cast<int>(c.check))) check->EnableWindow(newSetting);
    EnablePeriod(r, newSetting);
}

void CSetReminderScDlg::OnCheckClicked(UINT checkId) {
    const int r = ReminderOfControl(checkId, &ReminderControls::check);
    if (r < 0) return;
    const bool checked = IsDlgButtonChecked(static_cast<int>(checkId)) == BST_CHECKED;
    // No reminder is stored as period 0 at once. Ticking the box again does not bring the old
    // period back; OnOK then takes it from the field.
    if (!checked) m_reminders[r].period = 0;
    EnablePeriod(r, checked);
}

void CSetReminderScDlg::OnOK() {
    // Checked in order; only when all four pass do the periods change.
    Reminder read[kCount];
    for (int r = 0; r < kCount; ++r) {
        const ReminderControls& c = kReminderControls[r];
        // Starting from the current reminder carries over its changed flag, and its period where
        // the box is not ticked.
        read[r] = m_reminders[r];
        GetDlgItemText(static_cast<int>(c.months), read[r].monthsText);
        // The edit limit holds for typing only, not for text set by the program, so the length is
        // enforced again.
        read[r].monthsText = read[r].monthsText.Left(kMonthsLength);
        read[r].active = static_cast<int>(IsDlgButtonChecked(static_cast<int>(c.check)));
    }
    for (int r = 0; r < kCount; ++r) {
        if (read[r].active != BST_CHECKED) continue;
        const CString& text = read[r].monthsText;
        int months = 0;
        // Stops at the first character that is no digit: "12" gives 1, then 12; "5x" gives 5; "x5"
        // gives 0 and is refused below.
        for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            months = months * 10 + (text[i] - u'0');
        if (text.IsEmpty() || months == 0 || months > kMaxMonths) {
            CString message;
            message.LoadString(IDS_VALID_VALUE);
            AfxMessageBox(message, MB_OK | MB_ICONERROR);
            if (auto* field = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kReminderControls[r].months)))) {
                field->SetFocus();
                field->SetSel(0, -1);
            }
            return;
        }
        read[r].period = static_cast<BYTE>(months & 0xFF);
    }
    for (int r = 0; r < kCount; ++r) m_reminders[r] = read[r];
    EndDialog(IDOK);
}

// The lists and boxes change the reminders as they are used; Cancel puts back what came in.
void CSetReminderScDlg::OnCancel() {
    for (int r = 0; r < kCount; ++r) m_reminders[r] = m_atOpening[r];
    CNTRDialog::OnCancel();
}
