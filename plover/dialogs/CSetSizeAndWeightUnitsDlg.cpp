/*
 * Chooses between two unit systems with a pair of radio buttons. Each click writes m_bStdUnits
 * directly, so the inherited OK has nothing to collect, while OnCancel has to restore the value
 * saved in OnInitDialog.
 */
#include "plover/dialogs/CSetSizeAndWeightUnitsDlg.h"

#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetSizeAndWeightUnitsDlg, CNTRDialog)

using namespace plover::dialogs;

CSetSizeAndWeightUnitsDlg::CSetSizeAndWeightUnitsDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_UNITS_STANDARD, &CSetSizeAndWeightUnitsDlg::OnStandard);
    MapCommand(IDC_UNITS_US, &CSetSizeAndWeightUnitsDlg::OnUs);
}

CSetSizeAndWeightUnitsDlg::~CSetSizeAndWeightUnitsDlg() = default;

BOOL CSetSizeAndWeightUnitsDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    // Must be saved before a click can change the units, or OnCancel would restore the wrong ones.
    m_atOpening = m_bStdUnits;
    SetDlgItemTextIDS(IDC_VALUE_GROUP, IDS_UNITS_QUESTION);
    SetDlgItemTextIDS(IDC_UNITS_STANDARD, IDS_UNITS_STANDARD);
    SetDlgItemTextIDS(IDC_UNITS_US, IDS_UNITS_US);
    // Clears every button in the id range before checking one, so both ids must bound this group
    // alone.
    CheckRadioButton(IDC_UNITS_STANDARD, IDC_UNITS_US, m_bStdUnits ? IDC_UNITS_STANDARD : IDC_UNITS_US);
    return TRUE;
}

void CSetSizeAndWeightUnitsDlg::OnStandard() {
    m_bStdUnits = true;
}

void CSetSizeAndWeightUnitsDlg::OnUs() {
    m_bStdUnits = false;
}

// A click takes effect at once; Cancel puts back the units the dialog opened with.
void CSetSizeAndWeightUnitsDlg::OnCancel() {
    m_bStdUnits = m_atOpening;
    CNTRDialog::OnCancel();
}
