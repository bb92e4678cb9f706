/*
 * Runs a settings dialog whose bars are described by the rows that AddRows supplies. Opening fills
 * the table and binds it, scroll messages go through it, and the default button moves the bars
 * without storing anything. Only OK writes the positions through the rows' store callbacks.
 */
#include "modules/kit/screens/ScrollSettingsDialog.h"

#include "platform/core/Profile.h"

namespace modkit {

IMPLEMENT_DYNAMIC_NAMED(ScrollSettingsDialog, "ScrollSettingsDialog", CNTRDialog)

namespace {
constexpr int IDS_DEFAULT = 2529;
}

ScrollSettingsDialog::ScrollSettingsDialog(UINT templateId, CWnd* parent, bool defaultCommand)
    : CNTRDialog(templateId, parent) {
    MapCommand(IDC_BUTTON_DEFAULT, &ScrollSettingsDialog::OnBnClickedButtonDefault);
    if (defaultCommand) MapCommand(ID_DEFAULT_COMMAND, &ScrollSettingsDialog::OnBnClickedButtonDefault);
}

ScrollSettingsDialog::~ScrollSettingsDialog() = default;

int ScrollSettingsDialog::ProfileThumbStep() {
    const int step = CWinAppProfile().GetProfileInt(u"Settings", u"Increment", 10);
    // 0 or garbage in the file would make every drag divide by zero.
    return step > 0 ? step : 10;
}

BOOL ScrollSettingsDialog::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_Increment = ProfileThumbStep();
    InitControls();
    // Rows left from an earlier opening would otherwise be added twice.
    m_Bars.Clear();
    AddRows(m_Bars);
    m_Bars.Init(*this);
    SetDlgItemTextIDS(IDC_BUTTON_DEFAULT, IDS_DEFAULT);
    return TRUE;
}

void ScrollSettingsDialog::UpdateStatic(CScrollBar* bar) {
    m_Bars.UpdateStatic(bar);
}

void ScrollSettingsDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    m_Bars.OnHScroll(bar, code, pos, m_Increment);
    CNTRDialog::OnHScroll(code, pos, bar);
}

void ScrollSettingsDialog::OnBnClickedButtonDefault() {
    m_Bars.Default();
    DefaultControls();
}

void ScrollSettingsDialog::OnOK() {
    // The bars are stored before StoreControls, so it runs with their values already written; the
    // base OnOK comes last because it ends the dialog.
    m_Bars.Store();
    StoreControls();
    CNTRDialog::OnOK();
}

}  // namespace modkit
