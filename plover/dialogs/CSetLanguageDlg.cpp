/*
 * Lets the user pick one language slot by radio button. OnInitDialog clears the choice and
 * disables OK, OnLanguageClicked enables it, and OnOK turns the checked button into the language
 * value.
 */
#include "plover/dialogs/CSetLanguageDlg.h"

#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetLanguageDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

// The names of the 18 named slots, in slot order.
constexpr UINT kSlotTexts[kNamedLanguageSlots] = {2097, 2111, 2098, 2099, 2100, 2101, 2102, 2103, 2104,
                                                  2105, 2106, 2107, 2108, 2109, 2110, 2112, 2113, 2114};

// Inclusive end of the radio range: with 32 slots it is the first id plus 31.
constexpr UINT kLastRadio = IDC_LANGUAGE_RADIO_FIRST + kLanguageSlots - 1;

}  // namespace

CSetLanguageDlg::CSetLanguageDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommandRange(IDC_LANGUAGE_RADIO_FIRST, kLastRadio, &CSetLanguageDlg::OnLanguageClicked);
}

CSetLanguageDlg::~CSetLanguageDlg() = default;

BOOL CSetLanguageDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    for (int k = 0; k < kNamedLanguageSlots; ++k)
        SetDlgItemTextIDS(static_cast<int>(IDC_LANGUAGE_LABEL_FIRST) + k, static_cast<int>(kSlotTexts[k]));
    // An activation box stays visible only for a named slot with activation enabled; slots 18 to
    // 31 lose theirs either way.
    for (int k = 0; k < kLanguageSlots; ++k)
        if (k >= kNamedLanguageSlots || !m_enableActivation)
            if (CWnd* box = GetDlgItem(static_cast<int>(IDC_LANGUAGE_ACTIVATION_FIRST) + k)) box->ShowWindow(SW_HIDE);
    // No button has id 0, so this leaves the whole group unchecked.
    CheckRadioButton(IDC_LANGUAGE_RADIO_FIRST, kLastRadio, 0);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    return TRUE;
}

void CSetLanguageDlg::OnLanguageClicked(UINT) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CSetLanguageDlg::OnOK() {
    const int checked = GetCheckedRadioButton(IDC_LANGUAGE_RADIO_FIRST, kLastRadio);
    // The offset is the enum value: the fourth button gives 3. With nothing checked the preset is
    // kept.
    if (checked != 0) m_language = static_cast<CPAP_LANGUAGE>(checked - static_cast<int>(IDC_LANGUAGE_RADIO_FIRST));
    CNTRDialog::OnOK();
}
