/*
 * Connects the kit's bilevel form to its hosts: it loads the controls once, collects them into the
 * edited record and routes the Save, Default and Advanced buttons. Save behaves differently inside
 * a dialog, where the parent is told by messages, and in a view, where the form asks for
 * confirmation itself.
 */
#include "modules/bilevel/screens/CPAPSettingsView.h"

#include "modules/bilevel/screens/CDlgAdvancedSettings.h"
#include "platform/ui/CFrameWnd.h"

namespace bilevel {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CFormView)

CPAPSettingsView::CPAPSettingsView() : BilevelForm(kTemplate) {
    // Shown only when a host asks for it.
    m_DispProgReg = false;
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
}

CPAPSettingsView::~CPAPSettingsView() = default;

void CPAPSettingsView::PreSubclassWindow() {
    struct {
        CFont& font;
        int height;
        BYTE underline;
    } fonts[] = {{m_Font14, 14, 0}, {m_Font9, 9, 1}, {m_Font12, 12, 0}};
    for (auto& f : fonts) {
        // Any font already held is released first, since a font object must be empty before
        // CreateFont attaches a new one.
        f.font.DeleteObject();
        f.font.CreateFont(f.height, 0, 0, 0, FW_BOLD, 0, f.underline, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_DONTCARE, u"Verdana");
    }
    BilevelForm::PreSubclassWindow();
}

void CPAPSettingsView::OnInitialUpdate() {
    BilevelForm::OnInitialUpdate();
    // The controls exist only once the base class has done its initial update, and the parent is
    // resized after they are loaded.
    UpdateCTRL();
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    ResizeParentToFit();
}

void CPAPSettingsView::UpdateCTRL() {
    // Once loaded, the controls are left alone, so a second call does not overwrite what the user
    // typed.
    if (m_InitCTRLDone) return;
    ShowItem(IDC_BUTTON_ADVANCED, m_bAdvanced);
    ShowItem(IDC_BUTTON_PROGRAMMED, m_DispProgReg);
    static constexpr modkit::FormCaption kCaptions[] = {
        {IDC_PRESSURE_SECTION, IDS_PRESSURE},
        {IDC_RAMP_SECTION, IDS_RAMP},
    };
    LoadBilevelControls(&m_Font12, kCaptions);
}

void CPAPSettingsView::OnShowWindow(BOOL show, UINT status) {
    BilevelForm::OnShowWindow(show, status);
    // In a dialog the buttons stay as UpdateCTRL set them; elsewhere the programmed-sets button
    // follows the online state, not m_DispProgReg.
    if (IsHostedByDialog()) return;
    ShowItem(IDC_BUTTON_ADVANCED, m_bAdvanced);
    ShowItem(IDC_BUTTON_PROGRAMMED, m_bOnline);
}

void CPAPSettingsView::GetNewSettings(CBILSettings* out) {
    // The controls are collected even when `out` is null, so m_Settings is up to date either way.
    SaveCTRL();
    if (out) *out = m_Settings;
}

void CPAPSettingsView::SaveCTRL() {
    CollectPressures();
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    modkit::WriteSettingsIncrement(m_Increment);
    const bool dialog = IsHostedByDialog();
    // Ending the dialog only marks it ended: it still hears the write request below.
    if (dialog) GetParent()->SendMessage(WM_COMMAND, IDOK, 0);
    SaveCTRL();
    // Offline, Save stops here: the values are collected but no write is requested.
    if (!m_bOnline) return;
    if (dialog) {
        GetParent()->SendMessage(WM_COMMAND, modkit::CMD_WRITE_SETTINGS, 0);
        return;
    }
    ConfirmAndWriteSettings();
}

void CPAPSettingsView::OnBnClickedButtonDefault() {
    DefaultPressures();
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    EditAdvancedSettings<CDlgAdvancedSettings>(this);
}

}  // namespace bilevel
