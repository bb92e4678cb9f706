/*
 * Offers two pressure units as a pair of radio buttons, set from m_unit on opening and read back
 * into it on OK.
 */
#include "plover/dialogs/CSetPressureUnitsDlg.h"

#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetPressureUnitsDlg, CNTRDialog)

using namespace plover::dialogs;

CSetPressureUnitsDlg::CSetPressureUnitsDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CSetPressureUnitsDlg::~CSetPressureUnitsDlg() = default;

BOOL CSetPressureUnitsDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    SetDlgItemTextIDS(IDC_VALUE_GROUP, IDS_PRESSURE_UNIT);
    // A unit other than PRESSURE_UNIT_HPA opens as cmH2O, so one button is checked from the start.
    CheckRadioButton(IDC_UNIT_CMH2O, IDC_UNIT_HPA, m_unit == PRESSURE_UNIT_HPA ? IDC_UNIT_HPA : IDC_UNIT_CMH2O);
    return TRUE;
}

void CSetPressureUnitsDlg::OnOK() {
    m_unit = IsDlgButtonChecked(IDC_UNIT_CMH2O) == BST_CHECKED ? PRESSURE_UNIT_CMH2O : PRESSURE_UNIT_HPA;
    CNTRDialog::OnOK();
}
