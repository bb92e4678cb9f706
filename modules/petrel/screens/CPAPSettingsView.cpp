/*
 * Joins the shared bilevel form to this platform's template, humidifier and circuit controls and
 * card groups. The values being edited live in m_Settings: UpdateCTRL fills the controls from it,
 * and SaveCTRL collects them back for both Save and GetNewSettings. Of those two, only Save asks
 * the user about a mismatch and then turns to the host.
 */
#include "modules/petrel/screens/CPAPSettingsView.h"

#include "modules/petrel/screens/CDlgAdvancedSettings.h"

namespace petrel {

IMPLEMENT_DYNCREATE_NAMED(CPAPSettingsView, "CPAPSettingsView", CTernBaseSettingsView)

namespace {

enum : UINT {
    IDS_HUMIDIFIER = 2461,
    IDS_HEATING_BLOCKED = 2717,
    IDS_PATIENT_CIRCUIT = 2720,
};

}  // namespace

CPAPSettingsView::CPAPSettingsView() : BilevelForm(kTemplate) {
    MapMessage(UM_SET_BASE_SETTING, &CPAPSettingsView::OnSetBaseSetting);
    MapCommand(IDC_BUTTON_SAVE, &CPAPSettingsView::OnBnClickedButtonSave);
    MapCommand(IDC_BUTTON_DEFAULT, &CPAPSettingsView::OnBnClickedButtonDefault);
    MapCommand(IDC_BUTTON_ADVANCED, &CPAPSettingsView::OnBnClickedButtonAdvancedSettings);
    MapCommand(modkit::IDC_CHECK_HH_INHIBITED, &CPAPSettingsView::OnBnClickedCheckHhInhibited);
}

CPAPSettingsView::~CPAPSettingsView() = default;

// Collecting without a question cannot fail, so the result is ignored. With a null out the
// controls are still taken into m_Settings.
void CPAPSettingsView::GetNewSettings(CTernBilSettings* out) {
    SaveCTRL(false);
    if (out) *out = m_Settings;
}

void CPAPSettingsView::UpdateCTRL() {
    // Once the controls are filled, a further call must not overwrite what the user has typed.
    if (m_InitCTRLDone) return;

    // What this host shows.
    ShowCalibrationControls(m_DispProgReg);
    // The humidifier controls need both the host's consent and a humidifier board in the settings.
    ShowHHControls(m_DispProgReg && m_Settings.IsHumidifierPCB());
    ShowHostedButtons(m_bAdvanced, m_bOnline);

    static constexpr modkit::FormCaption kCaptions[] = {
        {IDC_HH_GROUP, IDS_HUMIDIFIER},
        {modkit::IDC_CHECK_HH_INHIBITED, IDS_HEATING_BLOCKED},
        {modkit::IDC_CIRCUIT_GROUP, IDS_PATIENT_CIRCUIT},
    };
    LoadBilevelControls(&m_LargeFont, kCaptions);

    // Circuit and humidifier.
    UpdateCalibrationControls();
    UpdateHHControls();
}

// The controls are collected before the question, so declining returns false but leaves the new
// values in m_Settings.
bool CPAPSettingsView::SaveCTRL(bool ask) {
    CollectPressures();
    CollectCalibrationControls(m_Settings);
    // Without the board the humidifier values in m_Settings stay as they were.
    if (m_Settings.IsHumidifierPCB()) CollectHHControls(m_Settings);
    return !ask || ConfirmCircuitAndHumidifier(m_Settings, m_DispProgReg);
}

void CPAPSettingsView::OnBnClickedButtonSave() {
    // The increment is stored first, so it is kept even when the user declines the save.
    modkit::WriteSettingsIncrement(m_Increment);
    if (!SaveCTRL(true)) return;
    SaveToHost(m_bOnline, [this] { StoreBaseSettings(); });
}

void CPAPSettingsView::OnBnClickedButtonDefault() {
    // The pressures return to their defaults only while their group is active; the circuit and
    // humidifier call does not depend on that test.
    if (IsSettingsGroupActivated(m_ChkPressures)) DefaultPressures();
    DefaultCircuitAndHumidifier();
}

void CPAPSettingsView::OnBnClickedButtonAdvancedSettings() {
    EditAdvancedSettings<CDlgAdvancedSettings>(this);
}

// ---------------------------------------------------------------------------------------------
// Card groups

void CPAPSettingsView::InitializeControlsSettingsGroups() {
    // A pressure control missing from this list does not follow the group's check box, so one
    // added to the template needs its id here.
    static constexpr int kPressures[] = {
        10167, 10002, 9005,  13145, 13148, 13056, 5032,  13174, 13169, 9019,  9022,  9018,  9020,  9021, 9017,
        13158, 5031,  13159, 13160, 13161, 13162, 13163, 13154, 13151, 13152, 13155, 13153, 10490, 9004, 9082,
        9010,  9015,  9023,  9011,  9016,  9006,  9012,  9025,  9009,  9014,  9026,  9008,  9013,  9024, 9007,
        9031,  13067, 13173, 13167, 13143, 13168, 13166, 13142, 13165, 13147, 13141, 13146,
    };
    for (int id : kPressures) LinkControlSettingsGroup(m_ChkPressures, id);
    LinkControlSettingsGroup(m_ChkHumidifier, IDC_HH_GROUP);
    // The range includes its last id and relies on the humidifier controls being numbered without
    // foreign ids in between.
    for (int id = modkit::IDC_CHECK_HH_INHIBITED; id <= modkit::IDC_HUMIDIFIER_LAST; ++id)
        LinkControlSettingsGroup(m_ChkHumidifier, id);
    // The cast gives the braced list a single element type; an enumerator mixed with plain ints
    // would not compile.
    for (int id : {static_cast<int>(modkit::IDC_CIRCUIT_GROUP), 10643, 10644, 10647, 10645, 10646})
        LinkControlSettingsGroup(m_ChkPatientCircuit, id);
}

}  // namespace petrel
