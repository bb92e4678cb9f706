/*
 * Edits a fixed-pressure prescription in a record handed over by window message. The record has to
 * arrive before the initial update, which fills the controls from it and otherwise stops after the
 * base's step. From then on Default writes the record at once and shows the result, while Save
 * collects the controls into it; without a record both do nothing.
 */
#include "modules/finch/screens/CStdSettingView.h"

#include "common/base/HeronMessages.h"
#include "modules/finch/card/CFinchSCard.h"
#include "platform/ui/CWinApp.h"

namespace finch {

IMPLEMENT_DYNCREATE_NAMED(CStdSettingView, "CStdSettingView", CFormView)

namespace {

enum : UINT {
    IDS_MODEL = 2079,
    IDS_PRESSURE = 2424,
    IDS_RAMP = 2514,
    IDS_RAMP_DURATION = 2527,
    IDS_DEFAULT = 2529,
    IDS_OK = 2528,
    IDS_CANCEL = 2464,
};

// Deleting first lets the same font object be created again. The negative height asks for the
// height of the characters, not of the whole cell.
CFont& Verdana(CFont& font, int height, bool underlined) {
    font.DeleteObject();
    font.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, underlined ? 1 : 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_ROMAN, u"Verdana");
    return font;
}

}  // namespace

CStdSettingView::CStdSettingView() : FixedPressureForm(modkit::FixedFormRules{IDS_RAMP_DURATION, false}, kTemplate) {
    // Nobody waits for the form to leave: Cancel and UM_GO_BACK keep the record as it is.
    m_bLeaveOnCancel = false;
    MapMessage(UM_SET_BASE_SETTING, &CStdSettingView::OnSetBaseSetting);
    MapMessage(UM_SET_MEMORY_CARD, &CStdSettingView::OnSetMemoryCard);
    MapCommand(IDC_BUTTON_DEFAULT, &CStdSettingView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_SAVE, &CStdSettingView::OnBnClickedButtonSave);
    MapCommand(IDC_BUTTON_CANCEL, &CStdSettingView::OnBnClickedButtonCancel);
}

CStdSettingView::~CStdSettingView() = default;

void CStdSettingView::PreSubclassWindow() {
    Verdana(m_TitleFont, 14, false);
    Verdana(m_UnderlinedFont, 9, true);
    Verdana(m_TextFont, 12, false);
    FixedPressureForm::PreSubclassWindow();
}

LRESULT CStdSettingView::OnSetBaseSetting(WPARAM settings, LPARAM) {
    // The pointer must have been sent as a CPPCSettings*, the type it is cast back to. Null or
    // another device's record leaves m_pSettings null, which also drops a record set earlier.
    m_pSettings = dynamic_cast<CFinchSettings*>(reinterpret_cast<CPPCSettings*>(settings));
    return 0;
}

LRESULT CStdSettingView::OnSetMemoryCard(WPARAM card, LPARAM) {
    m_pMemoryCard = dynamic_cast<CFinchSCard*>(reinterpret_cast<CDeviceSCard*>(card));
    return 0;
}

void CStdSettingView::OnInitialUpdate() {
    FixedPressureForm::OnInitialUpdate();
    if (!m_pSettings) return;
    // The controls keep only the font's handle, so the fonts are members that last as long as the
    // form.
    if (CWnd* title = GetDlgItem(IDC_TITLE)) title->SetFont(&m_TitleFont);
    for (const int id : {IDC_PRESSURE_TITLE, IDC_RAMP_TITLE, IDC_PRESSURE_VALUE})
        if (CWnd* item = GetDlgItem(id)) item->SetFont(&m_TextFont);
    SetText(IDC_PRESSURE_TITLE, LoadText(IDS_PRESSURE));
    SetText(IDC_RAMP_TITLE, LoadText(IDS_RAMP));
    SetText(IDC_BUTTON_DEFAULT, LoadText(IDS_DEFAULT));
    SetText(IDC_BUTTON_CANCEL, LoadText(IDS_CANCEL));
    SetText(IDC_BUTTON_SAVE, LoadText(IDS_OK));
    SetText(IDC_TITLE, LoadText(IDS_MODEL));
    FillPrescription();
    m_Rampe.Display();
}

void CStdSettingView::UpdateHiding() {
    // Without the patient's permission the radio buttons are greyed, not hidden.
    const bool allowed = IsAlterationChecked();
    ShowAlteration(allowed);
    for (const modkit::AlterRadio& r : modkit::kAlterRadios)
        if (CWnd* radio = GetDlgItem(r.radio)) radio->EnableWindow(allowed);
}

void CStdSettingView::OnBnClickedButtonDefault() {
    if (!m_pSettings) return;
    CFinchSettings& s = *m_pSettings;
    const CFinchSettings& d = m_DefaultSettings;
    // Only these seven fields are copied, so whatever else the record holds stays. Both pressures
    // return to the defaults, 80 being 8.0 cmH2O.
    s.SetComfortPressure(d.GetComfortPressure());
    s.SetMaxRampTime(d.GetMaxRampTime());
    s.SetRampTime(d.GetRampTime());
    s.SetRampActivated(d.IsRampActivated());
    s.SetPatientPressure(d.GetPatientPressure());
    s.SetPressure(d.GetPressure());
    s.SetPressureAlter(d.IsPressureAlter());
    ShowDefaultPrescription(s);
}

void CStdSettingView::OnBnClickedButtonSave() {
    if (m_pSettings) CollectPrescription(*m_pSettings);
}

}  // namespace finch
